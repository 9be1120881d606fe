// The resources inside BreltPlayer.exe: the icon, the manifest and the version information.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// The number the group icon is looked up by; the images themselves carry numbers of their own,
// which the group names.
constexpr int kIconGroup = 101;

#pragma pack(push, 2)
// Packed to two bytes so that the structures match the resource's layout: 6 bytes for the header
// and 14 for an entry. With default alignment the entry would grow to 16 bytes and the size check
// below would ask for too much.
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    // The number of the RT_ICON resource that holds this entry's image, not an offset into the
    // group.
    WORD id;
};
#pragma pack(pop)

std::wstring programPath()
{
    return ProgramRun::testFolder() + L"\\BreltPlayer.exe";
}

class ProgramFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mapped as data, so none of the program's code runs and its DLLs are not loaded; the
        // resource functions still work on such a handle.
        m_module = LoadLibraryExW(programPath().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override { FreeLibrary(m_module); }

    // Gives a copy of the resource's bytes, or an empty string when it is not there, so a missing
    // resource shows up as a failed size check or search in the test.
    std::string resource(const wchar_t* name, const wchar_t* type) const
    {
        HRSRC found = FindResourceW(m_module, name, type);
        if (!found)
            return {};
        // The pointer leads into the mapped module and needs no release. The size is passed along
        // because the data may contain zero bytes.
        const auto* data = static_cast<const char*>(LockResource(LoadResource(m_module, found)));
        return std::string(data, SizeofResource(m_module, found));
    }

    HMODULE m_module = nullptr;
};

TEST_F(ProgramFile, IconGroupHoldsOne256PixelImageStoredAsPng)
{
    const std::string group = resource(MAKEINTRESOURCEW(kIconGroup), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    ASSERT_GE(group.size(), sizeof(IconGroupHeader) + sizeof(IconGroupEntry));
    IconGroupHeader header;
    IconGroupEntry entry;
    std::memcpy(&header, group.data(), sizeof(header));
    std::memcpy(&entry, group.data() + sizeof(header), sizeof(entry));
    EXPECT_EQ(header.count, 1);
    // The field is a single byte and ends at 255, so the format writes 256 as 0.
    EXPECT_EQ(entry.width, 0) << "0 stands for 256";
    EXPECT_EQ(entry.height, 0);
    EXPECT_EQ(entry.bitCount, 32);
    const std::string image = resource(MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3) /* RT_ICON */);
    // The first 24 bytes of a PNG reach to the end of its height: 8 of signature, 4 of chunk
    // length, 4 of chunk type, then 4 each for width and height.
    ASSERT_GE(image.size(), 24u);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // PNG numbers have the high byte first: 00 00 01 00 is 256. This confirms from the image
    // itself what the zeros in the entry claim.
    EXPECT_EQ(image.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8)) << "256 x 256";
}

TEST_F(ProgramFile, ManifestAsksForPerMonitorV2AndTheInvokersRights)
{
    const std::string manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    // A plain text search, so the manifest has to keep this exact spelling, including quotes,
    // spacing and the order of attributes.
    for (const char* part : {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                             "PerMonitorV2</dpiAwareness>",
                             "level=\"asInvoker\" uiAccess=\"false\"",
                             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST_F(ProgramFile, VersionResourceNamesTheProduct)
{
    const std::wstring path = programPath();
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The backslash asks for the root block. The answer points into info, which therefore has to
    // outlive it.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: (0, 1) is 0x00010000, version 1.0, and (14, 2) below is
    // 0x0002000E, so the four parts read 1.0.2.14.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(14, 2));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(14, 2));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const std::pair<const wchar_t*, std::wstring> strings[] = {
        {L"CompanyName", L"Brelt"},
        {L"FileDescription", L"Brelt Player"},
        {L"FileVersion", L"1.0.2+14"},
        {L"InternalName", L"BreltPlayer"},
        {L"LegalCopyright", L"" BRELT_EXPECTED_COPYRIGHT},
        {L"OriginalFilename", L"BreltPlayer.exe"},
        {L"ProductName", L"Brelt Player"},
        {L"ProductVersion", L"1.0.2+14"},
    };
    for (const auto& [name, expected] : strings) {
        // String values sit under a block named by language and code page in hexadecimal; another
        // language in the resource would need another name here.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
        wchar_t* value = nullptr;
        UINT valueLength = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &valueLength))
            << "no " << std::string(name, name + wcslen(name));
        EXPECT_EQ(std::wstring(value), expected);
    }
}

} // namespace
