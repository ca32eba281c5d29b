// The dish grids the method windows set up, checked against the column tables of the old
// windows, typed here independently of the program's own tables.
#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_layout.h"
#include "methods/grid/method_grid_setup.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace {

using Align = DishGrid::Alignment;

// '-' no alignment set, 'L' the column left, 'C' the header cell centred, 'H' the header left.
struct Column {
    // Grid column index; each table lists every column from 0 without gaps, so the table size is
    // also the column count.
    int col;
    // Expected row 0 text, compared exactly, spaces and \r included.
    const char16_t* header;
    // Expected width; a hidden column shows as width 0.
    int width;
    // Must be true exactly when the width is 0, as the test checks both facts.
    bool hidden;
    // Codes other than the four listed in the comment above check no alignment at all.
    char align;
};

// One method window: its layout name, the height of row 0 and every column in order.
struct WindowCase {
    const char* name;
    int headerRowHeight;
    std::vector<Column> columns;
};

// Built once on first use and shared by every test; its size must equal MethodLayouts().size(),
// and failures are reported in this order.
const std::vector<WindowCase>& windowCases() {
    static const std::vector<WindowCase> cases{
        {"Mereni1",
         500,
         {{0, u"č.", 300, false, '-'},
          {1, u"Kód", 500, false, '-'},
          {2, u"Číslo vzorky", 700, false, '-'},
          {3, u"Popis vzorky", 3000, false, '-'},
          {4, u"t [s]", 700, false, '-'},
          {5, u"N [o]", 600, false, '-'},
          {6, u"", 0, true, '-'},
          {7, u"", 0, true, '-'},
          {8, u"     [mg/l]", 1000, false, '-'},
          {9, u"V [l]", 700, false, '-'},
          {10, u"A(m) [Bq/mg]", 0, true, '-'},
          {11, u"N [imp]", 900, false, '-'},
          {12, u"A [Bq/l]", 1150, false, '-'},
          {13, u"NVA [Bq/l]", 1150, false, '-'},
          {14, u"NDA [Bq/l]", 1150, false, '-'},
          {15, u"NMP [Bq/l]", 1200, false, '-'},
          {16, u"N1 [imp]", 900, false, '-'},
          {17, u"N2 [imp]", 900, false, '-'},
          {18, u"N3 [imp]", 900, false, '-'},
          {19, u"N4 [imp]", 900, false, '-'},
          {20, u"N5 [imp]", 900, false, '-'},
          {21, u"u [1/(Bq.s)]", 1150, false, '-'}}},
        {"Mereni3",
         600,
         {{0, u"č.", 300, false, '-'},
          {1, u"Kód", 500, false, '-'},
          {2, u"Číslo vzorky", 1100, false, 'L'},
          {3, u"Popis vzorky", 3000, false, 'L'},
          {4, u"t [s]", 600, false, 'L'},
          {5, u"N [o]", 550, false, 'L'},
          {6, u"V [l]", 700, false, 'L'},
          {7, u"m1 [g]", 0, true, 'L'},
          {8, u"m2 [g]", 0, true, 'L'},
          {9, u"Účinnosť [1/(s.Bq)]", 1100, false, 'L'},
          {10, u"N [imp]", 900, false, '-'},
          {11, u"A [Bq/l]", 1100, false, '-'},
          {12, u"NVA [Bq/l]", 1100, false, '-'},
          {13, u"NDA [Bq/l]", 1100, false, '-'},
          {14, u"NMP [Bq/l]", 1100, false, '-'},
          {15, u"N1[imp]", 800, false, '-'},
          {16, u"N2[imp]", 800, false, '-'},
          {17, u"N3[imp]", 800, false, '-'},
          {18, u"N4[imp]", 800, false, '-'},
          {19, u"N5[imp]", 800, false, '-'},
          {20, u"R", 0, true, '-'}}},
        {"Mereni4",
         600,
         {{0, u"č.", 300, false, '-'},
          {1, u"Kód", 500, false, '-'},
          {2, u"Číslo vzorky", 1100, false, 'L'},
          {3, u"Popis vzorky:", 3000, false, 'L'},
          {4, u"t [s]", 600, false, '-'},
          {5, u"N [o]", 550, false, '-'},
          {6, u"m2 [g]", 0, true, '-'},
          {7, u"m1 [g]", 0, true, '-'},
          {8, u"V [l]", 700, false, '-'},
          {9, u"Účinnosť [1/(s.Bq)]", 1100, false, '-'},
          {10, u"N [imp]", 900, false, '-'},
          {11, u"A [Bq/l]", 1100, false, '-'},
          {12, u"NVA [Bq/l]", 1100, false, '-'},
          {13, u"NDA [Bq/l]", 1100, false, '-'},
          {14, u"NMP [Bq/l]", 1100, false, '-'},
          {15, u"N1[imp]", 800, false, '-'},
          {16, u"N2[imp]", 800, false, '-'},
          {17, u"N3[imp]", 800, false, '-'},
          {18, u"N4[imp]", 800, false, '-'},
          {19, u"N5[imp]", 800, false, '-'},
          {20, u" R ", 0, true, '-'}}},
        {"Mereni6",
         600,
         {{0, u"č.", 300, false, '-'},
          {1, u"Kód", 500, false, '-'},
          {2, u"Číslo vzorku", 1100, false, 'L'},
          {3, u"Popis vzorku:", 3000, false, 'L'},
          {4, u"t [s]", 600, false, '-'},
          {5, u"N [o]", 550, false, '-'},
          {6, u"V [l]", 550, false, '-'},
          {7, u"Účinnost[%]", 1500, false, '-'},
          {8, u"N [imp]", 900, false, '-'},
          {9, u"A [Bq/m3]", 1500, false, '-'},
          {10, u"NVA [Bq/m3]", 1500, false, '-'},
          {11, u"NDA [Bq/m3]", 1500, false, '-'},
          {12, u"NMP [Bq/m3]", 1500, false, '-'},
          {13, u"N1[imp]", 900, false, '-'},
          {14, u"N2[imp]", 900, false, '-'},
          {15, u"N3[imp]", 900, false, '-'},
          {16, u"N4[imp]", 900, false, '-'},
          {17, u"N5[imp]", 900, false, '-'}}},
        {"Mereni7",
         600,
         {{0, u"č.", 300, false, '-'},
          {1, u"Kód", 500, false, '-'},
          {2, u"Číslo vzorku", 1100, false, 'L'},
          {3, u"Popis vzorku:", 3000, false, 'L'},
          {4, u"t [s]", 600, false, '-'},
          {5, u"N [o]", 550, false, '-'},
          {6, u"m [g]", 0, true, '-'},
          {7, u"V [l]", 700, false, '-'},
          {8, u"A(Pb) [Bq]", 1100, false, '-'},
          {9, u"Účinnost [1/(s.Bq)]", 1100, false, '-'},
          {10, u"N [imp]", 900, false, '-'},
          {11, u"A [Bq/l]", 1100, false, '-'},
          {12, u"NVA [Bq/l]", 1100, false, '-'},
          {13, u"NDA [Bq/l]", 1100, false, '-'},
          {14, u"NMP [Bq/l]", 1100, false, '-'},
          {15, u"N1[imp]", 800, false, '-'},
          {16, u"N2[imp]", 800, false, '-'},
          {17, u"N3[imp]", 800, false, '-'},
          {18, u"N4[imp]", 800, false, '-'},
          {19, u"N5[imp]", 800, false, '-'},
          {20, u" R ", 0, true, '-'}}},
        {"Mereni8",
         600,
         {{0, u"    č.", 750, false, '-'},
          {1, u"Kód", 500, false, '-'},
          {2, u"Číslo vzorky", 700, false, '-'},
          {3, u"Popis vzorky:", 3000, false, '-'},
          {4, u"t [s]", 600, false, '-'},
          {5, u"N [o]", 550, false, '-'},
          {6, u"V [l]", 700, false, '-'},
          {7, u"m1 [g]", 700, false, '-'},
          {8, u"m2 [g]", 700, false, '-'},
          {9, u"Účinnosť [1/(s.Bq)]", 1100, false, '-'},
          {10, u"N [imp]", 900, false, '-'},
          {11, u"A [Bq/l]", 1100, false, '-'},
          {12, u"NVA [Bq/l]", 1100, false, '-'},
          {13, u"NDA [Bq/l]", 1100, false, '-'},
          {14, u"NMP\rKSN", 1100, false, '-'},
          {15, u"N1[imp]", 800, false, '-'},
          {16, u"N2[imp]", 800, false, '-'},
          {17, u"N3[imp]", 800, false, '-'},
          {18, u"N4[imp]", 800, false, '-'},
          {19, u"N5[imp]", 800, false, '-'},
          {20, u"R", 700, false, '-'}}},
        {"Mereni9",
         600,
         {{0, u"č.", 300, false, '-'},
          {1, u"Kód", 520, false, '-'},
          {2, u"Číslo vzorku", 1100, false, '-'},
          {3, u"Popis vzorku:", 3000, false, '-'},
          {4, u"t [s]", 600, false, '-'},
          {5, u"N [o]", 550, false, '-'},
          {6, u"V [l]", 700, false, '-'},
          {7, u"m1 [g]", 0, true, '-'},
          {8, u"m2 [g]", 0, true, '-'},
          {9, u"Účinnost [1/(s.Bq)]", 0, true, '-'},
          {10, u"N [imp]", 900, false, '-'},
          {11, u"A [Bq/l]", 1100, false, '-'},
          {12, u"NVA [Bq/l]", 1100, false, '-'},
          {13, u"NDA [Bq/l]", 1100, false, '-'},
          {14, u"NMP [Bq/l]", 1100, false, '-'},
          {15, u"N1[imp]", 800, false, '-'},
          {16, u"N2[imp]", 800, false, '-'},
          {17, u"N3[imp]", 800, false, '-'},
          {18, u"N4[imp]", 800, false, '-'},
          {19, u"N5[imp]", 800, false, '-'},
          {20, u"u [1/(Bq.s)]", 1200, false, '-'}}},
        {"Mereni10",
         600,
         {{0, u"č.", 300, false, 'C'},
          {1, u"Kód", 500, false, 'C'},
          {2, u"Číslo vzorku", 1100, false, 'C'},
          {3, u"Popis vzorku:", 3000, false, 'H'},
          {4, u"t [s]", 600, false, 'C'},
          {5, u"N [o]", 550, false, 'C'},
          {6, u"V [m3]", 700, false, 'C'},
          {7, u"m1 [g]", 0, true, '-'},
          {8, u"m2 [g]", 0, true, '-'},
          {9, u"Účinnost [1/(s.Bq)]", 1100, false, 'C'},
          {10, u"N [imp]", 900, false, 'C'},
          {11, u"A [Bq/m3]", 1100, false, 'C'},
          {12, u"NVA [Bq/m3]", 1100, false, 'C'},
          {13, u"NDA [Bq/m3]", 1100, false, 'C'},
          {14, u"NMP\rKSN", 1100, false, 'C'},
          {15, u"N1[imp]", 800, false, 'C'},
          {16, u"N2[imp]", 800, false, 'C'},
          {17, u"N3[imp]", 800, false, 'C'},
          {18, u"N4[imp]", 800, false, 'C'},
          {19, u"N5[imp]", 800, false, 'C'},
          {20, u"R", 0, true, 'C'}}},
        {"Mereni11",
         600,
         {{0, u"č.", 300, false, '-'},
          {1, u"Kód", 500, false, '-'},
          {2, u"Číslo vzorku", 1100, false, 'L'},
          {3, u"Popis vzorku:", 3000, false, 'L'},
          {4, u"t [s]", 600, false, '-'},
          {5, u"N [o]", 550, false, '-'},
          {6, u"m2 [g]", 0, true, '-'},
          {7, u"m1 [g]", 0, true, '-'},
          {8, u"V [l]", 700, false, '-'},
          {9, u"Účinnost [1/(s.Bq)]", 1100, false, '-'},
          {10, u"N [imp]", 900, false, '-'},
          {11, u"A [Bq/l]", 1100, false, '-'},
          {12, u"NVA [Bq/l]", 1100, false, '-'},
          {13, u"NDA [Bq/l]", 1100, false, '-'},
          {14, u"NMP [Bq/l]", 1100, false, '-'},
          {15, u"N1[imp]", 800, false, '-'},
          {16, u"N2[imp]", 800, false, '-'},
          {17, u"N3[imp]", 800, false, '-'},
          {18, u"N4[imp]", 800, false, '-'},
          {19, u"N5[imp]", 800, false, '-'},
          {20, u" R ", 0, true, '-'}}},
        {"trasa01",
         500,
         {{0, u"č", 300, false, '-'},
          {1, u"Kód", 600, false, '-'},
          {2, u"Číslo vzorku", 800, false, '-'},
          {3, u"Popis", 2500, false, '-'},
          {4, u"t[s]", 700, false, '-'},
          {5, u"N[o]", 500, false, '-'},
          {6, u"V[ml]", 650, false, '-'},
          {7, u"u [1/(s.Bq)]", 1100, false, '-'},
          {8, u"N [Imp]", 800, false, '-'},
          {9, u"Čas srážení", 1650, false, '-'},
          {10, u"Čas startu", 1650, false, '-'},
          {11, u"A[Bq/l]", 1100, false, '-'},
          {12, u"NVA[Bq/l]", 1100, false, '-'},
          {13, u"NDA[Bq/l]", 1100, false, '-'},
          {14, u"NMP[Bq/l]", 1100, false, '-'},
          {15, u"N1[imp]", 800, false, '-'},
          {16, u"N2[imp]", 800, false, '-'},
          {17, u"N3[imp]", 800, false, '-'},
          {18, u"N4[imp]", 800, false, '-'},
          {19, u"N5[imp]", 800, false, '-'},
          {20, u"Kt", 800, false, '-'}}},
    };
    // The same vector is returned on every call, so tests may keep references into it.
    return cases;
}

