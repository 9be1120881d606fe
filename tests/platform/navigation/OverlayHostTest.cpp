/*
 * Tests what floats above the pages, dialogs, sheets and a notice, and the order in which going
 * back removes it. Overlays are opened through a coroutine that stores the answer once the overlay
 * closes; the tests then close it by id, by going back or by its barrier. Answers arrive on the
 * event loop, so tests wait for them instead of reading them straight after the close. The last
 * test joins host and navigator through AppNavigation.
 */
#include "platform/navigation/AppNavigation.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// Starts showing and keeps what the overlay closed with once it closes.
struct AwaitedOverlay {
    // Empty while the overlay is open. After a dismissal it holds an invalid QVariant, which
    // differs from holding nothing.
    std::optional<QVariant> result;
};

// A QCoro task starts running at the call, so the overlay is already on the host when this
// returns, and the task carries on though callers drop it. It writes through the reference when it
// resumes, so host and result must live until the answer has arrived.
QCoro::Task<> awaitDialog(OverlayHost& host, AwaitedOverlay& into, bool sheet = false, bool dismissible = true)
{
    if (sheet) {
        into.result = co_await host.showSheet(QUrl("qrc:/sheet"));
        co_return;
    }
    const QVariantMap properties{{"a", 1}};
    into.result = co_await host.showDialog(QUrl("qrc:/dialog"), properties, dismissible);
}

// The top overlay is the last row of the model, so at least one must be open.
int topOverlayId(OverlayHost& host)
{
    QAbstractListModel* model = host.overlays();
    return model->data(model->index(model->rowCount() - 1), OverlayModel::overlayIdRole).toInt();
}
} // namespace

TEST(OverlayHost, ADialogAnswersWhatItClosedWith)
{
    OverlayHost host;
    AwaitedOverlay dialog;
    awaitDialog(host, dialog);
    ASSERT_EQ(host.overlays()->rowCount(), 1);
    const QModelIndex row = host.overlays()->index(0);
    EXPECT_EQ(row.data(OverlayModel::propertiesRole).toMap().value("a"), QVariant(1));
    // The host adds the overlay's id to the properties the caller gave, beside "a".
    EXPECT_EQ(row.data(OverlayModel::propertiesRole).toMap().value("overlayId").toInt(), topOverlayId(host));

    host.close(topOverlayId(host), QStringLiteral("chosen"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return dialog.result.has_value(); }));
    EXPECT_EQ(*dialog.result, QVariant("chosen"));
    EXPECT_EQ(host.overlays()->rowCount(), 0);
}

// Four calls run through the order: the notice, the dialog, the sheet beneath it, then false
// because nothing is left to dismiss.
TEST(OverlayHost, BackDismissesTheNoticeFirstThenTheTopOverlay)
{
    OverlayHost host;
    AwaitedOverlay sheet, dialog;
    awaitDialog(host, sheet, true);
    awaitDialog(host, dialog);
    EXPECT_TRUE(host.isBottomSheetOpen());
    host.showNotice("Title", "Message");

    EXPECT_TRUE(host.back());
    EXPECT_FALSE(host.hasNotice());
    EXPECT_EQ(host.overlayCount(), 2);

    EXPECT_TRUE(host.back());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return dialog.result.has_value(); }));
    EXPECT_FALSE(dialog.result->isValid());
    EXPECT_FALSE(sheet.result.has_value());
    EXPECT_TRUE(host.isBottomSheetOpen());

    EXPECT_TRUE(host.back());
    EXPECT_FALSE(host.isBottomSheetOpen());
    // The sheet's answer arrives on the event loop: it must not outlive the test that awaits it.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sheet.result.has_value(); }));
    EXPECT_FALSE(host.back());
}

TEST(OverlayHost, TheBarrierClosesOnlyDismissibleOverlays)
{
    OverlayHost host;
    AwaitedOverlay dialog;
    awaitDialog(host, dialog, false, false);
    host.dismissByBarrier(topOverlayId(host));
    EXPECT_EQ(host.overlayCount(), 1);
    // An explicit close works where the barrier did not, and it lets the coroutine finish before
    // its result goes out of scope.
    host.close(topOverlayId(host), true);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return dialog.result.has_value(); }));
}

// Nothing here closes the notice, so it can go only by the time passed as the third argument.
TEST(OverlayHost, ANoticeHidesByItself)
{
    OverlayHost host;
    host.showNotice("T", "M", 10);
    EXPECT_TRUE(host.hasNotice());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !host.hasNotice(); }));
}

TEST(AppNavigation, BackPopsARouteOnlyWhenNothingFloats)
{
    ServiceRegistry registry;
    Navigator navigator(registry, {{"/", QUrl("qrc:/a"), {}, {}, {}}, {"/b", QUrl("qrc:/b"), {}, {}, {}}});
    OverlayHost host;
    AppNavigation navigation(navigator, host);
    navigator.push("/");
    navigator.push("/b");
    host.showNotice("T", "M");

    // The first call removes the notice and leaves the depth at 2, the second pops "/b", and the
    // third returns false because the last route stays.
    EXPECT_TRUE(navigation.back());
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_TRUE(navigation.back());
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_FALSE(navigation.back());
}
