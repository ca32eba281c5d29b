#include "methods/evaluation/alpha_beta_evaluation.h"
#include "alpha_beta_series.h"
#include "laboratory_locale.h"
#include "methods/evaluation/evaluations.h"
#include "test_program.h"

#include <gtest/gtest.h>

namespace {

class AlphaBetaEvaluation : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, AlphaBetaEvaluation, LaboratoryLocales(), LocaleName);

}  // namespace

// The hand-worked cells of rows 3 and 7 are worked out in alpha_beta_series.h. The alpha sample
// reads the uranium standard's efficiency from its cell, which keeps the locale's mark.
TEST_P(AlphaBetaEvaluation, BothHalvesGiveTheHandWorkedCells) {
    TestProgram t;
    SetAlphaBetaSettings(t->config);
    DishGrid grid = AlphaBetaSeries(kUraniumRow, kKclRow);
    EXPECT_TRUE(EvaluationOf(8)->evaluate(grid, 0));
    EXPECT_EQ(ResultCells(grid, 3, 11), shown(kAlphaSampleResults));
    EXPECT_EQ(ResultCells(grid, 7, 11), shown(kBetaSampleResults));
    ExpectCells(grid,
                {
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
                },
                mark());
    ExpectCells(grid, {{7, 6, "0.5"}});
    EXPECT_FLOAT_EQ(t->config.MeasuredEfficiency, 0.2f);
    EXPECT_TRUE(grid.visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// A standard counting below its half's background gives an efficiency below 0, refused with a
// box (the old beta half passed it on; the alpha half never checked): the samples keep their
// cells. URA: 0.1 − 0.2 = −0.1 per s over 32 Bq = −0.003125; KCL: 0.05 − 0.1 over 32 Bq.
TEST_P(AlphaBetaEvaluation, EfficiencyBelowZeroIsRefused) {
    struct Case {
        const char* name;
        bool (*evaluate)(DishGrid&, qint16);
        RowCells uranium;
        RowCells kcl;
        int sampleRow;
        const char* text;
        const char* value;  // shown after the text
    };
    const Case cases[] = {
        {"alpha",
         Vyhodnoceni_8A,
         {{1, "URA"}, {4, "100"}, {5, "1"}, {10, "10"}},
         kKclRow,
         3,
         "Pozor, zmeraná hodnota účinnosti pre STN 75 7611 = ",
         "-0.0031"},
        {"beta",
         Vyhodnoceni_8B,
         kUraniumRow,
         {{1, "KCL"}, {4, "100"}, {5, "1"}, {10, "5"}},
         7,
         "Pozor, hodnota účinnosti pre BETA = 0 !",
         ""},
    };
    for (const Case& c : cases) {
        TestProgram t;
        SetAlphaBetaSettings(t->config);
        DishGrid grid = AlphaBetaSeries(c.uranium, c.kcl);
        grid.setCell(c.sampleRow, 11, QStringLiteral("old"));
        EXPECT_FALSE(c.evaluate(grid, 0)) << c.name;
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text) + shown(c.value));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Kritická chyba"));
        ExpectCells(grid, {{c.sampleRow, 11, "old"}});
        EXPECT_TRUE(grid.visible) << c.name;
    }
}

// The alpha half evaluates after the beta half and clears what an earlier evaluation said in
// panel 1: the beta half's missing background must still be read there. Once the background
// is counted, the next evaluation leaves nothing of it in panel 1.
TEST_P(AlphaBetaEvaluation, PanelOneKeepsWhatEitherHalfSaysOfItsBackground) {
    const QString missing = QStringLiteral(
        "Chýba meranie pozadia (POZ): účinnosť a aktivity vzoriek nie je možné "
        "vypočítať.");
    const struct {
        const char* name;
        std::vector<int> uncountedRows;  // the POZ rows whose "N [imp]" is empty
        bool thenCounted;                // evaluated again with every background counted
        QString panel;
    } cases[] = {
        {"beta background uncounted", {5}, false, missing},
        {"alpha background uncounted", {1}, false, missing},
        {"both uncounted", {1, 5}, false, missing},
        {"beta background counted after", {5}, true, QString()},
        {"alpha background counted after", {1}, true, QString()},
    };
    for (const auto& c : cases) {
        TestProgram t;
        SetAlphaBetaSettings(t->config);
        DishGrid grid = AlphaBetaSeries();
        for (const int row : c.uncountedRows) {
            grid.setCell(row, 10, QString());
        }
        t->statusBar.setText(1, QStringLiteral("Meranie je ukončené"));
        EvaluationOf(8)->evaluate(grid, 0);
        if (c.thenCounted) {
            DishGrid counted = AlphaBetaSeries();
            EvaluationOf(8)->evaluate(counted, 0);
        }
        EXPECT_EQ(t->statusBar.text(1).toStdString(), c.panel.toStdString()) << c.name;
    }
}
