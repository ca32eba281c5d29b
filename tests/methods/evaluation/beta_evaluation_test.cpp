#include "methods/evaluation/beta_evaluation.h"
#include "beta_series.h"
#include "laboratory_locale.h"
#include "test_program.h"

#include <gtest/gtest.h>

namespace {

// Under each laboratory locale: the numbers the evaluation writes show its decimal mark, while
// the typed cells it reads hold points.
class BetaEvaluation : public InLaboratoryLocale {
protected:
    BetaEvaluation() {
        SetBetaSettings(t->config);
        t->requests.SetMenuState = [this](qint16 mode) { menuStates.push_back(mode); };
    }
    void evaluate(DishGrid& grid, qint16 flag = 0) { EvaluateBetaSeries(grid, flag); }

    TestProgram t;
    std::vector<qint16> menuStates;
};
INSTANTIATE_TEST_SUITE_P(Locales, BetaEvaluation, LaboratoryLocales(), LocaleName);

class BetaEvaluationEnds : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, BetaEvaluationEnds, LaboratoryLocales(), LocaleName);

// The full series: a sample above the standard (evaluated with the configured efficiency), the
// standard, a sample with a residue ratio and one below the detection limit.
DishGrid fullSeries() {
    return MakeBetaGrid({
        kBackgroundRow,
        {"VZO", "500", "2", "", "", "1", "", "1400"},
        kStandardRow,
        {"vzo", "500", "2", "0,3", "0,6", "0,5", "", "1400"},
        {"VZO", "500", "2", "", "", "1", "", "205"},
        {"STB", "100", "1", "", "", "", "x", "99"},
    });
}

// Hand-worked values (ts = n × t, net = N/ts − Nb/tb, K = ε V Y R, Ku = ε V R,
// NVA = 2 √(Nb (tb/ts + 1)) / (K tb), NDA = 9 / (K ts) + 2 NVA, NMP = √((s A)² + (N/ts² +
// Nb/tb²) / Ku²)); √(400 × (2000/1000 + 1)) = √1200 = 34.641016.
//
// Row 2, configured ε 0.25, V 1, R 1: ts 1000, net 1.4 − 0.2 = 1.2, K = 0.2.
//   A = 6.0; NVA = 69.282032 / 400 = 0.17320508; NDA = 0.045 + 0.34641016 = 0.39141016;
//   NMP = √(0.6² + 0.0015 / 0.0625) = √(0.36 + 0.024) = 0.6196773.
// Row 4, measured ε 0.3125, V 0.5, R 0.3 / 0.6 = 0.5: K = 0.0625, Ku = 0.078125.
//   A = 1.2 / 0.0625 = 19.2; NVA = 69.282032 / 125 = 0.55425626;
//   NDA = 9 / 62.5 + 1.1085125 = 1.2525125;
//   NMP = √(1.92² + 0.0015 / 0.006103515625) = √(3.6864 + 0.24576) = 1.9829675.
// Row 5, ε 0.3125, V 1, R 1: N/ts 0.205, net 0.005, K = 0.25, Ku = 0.3125.
//   A = 0.02; NVA = 69.282032 / 500 = 0.13856406; NDA = 0.036 + 0.27712813 = 0.31312813;
//   NMP = √(0.002² + 0.000305 / 0.09765625) = √(0.000004 + 0.0031232) = 0.0559214;
//   A < NDA: "< " and NDA in two decimals.
const std::initializer_list<Expected> kFullSeriesShown = {
    {2, 11, "6.000E+00"},
    {2, 12, "1.732E-01"},
    {2, 13, "3.914E-01"},
    {2, 14, "6.197E-01"},
    {4, 11, "1.920E+01"},
    {4, 12, "5.543E-01"},
    {4, 13, "1.253E+00"},
    {4, 14, "1.983E+00"},
    {5, 11, "< 3.13E-01"},
    {5, 12, "1.386E-01"},
    {5, 13, "3.131E-01"},
    {5, 14, "5.592E-02"},
    // The standard writes the measured efficiency into every VZO and KCL row, also above it, and
    // clears it elsewhere; row 4's code is typed in lower case, so the column is cleared there
    // until the sample's own result writes it again.
    {1, 9, ""},
    {2, 9, "0.3125"},
    {3, 9, "0.3125"},
    {4, 9, "0.3125"},
    {5, 9, "0.3125"},
    {6, 9, ""},
    // R for VZO and KCL rows only.
    {1, 20, ""},
    {2, 20, "1.000"},
    {3, 20, "1.000"},
    {4, 20, "0.500"},
    {6, 20, ""},
    // The standard and the background get no results.
    {1, 11, ""},
    {3, 11, ""},
};
// Typed commas hold points afterwards, in every locale.
const std::initializer_list<Expected> kFullSeriesTyped = {
    {4, 6, "0.3"}, {4, 7, "0.6"}, {4, 8, "0.5"}};

}  // namespace