// Only the dish count and magazine size are set, the two fields that drive the row count; both are
// narrowed to qint16 and the rest keeps AutomatConfig's defaults.
AutomatConfig configWith(int dishCount, int magazineSize) {
    AutomatConfig config;
    config.DishCount = static_cast<qint16>(dishCount);
    config.MagazineSize = static_cast<qint16>(magazineSize);
    return config;
}

// EXPECT_NE rather than ASSERT_NE because a fatal assertion only returns from a void function; a
// layout not found yields an empty grid, so the caller's own checks fail. The config is taken by
// reference because building may lower DishCount or clear CombinedAlphaBetaFlag, and tests read it
// afterwards.
DishGrid build(const char* name, AutomatConfig& config) {
    const MethodLayout* layout = FindMethodLayout(QString::fromLatin1(name));
    EXPECT_NE(layout, nullptr) << name;
    DishGrid grid;
    if (layout != nullptr) {
        BuildMethodGrid(grid, *layout, config);
    }
    return grid;
}

// Row labels from column 0 of every row after the header; a grid with only its header gives an
// empty list.
QStringList labels(const DishGrid& grid) {
    QStringList out;
    for (int r = 1; r < grid.rows(); ++r) {
        out << grid.cell(r, 0);
    }
    return out;
}

// Inclusive range with the suffix appended to each number; from greater than to gives an empty
// list.
QStringList numbers(int from, int to, const QString& suffix = {}) {
    QStringList out;
    for (int i = from; i <= to; ++i) {
        out << QString::number(i) + suffix;
    }
    return out;
}

}  // namespace

