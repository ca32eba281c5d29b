#include "methods/evaluation/alpha_beta_evaluation.h"
#include "evaluation_series.h"
#include "methods/evaluation/evaluations.h"
#include "test_program.h"

#include <gtest/gtest.h>

// Mereni8 with 3 dishes per pass: alpha rows 1 to 3, the empty row 4, beta rows 5 to 7. Code 1,
// t 4, n 5, V 6, m1 7, m2 8, ε 9, N 10, results 11 to 14, R 20. Settings: the common statistics
// (Y 0.8), s 0.1 in slots 2 and 3, KCl 2 g × 16 Bq/g and uranium 2 g × 16 Bq/g, both 32 Bq.

namespace {

constexpr int kColumns = 21;

void setUpAlphaBeta(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[1] = 0.1f;
    c.MethodUncertainty[2] = 0.1f;
    c.KclMass = 2.0f;
    c.KclSpecificActivity = 16.0f;
    c.ConfiguredBetaEfficiency = 0.4f;
    c.ConfiguredAlphaPar5Efficiency = 0.25f;
    c.UraniumStandardMass = 2.0f;
    c.UraniumStandardSpecificActivity = 16.0f;
}

constexpr RowCells kAlphaBackground{{1, "POZ"}, {4, "1000"}, {5, "2"}, {10, "400"}};
constexpr RowCells kBetaBackground{{1, "POZ"}, {4, "1000"}, {5, "1"}, {10, "100"}};
constexpr RowCells kSeparator{};

DishGrid series(RowCells uranium, RowCells kcl) {
    return MakeSeries(
        kColumns,
        {
            kAlphaBackground,
            uranium,
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {6, "2"}, {7, "0.6"}, {8, "0.3"}, {10, "1400"}},
            kSeparator,
            kBetaBackground,
            kcl,
            {{1, "VZO"}, {4, "1000"}, {5, "2"}, {6, "0,5"}, {7, "2"}, {8, "1"}, {10, "2200"}},
        });
}

// URA: N/ts 10.2, net 10.0 over 32 Bq: εU = 0.3125 (R = 1 / 0.5 = 2 is shown, not divided by).
constexpr RowCells kUranium{{1, "URA"}, {4, "100"}, {5, "1"}, {7, "0,5"}, {8, "1"}, {10, "1020"}};
// KCL: N/ts 6.5, net 6.5 − 0.1 = 6.4 over 32 Bq: ε = 0.2.
constexpr RowCells kKcl{{1, "KCL"}, {4, "100"}, {5, "1"}, {10, "650"}};

}  // namespace

// Alpha row 3 (family B, Nb 400 in tb 2000): ε 0.3125, V 2: K = εVY 0.5, Ku 0.625, net 1.2.
//   A = 2.4; NVA = 3 × √1200 / (0.5 × 2000) = 0.1039230; NDA = 4 / 500 + 0.2078461 = 0.2158461;
//   NMP = √(0.24² + 0.0015 / 0.390625) = √0.06144 = 0.2478709.
// Beta row 7 (family A, its own background Nb 100 in tb 1000): ε 0.2, V 0.5, R = 1 / 2 = 0.5:
//   K = εVYR 0.04, Ku = εVR 0.05; ts 2000, net 1.1 − 0.1 = 1.0. A = 25;
//   NVA = 2 × √(100 × 1.5) / (0.04 × 1000) = 0.6123724; NDA = 9 / 80 + 1.2247449 = 1.3372449;
//   NMP = √(2.5² + (2200 / 4E6 + 100 / 1E6) / 0.0025) = √6.51 = 2.5514702.
TEST(AlphaBetaEvaluation, BothHalvesGiveTheHandWorkedCells) {
    TestProgram t;
    setUpAlphaBeta(t->config);
    DishGrid grid = series(kUranium, kKcl);
    t->config.DishCount = 3;
    EXPECT_TRUE(EvaluationOf(8)->evaluate(grid, 0));
    EXPECT_EQ(ResultCells(grid, 3, 11), QStringLiteral("2.400E+00|1.039E-01|2.158E-01|2.48E-01"));
    EXPECT_EQ(ResultCells(grid, 7, 11), QStringLiteral("2.500E+01|6.124E-01|1.337E+00|2.551E+00"));
    ExpectCells(grid, {
                          {1, 9, ""},
                          {2, 9, "0.3125"},
                          {3, 9, "0.3125"},
                          {2, 20, "2.0000"},
                          {3, 20, "0.5000"},
                          {4, 9, ""},
                          {4, 20, ""},
                          {6, 9, "0.2000"},
                          {7, 9, "0.2000"},
                          {6, 20, "1.000"},
                          {7, 20, "0.500"},
                          {7, 6, "0.5"},
                      });
    EXPECT_FLOAT_EQ(t->config.MeasuredEfficiency, 0.2f);
    EXPECT_TRUE(grid.visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// A standard counting below its half's background gives an efficiency below 0, refused with a
// box (the old beta half passed it on; the alpha half never checked): the samples keep their
// cells. URA: 0.1 − 0.2 = −0.1 per s over 32 Bq = −0.003125; KCL: 0.05 − 0.1 over 32 Bq.
TEST(AlphaBetaEvaluation, EfficiencyBelowZeroIsRefused) {
    struct Case {
        const char* name;
        bool (*evaluate)(DishGrid&, qint16);
        RowCells uranium;
        RowCells kcl;
        int sampleRow;
        const char* text;
    };
    const Case cases[] = {
        {"alpha",
         Vyhodnoceni_8A,
         {{1, "URA"}, {4, "100"}, {5, "1"}, {10, "10"}},
         kKcl,
         3,
         "Pozor, zmeraná hodnota účinnosti pre STN 75 7611 = -0.0031"},
        {"beta",
         Vyhodnoceni_8B,
         kUranium,
         {{1, "KCL"}, {4, "100"}, {5, "1"}, {10, "5"}},
         7,
         "Pozor, hodnota účinnosti pre BETA = 0 !"},
    };
    for (const Case& c : cases) {
        TestProgram t;
        setUpAlphaBeta(t->config);
        DishGrid grid = series(c.uranium, c.kcl);
        grid.setCell(c.sampleRow, 11, QStringLiteral("old"));
        t->config.DishCount = 3;
        EXPECT_FALSE(c.evaluate(grid, 0)) << c.name;
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Kritická chyba"));
        ExpectCells(grid, {{c.sampleRow, 11, "old"}});
        EXPECT_TRUE(grid.visible) << c.name;
    }
}
