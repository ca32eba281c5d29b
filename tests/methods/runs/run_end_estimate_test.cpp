/*
 * Tests the text that estimates when a series of dishes ends, built from a dish grid, a method id
 * and a fixed current time. gridOf fills the grids. A table of cases compares RunEndEstimateText
 * with the expected text, which is empty where no estimate is expected. The second test checks
 * that ShowRunEndEstimate puts the same text into a method window's status bar, raises a negative
 * resume dish to 1, and clears the text under method 12.
 */
#include "methods/runs/run_end_estimate.h"

#include "core/dish_grid.h"
#include "core/method_windows.h"
#include "test_program.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* code;
    const char* time;
    const char* repetitions;
};

// Makes one more row than given and leaves row 0 empty; each Row lands from row 1 on, with the
// code in column 1, the counting time in column 4 and the repetitions in column 5.
DishGrid gridOf(std::initializer_list<Row> rows) {
    DishGrid grid(static_cast<int>(rows.size()) + 1, 21);
    int r = 1;
    for (const Row& row : rows) {
        grid.setCell(r, 1, QString::fromUtf8(row.code));
        grid.setCell(r, 4, QString::fromUtf8(row.time));
        grid.setCell(r, 5, QString::fromUtf8(row.repetitions));
        ++r;
    }
    return grid;
}

// A fixed current time keeps the expected clock times exact.
const QDateTime kNow(QDate(2024, 3, 1), QTime(10, 0));
const QString kSeries = QStringLiteral(" Predpokladaný komiec merania je : ");
const QString kPlateau = QStringLiteral(" Čas ukončenia merania plata : ");

}  // namespace

TEST(RunEndEstimate, Texts) {
    struct Case {
        const char* name;
        DishGrid grid;
        qint16 methodId;
        QString expected;
    };
    // In the single-sample cases the end is 5 minutes past kNow plus time × repetitions: 3600 s ×
    // 2 = 2 h gives 12:05. A null QString marks no estimate: times left empty, method ids 12, 4
    // and 15, or values too large for 64 bits.
    const Case cases[] = {
        {"empty times", gridOf({{"VZO", "", "2"}, {"POZ", "", ""}}), 5, QString()},
        {"one sample", gridOf({{"VZO", "3600", "2"}}), 5, kSeries + "01.03.2024 12:05"},
        {"25 h 1 min 1 s", gridOf({{"VZO", "90061", "1"}}), 5, kSeries + "02.03.2024 11:06"},
        {"plateau row",
         gridOf({{"VZO", "60", "2"}, {"VZO", "60", "2"}, {"STA", "10", "9"}, {"POZ", "100", "1"}}),
         5, kPlateau + "01.03.2024 10:20" + kSeries + "01.03.2024 10:27"},
        {"two plateaus", gridOf({{"STB", "6", "1"}, {"STB", "6", "1"}}), 5,
         kPlateau + "01.03.2024 10:20" + kSeries + "01.03.2024 10:25"},
        {"small letters", gridOf({{"stb", "60", "2"}, {"STB ", "60", "1"}}), 5,
         kSeries + "01.03.2024 10:08"},
        {"decimal comma", gridOf({{"VZO", "1,5", "60"}}), 5, kSeries + "01.03.2024 10:06"},
        {"csn 7613", gridOf({{"VZO", "3600", "2"}}), 12, QString()},
        {"method 4", gridOf({{"VZO", "3600", "2"}}), 4, QString()},
        {"plateau phase", gridOf({{"VZO", "3600", "2"}}), 15, QString()},
        // Times no series can reach (a damaged file) give no estimate.
        {"time beyond 64 bits", gridOf({{"VZO", "1E300", "2"}}), 5, QString()},
        {"plateau beyond 64 bits", gridOf({{"STB", "1E300", "1"}}), 5, QString()},
        {"sum beyond 64 bits", gridOf({{"VZO", "9E18", "1"}, {"VZO", "9E18", "1"}}), 5, QString()},
    };
    for (const Case& c : cases) {
        // The case name labels any failed comparison.
        EXPECT_EQ(RunEndEstimateText(c.grid, c.methodId, kNow), c.expected) << c.name;
    }
}

TEST(RunEndEstimate, ShownInTheWindowAndResumeDishRaised) {
    TestProgram t(kNow);
    t->config.MethodId = 5;
    PlainMethodWindow window(QStringLiteral("Mereni4"));
    // Showing the estimate is expected to raise this negative resume dish to 1.
    window.setResumeDish(-3);
    window.grid() = gridOf({{"VZO", "3600", "2"}});
    ShowRunEndEstimate(window);
    EXPECT_EQ(window.statusText(), kSeries + "01.03.2024 12:05");
    EXPECT_EQ(window.resumeDish(), 1);
    // Method 12 gives no estimate, so the text from the previous call must be cleared, not kept.
    t->config.MethodId = 12;
    ShowRunEndEstimate(window);
    EXPECT_EQ(window.statusText(), QString());
}
