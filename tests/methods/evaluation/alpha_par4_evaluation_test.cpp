#include "methods/evaluation/alpha_par4_evaluation.h"
#include "evaluation_series.h"
#include "laboratory_locale.h"
#include "test_program.h"

#include <gtest/gtest.h>

// Mereni1: code 1, t 4, n 5, cU 8, V 9, N 11, results 12 to 15, u 21. Settings: the common
// statistics (family A: NVA with 2, NDA with 9), s (slot 1) 0.1, Y 0.8, Au 25 Bq/mg,
// Vu 0.001 l. The activity added by a spiked dish is cU × Vu × Au: 25 Bq for cU 1000 mg/l.
//
// Background POZ 400 counts in 2 × 1000 s: Nb/tb 0.2; √(Nb (tb/ts + 1)) = √1200 = 34.641016
// for ts 1000 s.

namespace {

class AlphaPar4Evaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, AlphaPar4Evaluation, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 22;

void setUpPar4(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[0] = 0.1f;
    c.UraniumSpecificActivity = 25.0f;
    c.UraniumAdditionVolume = 0.001f;
}

bool evaluate(DishGrid& grid) {
    return EvaluateAlphaPar4Series(grid);
}

constexpr RowCells kBackground{{1, "POZ"}, {4, "1000"}, {5, "2"}, {11, "400"}};
constexpr RowCells kSpiked{{1, "VZP"}, {4, "500"}, {5, "2"}, {11, "6400"}};

DishGrid series() {
    return MakeSeries(
        kColumns,
        {
            kSpiked,  // in row 1: its sample would be the header row
            kBackground,
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0,5"}, {11, "1400"}},
            kSpiked,
            {{1, "VZO"}, {4, "500"}, {5, "1 [2]"}, {9, "1"}, {11, "205"}},
            {{1, "VZP"}, {4, "500"}, {5, "2"}, {8, "500,0"}, {11, "2205"}},
            kSpiked,  // a second spiked row under one sample
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {11, "1400"}, {12, "old"}, {21, "old"}},
        });
}

// Rows 3 and 4: Ns/ts = 1400 / 1000 = 1.4, Np/tp = 6400 / 1000 = 6.4, cU empty = 1000 mg/l:
//   u = (6.4 − 1.4) / 25 = 0.2; Vs 0.5: K = u Vs Y = 0.08, Ku = u Vs = 0.1; net 1.2.
//   A = 15; NVA = 2 × 34.641016 / (0.08 × 2000) = 0.4330127; NDA = 9 / 80 + 0.8660254 =
//   0.9785254; NMP = √(1.5² + (1400/1000² + 400/2000²) / 0.1²) = √(2.25 + 0.15) = 1.5491933.
// Rows 5 and 6: n "1 [2]" is 2, so ts 1000: Ns/ts 0.205; Np/tp 2.205; cU 500: 12.5 Bq added;
//   u = 2 / 12.5 = 0.16; V 1: K 0.128, Ku 0.16; net 0.005: A = 0.0390625 below
//   NVA = 69.282032 / 256 = 0.27063294 ("< NVA"); NDA = 9 / 128 + 0.54126588 = 0.61157838;
//   NMP = √(0.00390625² + 0.000305 / 0.0256) = 0.1092214.
TEST_P(AlphaPar4Evaluation, PairsGiveTheHandWorkedCells) {
    TestProgram t;
    setUpPar4(t->config);
    DishGrid grid = series();
    bool hiddenDuring = false;
    grid.onChange = [&](const DishGrid::Change&) { hiddenDuring = hiddenDuring || !grid.visible; };
    EXPECT_FALSE(evaluate(grid)) << "three rows without a pair";
    EXPECT_EQ(ResultCells(grid, 3, 12), shown("1.500E+01|4.330E-01|9.785E-01|1.549E+00"));
    EXPECT_EQ(ResultCells(grid, 5, 12), shown("< NVA|2.706E-01|6.116E-01|1.092E-01"));
    ExpectCells(grid, {{3, 21, "2.000E-01"}, {5, 21, "1.600E-01"}}, mark());
    ExpectCells(grid, {
                          // Nothing into the header row or the spiked rows.
                          {0, 12, ""},
                          {0, 21, ""},
                          {4, 12, ""},
                          {7, 12, ""},
                          // The sample without its spiked row shows no old result.
                          {8, 12, ""},
                          {8, 21, ""},
                          // cU in its general form, 1000 where it was empty; V with a point.
                          {1, 8, "1000"},
                          {3, 8, "1000"},
                          {6, 8, "500"},
                          {3, 9, "0.5"},
                      });
    EXPECT_EQ(t->statusBar.text(1),
              QStringLiteral("Výsledky nie je možné vypočítať pre misky: 1, 7, 8"));
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(grid.visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// Au and Vu of 0 are announced once each and replaced, in the configuration too; the pair is
// then worked out with them (rows 3 and 4 of the series above).
TEST_P(AlphaPar4Evaluation, MissingAdditionConstantsAreAnnouncedOnce) {
    TestProgram t;
    setUpPar4(t->config);
    t->config.UraniumSpecificActivity = 0;
    t->config.UraniumAdditionVolume = 0;
    DishGrid grid = MakeSeries(
        kColumns,
        {kBackground, {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0,5"}, {11, "1400"}}, kSpiked});
    EXPECT_TRUE(evaluate(grid));
    const auto boxes = t.dialogs.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Pozor, nie je zadaná hodnota 'Súčet hmotnostných aktivít izotopov "
                             "uránu.' ! Bude použité Au=25 Bq/g. "));
    EXPECT_EQ(boxes[1].text, QStringLiteral("Pozor, nie je zadaná hodnota 'Objem prídavku "
                                            "roztoku uránu.' ! Bude použité Vu=0.001 l. "));
    for (const auto& box : boxes) {
        EXPECT_EQ(box.title, QString());
        EXPECT_EQ(box.icon, MsgIcon::Critical);
    }
    EXPECT_FLOAT_EQ(t->config.UraniumSpecificActivity, 25.0f);
    EXPECT_FLOAT_EQ(t->config.UraniumAdditionVolume, 0.001f);
    ExpectCells(grid, {{2, 12, "1.500E+01"}, {2, 21, "2.000E-01"}}, mark());
}

// Without a POZ row a pair gets empty cells and panel 1 says why.
TEST_P(AlphaPar4Evaluation, MissingBackground) {
    TestProgram t;
    setUpPar4(t->config);
    DishGrid grid = MakeSeries(
        kColumns,
        {{{1, "VZO"}, {4, "500"}, {5, "2"}, {11, "1400"}, {12, "old"}, {21, "old"}}, kSpiked});
    EXPECT_FALSE(evaluate(grid));
    ExpectCells(grid, {{1, 12, ""}, {1, 15, ""}, {1, 21, ""}});
    EXPECT_EQ(t->statusBar.text(1),
              QStringLiteral("Chýba meranie pozadia (POZ): účinnosť a aktivity vzoriek nie je "
                             "možné vypočítať."));
}

}  // namespace
