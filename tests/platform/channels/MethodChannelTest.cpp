#include "platform/channels/MethodChannel.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
QCoro::Task<QVariant> call(MethodChannel channel, QString method, QVariant arguments)
{
    co_return co_await channel.invoke(method, arguments);
}
} // namespace

TEST(MethodChannel, TypedValuesTravelBothWays)
{
    InProcessMessenger messenger;
    MethodChannel::setMethodHandler(messenger, "test/echo", [](const QString& method, const QVariant& arguments) {
        QVariantMap answer = arguments.toMap();
        answer.insert("method", method);
        return QVariant(answer);
    });
    const QVariantMap answer =
        TestSupport::run(call(MethodChannel("test/echo", &messenger), "setMinimumSize",
                              QVariantMap{{"devicePixelRatio", 1.5}, {"width", 900}, {"flag", true}}))
            .toMap();
    EXPECT_EQ(answer.value("method"), QVariant("setMinimumSize"));
    EXPECT_EQ(answer.value("width").typeId(), QMetaType::LongLong); // an integer stays an integer
    EXPECT_EQ(answer.value("width").toInt(), 900);
    EXPECT_DOUBLE_EQ(answer.value("devicePixelRatio").toDouble(), 1.5);
    EXPECT_EQ(answer.value("flag"), QVariant(true));
}

TEST(MethodChannel, FailuresAndMissingPlugInsThrowWithTheirCode)
{
    InProcessMessenger messenger;
    MethodChannel::setMethodHandler(messenger, "test/fail", [](const QString&, const QVariant&) -> QVariant {
        throw MethodChannelError("denied", "not allowed");
    });
    struct Case {
        const char* channel;
        const char* expectedCode;
    };
    for (const Case& c : {Case{"test/fail", "denied"}, Case{"test/nobody", MethodChannelError::kNotImplemented}}) {
        try {
            TestSupport::run(call(MethodChannel(c.channel, &messenger), "anything", {}));
            ADD_FAILURE() << c.channel << " did not throw";
        } catch (const MethodChannelError& error) {
            EXPECT_EQ(error.code(), QString::fromLatin1(c.expectedCode)) << c.channel;
        }
    }
}
