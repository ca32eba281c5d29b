#include "methods/evaluation/aerosol_evaluation.h"
#include "evaluation_series.h"
#include "laboratory_locale.h"
#include "methods/evaluation/evaluations.h"
#include "test_program.h"

#include <gtest/gtest.h>

// Mereni10: code 1, t 4, n 5, V [m3] 6, ε 9, N 10, results 11 to 14 (a UCA row's column 11 is
// its standard's activity). Settings: the common statistics (family B: NVA with QuantileBeta 3,
// NDA with QuantileAlpha² 4), s (slot 2) 0.1, Y 0.8, configured efficiency 0.25. K = ε V Y,
// Ku = ε V; A below 0 is 0.
//
// Background POZ 400 counts in 2 × 1000 s: Nb/tb 0.2; √(Nb (tb/ts + 1)) = √1200 = 34.641016
// for ts 1000 s.

namespace {

class AerosolEvaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, AerosolEvaluation, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 21;

void setUpAerosol(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[1] = 0.1f;
    c.ConfiguredAlphaPar5Efficiency = 0.25f;
}

bool evaluate(DishGrid& grid, qint16 flag = 0) {
    return EvaluationOf(10)->evaluate(grid, flag);
}

constexpr RowCells kBackground{{1, "POZ"}, {4, "1000"}, {5, "2"}, {10, "400"}};
// UCA: N/ts = 10.2, net 10.0, A_std 20 Bq: ε_m = 0.5.
constexpr RowCells kStandard{{1, "UCA"}, {4, "100"}, {5, "1"}, {10, "1020"}, {11, "20,0"}};

DishGrid series() {
    return MakeSeries(kColumns, {
                                    kBackground,
                                    {{1, "VZO"}, {4, "500"}, {5, "2"}, {6, "2"}, {10, "1400"}},
                                    kStandard,
                                    {{1, "VZO"}, {4, "500"}, {5, "2"}, {6, "0,5"}, {10, "1400"}},
                                    {{1, "VZO"}, {4, "500"}, {5, "2"}, {10, "100"}, {11, "old"}},
                                });
}

}  // namespace

// Row 2, above the standard: empty ε → configured 0.25; V 2: K 0.4, Ku 0.5, net 1.2.
//   A = 3; NVA = 3 × 34.641016 / (0.4 × 2000) = 0.1299038; NDA = 4 / 400 + 0.2598076 =
//   0.2698076; NMP = √(0.3² + 0.0015 / 0.25) = √0.096 = 0.3098387.
// Row 4 reads the standard's 0.5 from its cell; V 0.5: K 0.2, Ku 0.25. A = 6;
//   NVA = 103.923048 / 400 = 0.2598076; NDA = 4 / 200 + 0.5196152 = 0.5396152;
//   NMP = √(0.6² + 0.0015 / 0.0625) = √0.384 = 0.6196773.
// Row 5: ε 0.5, V 1: K 0.4; net 0.1 − 0.2 < 0, A = 0 below NVA = 0.1299038: "< NVA";
//   NDA = 4 / 400 + 0.2598076 = 0.2698076; NMP = √(0.0002 / 0.25) = 0.0282843.
// The efficiencies show the locale's decimal mark in every row, also in those read after the
// standard wrote them; the other cells it reads hold points.
TEST_P(AerosolEvaluation, SeriesGivesTheHandWorkedCells) {
    TestProgram t;
    setUpAerosol(t->config);
    DishGrid grid = series();
    bool hiddenDuring = false;
    grid.onChange = [&](const DishGrid::Change&) { hiddenDuring = hiddenDuring || !grid.visible; };
    EXPECT_TRUE(evaluate(grid));
    EXPECT_EQ(ResultCells(grid, 2, 11), shown("3.000E+00|1.299E-01|2.698E-01|3.10E-01"));
    EXPECT_EQ(ResultCells(grid, 4, 11), shown("6.000E+00|2.598E-01|5.396E-01|6.20E-01"));
    EXPECT_EQ(ResultCells(grid, 5, 11), shown("< NVA|1.299E-01|2.698E-01|2.83E-02"));
    ExpectCells(
        grid, {{1, 9, ""}, {2, 9, "0.5000"}, {3, 9, "0.5000"}, {4, 9, "0.5000"}, {5, 9, "0.5000"}},
        mark());
    ExpectCells(grid, {
                          {3, 11, "20,0"},  // the standard's activity keeps its comma
                          {4, 6, "0.5"},
                      });
    EXPECT_EQ(grid.col(), 11);
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(grid.visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// The run's call right after the UCA dish: the rows above it are evaluated, the rows below keep
// their cells, and the grid stays shown.
TEST_P(AerosolEvaluation, FlagOneEndsAfterTheStandard) {
    TestProgram t;
    setUpAerosol(t->config);
    DishGrid grid = series();
    bool hiddenDuring = false;
    grid.onChange = [&](const DishGrid::Change&) { hiddenDuring = hiddenDuring || !grid.visible; };
    EXPECT_FALSE(evaluate(grid, 1));
    ExpectCells(grid, {{2, 11, "3.000E+00"}, {4, 9, "0.5000"}, {4, 11, ""}, {5, 11, "old"}},
                mark());
    EXPECT_FALSE(hiddenDuring);
}

// Each ends the evaluation with its box, the rows below left as they were. A count of the
// standard below the background (0.1 − 0.2 = −0.1 per s over 20 Bq) is refused: the old
// program wrote −0.005 as every sample's efficiency.
TEST_P(AerosolEvaluation, BoxesEndTheEvaluation) {
    struct Case {
        const char* name;
        RowCells first;
        RowCells standard;
        const char* text;
        const char* value;  // shown after the text
        const char* title;
        MsgIcon icon;
    };
    const Case cases[] = {
        {"no background",
         {{1, "STA"}},
         kStandard,
         "Pozor, nebylo stanoveno POZADÍ, vyhodnocení nelze dokončit !",
         "",
         "",
         MsgIcon::Critical},
        {"no standard activity",
         kBackground,
         {{1, "UCA"}, {4, "100"}, {5, "1"}, {10, "1020"}},
         "Nelze pokračovat ve vyhodnocení, Aktivita standardu není zadaná !",
         "",
         "",
         MsgIcon::Exclamation},
        {"negative efficiency",
         kBackground,
         {{1, "UCA"}, {4, "100"}, {5, "1"}, {10, "10"}, {11, "20"}},
         "Pozor, změřená hodnota účinnosti pro standard UCA = ",
         "-0.0050",
         "Kritická chyba",
         MsgIcon::Critical},
    };
    for (const Case& c : cases) {
        TestProgram t;
        setUpAerosol(t->config);
        DishGrid grid = MakeSeries(
            kColumns, {c.first,
                       c.standard,
                       {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0.3"}, {10, "1400"}, {11, "old"}}});
        EXPECT_FALSE(evaluate(grid)) << c.name;
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text) + shown(c.value));
        EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(boxes[0].icon, c.icon) << c.name;
        ExpectCells(grid, {{3, 9, "0.3"}, {3, 11, "old"}}, mark());
        EXPECT_TRUE(grid.visible) << c.name;
    }
}
