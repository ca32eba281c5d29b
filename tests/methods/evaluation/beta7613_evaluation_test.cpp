#include "methods/evaluation/beta7613_evaluation.h"
#include "evaluation_series.h"
#include "laboratory_locale.h"
#include "test_program.h"

#include <gtest/gtest.h>

// Mereni11: code 1, t 4, n 5, m2 6, m1 7, V 8, ε 9, N 10, results 11 to 14, R 20. Settings: the
// common statistics (family A: NVA with 2, NDA with 9), s (slot 3) 0.1, configured efficiency
// 0.5. K = ε V; neither Y nor R enters.
//
// Background POZ 400 counts in 2 × 1000 s: Nb/tb 0.2; √(Nb (tb/ts + 1)) = √1200 = 34.641016 for
// ts 1000 s.

namespace {

class Beta7613Evaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, Beta7613Evaluation, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 21;

void setUp7613(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[2] = 0.1f;
    c.ConfiguredBetaEfficiency = 0.5f;
}

bool evaluate(DishGrid& grid) {
    return Vyhodnoceni_11(grid, 0);
}

DishGrid series() {
    return MakeSeries(
        kColumns,
        {
            {{1, "POZ"}, {4, "1000"}, {5, "2"}, {9, "0,3"}, {10, "400"}, {20, "1.000"}},
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {8, "0,5"}, {9, "0,25"}, {10, "1400"}},
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {6, "1,5"}, {10, "205"}},
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "-0,1"}, {10, "1400"}, {11, "old"}},
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0,4"}, {11, "old"}},  // not counted yet
        });
}

// Row 2, its own ε 0.25, V 0.5: K 0.125, ts 1000, net 1.4 − 0.2 = 1.2.
//   A = 9.6; NVA = 2 × 34.641016 / (0.125 × 2000) = 0.2771281;
//   NDA = 9 / 125 + 2 NVA = 0.6262563; NMP = √(0.96² + (1400/10⁶ + 400/(4·10⁶)) / 0.125²)
//   = √(0.9216 + 0.096) = 1.0087616.
// Row 3, no ε: the configured 0.5, V 1: K 0.5, net 0.205 − 0.2 = 0.005, A = 0.01 below
//   NVA = 69.282032 / 1000 = 0.0692820 ("< NVA"); NDA = 9 / 500 + 0.1385641 = 0.1565641;
//   NMP = √(0.001² + 0.000305 / 0.25) = 0.0349428.
// Row 4, ε −0.1: refused, no result. Row 5 never counted: no result, not named.
TEST_P(Beta7613Evaluation, SeriesGivesTheHandWorkedCells) {
    TestProgram t;
    setUp7613(t->config);
    t->config.MeasuredEfficiency = 0.3125f;
    DishGrid grid = series();
    EXPECT_FALSE(evaluate(grid));
    EXPECT_EQ(ResultCells(grid, 2, 11), shown("9.600E+00|2.771E-01|6.263E-01|1.009E+00"));
    EXPECT_EQ(ResultCells(grid, 3, 11), shown("< NVA|6.928E-02|1.566E-01|3.494E-02"));
    EXPECT_EQ(ResultCells(grid, 4, 11), QStringLiteral("|||"));
    EXPECT_EQ(ResultCells(grid, 5, 11), QStringLiteral("|||"));
    // The efficiency a sample was worked out with is shown; the cells read hold points.
    ExpectCells(grid, {{2, 9, "0.2500"}, {3, 9, "0.5000"}}, mark());
    ExpectCells(
        grid,
        {{1, 9, "0.3"}, {1, 20, ""}, {2, 8, "0.5"}, {3, 6, "1.5"}, {4, 9, "-0.1"}, {5, 9, "0.4"}});
    EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Výsledky nelze vypočítat pro misky: 4"));
    // The BETA window's stored efficiency is not this window's to change.
    EXPECT_FLOAT_EQ(t->config.MeasuredEfficiency, 0.3125f);
    EXPECT_TRUE(grid.visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// ShowBelowLimit on: row 3's own small activity instead of "< NVA".
TEST_P(Beta7613Evaluation, BelowLimitShownAsNumber) {
    TestProgram t;
    setUp7613(t->config);
    t->config.ShowBelowLimit = -1;
    DishGrid grid = series();
    evaluate(grid);
    EXPECT_EQ(grid.cell(3, 11), shown("1.000E-02"));
}

// Without a background nothing is divided by tb = 0: the samples' cells are empty, their
// efficiency cells as typed, and panel 1 says why.
TEST_P(Beta7613Evaluation, MissingBackground) {
    TestProgram t;
    setUp7613(t->config);
    DishGrid grid = MakeSeries(
        kColumns, {{{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0,25"}, {10, "1400"}, {11, "old"}}});
    EXPECT_FALSE(evaluate(grid));
    ExpectCells(grid, {{1, 11, ""}, {1, 9, "0.25"}});
    EXPECT_EQ(
        t->statusBar.text(1),
        QStringLiteral("Chybí měření pozadí (POZ): účinnost a aktivity vzorků nelze vypočítat."));
}

}  // namespace
