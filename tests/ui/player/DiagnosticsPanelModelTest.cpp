/*
 * Checks how the diagnostics panel sums up the log: the line count, the newest rows, the note
 * about older lines, and the text of a single entry. The log is static and shared by the process,
 * so the fixture switches it on and off around each test, and every counted case clears it first.
 */
#include "platform/diagnostics/DiagnosticsLog.h"
#include "ui/player/DiagnosticsPanelModel.h"

#include <gtest/gtest.h>

namespace {
class DiagnosticsPanelModelTest : public ::testing::Test {
protected:
    DiagnosticsPanelModelTest() { DiagnosticsLog::setEnabled(true); }
    ~DiagnosticsPanelModelTest() override { DiagnosticsLog::setEnabled(false); }

    static void logLines(int count)
    {
        for (int i = 0; i < count; ++i)
            DiagnosticsLog::log(QStringLiteral("event %1").arg(i), QStringLiteral("test"));
    }
    DiagnosticsPanelModel m_model;
};

// Seven rows is the most the panel shows; the rest are only counted. Of 60 entries 60 - 7 = 53 are
// older, and 8 entries leave exactly one, which takes the singular.
TEST_F(DiagnosticsPanelModelTest, CountsLinesAndSummarisesTheOlderOnes)
{
    struct Case {
        int entries;
        int rows;
        const char* count;
        const char* older;
    };
    for (const Case& c : {Case{0, 0, "", ""}, Case{1, 1, "1 line", ""}, Case{7, 7, "7 lines", ""},
                          Case{8, 7, "8 lines", "+ 1 older line"}, Case{60, 7, "60 lines", "+ 53 older lines"}}) {
        DiagnosticsLog::clear();
        logLines(c.entries);
        EXPECT_EQ(m_model.rowCount(), c.rows) << c.entries;
        EXPECT_EQ(m_model.lineCountText(), c.count) << c.entries;
        EXPECT_EQ(m_model.olderLinesText(), c.older) << c.entries;
    }
    // Newest first.
    EXPECT_TRUE(
        m_model.data(m_model.index(0), DiagnosticsPanelModel::headlineRole).toString().endsWith("event 59"));
}

TEST_F(DiagnosticsPanelModelTest, HeadlineAndDetails)
{
    const DiagnosticsEntry entry(QStringLiteral("player"), QStringLiteral("opened"), {}, DiagLevel::info,
                                 QDateTime(QDate(2026, 3, 5), QTime(9, 5, 3)));
    EXPECT_EQ(DiagnosticsPanelModel::headline(entry), "09:05:03 [player] opened");
    EXPECT_EQ(DiagnosticsPanelModel::detailLines(" \n\n  \t\n"), "");
    // Blank lines are skipped and two lines at most are kept, so "third" is dropped.
    EXPECT_EQ(DiagnosticsPanelModel::detailLines("\nfirst\n  \nsecond\nthird"), "first\nsecond");
}
} // namespace