TEST(MethodLayouts, EveryWindowHasItsTable) {
    // The expected tables and the program's list must be the same size, and each expected name
    // must resolve to a layout carrying that name; windows without a method grid resolve to
    // nullptr.
    ASSERT_EQ(MethodLayouts().size(), windowCases().size());
    for (const WindowCase& w : windowCases()) {
        const MethodLayout* layout = FindMethodLayout(QString::fromLatin1(w.name));
        ASSERT_NE(layout, nullptr) << w.name;
        EXPECT_EQ(layout->name, QString::fromLatin1(w.name));
    }
    EXPECT_EQ(FindMethodLayout(u"Mereni2"), nullptr);
    EXPECT_EQ(FindMethodLayout(u"napeti"), nullptr);
}

TEST(MethodLayouts, ColumnsHeadersWidthsHiddenAndAlignment) {
    for (const WindowCase& w : windowCases()) {
        // Three dishes leave row 1 in place for the data-cell alignment check.
        AutomatConfig config = configWith(3, 16);
        const DishGrid grid = build(w.name, config);
        // ASSERT ends the test on a wrong column count, since the column loop below reads by
        // index.
        ASSERT_EQ(grid.cols(), static_cast<int>(w.columns.size())) << w.name;
        EXPECT_EQ(grid.rowHeight(0), w.headerRowHeight) << w.name;
        for (const Column& c : w.columns) {
            const std::string where = std::string(w.name) + " column " + std::to_string(c.col);
            EXPECT_EQ(grid.cell(0, c.col), QString::fromUtf16(c.header)) << where;
            EXPECT_EQ(grid.colWidth(c.col), c.width) << where;
            // Hiding shows only as width 0, so this ties the hidden flag to the width checked just
            // above.
            EXPECT_EQ(grid.colWidth(c.col) == 0, c.hidden) << where;
            // The header is read at row 0 and a data cell at row 1; the column's own alignment is
            // checked only for 'L'.
            const Align column = grid.colAlignment(c.col);
            const Align header = grid.cellAlignment(0, c.col);
            const Align data = grid.cellAlignment(1, c.col);
            switch (c.align) {
                case '-':
                    // Nothing set: header and data both fall back to General.
                    EXPECT_EQ(header, Align::General) << where;
                    EXPECT_EQ(data, Align::General) << where;
                    break;
                case 'L':
                    // Set on the column, so the data cell inherits Left.
                    EXPECT_EQ(column, Align::Left) << where;
                    EXPECT_EQ(data, Align::Left) << where;
                    break;
                case 'C':
                case 'H':
                    // Set on the header cell only, so the data cell below stays General.
                    EXPECT_EQ(header, c.align == 'C' ? Align::Center : Align::Left) << where;
                    EXPECT_EQ(data, Align::General) << where;
                    break;
            }
        }
    }
}

