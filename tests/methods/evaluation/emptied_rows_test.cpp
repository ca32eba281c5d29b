#include "core/dish_grid.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "evaluation_series.h"
#include "grid_cells.h"
#include "laboratory_locale.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluations.h"
#include "methods/files/grid_file_io.h"
#include "test_program.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// A background or standard dish counted again (the run empties its row before the count, and a
// stop leaves the grid so and saves it) takes with it the efficiency its standard wrote into
// the samples' efficiency column (column 9 in every window that has one), above the standard
// too. An efficiency typed or configured stays, whatever it shows, in every locale.

namespace {

class EmptiedRows : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, EmptiedRows, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 21;
constexpr int kEfficiency = 9;

// Every method's standard below gives ε 0.3125 against its background of 400 counts in
// 2 × 1000 s (0.2 /s): 1020 counts in 100 s, net 10 /s over 32 Bq (KCl 2 g × 16 Bq/g, uranium
// 2 g × 16 Bq/g, the Pb-210 and aerosol standards' 32 Bq typed into their rows).
void setUpEveryMethod(AutomatConfig& c) {
    SetStatistics(c);
    c.KclMass = 2.0f;
    c.KclSpecificActivity = 16.0f;
    c.UraniumStandardMass = 2.0f;
    c.UraniumStandardSpecificActivity = 16.0f;
    c.ConfiguredBetaEfficiency = 0.25f;
    c.ConfiguredAlphaPar5Efficiency = 0.25f;
    c.Pb210Constants[0] = 0.25f;
}

DishGrid gridOf(const std::vector<const char*>& rows) {
    DishGrid grid(static_cast<int>(rows.size()) + 1, kColumns);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (const auto& [col, text] : cellsOf(rows[k])) {
            grid.setCell(static_cast<int>(k) + 1, col, text);
        }
    }
    return grid;
}

// A series in each window: the background, the standard, a sample counted, a sample not
// counted yet, and a sample whose efficiency the operator types after the evaluation, the same
// as the standard's. The BETA-ALFA grid holds it in both halves (N 5: alpha rows 1 to 5, beta
// rows 7 to 11).
std::vector<const char*> seriesWith(const char* standard) {
    return {"1=POZ|4=1000|5=2|10=400", standard, "1=VZO|4=500|5=2|10=1400", "1=VZO|4=500|5=2",
            "1=VZO|4=500|5=2|10=1400"};
}

// The series saved and loaded again in its window, as the save and load keys do: nothing in the
// file says where an efficiency came from until the load has marked it.
DishGrid savedAndLoaded(TestProgram& t, const char* windowName, const DishGrid& grid) {
    MethodWindow& window = t->methodWindows.get(QString::fromLatin1(windowName));
    const QString path = QDir(t.dataFolder()).filePath(QStringLiteral("series"));
    window.grid() = grid;
    EXPECT_TRUE(GridFileIO(window, path, 0));
    window.grid() = DishGrid();
    EXPECT_TRUE(GridFileIO(window, path, 1));
    return window.grid();
}

