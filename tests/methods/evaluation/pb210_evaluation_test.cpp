#include "methods/evaluation/pb210_evaluation.h"
#include "evaluation_series.h"
#include "laboratory_locale.h"
#include "test_program.h"

#include <gtest/gtest.h>

// Mereni7: code 1, t 4, n 5, V 7, A(Pb) 8, ε 9, N 10, results 11 to 14. Settings: the common
// statistics (family A: NVA with 2, NDA with 9), s (slot 5) 0.1, configured Pb-210 efficiency
// 0.25. Neither Y nor R enters: K = Ku = ε V.
//
// Background POZ 400 counts in 2 × 1000 s: Nb/tb 0.2; √(Nb (tb/ts + 1)) = √1200 = 34.641016
// for ts 1000 s.

namespace {

class Pb210Evaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, Pb210Evaluation, LaboratoryLocales(), LocaleName);

constexpr int kColumns = 21;

void setUpPb210(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[4] = 0.1f;
    c.Pb210Constants[0] = 0.25f;
}

bool evaluate(DishGrid& grid, qint16 flag = 0) {
    return Vyhodnoceni_7(grid, flag);
}

constexpr RowCells kBackground{{1, "POZ"}, {4, "1000"}, {5, "2"}, {9, "old"}, {10, "400"}};
// PBB: N/ts = 1020 / 100 = 10.2, net 10.0, A(Pb) 32 Bq: ε = 0.3125.
constexpr RowCells kStandard{{1, "PBB"}, {4, "100"}, {5, "1"}, {8, "32"}, {10, "1020"}};

DishGrid series() {
    return MakeSeries(
        kColumns,
        {
            kBackground,
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {10, "1400"}},
            kStandard,
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {7, "0,5"}, {8, "1,5"}, {10, "1400"}},
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {7, "1"}, {10, "205"}},
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {11, "old"}, {14, "old"}},  // not counted yet
        });
}