TEST(MethodLayouts, NewGridHasOnlyHeadersAndLabelsAndStartsOnTheFirstCode) {
    for (const WindowCase& w : windowCases()) {
        AutomatConfig config = configWith(4, 16);
        const DishGrid grid = build(w.name, config);
        // A freshly built grid holds only headers and labels, so it has no data, is not modified,
        // and has cursor and selection at row 1, column 1.
        EXPECT_FALSE(grid.hasData()) << w.name;
        EXPECT_FALSE(grid.modified()) << w.name;
        EXPECT_EQ(grid.row(), 1) << w.name;
        EXPECT_EQ(grid.col(), 1) << w.name;
        EXPECT_EQ(grid.rowSel(), 1) << w.name;
        EXPECT_EQ(grid.colSel(), 1) << w.name;
    }
}

TEST(MethodLayouts, FontOfTheGrid) {
    for (const WindowCase& w : windowCases()) {
        AutomatConfig config = configWith(2, 16);
        const DishGrid grid = build(w.name, config);
        // Mereni1 alone uses Arial and every other window Arial CE, all at 9.75 points.
        const QString expected = QString::fromLatin1(w.name) == QLatin1String("Mereni1")
                                     ? QStringLiteral("Arial")
                                     : QStringLiteral("Arial CE");
        EXPECT_EQ(grid.fontName, expected) << w.name;
        EXPECT_DOUBLE_EQ(grid.fontSize, 9.75) << w.name;
    }
}