TEST_P(BetaEvaluation, FullSeriesGivesTheHandWorkedCells) {
    DishGrid grid = fullSeries();
    evaluate(grid);
    ExpectCells(grid, kFullSeriesShown, mark());
    ExpectCells(grid, kFullSeriesTyped);
    EXPECT_FLOAT_EQ(t->config.MeasuredEfficiency, 0.3125f);
    EXPECT_FLOAT_EQ(t->evaluation.BackgroundCounts, 400.0f);
    EXPECT_FLOAT_EQ(t->evaluation.SampleCounts, 205.0f);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

TEST_P(BetaEvaluation, ShowBelowLimitWritesTheActivityItself) {
    t->config.ShowBelowLimit = -1;
    DishGrid grid = fullSeries();
    evaluate(grid);
    ExpectCells(grid, {{5, 11, "2.000E-02"}, {4, 11, "1.920E+01"}}, mark());
}

TEST_P(BetaEvaluation, NegativeActivityIsNotClamped) {
    t->config.ShowBelowLimit = -1;
    // N/ts 0.1 against 0.2 of the background: net −0.1, K 0.25 (configured ε, V 1, Y 0.8, R 1)
    // gives A = −0.5.
    DishGrid grid = MakeBetaGrid({kBackgroundRow, {"VZO", "500", "2", "", "", "", "", "100"}});
    evaluate(grid);
    ExpectCells(grid, {{2, 11, "-5.000E-01"}}, mark());
}

TEST_P(BetaEvaluation, WithoutStandardTheConfiguredEfficiencyServesTheSamplesOnly) {
    DishGrid grid = MakeBetaGrid({
        kBackgroundRow,
        {"VZO", "500", "2", "", "", "1", "", "1400"},
        {"STB", "100", "1", "", "", "", "keep", "99"},
    });
    evaluate(grid);
    // Row 2 as in the full series (configured ε 0.25).
    ExpectCells(grid, {{2, 9, "0.2500"}, {2, 11, "6.000E+00"}, {1, 9, "old"}, {3, 9, "keep"}},
                mark());
    EXPECT_FLOAT_EQ(t->config.MeasuredEfficiency, 0.25f);
}

TEST_P(BetaEvaluation, WithoutBackgroundResultsStayEmptyAndTheStatusLineSaysWhy) {
    DishGrid grid = MakeBetaGrid({
        {"VZO", "500", "2", "", "", "1", "old ε", "1400"},
        kStandardRow,
    });
    grid.setCell(1, 11, QStringLiteral("9.999E+09"));
    evaluate(grid);
    ExpectCells(grid, {{1, 11, ""}, {1, 12, ""}, {1, 13, ""}, {1, 14, ""}, {1, 9, "old ε"}},
                mark());
    EXPECT_TRUE(t->statusBar.text(1).contains(QStringLiteral("pozadia")))
        << t->statusBar.text(1).toStdString();
    EXPECT_TRUE(t.dialogs.messages().empty()) << "no division by a missing background";
    EXPECT_FLOAT_EQ(t->config.MeasuredEfficiency, 0.0f);
}

TEST_P(BetaEvaluation, DishesMarkedNotToBeMeasuredAreLeftOut) {
    DishGrid grid = MakeBetaGrid({
        kBackgroundRow,
        {"POZ", "1000", "0", "", "", "", "", "99999"},  // no repetitions: not in the background
        {"POZ", "1000", "2", "", "", "", "", ""},       // never counted
        {"VZO", "500", "0", "", "", "1", "", "1400"},
        {"VZO", "500", "2", "", "", "1", "", "1400"},
        {"VZO", "-5", "2", "", "", "1", "", "1400"},  // a negative time typed
        {"VZO", "", "1", "", "", "1", "", "1400"},    // counts typed, no time
        {"VZO", "0", "1", "", "", "1", "", "1400"},
        {"POZ", "0", "2", "", "", "", "", "400"},  // not in the background either
    });
    grid.setCell(4, 11, QStringLiteral("stale"));
    grid.setCell(6, 12, QStringLiteral("stale"));
    evaluate(grid);
    for (int row : {6, 7, 8}) {
        for (int col : {11, 12, 13, 14}) {
            EXPECT_EQ(grid.cell(row, col), QString()) << row << " " << col;
        }
    }
    EXPECT_TRUE(t.dialogs.messages().empty());
    // Row 5 is row 2 of the full series: the background stays 400 counts in 2000 s.
    ExpectCells(grid, {{4, 11, ""}, {4, 14, ""}, {5, 11, "6.000E+00"}, {5, 12, "1.732E-01"}},
                mark());
    EXPECT_FLOAT_EQ(t->evaluation.BackgroundCounts, 400.0f);
}

TEST_P(BetaEvaluation, FlagOneStopsAfterTheFirstStandard) {
    DishGrid grid = fullSeries();
    grid.setCell(4, 11, QStringLiteral("earlier"));
    evaluate(grid, 1);
    ExpectCells(grid, {{2, 11, "6.000E+00"}, {3, 9, "0.3125"}, {4, 11, "earlier"}, {5, 11, ""}},
                mark());
}

TEST_P(BetaEvaluation, TwoStandardsEachSetTheEfficiencyInTurn) {
    // Second standard: N/ts 16.2, net 16.0, ε = 16 / 32 = 0.5. Row 3 uses the first (0.3125):
    // K = 0.3125 × 1 × 0.8 = 0.25, A = 1.2 / 0.25 = 4.8; row 5 the second: K 0.4, A = 3.0.
    DishGrid grid = MakeBetaGrid({
        kBackgroundRow,
        kStandardRow,
        {"VZO", "500", "2", "", "", "1", "", "1400"},
        {"KCL", "100", "1", "", "", "", "", "1620"},
        {"VZO", "500", "2", "", "", "1", "", "1400"},
    });
    evaluate(grid);
    ExpectCells(grid,
                {{3, 11, "4.800E+00"}, {5, 11, "3.000E+00"}, {3, 9, "0.5000"}, {5, 9, "0.5000"}},
                mark());
}

TEST_P(BetaEvaluation, KclMassZeroGivesEfficiencyOne) {
    t->config.KclMass = 0;
    DishGrid grid = MakeBetaGrid({kBackgroundRow, kStandardRow});
    evaluate(grid);
    ExpectCells(grid, {{2, 9, "1.0000"}}, mark());
}

TEST_P(BetaEvaluationEnds, EfficiencyRefusals) {
    struct Case {
        const char* what;
        float configured;
        const char* standardCounts;
    };
    const Case cases[] = {
        {"configured efficiency 0", 0.0f, "1020"},
        {"standard below the background", 0.25f, "10"},  // N/ts 0.1 − 0.2 < 0
        {"standard at the background", 0.25f, "20"},     // 0.2 − 0.2 = 0
    };
    for (const Case& c : cases) {
        TestProgram fresh;
        SetBetaSettings(fresh->config);
        fresh->config.ConfiguredBetaEfficiency = c.configured;
        DishGrid grid = MakeBetaGrid({
            kBackgroundRow,
            {"KCL", "100", "1", "", "", "", "before", c.standardCounts},
            {"VZO", "500", "2", "", "", "1", "", "1400"},
        });
        EvaluateBetaSeries(grid, 0);
        const auto boxes = fresh.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, QStringLiteral("Pozor, hodnota účinnosti pre BETA = 0 !"))
            << c.what;
        EXPECT_EQ(boxes[0].title, QStringLiteral("Kritická chyba")) << c.what;
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical) << c.what;
        ExpectCells(grid, {{2, 9, "before"}, {3, 11, ""}}, mark());
    }
}

