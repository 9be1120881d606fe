#include "platform/json/QStringBlocks.h"

#include "platform/memory/FreshMemory.h"

#include <QStringDecoder>

namespace {
// Blocks grow from 16 KiB to 4 MiB: a short list takes little room, a list of 100,000 items a
// handful of blocks, most of them in huge pages, and a string outliving its list holds on to at
// most 4 MiB.
constexpr qsizetype kFirstBlockChars = 8 * 1024;
constexpr qsizetype kLastBlockChars = 2 * 1024 * 1024;
// Longer texts get an allocation of their own, so that a block ends with little unused room.
constexpr qsizetype kMaxBlockText = 2 * 1024;

using Data = QTypedArrayData<char16_t>;

// Widens text that is all ASCII into out; false, with out partly written, at the first other byte.
bool widenAscii(std::string_view text, char16_t* out)
{
    unsigned char seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        seen |= byte;
        out[i] = byte;
    }
    return seen < 0x80;
}
} // namespace

QStringBlocks::~QStringBlocks()
{
    if (m_block && !m_block->deref())
        Data::deallocate(m_block);
}

void QStringBlocks::startBlock()
{
    if (m_block && !m_block->deref())
        Data::deallocate(m_block);
    m_blockChars = m_blockChars == 0 ? kFirstBlockChars : qMin(2 * m_blockChars, kLastBlockChars);
    auto [header, data] = Data::allocate(m_blockChars);
    m_block = header;
    m_next = data;
    m_end = data + header->allocatedCapacity();
    const size_t bytes = size_t(m_end - data) * sizeof(char16_t);
    adviseHugePages(data, bytes);
    prefaultMemory(data, bytes);
}

QString QStringBlocks::make(std::string_view utf8)
{
    if (utf8.empty())
        return QStringLiteral("");
    const auto length = qsizetype(utf8.size());
    if (length > kMaxBlockText)
        return QString::fromUtf8(utf8.data(), length);
    // At most one UTF-16 unit per byte, and a terminating null as every QString has.
    if (m_end - m_next < length + 1)
        startBlock();
    char16_t* const start = m_next;
    qsizetype size = length;
    if (!widenAscii(utf8, start)) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QChar* end =
            decoder.appendToBuffer(reinterpret_cast<QChar*>(start), QByteArrayView(utf8.data(), length));
        size = qsizetype(reinterpret_cast<const char16_t*>(end) - start);
    }
    start[size] = u'\0';
    m_next = start + size + 1;
    m_block->ref();
    return QString(QString::DataPointer(m_block, start, size));
}