TEST(MethodLayouts, LabelsForSixteenAndThirtyTwoDishes) {
    for (const int dishes : {16, 32}) {
        for (const WindowCase& w : windowCases()) {
            // A magazine of 32 allows both counts, so DishCount stays as given and the labels run
            // from 1 to the count.
            AutomatConfig config = configWith(dishes, 32);
            const DishGrid grid = build(w.name, config);
            const std::string where = std::string(w.name) + " with " + std::to_string(dishes);
            EXPECT_EQ(config.DishCount, dishes) << where;
            QStringList expected;
            // Mereni8 holds two halves: the alfa rows, one blank separator row, then the beta
            // rows.
            if (QString::fromLatin1(w.name) == QLatin1String("Mereni8")) {
                expected = numbers(1, dishes, QStringLiteral(" alfa"));
                expected << QString();
                expected << numbers(1, dishes, QStringLiteral(" beta"));
            } else {
                expected = numbers(1, dishes);
            }
            EXPECT_EQ(labels(grid), expected) << where;
        }
    }
}

TEST(MethodLayouts, DishCountAgainstTheMagazine) {
    struct Case {
        const char* window;
        int dishCount, magazine;
        int dishCountAfter, rows;
        QStringList labels;
    };
    const std::vector<Case> cases{
        // Lowered for the whole program; the labels then never need to restart.
        {"Mereni4", 40, 32, 32, 33, numbers(1, 32)},
        {"Mereni4", 10, 16, 10, 11, numbers(1, 10)},
        {"Mereni4", 1, 16, 1, 2, {"1"}},
        // A configuration without the magazine size yet (a first start asks for it after the
        // windows exist): no clamp and no restart, the positions count on.
        {"Mereni4", 3, 0, 3, 4, numbers(1, 3)},
        {"Mereni9", 3, 0, 3, 4, numbers(1, 3)},
        {"Mereni1", 3, -1, 3, 4, numbers(1, 3)},
        {"Mereni10", 3, 0, 3, 4, numbers(1, 3)},
        {"Mereni11", 3, 0, 3, 4, numbers(1, 3)},
        {"Mereni11", 20, 16, 16, 17, numbers(1, 16)},
        // The aerosol and Po-210 windows lower the count too; a count of 0 leaves the header alone.
        {"Mereni10", 20, 16, 16, 17, numbers(1, 16)},
        {"Mereni10", 0, 16, 0, 1, {}},
        {"Mereni9", 40, 32, 32, 33, numbers(1, 32)},
        {"Mereni8", 20, 16, 16, 34,
         numbers(1, 16, QStringLiteral(" alfa")) + QStringList{QString()} +
             numbers(1, 16, QStringLiteral(" beta"))},
        {"Mereni8", 3, 16, 3, 8, {"1 alfa", "2 alfa", "3 alfa", "", "1 beta", "2 beta", "3 beta"}},
        {"Mereni8", 0, 16, 0, 2, {""}},
        // trasa01 keeps the count it finds, and raises 0 to one unlabelled row.
        {"trasa01", 40, 32, 40, 41, numbers(1, 40)},
        {"trasa01", 0, 16, 1, 2, {""}},
    };
    // Rows are the header plus one per dish, except in Mereni8, which adds both halves and the
    // blank row: 16 dishes give 1 + 16 + 1 + 16 = 34, 3 give 8, and 0 give 2 with only the blank
    // label.
    for (const Case& c : cases) {
        AutomatConfig config = configWith(c.dishCount, c.magazine);
        const DishGrid grid = build(c.window, config);
        const std::string where = std::string(c.window) + " DishCount " +
                                  std::to_string(c.dishCount) + " magazine " +
                                  std::to_string(c.magazine);
        // DishCount is read back from the config, since building writes the lowered or raised
        // count into it.
        EXPECT_EQ(config.DishCount, c.dishCountAfter) << where;
        // The row count is checked apart from the labels so a header-only grid still shows its
        // size.
        EXPECT_EQ(grid.rows(), c.rows) << where;
        EXPECT_EQ(labels(grid), c.labels) << where;
    }
}