TEST_P(BetaEvaluationEnds, RunTimeErrorsEndWithTheBox) {
    struct Case {
        const char* what;
        void (*prepare)(AutomatConfig&, DishGrid&);
        const char* description;
    };
    const Case cases[] = {
        {"specific activity 0", [](AutomatConfig& c, DishGrid&) { c.KclSpecificActivity = 0; },
         "Delenie nulou."},
        {"repetitions beyond 16 bits",
         [](AutomatConfig&, DishGrid& g) { g.setCell(3, 5, QStringLiteral("40000")); },
         "Pretečenie."},
        {"counting time beyond 32 bits",
         [](AutomatConfig&, DishGrid& g) { g.setCell(3, 4, QStringLiteral("3E9")); },
         "Pretečenie."},
        {"n × t beyond 32 bits",
         [](AutomatConfig&, DishGrid& g) {
             g.setCell(3, 4, QStringLiteral("2000000000"));
             g.setCell(3, 5, QStringLiteral("2"));
         },
         "Pretečenie."},
    };
    for (const Case& c : cases) {
        TestProgram fresh;
        SetBetaSettings(fresh->config);
        DishGrid grid = MakeBetaGrid(
            {kBackgroundRow, kStandardRow, {"VZO", "500", "2", "", "", "1", "", "1400"}});
        c.prepare(fresh->config, grid);
        EvaluateBetaSeries(grid, 0);
        const auto boxes = fresh.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, QStringLiteral("Chyba pri vyhodnocovaní výsledkov.\n") +
                                     QString::fromUtf8(c.description))
            << c.what;
        EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba")) << c.what;
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical) << c.what;
    }
}