// Row 2, above the standard, configured ε 0.25, V 1: K 0.25, ts 1000, net 1.4 − 0.2 = 1.2.
//   A = 4.8; NVA = 2 × 34.641016 / (0.25 × 2000) = 0.13856406;
//   NDA = 9 / 250 + 2 NVA = 0.31312813; NMP = √(0.48² + (1400/1000² + 400/2000²) / 0.25²)
//   = √(0.2304 + 0.024) = 0.5043808.
// Row 4, measured ε 0.3125, V 0.5: K 0.15625. A = 1.2 / 0.15625 = 7.68;
//   NVA = 69.282032 / 312.5 = 0.2217025; NDA = 9 / 156.25 + 0.443405 = 0.501005;
//   NMP = √(0.768² + 0.0015 / 0.0244140625) = √(0.589824 + 0.06144) = 0.8070093.
// Row 5, ε 0.3125, V 1: net 0.205 − 0.2 = 0.005, A = 0.016 below NDA:
//   NVA = 69.282032 / 625 = 0.11085125; NDA = 9 / 312.5 + 0.2217025 = 0.2505025 ("< 2.51E-01");
//   NMP = √(0.0016² + 0.000305 / 0.09765625) = 0.0559085.
TEST_P(Pb210Evaluation, SeriesGivesTheHandWorkedCells) {
    TestProgram t;
    setUpPb210(t->config);
    DishGrid grid = series();
    EXPECT_TRUE(evaluate(grid));
    EXPECT_EQ(ResultCells(grid, 2, 11), shown("4.800E+00|1.386E-01|3.131E-01|5.044E-01"));
    EXPECT_EQ(ResultCells(grid, 4, 11), shown("7.680E+00|2.217E-01|5.010E-01|8.070E-01"));
    EXPECT_EQ(ResultCells(grid, 5, 11), shown("< 2.51E-01|1.109E-01|2.505E-01|5.591E-02"));
    EXPECT_EQ(ResultCells(grid, 6, 11), QStringLiteral("|||"));
    // The standard's efficiency on every VZO and PBB row, none elsewhere (the evaluation does not
    // read that column); the volume holds a point, the standard's activity stays as typed.
    ExpectCells(grid,
                {{1, 9, ""}, {2, 9, "0.3125"}, {3, 9, "0.3125"}, {6, 9, "0.3125"}, {3, 11, ""}},
                mark());
    ExpectCells(grid, {{4, 7, "0.5"}, {4, 8, "1,5"}});
    EXPECT_FLOAT_EQ(t->evaluation.MeasuredPb210Efficiency, 0.3125f);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// Without a PBB row the configured efficiency serves, also after an earlier evaluation measured
// one; without a POZ row nothing is divided by a missing background and panel 1 says why.
TEST_P(Pb210Evaluation, MissingStandardOrBackground) {
    {
        TestProgram t;
        setUpPb210(t->config);
        t->evaluation.MeasuredPb210Efficiency = 0.5f;
        DishGrid grid =
            MakeSeries(kColumns, {kBackground, {{1, "VZO"}, {4, "500"}, {5, "2"}, {10, "1400"}}});
        EXPECT_TRUE(evaluate(grid));
        // Row 2 of the series above.
        ExpectCells(grid, {{2, 11, "4.800E+00"}, {2, 9, "0.2500"}, {1, 9, "old"}}, mark());
    }
    {
        TestProgram t;
        setUpPb210(t->config);
        DishGrid grid = MakeSeries(
            kColumns, {kStandard, {{1, "VZO"}, {4, "500"}, {5, "2"}, {10, "1400"}, {11, "old"}}});
        EXPECT_FALSE(evaluate(grid));
        ExpectCells(grid, {{2, 11, ""}, {2, 9, ""}, {1, 9, ""}});
        EXPECT_EQ(t->statusBar.text(1),
                  QStringLiteral(
                      "Chybí měření pozadí (POZ): účinnost a aktivity vzorků nelze vypočítat."));
        EXPECT_TRUE(t.dialogs.messages().empty());
    }
}

// A standard without its activity, or whose efficiency is not above 0, ends the evaluation with
// its box before anything of the efficiency is written or a sample below it is evaluated.
TEST_P(Pb210Evaluation, StandardRefusals) {
    struct Case {
        const char* activity;
        const char* counts;
        const char* text;
        const char* value;  // shown after the text
        const char* title;
        MsgIcon icon;
    };
    const Case cases[] = {
        {"", "1020", "Aktivita etalonu Pb-210 není zadaná, výpočet nelze dokončit", "", "",
         MsgIcon::Exclamation},
        {"-1", "1020", "Aktivita etalonu Pb-210 není zadaná, výpočet nelze dokončit", "", "",
         MsgIcon::Exclamation},
        // N/ts 0.2 − 0.2 = 0.
        {"1", "20", "Pozor, změřená hodnota účinnosti pro Pb210 = ", "0.0000", "Kritická chyba",
         MsgIcon::Critical},
        // N/ts 0.1 − 0.2 = −0.1 per Bq.
        {"1", "10", "Pozor, změřená hodnota účinnosti pro Pb210 = ", "-0.1000", "Kritická chyba",
         MsgIcon::Critical},
    };
    for (const Case& c : cases) {
        TestProgram t;
        setUpPb210(t->config);
        DishGrid grid = MakeSeries(
            kColumns,
            {kBackground,
             {{1, "PBB"}, {4, "100"}, {5, "1"}, {8, c.activity}, {9, "before"}, {10, c.counts}},
             {{1, "VZO"}, {4, "500"}, {5, "2"}, {10, "1400"}, {11, "old"}}});
        EXPECT_FALSE(evaluate(grid)) << c.text;
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text) + shown(c.value));
        EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.title)) << c.text;
        EXPECT_EQ(boxes[0].icon, c.icon) << c.text;
        ExpectCells(grid, {{2, 9, "before"}, {3, 11, "old"}});
    }
}

// With dr_vyh 1 (the run, right after a PBB dish) the evaluation ends at the standard.
TEST_P(Pb210Evaluation, FlagOneEndsAfterTheStandard) {
    TestProgram t;
    setUpPb210(t->config);
    DishGrid grid = series();
    grid.setCell(4, 11, QStringLiteral("earlier"));
    evaluate(grid, 1);
    ExpectCells(grid, {{2, 11, "4.800E+00"}, {3, 9, "0.3125"}, {4, 11, "earlier"}}, mark());
}

// No standard and no configured efficiency: each formula of a sample fails with the method's
// box and the evaluation goes on; the sample's cells are empty rather than the values before.
TEST_P(Pb210Evaluation, FailingFormulasLeaveTheRowEmpty) {
    TestProgram t;
    setUpPb210(t->config);
    t->config.Pb210Constants[0] = 0;
    DishGrid grid = MakeSeries(kColumns, {kBackground,
                                          {{1, "VZO"},
                                           {4, "500"},
                                           {5, "2"},
                                           {10, "1400"},
                                           {11, "old"},
                                           {12, "old"},
                                           {13, "old"},
                                           {14, "old"}}});
    EXPECT_FALSE(evaluate(grid));
    const auto boxes = t.dialogs.messages();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Chyba při vyhodnocení výsledků\nDelenie nulou."));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba"));
    EXPECT_EQ(ResultCells(grid, 2, 11), QStringLiteral("|||"));
    EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Výsledky nelze vypočítat pro misky: 2"));
}

}  // namespace