TEST(MethodLayouts, CombinedAlphaBetaFlagIsClearedByTheParagraphFiveAndPoloniumWindows) {
    for (const WindowCase& w : windowCases()) {
        AutomatConfig config = configWith(2, 16);
        // The flag is set before building so a window that clears it shows 0; only Mereni3 and
        // Mereni9 do.
        config.CombinedAlphaBetaFlag = 1;
        build(w.name, config);
        const QString name = QString::fromLatin1(w.name);
        const bool clears = name == QLatin1String("Mereni3") || name == QLatin1String("Mereni9");
        EXPECT_EQ(config.CombinedAlphaBetaFlag, clears ? 0 : 1) << w.name;
    }
}

TEST(MethodLayouts, UncertaintyHeaderFollowsTheConfiguration) {
    struct Case {
        const char* window;
        int col;
        int entry;
        const char* unit;
    };
    const Case cases[] = {
        {"Mereni1", 15, 0, "[Bq/l]"},  {"Mereni3", 14, 1, "[Bq/l]"}, {"Mereni4", 14, 2, "[Bq/l]"},
        {"Mereni6", 12, 3, "[Bq/m3]"}, {"Mereni7", 14, 4, "[Bq/l]"}, {"Mereni9", 14, 5, "[Bq/l]"},
    };
    // entry is the MethodUncertainty slot each window reads for its header column; 0 gives NMP and
    // 0.05 gives KSN, each followed by the window's unit, e.g. Mereni6 with 0.05 heads column 12
    // with "KSN [Bq/m3]".
    for (const Case& c : cases) {
        for (const float s : {0.0f, 0.05f}) {
            AutomatConfig config = configWith(2, 16);
            config.MethodUncertainty[static_cast<std::size_t>(c.entry)] = s;
            const DishGrid grid = build(c.window, config);
            const QString expected =
                QString::fromLatin1(s == 0.0f ? "NMP " : "KSN ") + QString::fromLatin1(c.unit);
            EXPECT_EQ(grid.cell(0, c.col), expected) << c.window << " s=" << s;
        }
    }
    // Another method's value does not reach the header; windows without one keep theirs.
    AutomatConfig config = configWith(2, 16);
    // Every slot is non-zero except slot 5: Mereni9 reads slot 5 and so keeps NMP, Mereni11 and
    // Mereni8 keep their fixed headers, and trasa01 gets no uncertainty header text at all.
    config.MethodUncertainty.fill(0.1f);
    config.MethodUncertainty[5] = 0.0f;
    EXPECT_EQ(build("Mereni9", config).cell(0, 14), QStringLiteral("NMP [Bq/l]"));
    EXPECT_EQ(build("Mereni11", config).cell(0, 14), QStringLiteral("NMP [Bq/l]"));
    EXPECT_EQ(build("Mereni8", config).cell(0, 14), QStringLiteral("NMP\rKSN"));
    EXPECT_EQ(UncertaintyHeader(trasa01Layout(), config), QString());
}

