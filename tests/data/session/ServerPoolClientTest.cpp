/*
 * Checks how the list of servers behind a numeric code is fetched from the backend, deciphered if
 * need be, and filtered. Each test sets the fake backend's answer for one code and then runs the
 * call to its end. The outcomes fall into three groups: a filtered list, an empty list when the
 * answer holds none, and an exception when a sealed list or an entry cannot be read or the code is
 * not made of digits.
 */
#include "data/session/ServerPoolClient.h"

#include "data/backend/ConfigEnvelope.h"
#include "data/backend/SingleOriginBackendTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::run;

namespace {
class ServerPoolClientTest : public SingleOriginBackendTest {
protected:
    QStringList fetchWith(const std::string& body, int status = 200)
    {
        m_backend->setAnswer("GET /server-pool/4711", body, status);
        return run(m_pool.fetchServerPool("4711"));
    }
    // The sealed pair takes the place of the object under "data", so the payload is that object
    // itself, without a "data" level of its own.
    static std::string sealedData(const QByteArray& payload)
    {
        const ConfigEnvelope::Sealed sealed = ConfigEnvelope::seal(payload);
        return R"({"data":{"ct":")" + sealed.ct.toStdString() + R"(","iv":")" + sealed.iv.toStdString() + "\"}}";
    }

    ServerPoolClient m_pool{m_client, ConfigCipher(ConfigEnvelope::testKeySetting())};
};
} // namespace

TEST_F(ServerPoolClientTest, AsksForTheCodeOnTheDesktopPlatform)
{
    fetchWith(R"({"data":{"urls":["http://a.example/"]}})");
    const FakeBackendRequest request = m_backend->requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/server-pool/4711");
    EXPECT_EQ(request.param("platform"), "desktop");
}

TEST_F(ServerPoolClientTest, KeepsTheWebAddressesTrimmedInOrder)
{
    // The raw string needs the x delimiter because alert(1)" contains the two characters that
    // would end a plain one. Of the six entries the first is trimmed, two are blank and two have
    // schemes other than http and https, which leaves two.
    const QStringList servers = fetchWith(
        R"x({"data":{"urls":[" http://a.example/ ","","   ","file:///etc/hosts","javascript:alert(1)","https://b.example:8080"]}})x");
    EXPECT_EQ(servers, (QStringList{"http://a.example/", "https://b.example:8080"}));
}

TEST_F(ServerPoolClientTest, AnswersWithoutAListGiveNoServers)
{
    struct Case {
        std::string body;
        int status;
    };
    // The first two bodies hold a good list, so only their status empties the result. The others
    // arrive with 200 but have no list where it is expected.
    const Case cases[] = {
        {R"({"data":{"urls":["http://a.example/"]}})", 404},
        {R"({"data":{"urls":["http://a.example/"]}})", 400},
        {R"({"data":["http://a.example/"]})", 200},
        {R"({"data":{"urls":"http://a.example/"}})", 200},
        {R"({"data":{}})", 200},
        {R"(["http://a.example/"])", 200},
        {"no json", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        EXPECT_TRUE(fetchWith(c.body, c.status).isEmpty());
    }
}

TEST_F(ServerPoolClientTest, AnEncipheredListIsReadWithTheConfigurationKey)
{
    EXPECT_EQ(fetchWith(sealedData(R"({"urls":["http://sealed.example/"]})")),
              QStringList{"http://sealed.example/"});
    // Deciphering works here, but the payload is a bare list, which counts as no list just as it
    // does in a plain answer.
    EXPECT_TRUE(fetchWith(sealedData(R"(["http://sealed.example/"])")).isEmpty());
    // Sealed with another key: the tag does not match.
    const ConfigEnvelope::Sealed foreign =
        ConfigEnvelope::seal(R"({"urls":["http://a.example/"]})", QByteArray(32, 'k'));
    m_backend->setAnswer("GET /server-pool/4711", R"({"data":{"ct":")" + foreign.ct.toStdString() + R"(","iv":")" +
                                                      foreign.iv.toStdString() + "\"}}");
    EXPECT_ANY_THROW(run(m_pool.fetchServerPool("4711")));
}

TEST_F(ServerPoolClientTest, AnAddressThatIsNotATextFailsTheCall)
{
    // One good address does not save the answer: the number 42 makes the whole call throw, where a
    // missing list would give an empty result.
    m_backend->setAnswer("GET /server-pool/4711", R"({"data":{"urls":["http://a.example/",42]}})");
    EXPECT_ANY_THROW(run(m_pool.fetchServerPool("4711")));
}

TEST_F(ServerPoolClientTest, OnlyAsciiDigitsReachTheBackend)
{
    // Two of these would alter the request if pasted into its path: "12/../settings" leads to
    // another route and "1?x=2" adds a parameter. The last holds Arabic-Indic digits, which a
    // Unicode digit test would let through.
    for (const QString code :
         {QString(), QStringLiteral("12a"), QStringLiteral(" 12"), QStringLiteral("12/../settings"),
          QStringLiteral("1?x=2"), QString::fromUtf8("١٢٣")}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_THROW(run(m_pool.fetchServerPool(code)), std::invalid_argument);
    }
    // Counts requests of every kind, so the code is refused before anything is sent.
    EXPECT_EQ(m_backend->requestCount(), 0u);
}
