#pragma once

#include <string>

// A generated provider catalogue, the same for the same options: live channels, movies, series
// with seasons and episodes, details, short EPG and an M3U playlist. With quirks on, some items
// carry what real providers send: numbers as text, null categories, empty texts, ratings on a 5
// scale, escaped slashes in addresses.
struct FakeCatalogueOptions {
    int liveCount = 40;
    int movieCount = 60;
    int seriesCount = 12;
    int categoryCount = 6;
    int seasonCount = 3;
    int episodesPerSeason = 4;
    bool quirks = true;
    // Where the pictures (posters, covers, logos) are said to be, "http://host:port" without a
    // closing slash; hosts of the catalogue's own by default. A run of the real program points them
    // at a loopback server, so that it never looks a name up outside the machine.
    std::string imageOrigin;
};

class FakeCatalogue {
public:
    explicit FakeCatalogue(FakeCatalogueOptions options = {}) : m_options(options) {}

    const FakeCatalogueOptions& options() const { return m_options; }

    std::string liveStreams() const;
    std::string liveCategories() const;
    std::string vodStreams() const;
    std::string vodCategories() const;
    std::string series() const;
    std::string seriesCategories() const;
    std::string vodInfo(long long movieId) const;
    std::string seriesInfo(long long seriesId) const;
    std::string shortEpg(long long streamId) const;
    std::string accountInfo(const std::string& user, const std::string& pass, const std::string& status,
                            long long expiresAt) const;
    // Stream addresses point at streamBase + "live/<user>/<pass>/<id>.ts".
    std::string m3u(const std::string& streamBase, const std::string& user, const std::string& pass) const;

    static std::string base64(const std::string& text);

private:
    std::string categories(const char* prefix, int offset) const;
    // A picture's address: the path on the poster host, or on the logo host.
    std::string pictureUrl(const std::string& path) const;
    std::string logoUrl(const std::string& path) const;

    FakeCatalogueOptions m_options;
};
