/*
 * Builds small QML scenes around kit components and checks what they show, report and focus.
 * Handlers in the scene write to properties of its root, such as toggles or chosen, and the tests
 * read these back after simulated clicks and keys. Inner parts are reached by objectName, so
 * renaming one in the QML breaks its test. Results that take time, such as image loading or a menu
 * opening, are awaited with QmlScene::until, while immediate ones are checked directly.
 */
#include "../LayoutChecks.h"
#include "../QmlScene.h"
#include "fakes/backend/FakeBackend.h"
#include "platform/http/PictureNetworkFactory.h"

#include <gtest/gtest.h>

// The first card has both a progress and a rating, so it tests which one wins; the second has the
// same rating without progress and must show it.
TEST(PosterCard, BadgesFollowTheParameters)
{
    QmlScene scene(R"(
        property int toggles: 0
        Row {
            spacing: 20
            PosterCard { objectName: "progress"; width: 160; title: "Alpha"; progress: 0.4; ratingText: "7.5" }
            PosterCard { objectName: "rated"; width: 160; title: "Beta"; ratingText: "7.5"; isNew: true }
            PosterCard { objectName: "favourite"; width: 160; title: "Gamma"; isFavourite: true; onFavouriteToggle: toggles += 1 }
        }
    )");
    // A badge a card does not show may not be made at all.
    auto visibleIn = [&scene](const char* card, const char* part) {
        // findChild gives null for a part that was not made, and that counts as hidden here, the
        // same as a part that exists but is invisible.
        const auto* item = scene.find(card)->findChild<QQuickItem*>(QString::fromLatin1(part));
        return item && item->isVisible();
    };
    EXPECT_TRUE(visibleIn("progress", "progressStrip"));
    EXPECT_FALSE(visibleIn("progress", "ratingChip")) << "progress hides the rating";
    EXPECT_FALSE(visibleIn("progress", "newBadge"));
    EXPECT_TRUE(visibleIn("rated", "ratingChip"));
    EXPECT_TRUE(visibleIn("rated", "newBadge"));
    EXPECT_FALSE(visibleIn("rated", "favouriteHeart"));
    EXPECT_TRUE(visibleIn("favourite", "favouriteHeart"));

    // Without a toggle the heart is only a mark.
    auto* heart = scene.find("favourite")->findChild<QQuickItem*>("favouriteHeart");
    // This card does have a handler for the toggle, so a count of 0 means that the card sent no
    // signal, not that nobody listened.
    scene.click(heart);
    EXPECT_EQ(scene.root->property("toggles").toInt(), 0);
}

TEST(PosterCard, ToggleableHeartClicksWithoutFocusAndArrowsSkipIt)
{
    QmlScene scene(R"(
        property int toggles: 0
        Row {
            spacing: 20
            PosterCard {
                objectName: "card"; width: 160; title: "Alpha"
                favouriteToggleable: true
                onFavouriteToggle: toggles += 1
            }
            PosterCard { objectName: "next"; width: 160; title: "Beta" }
        }
    )");
    auto* card = scene.find("card");
    // The click has to come before forceActiveFocus below: once the card has focus, the check
    // after the click could not tell whether the click had moved it there.
    scene.click(card->findChild<QQuickItem*>("favouriteHeart"));
    EXPECT_EQ(scene.root->property("toggles").toInt(), 1);
    EXPECT_NE(scene.focused(), card) << "the heart never takes focus";
    card->forceActiveFocus();
    // Right must go straight from card to card, without stopping at the clickable heart.
    scene.press(Qt::Key_Right);
    EXPECT_EQ(scene.focusedName(), "next");
}

TEST(ProgressStrip, FillIsClamped)
{
    // Unclamped, 1.7 of 200 px would be a fill of 340 px and -0.2 one of -40 px; they must end at
    // 200 and 0.
    QmlScene scene(R"(
        ProgressStrip { objectName: "full"; width: 200; value: 1.7 }
        ProgressStrip { objectName: "empty"; y: 20; width: 200; value: -0.2 }
    )");
    EXPECT_DOUBLE_EQ(scene.find("full")->findChild<QQuickItem*>("progressFill")->width(), 200);
    EXPECT_DOUBLE_EQ(scene.find("empty")->findChild<QQuickItem*>("progressFill")->width(), 0);
}

TEST(FallbackNetworkImage, FailingFallbackEndsInTheInitials)
{
    // The empty imageUrl leaves only the fallback to try, and that names a file that does not
    // exist, so both sources are used up.
    QmlScene scene(R"(
        FallbackNetworkImage {
            objectName: "picture"
            width: 120; height: 180
            imageUrl: ""
            fallbackUrl: "file:///nonexistent/brelt-missing.png"
            name: "zeta"
        }
    )");
    auto* picture = scene.find("picture");
    EXPECT_TRUE(QmlScene::until([picture] { return picture->property("showsInitials").toBool(); }));
    auto* initials = picture->findChild<QQuickItem*>("initials");
    EXPECT_EQ(initials->property("text").toString(), "Z");
    EXPECT_TRUE(initials->isVisible());
}

