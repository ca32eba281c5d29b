#include "methods/evaluation/geam_evaluation.h"
#include "evaluation_series.h"
#include "laboratory_locale.h"
#include "test_program.h"

#include <gtest/gtest.h>

// Mereni6: code 1, t 4, n 5, V 6 [l of air], ε 7 [%], N 8, results 9 to 12 [Bq/m3]. Settings:
// the common statistics (family B: NVA with QuantileBeta 3, NDA with QuantileAlpha² 4), s
// (slot 4) 0.1, Y 0.8, and the configured background Nb 400 counts in tb 2000 s (0.2 /s) and
// efficiency 25 %. K = ε/100 × V / 1000 = εV/10⁵, Ku = K Y.

namespace {

class GeamEvaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, GeamEvaluation, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 18;

void setUpGeam(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[3] = 0.1f;
    c.GeamBackgroundCounts = 400.0f;
    c.GeamBackgroundTime = 2000.0f;
    c.GeamEfficiency = 25.0f;
}

bool evaluate(DishGrid& grid) {
    return EvaluateGeamSeries(grid);
}

constexpr RowCells kSample{{1, "VZO"}, {4, "500"}, {5, "2"}, {8, "1400"}};

// Row 2: ε 25 % (empty cell), V 1 l: K = 2.5E-4, Ku = 2E-4; ts 1000, net 1.4 − 0.2 = 1.2.
//   A = 4800; NVA = 3 × √(400 × 3) / (2.5E-4 × 2000) = 103.923048 / 0.5 = 207.846097;
//   NDA = 4 / 0.25 + 415.692194 = 431.692194; NMP = √(480² + 0.0015 / 4E-8) = √267900 =
//   517.59057.
// Row 3: n empty counts once, ts 500; ε 50 %, V 2.5 l: K = 1.25E-3, Ku = 1E-3; N/ts 1.4,
//   net 1.2: A = 960; NVA = 3 × √(400 × 5) / 2.5 = 53.665631; NDA = 4 / 0.625 + 107.331263 =
//   113.731263; NMP = √(96² + (700/500² + 400/2000²) / 1E-6) = √(9216 + 2900) = 110.072703.
// Row 4: net 0.1 − 0.2 = −0.1: A = −400 as it is; NVA and NDA as row 2;
//   NMP = √(40² + 0.0002 / 4E-8) = √6600 = 81.240384.
TEST_P(GeamEvaluation, SeriesGivesTheHandWorkedCells) {
    TestProgram t;
    setUpGeam(t->config);
    DishGrid grid = MakeSeries(
        kColumns, {
                      {{1, "POZ"}, {4, "1000"}, {5, "2"}, {8, "99999"}},  // no part of it
                      kSample,
                      {{1, "VZO"}, {4, "500"}, {6, "2,5"}, {7, "50"}, {8, "700"}},
                      {{1, "VZO"}, {4, "500"}, {5, "2"}, {8, "100"}},
                  });
    bool hiddenDuring = false;
    grid.onChange = [&](const DishGrid::Change&) { hiddenDuring = hiddenDuring || !grid.visible; };
    EXPECT_TRUE(evaluate(grid));
    EXPECT_EQ(ResultCells(grid, 2, 9), shown("4.800E+03|2.078E+02|4.317E+02|5.176E+02"));
    EXPECT_EQ(ResultCells(grid, 3, 9), shown("9.600E+02|5.367E+01|1.137E+02|1.101E+02"));
    EXPECT_EQ(ResultCells(grid, 4, 9), shown("-4.000E+02|2.078E+02|4.317E+02|8.124E+01"));
    ExpectCells(grid, {{1, 9, ""}, {2, 7, ""}, {3, 6, "2.5"}});
    EXPECT_FLOAT_EQ(t->evaluation.BackgroundCounts, 400.0f);
    EXPECT_FALSE(hiddenDuring);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// The background time in whole seconds, halves to even; not above 0 ends before any row with
// the method's box. With tb 2 s the sample's net rate is 1.4 − 400/2 = −198.6 /s and
// A = −198.6 / 2.5E-4 = −794400.
TEST_P(GeamEvaluation, BackgroundTime) {
    struct Case {
        float time;
        const char* activity;
    };
    for (const Case c : {Case{0.5f, "old"}, Case{-3.0f, "old"}, Case{1.5f, "-7.944E+05"},
                         Case{2.5f, "-7.944E+05"}}) {
        TestProgram t;
        setUpGeam(t->config);
        t->config.GeamBackgroundTime = c.time;
        DishGrid grid =
            MakeSeries(kColumns, {{{1, "VZO"}, {4, "500"}, {5, "2"}, {8, "1400"}, {9, "old"}}});
        evaluate(grid);
        EXPECT_EQ(grid.cell(1, 9), shown(c.activity)) << c.time;
        const auto boxes = t.dialogs.messages();
        if (std::string(c.activity) == "old") {
            ASSERT_EQ(boxes.size(), 1u) << c.time;
            EXPECT_EQ(boxes[0].text,
                      QStringLiteral("Nelze dokončit výpočet, hodnota ČAS POZADÍ = 0 !"));
            EXPECT_EQ(boxes[0].title, QStringLiteral("GEAM"));
            EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
        } else {
            EXPECT_TRUE(boxes.empty()) << c.time;
        }
    }
}

// A sample without an efficiency above 0 ends the evaluation with the method's box: the rows
// above keep their fresh results, its own cells are emptied, the rows below stay as they were,
// and GeamEfficiency stays as configured. Rows other than samples need no efficiency.
TEST_P(GeamEvaluation, EfficiencyNotAboveZero) {
    struct Case {
        float configured;
        const char* typed;
    };
    for (const Case c : {Case{25.0f, "-3"}, Case{0.0f, ""}}) {
        TestProgram t;
        setUpGeam(t->config);
        t->config.GeamEfficiency = c.configured;
        DishGrid grid = MakeSeries(
            kColumns, {
                          {{1, "POZ"}, {4, "1000"}, {5, "2"}, {8, "400"}},
                          {},
                          {{1, "VZO"}, {4, "500"}, {5, "2"}, {7, "25"}, {8, "1400"}},
                          {{1, "VZO"}, {4, "500"}, {5, "2"}, {7, c.typed}, {8, "1400"}, {9, "old"}},
                          {{1, "VZO"}, {4, "500"}, {5, "2"}, {7, "25"}, {8, "1400"}, {9, "old"}},
                      });
        EXPECT_FALSE(evaluate(grid));
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.configured;
        EXPECT_EQ(boxes[0].text, QStringLiteral("Nelze dokončit výpočet, hodnota ÚČINNOST = 0 !"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("GEAM"));
        ExpectCells(grid, {{3, 9, "4.800E+03"}, {4, 9, ""}, {4, 12, ""}, {5, 9, "old"}}, mark());
        EXPECT_FLOAT_EQ(t->config.GeamEfficiency, c.configured);
    }
}

}  // namespace
