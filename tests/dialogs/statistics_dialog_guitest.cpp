// "Konštanty pre výpočet A, NVA a NDA": the two quantile lists and the chemical yield.
#include "dialogs/statistics_dialog.h"

#include "core/program.h"
#include "laboratory_locale.h"
#include "stored_config.h"
#include "test_program.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Under each laboratory locale: the quantiles and the yield show its decimal mark, a typed
// yield is read with "," or "." alike. The lists' levels are fixed texts.
class StatiDialog : public InLaboratoryLocale {};
// Runs each StatiDialog test once for every locale LaboratoryLocales gives, and LocaleName names
// each run.
INSTANTIATE_TEST_SUITE_P(Locales, StatiDialog, LaboratoryLocales(), LocaleName);

// Clicks the centre of the row's first cell on the table's viewport, which is where a table takes
// its mouse input.
void clickRow(QTableWidget* list, int row) {
    const QRect cell = list->visualItemRect(list->item(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// Quantiles map to rows as 2.326 to row 0, 1.645 to row 1 and 1.282 to row 2. A stored 2.0 matches
// none of them: row 2 is then merely current, the label keeps "2.000", and Ok without a click
// stores 2.0 back, not 1.282.
TEST_P(StatiDialog, OpensOnTheStoredLevelsAndSavingUntouchedKeepsTheStoredQuantiles) {
    const struct {
        float alpha, beta;
        int rowAlpha, rowBeta;  // list rows from 0: "0,99", "0,95", "0,90"
        const char *labelAlpha, *labelBeta;
    } cases[] = {
        {1.645f, 2.326f, 1, 0, "1.645", "2.326"},
        {1.282f, 1.282f, 2, 2, "1.282", "1.282"},
        // Accepted by the file but none of the levels: it stays what it was.
        {2.0f, 1.645f, 2, 1, "2.000", "1.645"},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t->config.QuantileAlpha = c.alpha;
        t->config.QuantileBeta = c.beta;
        t->config.ChemicalYield = 0.9f;
        Stati dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Konštanty pre výpočet A, NVA a NDA"));
        EXPECT_EQ(dialog.Grid1[0]->currentRow(), c.rowAlpha) << c.alpha;
        EXPECT_EQ(dialog.Grid1[1]->currentRow(), c.rowBeta) << c.beta;
        EXPECT_EQ(dialog.Label2[0]->text(), shown(c.labelAlpha)) << c.alpha;
        EXPECT_EQ(dialog.Label2[1]->text(), shown(c.labelBeta)) << c.beta;
        dialog.Command1[0]->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const auto stored = StoredConfig(t);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->QuantileAlpha, c.alpha);
        EXPECT_EQ(stored->QuantileBeta, c.beta);
        EXPECT_EQ(stored->ChemicalYield, 0.9f);
    }
}

// Clicking either header leaves the labels at the stored 2.000 and 2.326. Clicks on row 1 and row
// 2 give 1.645 and 1.282. Up on the second list moves it to row 1, which gives 1.645. Return there
// accepts and saves both lists' current quantiles.
TEST_P(StatiDialog, TheOperatorsRowChoosesTheQuantileAndTheTitleChoosesNothing) {
    TestProgram t;
    t->config.QuantileAlpha = 2.0f;
    t->config.QuantileBeta = 2.326f;
    t->config.ChemicalYield = 1.0f;
    Stati dialog;
    dialog.show();
    // Header and level texts are padded with blanks to ten characters, and the level keeps its
    // decimal comma under every locale.
    EXPECT_EQ(dialog.Grid1[0]->horizontalHeaderItem(0)->text(), QStringLiteral("1-a       "));
    EXPECT_EQ(dialog.Grid1[1]->horizontalHeaderItem(0)->text(), QStringLiteral("1-b       "));
    EXPECT_EQ(dialog.Grid1[0]->item(0, 0)->text(), QStringLiteral("0,99      "));
    QTest::mouseClick(dialog.Grid1[0]->horizontalHeader()->viewport(), Qt::LeftButton);
    QTest::mouseClick(dialog.Grid1[1]->horizontalHeader()->viewport(), Qt::LeftButton);
    EXPECT_EQ(dialog.Label2[0]->text(), shown("2.000"));
    EXPECT_EQ(dialog.Label2[1]->text(), shown("2.326"));
    clickRow(dialog.Grid1[0], 1);
    clickRow(dialog.Grid1[1], 2);
    EXPECT_EQ(dialog.Label2[0]->text(), shown("1.645"));
    EXPECT_EQ(dialog.Label2[1]->text(), shown("1.282"));
    QTest::keyClick(dialog.Grid1[1], Qt::Key_Up);
    EXPECT_EQ(dialog.Label2[1]->text(), shown("1.645"));
    QTest::keyClick(dialog.Grid1[1], Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Enter saves";
    const auto stored = StoredConfig(t);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->QuantileAlpha, 1.645f);
    EXPECT_EQ(stored->QuantileBeta, 1.645f);
}

// On Ok the yield text is trimmed and read as a number, which must lie above 0 and at most
// 9999999. "0", "-1,5" and "99999999" are outside that range. "1e39", beyond a float, gets its own
// message. Text with letters, an inner blank, or nothing at all is refused as not a number.
TEST_P(StatiDialog, TheChemicalYieldIsOneNumberAboveZero) {
    const char* const notANumber =
        "Chemický výťažok: „%1“ nie je číslo; hodnota musí byť väčšia ako 0 a najviac 9999999.";
    const char* const outside =
        "Chemický výťažok: hodnota %1 musí byť väčšia ako 0 a najviac 9999999.";
    const struct {
        float stored;
        const char* shownYield;
        const char* typed;  // nullptr: left as shown
        std::optional<float> saved;
        const char* refusal = nullptr;  // %1: the typed text without its outer blanks
    } cases[] = {
        {1.0f, "1", "0,85", 0.85f},
        {0.123456789f, "0.1234568", nullptr, 0.123456789f},
        {1.0f, "1", " 0.9 ", 0.9f},
        {1.0f, "1", "0", std::nullopt, outside},
        {1.0f, "1", "-1,5", std::nullopt, outside},
        {1.0f, "1", "1E-50", std::nullopt, outside},  // 0 as a single
        {1.0f, "1", "abc", std::nullopt, notANumber},
        {1.0f, "1", "0,85abc", std::nullopt, notANumber},
        {1.0f, "1", "", std::nullopt, notANumber},
        {1.0f, "1", "0, 85", std::nullopt, notANumber},
        {1.0f, "1", "1e39", std::nullopt,
         "Chemický výťažok: hodnota %1 je príliš veľká; musí byť väčšia ako 0 a najviac "
         "9999999."},
        // Seven digits are kept as typed; eight nines would be stored as 1E+08.
        {1.0f, "1", "9999999", 9999999.0f},
        {1.0f, "1", "99999999", std::nullopt, outside},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t->config.QuantileAlpha = 2.326f;
        t->config.QuantileBeta = 2.326f;
        t->config.ChemicalYield = c.stored;
        Stati dialog;
        EXPECT_EQ(dialog.Text1->text(), shown(c.shownYield));
        EXPECT_EQ(dialog.Label2[0]->text(), shown("2.326"));
        // Only typed text replaces what is shown. The untouched case shows 0.123456789 as
        // "0.1234568" yet expects the original float to be stored, so the shown seven-digit text
        // is not what gets saved.
        if (c.typed != nullptr) {
            dialog.Text1->setText(QLatin1String(c.typed));
        }
        dialog.Command1[0]->click();
        const auto stored = StoredConfig(t);
        if (c.saved) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->ChemicalYield, *c.saved) << c.typed;
            EXPECT_TRUE(t.dialogs.messages().empty());
        } else {
            // On a refusal the dialog is not accepted and nothing reaches the file or the
            // in-memory config. Exactly one message titled "Pozor" names the typed text without
            // its outer blanks.
            EXPECT_NE(dialog.result(), QDialog::Accepted) << c.typed;
            EXPECT_FALSE(stored) << c.typed;
            EXPECT_EQ(t->config.ChemicalYield, c.stored) << c.typed;
            ASSERT_EQ(t.dialogs.messages().size(), 1u) << c.typed;
            EXPECT_EQ(t.dialogs.messages()[0].text,
                      QString::fromUtf8(c.refusal).arg(QString::fromLatin1(c.typed).trimmed()))
                << c.typed;
            EXPECT_EQ(t.dialogs.messages()[0].title, QStringLiteral("Pozor"));
        }
    }
}

// A row picked and a yield typed before Zavrieť are both dropped. The dialog is rejected, the
// config keeps 2.326 and 1.0, and StoredConfig finds nothing written.
TEST_P(StatiDialog, ZavrietStoresNothing) {
    TestProgram t;
    t->config.QuantileAlpha = 2.326f;
    t->config.ChemicalYield = 1.0f;
    Stati dialog;
    dialog.Grid1[0]->setCurrentCell(2, 0);
    dialog.Text1->setText(QStringLiteral("0,5"));
    EXPECT_EQ(dialog.Command1[1]->Text(), QStringLiteral("Zavrieť"));
    dialog.Command1[1]->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(t->config.QuantileAlpha, 2.326f);
    EXPECT_EQ(t->config.ChemicalYield, 1.0f);
    EXPECT_FALSE(StoredConfig(t));
}

}  // namespace