// A poster host that accepts and never answers: the picture gives up and falls back instead of
// loading (and shimmering) for as long as the connection stays open.
TEST(FallbackNetworkImage, APictureThatStopsArrivingFallsBackToTheInitials)
{
    // Declared before the scene so that it is destroyed after it: the QML engine uses the factory
    // but does not own it.
    PictureNetworkFactory pictureNetwork(300);
    FakeBackend host;
    host.start();
    host.script("GET /posters/stalled.jpg", FakeBackendRule{.stall = true, .times = -1});
    QmlScene scene(R"(
        property string address: ""
        FallbackNetworkImage {
            objectName: "picture"
            width: 120; height: 180
            imageUrl: address
            name: "zeta"
        }
    )");
    // The address is still empty at this point, so the picture makes its request only after the
    // factory is in place.
    scene.engine.setNetworkAccessManagerFactory(&pictureNetwork);
    scene.root->setProperty("address", QString::fromStdString(host.origin() + "/posters/stalled.jpg"));
    auto* picture = scene.find("picture");
    auto* image = picture->findChild<QQuickItem*>("networkImage");
    constexpr int kImageLoading = 2; // Image.Loading
    // Seeing the loading state first proves that the request was under way; initials shown for the
    // empty address could otherwise satisfy the next wait.
    EXPECT_TRUE(QmlScene::until([image] { return image->property("status").toInt() == kImageLoading; }));
    EXPECT_TRUE(QmlScene::until([picture] { return picture->property("showsInitials").toBool(); }));
    // Giving up must not lead to a second request for the same picture.
    EXPECT_EQ(host.requestCount("GET /posters/stalled.jpg"), 1u);
}

// A shimmer sweeps only where it can be seen: not beyond a clipping list's edge, nor below the
// window, and again once scrolled into sight.
TEST(SkeletonShimmer, SweepsOnlyInsideTheView)
{
    QmlScene scene(R"(
        Flickable {
            objectName: "rail"
            width: 300; height: 100
            clip: true
            contentWidth: 1200
            SkeletonShimmer { objectName: "inside"; x: 20; SkeletonBlock { width: 100; height: 80 } }
            SkeletonShimmer { objectName: "beyond"; x: 700; SkeletonBlock { width: 100; height: 80 } }
        }
        SkeletonShimmer { objectName: "below"; y: 900; SkeletonBlock { width: 100; height: 80 } }
    )");
    const auto sweeping = [&scene](const char* name) { return scene.find(name)->property("sweeping").toBool(); };
    EXPECT_TRUE(sweeping("inside"));
    EXPECT_FALSE(sweeping("beyond"));
    EXPECT_FALSE(sweeping("below"));
    // The view now shows 600 to 900 of the content: the block at 700 to 800 comes into sight and
    // the one at 20 to 120 leaves it.
    scene.find("rail")->setProperty("contentX", 600);
    EXPECT_TRUE(QmlScene::until([&] { return sweeping("beyond"); }));
    EXPECT_FALSE(sweeping("inside"));
}

TEST(MarqueeText, FittingTextStaysStill)
{
    QmlScene scene(R"(
        MarqueeText { objectName: "short"; width: 300; height: 20; text: "Hi"; animate: true }
        MarqueeText { objectName: "long"; y: 30; width: 40; height: 20; text: "A title far too long to fit"; animate: true }
    )");
    // Waiting for the long line first gives the short one time to start as well, so its still
    // state below means something.
    auto* longText = scene.find("long");
    EXPECT_TRUE(QmlScene::until([longText] { return longText->property("running").toBool(); }));
    EXPECT_FALSE(scene.find("short")->property("running").toBool());
    longText->setProperty("animate", false);
    EXPECT_FALSE(longText->property("running").toBool());
}

TEST(SortButton, LiveMenuListsFiveAndTheCurrentChoiceChangesNothing)
{
    QmlScene scene(R"(
        property var chosen: []
        SortButton {
            objectName: "sort"
            x: 20; y: 20
            current: 3
            options: SortModes.live
            onSelected: mode => chosen = chosen.concat([mode])
        }
    )");
    auto* button = scene.find("sort");
    button->forceActiveFocus();
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([button] { return button->property("menuOpen").toBool(); }));
    // The menu is looked up as a plain QObject; its visible entries hang under its contentItem.
    QObject* menu = button->findChild<QObject*>("sortMenu");
    auto* content = menu->property("contentItem").value<QQuickItem*>();
    int entries = 0;
    for (QQuickItem* child : content->childItems())
        entries += child->objectName().startsWith("sortEntry") ? 1 : 0;
    EXPECT_EQ(entries, 5);
    EXPECT_EQ(scene.focusedName(), "sortEntry3") << "the current mode has focus";

    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([button] { return !button->property("menuOpen").toBool(); }));
    EXPECT_TRUE(scene.root->property("chosen").toList().isEmpty());

    // Nothing focuses the button again, so this Return also relies on focus having come back to it
    // when the menu closed.
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([button] { return button->property("menuOpen").toBool(); }));
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.focusedName(), "sortEntry4");
    scene.press(Qt::Key_Return);
    // Exactly one entry: the scene keeps current at 3, so the menu opened on 3 again and Down
    // chose 4, while the earlier choice of 3 added nothing.
    EXPECT_EQ(scene.root->property("chosen").toList(), QVariantList{4});
}

// A dialog's lines start on the start side of its frame: at the right in Arabic, where a column
// leaves a line narrower than itself at the left.
TEST(Dialogs, LinesStandOnTheStartSideInArabic)
{
    for (const char* dialog : {"FolderPickerDialog", "DeleteFolderDialog", "RenameFolderDialog", "CloseAppDialog",
                               "ConfirmDialog", "DeletePlaylistDialog"}) {
        QmlScene scene(QByteArray(dialog) + " { }", {1280, 720}, QStringLiteral("ar"));
        // The helper's findings are joined into one string, so a failure prints the misplaced
        // items and an empty string means there are none.
        EXPECT_EQ(columnChildrenLeftBehind(scene.root.get()).join("; ").toStdString(), "") << dialog;
    }
}
