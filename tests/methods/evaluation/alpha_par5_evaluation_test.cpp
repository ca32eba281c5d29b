#include "methods/evaluation/alpha_par5_evaluation.h"
#include "evaluation_series.h"
#include "laboratory_locale.h"
#include "test_program.h"

#include <gtest/gtest.h>

// Mereni3: code 1, t 4, n 5, V 6, m1 7, m2 8, ε 9, N 10, results 11 to 14, R 20. Settings: the
// common statistics (family B: NVA with QuantileBeta 3, NDA with QuantileAlpha² 4), s (slot 2)
// 0.1, Y 0.8, configured efficiency 0.25, uranium standard 2 g × 16 Bq/g = 32 Bq. K = ε R V Y,
// Ku = ε R V; A below 0 is 0.
//
// Background POZ 400 counts in 2 × 1000 s: Nb/tb 0.2; √(Nb (tb/ts + 1)) = √1200 = 34.641016
// for ts 1000 s.

namespace {

class AlphaPar5Evaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, AlphaPar5Evaluation, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 21;

void setUpPar5(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[1] = 0.1f;
    c.ConfiguredAlphaPar5Efficiency = 0.25f;
    c.UraniumStandardMass = 2.0f;
    c.UraniumStandardSpecificActivity = 16.0f;
}

bool evaluate(DishGrid& grid, qint16 checkMode = 0) {
    return EvaluateAlphaPar5Series(grid, checkMode);
}

constexpr RowCells kBackground{{1, "POZ"}, {4, "1000"}, {5, "2"}, {9, "0"}, {10, "400"}};
// URA: N/ts = 10.2, net 10.0, R 1: εU = 10 / 32 = 0.3125.
constexpr RowCells kStandard{{1, "URA"}, {4, "100"}, {5, "1"}, {10, "1020"}};
constexpr RowCells kSample{{1, "VZO"}, {4, "500"}, {5, "2"}, {10, "1400"}};

DishGrid series() {
    return MakeSeries(
        kColumns,
        {
            kBackground,
            kSample,
            kStandard,
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {6, "0,5"}, {7, "0,6"}, {8, "0,3"}, {10, "1400"}},
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {10, "100"}},
        });
}

