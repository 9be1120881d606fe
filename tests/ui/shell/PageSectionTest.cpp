#include "../QmlScene.h"

#include "platform/diagnostics/DiagnosticsLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const char kGoodView[] = R"(import QtQuick
import Brelt
FocusTile {
    id: tile
    property string label
    implicitHeight: 60
    AppText { objectName: tile.label + "Text"; anchors.centerIn: parent; text: tile.label }
}
)";

// Views that cannot be built, each in its own way.
const struct BrokenView {
    const char* name;
    const char* text;
    const char* errorPart;
} kBrokenViews[] = {
    {"syntax error", "import QtQuick\nItem {\n    width: 10\n", "Expected token"},
    {"unknown type", "import QtQuick\nItem { NoSuchThing {} }\n", "NoSuchThing"},
    {"required property left unset", "import QtQuick\nItem { required property int count }\n", "count"},
    {"not a visual item", "import QtQuick\nQtObject {}\n", "not a visual item"},
};

// A page of three sections side by side; the middle one's view is the broken file.
QByteArray pageWith(const QString& folder)
{
    const QByteArray url = QUrl::fromLocalFile(folder).toString().toUtf8();
    return R"(
        Row {
            objectName: "page"
            property string middleLabel: "middle"
            PageSection { objectName: "left"; width: 200; height: 100; view: ")" +
           url + R"(/Good.qml"
                          properties: ({ objectName: "leftView", label: "left" }) }
            PageSection { objectName: "middle"; width: 200; height: 100; view: ")" +
           url + R"(/Broken.qml"
                          properties: ({ label: parent.middleLabel }) }
            PageSection { objectName: "right"; width: 200; view: ")" +
           url + R"(/Good.qml"
                          properties: ({ objectName: "rightView", label: parent.middleLabel === "x" ? "x" : "right" }) }
        }
    )";
}

class PageSectionTest : public ::testing::TestWithParam<BrokenView> {
protected:
    PageSectionTest()
    {
        write("Good.qml", kGoodView);
        write("Broken.qml", GetParam().text);
    }
    ~PageSectionTest() override
    {
        DiagnosticsLog::setEnabled(false);
        DiagnosticsLog::clear();
    }
    void write(const char* name, const char* text)
    {
        QFile file(m_folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QQuickItem* viewOf(QmlScene& scene, const char* section)
    {
        return scene.find(section)->property("item").value<QQuickItem*>();
    }

    QTemporaryDir m_folder;
};
} // namespace

// With error capture on, the broken section shows the error box in its own place and logs the
// failure; the sections beside it are built and keep their place, size and focus.
TEST_P(PageSectionTest, BrokenSectionShowsTheErrorBoxWhereItStoodWhileTheOthersRender)
{
    DiagnosticsLog::setEnabled(true);
    QmlScene scene(pageWith(m_folder.path()));
    QQuickItem* middle = scene.find("middle");
    EXPECT_TRUE(middle->property("failed").toBool());
    EXPECT_EQ(viewOf(scene, "middle"), nullptr);
    QQuickItem* box = scene.find("errorCaptureBox");
    EXPECT_EQ(box->parentItem(), middle);
    EXPECT_EQ(box->mapRectToScene(QRectF(0, 0, box->width(), box->height())),
              middle->mapRectToScene(QRectF(0, 0, 200, 100)));
    EXPECT_TRUE(box->property("details").toString().contains(QString::fromLatin1(GetParam().errorPart)))
        << box->property("details").toString().toStdString();
    ASSERT_FALSE(DiagnosticsLog::instance().entries().isEmpty());
    EXPECT_EQ(DiagnosticsLog::instance().entries().first().tag(), QStringLiteral("widget"));

    QQuickItem* left = scene.find("leftView");
    QQuickItem* right = scene.find("rightView");
    EXPECT_EQ(viewOf(scene, "left"), left);
    EXPECT_EQ(left->size(), QSizeF(200, 100));
    // Without a size of its own the section takes its view's.
    EXPECT_EQ(scene.find("right")->height(), 60);
    EXPECT_EQ(scene.find("right")->x(), 400);
    EXPECT_EQ(scene.find("rightText")->property("text").toString(), QStringLiteral("right"));

    // The sections are no focus scopes: the arrows cross from one to the next over the broken one.
    left->forceActiveFocus();
    scene.press(Qt::Key_Right);
    EXPECT_EQ(scene.focused(), right);
}

TEST_P(PageSectionTest, WithCaptureOffTheBrokenSectionStaysEmpty)
{
    QmlScene scene(pageWith(m_folder.path()));
    EXPECT_TRUE(scene.find("middle")->property("failed").toBool());
    EXPECT_EQ(QmlScene::findInTree(scene.root.get(), QStringLiteral("errorCaptureBox")), nullptr);
    EXPECT_TRUE(DiagnosticsLog::instance().entries().isEmpty());
    EXPECT_NE(viewOf(scene, "left"), nullptr);
    EXPECT_NE(viewOf(scene, "right"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BrokenViews, PageSectionTest, ::testing::ValuesIn(kBrokenViews), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// The property map is a binding: when a value it reads changes, the built view gets the new one.
TEST(PageSection, ChangedPropertiesReachTheBuiltView)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Good.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kGoodView);
    file.close();
    QByteArray body = "Item { objectName: \"page\"; property string label: \"one\"\n"
                      "    PageSection { width: 200; view: \"" +
                      QUrl::fromLocalFile(folder.path()).toString().toUtf8() +
                      "/Good.qml\"; properties: ({ label: parent.label }) } }";
    QmlScene scene(body);
    QQuickItem* text = scene.find("oneText");
    scene.find("page")->setProperty("label", QStringLiteral("two"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("two"));
}