std::vector<const char*> alphaBetaSeries() {
    std::vector<const char*> rows = seriesWith("1=URA|4=100|5=1|10=1020");
    rows.push_back("");
    for (const char* row : seriesWith("1=KCL|4=100|5=1|10=1020")) {
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The series evaluated (flag 0, as at the run's end and by "anal"), then its standard or its
// background counted again and stopped. Under a decimal comma the readers normalised some of
// the samples' cells to points, so their texts were not the standard's: the efficiency goes by
// where it came from, never by its text.
TEST_P(EmptiedRows, AStoppedRecountEmptiesTheStandardsEfficiencyFromEverySample) {
    struct Case {
        const char* what;
        qint16 methodId;
        std::vector<const char*> rows;
        int recounted;
        std::vector<int> emptied;  // rows whose efficiency goes
        int typed;                 // the row whose efficiency is typed after the evaluation
    };
    const Case cases[] = {
        {"BETA, KCL", 5, seriesWith("1=KCL|4=100|5=1|10=1020"), 2, {2, 3, 4}, 5},
        {"BETA-ALFA beta half, KCL", 8, alphaBetaSeries(), 8, {8, 9, 10}, 11},
        {"BETA-ALFA alpha half, URA", 8, alphaBetaSeries(), 2, {2, 3, 4}, 5},
        {"ALFA par. 5, URA", 3, seriesWith("1=URA|4=100|5=1|10=1020"), 2, {2, 3, 4}, 5},
        {"ALFA par. 5, POZ", 3, seriesWith("1=URA|4=100|5=1|10=1020"), 1, {2, 3, 4}, 5},
        {"Pb-210, PBB", 7, seriesWith("1=PBB|4=100|5=1|8=32|10=1020"), 2, {2, 3, 4}, 5},
        {"Aerosol, UCA", 10, seriesWith("1=UCA|4=100|5=1|10=1020|11=32"), 2, {2, 3, 4}, 5},
        {"Aerosol, POZ", 10, seriesWith("1=UCA|4=100|5=1|10=1020|11=32"), 1, {2, 3, 4}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram t;
        setUpEveryMethod(t->config);
        DishGrid grid = gridOf(c.rows);
        EXPECT_TRUE(EvaluationOf(c.methodId)->evaluate(grid, 0));
        for (int row : c.emptied) {
            QString text = grid.cell(row, kEfficiency);
            EXPECT_FLOAT_EQ(ParseSingle(text), 0.3125f) << "row " << row << " before";
        }
        // Typed as the locale shows it: under a decimal comma the very text the standard wrote.
        grid.setCell(c.typed, kEfficiency, shown("0.3125"));
        const DishGrid before = grid;

        ClearCountedResults(c.methodId, grid, c.recounted);
        for (int row = 1; row < grid.rows(); ++row) {
            const bool emptied = std::ranges::find(c.emptied, row) != c.emptied.end();
            EXPECT_EQ(grid.cell(row, kEfficiency),
                      emptied ? QString() : before.cell(row, kEfficiency))
                << "row " << row;
        }
    }
}

// A series read from a file has no marks of where its efficiencies came from: an efficiency a
// sample or standard shows whose number equals what a counted standard row shows is taken as
// that standard's, whatever decimal mark either was written with; any other stays as typed, and
// so do the standard's own inputs (its activity) and the other half of the BETA-ALFA grid. A
// sample that loses its efficiency loses its results with it, also one above the standard.
TEST_P(EmptiedRows, ALoadedSeriesLosesTheEfficiencyItsStandardsShow) {
    struct Case {
        const char* what;
        qint16 methodId;
        std::vector<const char*> rows;  // grid rows 1, 2, …; an empty text: an empty row
        int recounted;
        std::vector<std::pair<int, const char*>> after;  // row, cells
    };
    const Case cases[] = {
        {"BETA, its standard",
         5,
         {"1=POZ|4=10|5=1|10=20", "1=VZO|4=10|5=1|9=1.1875|10=300|11=5.6E+01",
          "1=KCL|4=10|5=1|9=1.1875|10=800",
          "1=VZO|4=10|5=1|9=1.1875|10=500|11=9.600E+01|14=3.3E+00"},
         3,
         {{2, "9=|11="}, {3, "9=|10=800"}, {4, "9=|11=|14="}}},
        {"BETA, its standard, written under a decimal comma and read in part",
         5,
         {"1=POZ|4=10|5=1|10=20", "1=KCL|4=10|5=1|9=2,0208|10=800",
          "1=VZO|4=10|5=1|9=2,0208|10=300|11=5,6E+01", "1=VZO|4=10|5=1|9=2.0208",
          "1=VZO|4=10|5=1|9=2,0209|10=300"},
         2,
         {{2, "9="}, {3, "9=|11="}, {4, "9="}, {5, "9=2,0209|11="}}},
        {"BETA, its background",
         5,
         {"1=POZ|4=10|5=1|10=20", "1=KCL|4=10|5=1|9=1.1875|10=800",
          "1=VZO|4=10|5=1|9=1.1875|10=500|11=9.600E+01"},
         1,
         {{2, "9=|10=800"}, {3, "9=|11="}}},
        {"BETA, two standards showing the one efficiency: either takes it",
         5,
         {"1=POZ|4=10|5=1|10=20", "1=KCL|4=10|5=1|9=0.5000|10=800", "1=VZO|4=10|5=1|9=0.5000",
          "1=KCL|4=10|5=1|9=0,5000|10=900", "1=VZO|4=10|5=1|9=0,5000", "1=VZO|4=10|5=1|9=0.25"},
         4,
         {{2, "9="}, {3, "9="}, {4, "9="}, {5, "9="}, {6, "9=0.25"}}},
        {"BETA-ALFA, the beta half's standard",
         8,
         {"1=POZ|4=10|5=1|10=20", "1=URA|4=10|5=1|9=1.1875|10=700",
          "1=VZO|4=10|5=1|9=1.1875|10=300|11=2.0E+00", "", "1=POZ|4=10|5=1|10=20",
          "1=KCL|4=10|5=1|9=1.1875|10=800", "1=VZO|4=10|5=1|9=1.1875|10=500|11=9.6E+01"},
         6,
         {{6, "9="}, {7, "9=|11="}, {2, "9=1.1875"}, {3, "9=1.1875|11=2.0E+00"}}},
        {"BETA-ALFA, the alpha half's standard",
         8,
         {"1=POZ|4=10|5=1|10=20", "1=URA|4=10|5=1|9=0.2750|10=700",
          "1=VZO|4=10|5=1|9=0.2750|10=300|11=2.0E+00", "", "1=POZ|4=10|5=1|10=20",
          "1=KCL|4=10|5=1|9=0.2750|10=800", "1=VZO|4=10|5=1|9=0.2750|10=500|11=9.6E+01"},
         2,
         {{2, "9="}, {3, "9=|11="}, {6, "9=0.2750"}, {7, "9=0.2750|11=9.6E+01"}}},
        {"ALFA par. 5, its standard; a typed efficiency stays",
         3,
         {"1=POZ|4=10|5=1|10=20", "1=URA|4=10|5=1|9=0.2750|10=800",
          "1=VZO|4=10|5=1|9=0.2750|10=300|11=2.0E+00", "1=VZO|4=10|5=1|9=0.3100|10=400|11=3.0E+00"},
         2,
         {{2, "9="}, {3, "9=|11="}, {4, "9=0.3100|11="}}},
        {"ALFA par. 5, a background's efficiency is no standard's",
         3,
         {"1=POZ|4=10|5=1|9=0.2750|10=20", "1=VZO|4=10|5=1|9=0.2750|10=300|11=2.0E+00"},
         1,
         {{1, "9=0.2750"}, {2, "9=0.2750|11="}}},
        {"Pb-210, its standard; its activity stays",
         7,
         {"1=POZ|4=10|5=1|10=20", "1=PBB|4=10|5=1|8=12.5|9=0.4000|10=800",
          "1=VZO|4=10|5=1|9=0.4000|10=300|11=1.0E+00"},
         2,
         {{2, "8=12.5|9=|10=800"}, {3, "9=|11="}}},
        {"Aerosol, its standard; its activity stays",
         10,
         {"1=POZ|4=10|5=1|10=20", "1=UCA|4=10|5=1|9=0.3000|10=800|11=250",
          "1=VZO|4=10|5=1|9=0,3000|10=300|11=4.0E+00"},
         2,
         {{2, "9=|11=250"}, {3, "9=|11="}}},
        {"Aerosol, a second standard showing the first's; its typed activity stays",
         10,
         {"1=POZ|4=10|5=1|10=20", "1=UCA|4=10|5=1|9=0.3000|10=800|11=250",
          "1=VZO|4=10|5=1|9=0.3000|10=300|11=4.0E+00", "1=UCA|4=10|5=1|9=0.3000|11=320"},
         2,
         {{2, "9=|11=250"}, {3, "9=|11="}, {4, "9=|11=320"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DishGrid grid = gridOf(c.rows);
        MarkLoadedEfficiencies(c.methodId, grid);
        ClearCountedResults(c.methodId, grid, c.recounted);
        for (const auto& [row, cells] : c.after) {
            for (const auto& [col, text] : cellsOf(cells)) {
                EXPECT_EQ(grid.cell(row, col).toStdString(), text.toStdString())
                    << "row " << row << ", column " << col;
            }
        }
    }
}

// Where the evaluation wrote a standard's efficiency it says which standard: a recount of the
// first of two standards leaves the efficiency of the second, which all samples show.
TEST_P(EmptiedRows, ASecondStandardsEfficiencyStaysWhenTheFirstIsCountedAgain) {
    TestProgram t;
    setUpEveryMethod(t->config);
    // The second standard: 1620 counts in 100 s, net 16 /s over 32 Bq: ε 0.5.
    DishGrid grid =
        gridOf({"1=POZ|4=1000|5=2|10=400", "1=URA|4=100|5=1|10=1020", "1=VZO|4=500|5=2|10=1400",
                "1=URA|4=100|5=1|10=1620", "1=VZO|4=500|5=2"});
    EXPECT_TRUE(EvaluationOf(3)->evaluate(grid, 0));
    ExpectCells(grid, {{3, kEfficiency, "0.5000"}, {4, kEfficiency, "0.5000"}}, mark());
    ClearCountedResults(3, grid, 2);
    ExpectCells(grid,
                {{2, kEfficiency, ""}, {3, kEfficiency, "0.5000"}, {5, kEfficiency, "0.5000"}},
                mark());
    ClearCountedResults(3, grid, 4);
    ExpectCells(grid, {{3, kEfficiency, ""}, {4, kEfficiency, ""}, {5, kEfficiency, ""}});
}

// Two standards counted and the series evaluated: every sample and standard row shows the
// second's ε 0.5 (1620 counts in 100 s), which took over from the first's 0.3125 after row 3's
// result; a third standard, last, is not counted. Saved and loaded, the file cannot tell the two
// counted standards apart, so what they show goes with both; a third standard that gave nothing
// (showing none, another value, or the evaluation's copy without counts) takes nothing of
// theirs when counted again, as in the series in memory. A sample that loses its efficiency
// loses its results (row 3, above the second standard).
TEST_P(EmptiedRows, ALoadedSeriesEmptiesWhatTheSeriesInMemoryWould) {
    struct Method {
        const char* what;
        qint16 id;
        const char* window;
        std::vector<const char*> rows;
    };
    const Method methods[] = {
        {"BETA",
         5,
         "Mereni4",
         {"1=POZ|4=1000|5=2|10=400", "1=KCL|4=100|5=1|10=1020", "1=VZO|4=500|5=2|10=1400",
          "1=KCL|4=100|5=1|10=1620", "1=VZO|4=500|5=2|10=1400", "1=KCL|4=100|5=1"}},
        {"ALFA par. 5",
         3,
         "Mereni3",
         {"1=POZ|4=1000|5=2|10=400", "1=URA|4=100|5=1|10=1020", "1=VZO|4=500|5=2|10=1400",
          "1=URA|4=100|5=1|10=1620", "1=VZO|4=500|5=2|10=1400", "1=URA|4=100|5=1"}},
    };
    struct Case {
        const char* what;
        const char* thirdStandard;  // row 6's cells set after the evaluation; nullptr: none
        int recounted;
        std::vector<int> efficiencyEmptied;
        std::vector<int> resultsEmptied;
        bool asInMemory;  // the file can tell what the series in memory knows
    };
    const Case cases[] = {
        {"the third standard, showing none", "9=", 6, {6}, {}, true},
        {"the third standard, showing another value", "9=0.4000", 6, {6}, {}, true},
        {"the third standard, counted, showing another value",
         "9=0.4000|10=1300",
         6,
         {6},
         {},
         true},
        {"the third standard, showing the same without counts", nullptr, 6, {6}, {}, true},
        {"the second standard", nullptr, 4, {2, 3, 4, 5, 6}, {3, 5}, true},
        {"the first standard, which the file cannot tell from the second",
         nullptr,
         2,
         {2, 3, 4, 5, 6},
         {3, 5},
         false},
    };
    constexpr int kActivity = 11, kUncertainty = 14;
    for (const Method& m : methods) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.what) + ", " + c.what);
            TestProgram t;
            setUpEveryMethod(t->config);
            DishGrid inMemory = gridOf(m.rows);
            EXPECT_TRUE(EvaluationOf(m.id)->evaluate(inMemory, 0));
            for (int row = 2; row <= 6; ++row) {
                QString efficiency = inMemory.cell(row, kEfficiency);
                EXPECT_FLOAT_EQ(ParseSingle(efficiency), 0.5f) << "row " << row;
            }
            ASSERT_FALSE(inMemory.cell(3, kActivity).isEmpty());
            ASSERT_FALSE(inMemory.cell(5, kActivity).isEmpty());
            if (c.thirdStandard != nullptr) {
                for (const auto& [col, text] : cellsOf(c.thirdStandard)) {
                    inMemory.setCell(6, col, text);
                }
            }
            std::vector<std::pair<const char*, DishGrid>> grids;
            grids.emplace_back("loaded", savedAndLoaded(t, m.window, inMemory));
            if (c.asInMemory) {
                grids.emplace_back("in memory", inMemory);
            }
            for (auto& [which, grid] : grids) {
                const DishGrid before = grid;
                ClearCountedResults(m.id, grid, c.recounted);
                const auto in = [](const std::vector<int>& rows, int row) {
                    return std::ranges::find(rows, row) != rows.end();
                };
                for (int row = 1; row < grid.rows(); ++row) {
                    EXPECT_EQ(grid.cell(row, kEfficiency), in(c.efficiencyEmptied, row)
                                                               ? QString()
                                                               : before.cell(row, kEfficiency))
                        << which << ", row " << row;
                    for (int col = kActivity; col <= kUncertainty; ++col) {
                        EXPECT_EQ(grid.cell(row, col),
                                  in(c.resultsEmptied, row) ? QString() : before.cell(row, col))
                            << which << ", row " << row << ", column " << col;
                    }
                }
            }
        }
    }
}