TEST(MethodLayouts, Mereni1HeadsTheUraniumColumnWithThePicture) {
    AutomatConfig config = configWith(2, 16);
    const DishGrid grid = build("Mereni1", config);
    // Only column 8's header carries an image, 19 by 34 pixels; every other header cell's picture
    // is null.
    const QImage picture = grid.cellPicture(0, 8);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(19, 34));
    for (int c = 0; c < grid.cols(); ++c) {
        if (c != 8) {
            EXPECT_TRUE(grid.cellPicture(0, c).isNull()) << c;
        }
    }
}

TEST(MethodLayouts, BetaAlphaHalfComesFromTheGridNotFromDishCount) {
    AutomatConfig config = configWith(5, 16);
    // Five dishes give 12 rows: header, five alfa, the blank row and five beta.
    DishGrid grid = build("Mereni8", config);
    ASSERT_EQ(grid.rows(), 12);
    // Another window changes the program-wide count; the grid's halves stay what they are.
    config.DishCount = 9;
    // The halves follow the grid's rows, so with the count now 9 AlphaBetaHalf still gives 5, alfa
    // dish 2 is row 2, and beta dish 1 is row 7, just past the header, five alfa rows and the
    // blank row.
    EXPECT_EQ(AlphaBetaHalf(grid), 5);
    EXPECT_EQ(AlphaRowOfDish(2), 2);
    EXPECT_EQ(BetaRowOfDish(grid, 1), 7);
    EXPECT_EQ(grid.cell(BetaRowOfDish(grid, 5), 0), QStringLiteral("5 beta"));
    // Grids of two or one rows have no room for halves and give 0.
    EXPECT_EQ(AlphaBetaHalf(DishGrid(2, 21)), 0);
    EXPECT_EQ(AlphaBetaHalf(DishGrid(1, 21)), 0);
}

