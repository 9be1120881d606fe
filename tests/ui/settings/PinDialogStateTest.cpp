/*
 * Tests the state behind the PIN dialog without any interface, using a verifier that suspends
 * before it answers. That pause lets the tests look at the state in the middle of a check, start
 * overlapping checks, or destroy the state while one runs. They compare what the verifier was
 * asked with how often verified was emitted.
 */
#include "ui/settings/PinDialogState.h"

#include "support/TestSupport.h"

#include <QSignalSpy>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using TestSupport::run;

namespace {
// A verifier that takes a moment, as the keychain does, and counts what it was asked.
struct SlowVerifier {
    QString right = QStringLiteral("1234");
    // Holds the entered texts in the order they were asked for, including those whose answer is
    // still pending.
    QStringList asked;

    PinVerifier verifier()
    {
        // Captures this, so the SlowVerifier must outlive the dialog state and any check still
        // running.
        return [this](const QString& entered) { return check(this, entered); };
    }
    // Static, with the text taken by value: the coroutine keeps its own copy over the pause and
    // does not touch the lambda, which may be destroyed with the dialog by then.
    static QCoro::Task<bool> check(SlowVerifier* self, QString entered)
    {
        // Recorded before the pause, so a check counts as asked as soon as it starts.
        self->asked.append(entered);
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return entered == self->right;
    }
};
} // namespace

TEST(PinDialogStateTest, AWrongPinEmptiesTheFieldAndTheRightOneVerifiesOnce)
{
    SlowVerifier verify;
    PinDialogState state(verify.verifier());
    QSignalSpy verified(&state, &PinDialogState::verified);

    state.setPin(QStringLiteral("   "));
    run(state.submit());
    EXPECT_TRUE(verify.asked.isEmpty()) << "a blank PIN is not checked";

    state.setPin(QStringLiteral(" 9999 "));
    // Kept as a task so that checking() can be read while the verifier sleeps; run() then finishes
    // it.
    auto checking = state.submit();
    EXPECT_TRUE(state.checking());
    run(std::move(checking));
    EXPECT_EQ(verify.asked, QStringList{"9999"}) << "trimmed";
    EXPECT_TRUE(state.wrong());
    EXPECT_TRUE(state.pin().isEmpty());
    EXPECT_FALSE(state.checking());
    EXPECT_EQ(verified.count(), 0);

    state.setPin(QStringLiteral("1234"));
    run(state.submit());
    EXPECT_EQ(verified.count(), 1);
    EXPECT_TRUE(state.wrong()) << "the wrong line stays until the dialog closes";
    // The right PIN has already been reported, so a further submit must not emit verified again.
    run(state.submit());
    EXPECT_EQ(verified.count(), 1);
}

// Two checks overlap here. Both Enter presses reach the verifier, the button press between them
// does not, and two right answers still give a single verified signal, since a second one would
// close the dialog twice.
TEST(PinDialogStateTest, EnterAndTheUnlockButtonTogetherCloseTheDialogOnce)
{
    SlowVerifier verify;
    PinDialogState state(verify.verifier());
    QSignalSpy verified(&state, &PinDialogState::verified);
    state.setPin(QStringLiteral("1234"));
    state.startSubmit(); // Enter
    state.tapUnlock();   // ignored: a check runs
    state.startSubmit(); // Enter again is not blocked
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !state.checking(); }));
    EXPECT_EQ(verify.asked.size(), 2);
    EXPECT_EQ(verified.count(), 1);
}

TEST(PinDialogStateTest, ADialogGoneWhileItsCheckRunsIsLeftAlone)
{
    SlowVerifier verify;
    auto state = std::make_unique<PinDialogState>(verify.verifier());
    state->setPin(QStringLiteral("1234"));
    auto checking = state->submit();
    // Destroyed while the check is suspended. When the coroutine resumes, it must notice this and
    // not write its result into the freed state; run() makes it resume.
    state.reset();
    run(std::move(checking));
    EXPECT_EQ(verify.asked.size(), 1);
}