TEST_P(BetaEvaluation, QuestionAnsweredYesGoesOn) {
    t->config.EfficiencyNoticeMode = -1;
    t.dialogs.answer(MsgAnswer::Yes);
    DishGrid grid = fullSeries();
    evaluate(grid);
    const auto boxes = t.dialogs.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Pozor\nZmeraná účinnosť pro BETA=") + shown("0.3125") +
                                 QStringLiteral("\nVami zadaná účinnosť BETA=") + shown("0.2500") +
                                 QStringLiteral("\nMeranie pokračuje."));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Pozor"));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    ExpectCells(grid, kFullSeriesShown, mark());
    EXPECT_TRUE(menuStates.empty());
}

TEST_P(BetaEvaluation, QuestionAnsweredNoKeepsTheEfficiencyColumnAndSwitchesMenusOn) {
    t->config.EfficiencyNoticeMode = -1;
    t->run.RunState = 1;
    t.desktop.setWaitPointer(true);
    t.dialogs.answer(MsgAnswer::No);
    DishGrid grid = fullSeries();
    grid.setCell(4, 11, QStringLiteral("earlier"));
    evaluate(grid);
    // Row 2 above the standard is evaluated with the configured efficiency; nothing after it.
    ExpectCells(grid, {{2, 9, "0.2500"}, {3, 9, ""}, {2, 11, "6.000E+00"}, {4, 11, "earlier"}},
                mark());
    EXPECT_EQ(t->run.RunState, 0);
    EXPECT_EQ(menuStates, std::vector<qint16>{1});
    EXPECT_FALSE(t.desktop.waitPointer());
}