TEST(MethodLayouts, FrameFactsOfTheWindows) {
    struct Case {
        const char* window;
        int methodId;
        const char16_t* caption;
        bool minimises;
        bool startsMinimised;
    };
    const Case cases[] = {
        {"Mereni1", 1, u"Meranie metóodou  EP / (štandardný prídavok)", true, true},
        {"Mereni3", 3, u"Meranie metódou ", true, true},
        {"Mereni4", 5, u"Stanovenie celkovej objemovej aktivity BETA", true, true},
        {"Mereni6", 6, u"Měření metodou GEAM DIAMO", true, true},
        {"Mereni7", 7, u"\"Metoda BETA Pb-210", true, true},
        {"Mereni8", 8, u"", false, true},
        {"Mereni9", 9, u"Form6", false, true},
        {"Mereni10", 10, u"", false, true},
        {"Mereni11", 12, u"Metoda ČSN 75 7613", false, false},
        {"trasa01", 2, u"RADIUM", false, false},
    };
    // Each window maps to a method id whose layout pointer must be the very object
    // FindMethodLayout returns; captions are compared exactly as written, spaces and quote marks
    // included.
    for (const Case& c : cases) {
        const MethodLayout* layout = FindMethodLayout(QString::fromLatin1(c.window));
        ASSERT_NE(layout, nullptr) << c.window;
        const MethodRow* method = MethodByWindow(QString::fromLatin1(c.window));
        ASSERT_NE(method, nullptr) << c.window;
        EXPECT_EQ(method->id, c.methodId) << c.window;
        EXPECT_EQ(method->layout, layout) << c.window;
        EXPECT_EQ(layout->designCaption.toString(), QString::fromUtf16(c.caption)) << c.window;
        // Only Mereni1, Mereni3, Mereni4, Mereni6 and Mereni7 minimise on close, and only Mereni11
        // and trasa01 start not minimised.
        EXPECT_EQ(layout->closing == Closing::Minimise, c.minimises) << c.window;
        EXPECT_EQ(layout->startsMinimised, c.startsMinimised) << c.window;
    }
}
