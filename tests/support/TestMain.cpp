#include <QGuiApplication>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <clocale>

namespace {
// What a test let go of with deleteLater (the services its registry closed, the items of its
// scenes) goes when the test ends, as the program deletes its own after its last event loop: not
// in the middle of the next test, nor never, left to the static destructors of the libraries.
class DeferredDeletesAtTestEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Tests that need a real display ask for one in their ctest environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own controls style, so screens look and lay out as they do there.
    if (!qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // The media library refuses to start under a locale whose decimal point is not '.'.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletesAtTestEnd);
    return RUN_ALL_TESTS();
}