// Row 2, above the standard: its empty ε cell takes the configured 0.25; R 1 (no m1), V 1:
//   K 0.2, Ku 0.25, net 1.2. A = 6; NVA = 3 × 34.641016 / (0.2 × 2000) = 0.25980762;
//   NDA = 4 / 200 + 0.51961524 = 0.53961524; NMP = √(0.6² + 0.0015 / 0.0625) = 0.6196773.
// Row 4 reads the standard's 0.3125 from its cell; R = 0.3 / 0.6 = 0.5, V 0.5: K 0.0625,
//   Ku 0.078125. A = 19.2; NVA = 103.923048 / 125 = 0.83138439; NDA = 4 / 62.5 + 1.6627688 =
//   1.7267688; NMP = √(1.92² + 0.0015 / 0.006103515625) = 1.9829675.
// Row 5: net 0.1 − 0.2 < 0, so A = 0, below NDA; K 0.25, Ku 0.3125: NVA = 103.923048 / 500 =
//   0.2078461; NDA = 4 / 250 + 0.4156922 = 0.4316922; NMP = √(0.0002 / 0.09765625) = 0.0452548.
// The cells it writes show the locale's decimal mark, the efficiency of the rows below the
// standard too, which they read back from their own cell; the other cells it reads hold points.
TEST_P(AlphaPar5Evaluation, SeriesGivesTheHandWorkedCells) {
    TestProgram t;
    setUpPar5(t->config);
    DishGrid grid = series();
    bool hiddenDuring = false;
    grid.onChange = [&](const DishGrid::Change&) { hiddenDuring = hiddenDuring || !grid.visible; };
    EXPECT_TRUE(evaluate(grid));
    EXPECT_EQ(ResultCells(grid, 2, 11), shown("6.000E+00|2.598E-01|5.396E-01|6.20E-01"));
    EXPECT_EQ(ResultCells(grid, 4, 11), shown("1.920E+01|8.314E-01|1.727E+00|1.98E+00"));
    EXPECT_EQ(ResultCells(grid, 5, 11), shown("< 4.32E-01|2.078E-01|4.317E-01|4.53E-02"));
    ExpectCells(grid,
                {
                    // The standard's efficiency on VZO and URA rows, also above it.
                    {1, 9, ""},
                    {2, 9, "0.3125"},
                    {3, 9, "0.3125"},
                    {4, 9, "0.3125"},
                    {5, 9, "0.3125"},
                    // R on VZO and URA rows.
                    {1, 20, ""},
                    {2, 20, "1.0000"},
                    {3, 20, "1.0000"},
                    {4, 20, "0.5000"},
                    {3, 11, ""},
                },
                mark());
    ExpectCells(grid, {{4, 6, "0.5"}, {4, 7, "0.6"}});
    EXPECT_EQ(grid.col(), 11);
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(grid.visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// A second evaluation of the same series gives the same cells: the row's efficiency stays as
// read (four decimals, the locale's mark), not cut to three. ε 0.3125, R 1, V 1, Y 0.8, net 1.2:
// A = 1.2 / 0.25 = 4.8.
TEST_P(AlphaPar5Evaluation, EvaluatingTwiceGivesTheSameCells) {
    TestProgram t;
    setUpPar5(t->config);
    DishGrid grid = MakeSeries(
        kColumns, {kBackground, {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0,3125"}, {10, "1400"}}});
    for (int pass = 1; pass <= 2; ++pass) {
        EXPECT_TRUE(evaluate(grid)) << pass;
        ExpectCells(grid, {{2, 9, "0.3125"}, {2, 11, "4.800E+00"}}, mark());
    }
}

// The standard's efficiency in every row of the column with the locale's mark, the samples below
// it too, which read it back from their cell; and a second evaluation writes what the first did,
// be the first the evaluate key's or the run's check after the URA dish (which leaves the samples
// below it unread). Ucin 0.25, uranium standard 0.1 g × 12.5 Bq/g = 1.25 Bq; all rows t 100 s,
// n 1, R 1. POZ 100 counts: Nb/tb 1. URA 900 counts: net 9 − 1 = 8 per s, εU = 8 / 1.25 = 6.4.
// VZO 500 counts: net 4 per s; A = 4 / (6.4 × V × 0.8): V 0.75 gives 1.0416667, V 1.25 0.625.
TEST_P(AlphaPar5Evaluation, StandardsEfficiencyShowsOneDecimalMarkInEveryEvaluation) {
    const struct {
        const char* first;
        qint16 flag;
    } cases[] = {{"the evaluate key", 0}, {"the run's check after the URA dish", 1}};
    for (const auto& c : cases) {
        TestProgram t;
        setUpPar5(t->config);
        t->config.UraniumStandardMass = 0.1f;
        t->config.UraniumStandardSpecificActivity = 12.5f;
        DishGrid grid =
            MakeSeries(kColumns, {{{1, "POZ"}, {4, "100"}, {5, "1"}, {10, "100"}},
                                  {{1, "URA"}, {4, "100"}, {5, "1"}, {10, "900"}},
                                  {{1, "VZO"}, {4, "100"}, {5, "1"}, {6, "0,75"}, {10, "500"}},
                                  {{1, "VZO"}, {4, "100"}, {5, "1"}, {6, "1,25"}, {10, "500"}}});
        for (const qint16 flag : {c.flag, qint16{0}}) {
            SCOPED_TRACE(testing::Message() << "first " << c.first << ", now flag " << flag);
            EXPECT_EQ(evaluate(grid, flag), flag == 0);
            ExpectCells(grid,
                        {
                            {1, 9, ""},
                            {2, 9, "6.4000"},
                            {3, 9, "6.4000"},
                            {4, 9, "6.4000"},
                        },
                        mark());
            if (flag == 0) {
                ExpectCells(grid, {{3, 11, "1.042E+00"}, {4, 11, "6.250E-01"}}, mark());
            }
        }
    }
}

// Without a URA row each sample takes its own efficiency: typed (kept as typed, with the
// locale's mark), else the configured one (shown, and so it stays when read again), else none:
// that sample gets no result and panel 1 names it (the old program made up 1.0).
TEST_P(AlphaPar5Evaluation, MissingStandardUsesEachRowsEfficiency) {
    for (const float configured : {0.25f, 0.0f}) {
        TestProgram t;
        setUpPar5(t->config);
        t->config.ConfiguredAlphaPar5Efficiency = configured;
        DishGrid grid =
            MakeSeries(kColumns, {kBackground,
                                  {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0,2"}, {10, "1400"}},
                                  {{1, "VZO"}, {4, "500"}, {5, "2"}, {10, "1400"}, {11, "old"}}});
        EXPECT_EQ(evaluate(grid), configured > 0) << configured;
        // Row 2: ε 0.2, K 0.16, A = 1.2 / 0.16 = 7.5.
        ExpectCells(grid, {{2, 9, "0.2"}, {1, 9, ""}, {2, 11, "7.500E+00"}}, mark());
        if (configured > 0) {
            ExpectCells(grid, {{3, 9, "0.2500"}, {3, 11, "6.000E+00"}}, mark());
        } else {
            ExpectCells(grid, {{3, 9, ""}, {3, 11, ""}});
            EXPECT_EQ(t->statusBar.text(1),
                      QStringLiteral("Výsledky nie je možné vypočítať pre misky: 3"));
        }
    }
}

TEST_P(AlphaPar5Evaluation, MissingBackground) {
    TestProgram t;
    setUpPar5(t->config);
    DishGrid grid = MakeSeries(
        kColumns,
        {kStandard, {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0,3"}, {10, "1400"}, {11, "old"}}});
    EXPECT_FALSE(evaluate(grid));
    ExpectCells(grid, {{2, 11, ""}, {2, 9, "0.3"}}, mark());
    EXPECT_EQ(t->statusBar.text(1),
              QStringLiteral("Chýba meranie pozadia (POZ): účinnosť a aktivity vzoriek nie je "
                             "možné vypočítať."));
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// Bad standard constants and a measured efficiency not above 0 end the evaluation with their
// box; the constants in the configuration stay as they were and nothing of the efficiency is
// written.
TEST_P(AlphaPar5Evaluation, StandardRefusals) {
    struct Case {
        float mass;
        float specificActivity;
        const char* counts;
        const char* text;
        const char* value;  // shown after the text
        const char* title;
        MsgIcon icon;
    };
    const Case cases[] = {
        {0, 16, "1020", "Konštanty pre metódu STN 75 7611 nie sú správne zadané .", "", "Pozor !",
         MsgIcon::Information},
        {2, -16, "1020", "Konštanty pre metódu STN 75 7611 nie sú správne zadané .", "", "Pozor !",
         MsgIcon::Information},
        // N/ts 0.2 − 0.2 = 0.
        {2, 16, "20", "Pozor, zmeraná hodnota účinnosti pre STN 75 7611 = ", "0.0000",
         "Kritická chyba", MsgIcon::Critical},
    };
    for (const Case& c : cases) {
        TestProgram t;
        setUpPar5(t->config);
        t->config.UraniumStandardMass = c.mass;
        t->config.UraniumStandardSpecificActivity = c.specificActivity;
        DishGrid grid = MakeSeries(
            kColumns, {kBackground,
                       {{1, "URA"}, {4, "100"}, {5, "1"}, {9, "0.5"}, {10, c.counts}},
                       {{1, "VZO"}, {4, "500"}, {5, "2"}, {9, "0.2"}, {10, "1400"}, {11, "old"}}});
        EXPECT_FALSE(evaluate(grid)) << c.text;
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text) + shown(c.value));
        EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.title)) << c.text;
        EXPECT_EQ(boxes[0].icon, c.icon) << c.text;
        ExpectCells(grid, {{2, 9, "0.5"}, {3, 9, "0.2"}, {3, 11, "old"}}, mark());
        EXPECT_FLOAT_EQ(t->config.UraniumStandardMass, c.mass) << c.text;
        EXPECT_FLOAT_EQ(t->config.UraniumStandardSpecificActivity, c.specificActivity);
        EXPECT_TRUE(grid.visible) << c.text;
    }
}

// The run's check mode 1 ends after the standard: the notice by EfficiencyNoticeModePar5 (not
// the beta methods' setting), the efficiency written, the rows below untouched.
TEST_P(AlphaPar5Evaluation, CheckModeEndsAfterTheStandardWithItsQuestion) {
    TestProgram t;
    setUpPar5(t->config);
    t->config.EfficiencyNoticeModePar5 = -1;
    t.dialogs.answer(MsgAnswer::Yes);
    DishGrid grid = series();
    grid.setCell(4, 11, QStringLiteral("earlier"));
    evaluate(grid, 1);
    const auto boxes = t.dialogs.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Pozor\nZmeraná účinnost pre STN 75 7611 =") +
                                 shown("0.3125") +
                                 QStringLiteral("\nVami definovaná účinnost pre STN 75 7611 =") +
                                 shown("0.2500") + QStringLiteral("\nMeranie pokračuje."));
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    // Row 4 is not read again: it shows the standard's efficiency as written.
    ExpectCells(grid, {{2, 11, "6.000E+00"}, {4, 9, "0.3125"}, {4, 11, "earlier"}}, mark());
    EXPECT_TRUE(grid.visible);
}

}  // namespace
