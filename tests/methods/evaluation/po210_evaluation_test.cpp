#include "methods/evaluation/po210_evaluation.h"
#include "evaluation_series.h"
#include "laboratory_locale.h"
#include "test_program.h"

#include <gtest/gtest.h>

// Mereni9: code 1, t 4, n 5, V 6, A(z) 9, N 10, results 11 to 14, u 20.

namespace {

class Po210Evaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, Po210Evaluation, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 21;

bool evaluate(DishGrid& grid) {
    return Vyhodnoceni_9(grid, 0);
}

constexpr RowCells kBackground{{1, "POZ"}, {4, "1000"}, {5, "1"}, {10, "100"}};
constexpr RowCells kSample{{1, "VZO"}, {4, "1000"}, {5, "1"}, {6, "1"}, {10, "400"}};
constexpr RowCells kSpiked{{1, "VZP"}, {4, "1000"}, {5, "1"}, {10, "1400"}};

// The worked pair: A(z) 10 Bq, Y 1, s 0, both quantiles 2.326.
void setUpWorkedPair(AutomatConfig& c) {
    c.Po210SpikeActivity = 10;
    c.ChemicalYield = 1;
    c.MethodUncertainty[5] = 0;
    c.QuantileAlpha = 2.326f;
    c.QuantileBeta = 2.326f;
    c.ShowBelowLimit = 0;
}

// u = (1.4 − 0.4) / 10 = 0.1; A = (0.4 − 0.1) / 0.1 = 3; NVA = 2.326 √200 / 100 = 0.32895;
// NDA = 2.326² / 100 + 2 NVA = 0.71201; NMP = √(400/10⁶ + 100/10⁶) / 0.1 = 0.22361.
TEST_P(Po210Evaluation, WorkedPairCellByCell) {
    TestProgram t;
    setUpWorkedPair(t->config);
    DishGrid grid = MakeSeries(kColumns, {kBackground, kSample, kSpiked});
    EXPECT_TRUE(evaluate(grid));
    ExpectCells(grid,
                {{2, 20, "1.000E-01"},
                 {2, 11, "3.000E+00"},
                 {2, 12, "3.289E-01"},
                 {2, 13, "7.120E-01"},
                 {2, 14, "2.236E-01"},
                 {3, 9, ""},
                 {3, 11, ""},
                 {3, 20, ""}},
                mark());
    // The spike A(z) the sample was counted with, shown by the first pass and read by the second.
    ExpectCells(grid, {{2, 9, "10.0000"}});
    EXPECT_TRUE(grid.visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// Results go into a sample only from the spiked row directly below it; a spiked row after a
// background row, or a sample left without its spiked row, gets none and is named.
TEST_P(Po210Evaluation, PairsOnlyWithTheSampleDirectlyAbove) {
    TestProgram t;
    setUpWorkedPair(t->config);
    DishGrid grid =
        MakeSeries(kColumns, {kBackground, kSpiked, kSample, kSpiked, kSample, kBackground});
    grid.setCell(5, 11, QStringLiteral("old"));
    EXPECT_FALSE(evaluate(grid));
    // Two background rows: Nb 200 in 2000 s, the same rate 0.1; only the limits change.
    EXPECT_EQ(ResultCells(grid, 3, 11), shown("3.000E+00|2.849E-01|6.239E-01|2.121E-01"));
    EXPECT_EQ(ResultCells(grid, 1, 11), QStringLiteral("|||"));
    EXPECT_EQ(ResultCells(grid, 2, 11), QStringLiteral("|||"));
    EXPECT_EQ(ResultCells(grid, 5, 11), QStringLiteral("|||"));
    EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Výsledky nelze vypočítat pro misky: 2, 5"));
}

// A(z) not configured: the empty spike cells of samples show 1, the first pair brings the box,
// nothing is worked out and the grid is visible again.
TEST_P(Po210Evaluation, SpikeActivityNotConfigured) {
    TestProgram t;
    setUpWorkedPair(t->config);
    t->config.Po210SpikeActivity = 0;
    DishGrid grid = MakeSeries(kColumns, {kBackground, kSample, kSpiked});
    EXPECT_FALSE(evaluate(grid));
    const auto boxes = t.dialogs.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Nelze vyhodnotit výsledky měření, chyba v zadání "
                                            "konstant pro použitou metodu Po-210 !"));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    ExpectCells(grid, {{2, 9, "1.0000"}, {2, 11, ""}, {2, 20, ""}});
    EXPECT_TRUE(grid.visible);
}

// A negative volume is announced and taken as 1 l (the worked pair's results); a decimal comma
// typed into the volume holds a point afterwards.
TEST_P(Po210Evaluation, VolumeCells) {
    TestProgram t;
    setUpWorkedPair(t->config);
    DishGrid grid = MakeSeries(kColumns, {kBackground, kSample, kSpiked, kSample, kSpiked});
    grid.setCell(2, 6, QStringLiteral("-1"));
    grid.setCell(4, 6, QStringLiteral("0,5"));
    EXPECT_TRUE(evaluate(grid));
    const auto boxes = t.dialogs.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("POZOR, není zadán objem měřeného vzorku !"));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    ExpectCells(grid, {{2, 11, "3.000E+00"}, {4, 11, "6.000E+00"}}, mark());
    ExpectCells(grid, {{4, 6, "0.5"}});
}

}  // namespace
