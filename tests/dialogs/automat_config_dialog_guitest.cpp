// "Konfigurácia automatu": viewing and editing, what "&Uložiť" stores and writes, the fields only
// service staff unlock, the code box, the standards grid and its in-cell editor, "&Ok".
#include "dialogs/automat_config_dialog.h"

#include "core/program.h"
#include "laboratory_locale.h"
#include "service_code_variable.h"
#include "stored_config.h"
#include "test_program.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the cfgauto dialog through viewing and editing against a TestProgram whose configuration
// sampleConfig fills. Each test builds a Rig before the dialog, because the dialog reads the
// configuration when it is constructed and may write a corrected detector type back into it.
// Command1[2] toggles the state. Its first click enters editing. Its second click validates every
// field, writes the configuration and returns to viewing, and StoredConfig then reads the write
// back. A refused value instead leaves one message in rig.t.dialogs.messages() and nothing
// written. CfgautoNumbers tests run once per laboratory locale and compare displayed numbers
// through shown().
const QColor kBlue(0, 0, 255);
// kBlue and this grey are the two label colours the tests expect: blue for a field open to
// editing, grey for a locked one.
const QColor kGrey(128, 128, 128);

// Pads with trailing spaces to the fixed width in which names and dates are stored; leftJustified
// does not truncate by default, so a longer text stays whole. For example, padded("Am 5", 20) is
// "Am 5" followed by 16 spaces.
QString padded(const char* text, int width) {
    return QString::fromUtf8(text).leftJustified(width, QLatin1Char(' '));
}

// The values are chosen so that the grid must round them for display while a save without changes
// keeps them exact. Activity 1.23456 shows as 1.2346, efficiency 0.0123456 as 0.012346, plateau
// length 123.4 as 123 and slope 2.3456789 as 2.345679. ShowBelowLimit 0 shows as a ticked Check1
// and SaveSpectraFlag -1 as a ticked Check3.
void sampleConfig(AutomatConfig& c) {
    c.DetectorType = 2;
    // 1024 is displayed as the long record, Option1[1], but a save writes it as 4096.
    c.ChannelCount = 1024;
    c.MagazineSize = 32;
    c.SecondaryThreshold = 450;
    c.SecondaryTime = 60;
    c.ShowBelowLimit = 0;
    c.SaveSpectraFlag = -1;
    c.ServiceCodeField = QStringLiteral("K0d3x");
    c.GeamEnabled = 0;
    c.StandardNames[0] = padded("Am 5", 20);
    c.StandardNames[1] = padded("ZnS 4", 20);
    // This leaves the third row's name cell empty, so the cell editor test can offer the name of
    // the row above.
    c.StandardNames[2] = QString();  // emptied by an earlier edit
    c.StandardRefDate[0] = padded("01.02.2020", 10);
    c.StandardActivity[0] = 1.23456f;
    c.EfficiencyTable[0] = 0.0123456f;
    c.PlateauLengthTable[0] = 123.4f;
    c.PlateauSlopeTable[0] = 2.3456789f;
    c.MainHvTable[0] = 1500;
    c.SecondaryHvTable[0] = 800;
}

// Grid rows are the standard slots, row 0 being the first. Column 0 holds the standard's fixed
// label, and columns 1 to 8 follow the headers checked in the first test.
QString cell(const cfgauto& d, int slot, int column) {
    return d.Grid1->item(slot, column)->text();
}

// Writes the cell text directly, without the in-cell editor; the dialog takes the grid's text when
// it saves.
void setCell(cfgauto& d, int slot, int column, const char* text) {
    d.Grid1->item(slot, column)->setText(QString::fromUtf8(text));
}

// The tests use label indices 0 to 7; the editing test names 0 as Počet misiek, 1 as Detektor and
// 7 as Počet kanálov ADC.
QColor labelColour(const cfgauto& d, int label) {
    return d.Label1[static_cast<std::size_t>(label)]->palette().color(QPalette::WindowText);
}

// What shows or reads numbers, under each laboratory locale: the grid shows them with its
// decimal mark, a value left as shown is stored unrounded, a typed "," or "." reads alike.
class CfgautoNumbers : public InLaboratoryLocale {};
// Runs every CfgautoNumbers test once for each locale LaboratoryLocales() yields, and names each
// run through LocaleName.
INSTANTIATE_TEST_SUITE_P(Locales, CfgautoNumbers, LaboratoryLocales(), LocaleName);

// A program whose stored code equals the service code or not.
struct Rig {
    // The service code variable holds "K0d3x". The stored code equals it in the service rig. In
    // the other rig it differs only in the case of its first letter, and that rig is not in
    // service mode, so the match is case-sensitive.
    explicit Rig(bool service) : code("K0d3x") {
        sampleConfig(t->config);
        if (!service) {
            t->config.ServiceCodeField = QStringLiteral("k0d3x");
        }
    }
    // Declared before t, so it is constructed before the program and destroyed after it.
    ServiceCodeVariable code;
    // The program under test: the dialog reads and edits its config, and its dialogs member
    // collects the message boxes the dialog raises.
    TestProgram t;
};

TEST_P(CfgautoNumbers, OpensForViewingWithTheConfigurationsValues) {
    Rig rig(true);
    cfgauto d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Konfigurácia automatu"));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(d.Check2[2]->isChecked());
    EXPECT_EQ(d.Check2[1]->text(), QStringLiteral("Scintilačný detektor"));
    EXPECT_TRUE(d.Option1[1]->isChecked()) << "1024 channels read as the long record";
    EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("32"));
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("60"));
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("450"));
    // Check1 is ticked while ShowBelowLimit is 0; the editing test shows that unticking it stores
    // -1.
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_TRUE(d.Check3->isChecked());
    EXPECT_EQ(d.Text2->text(), QString()) << "the stored code is never shown";
    EXPECT_EQ(d.Text2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.Text2->maxLength(), 5);

    // The captions are compared exactly, including the bracket as written in the voltage headers.
    const char* headers[] = {"Etalón",     "Číslo",           "Referenčný dátum",
                             "A [kBq]",    "Účin.[1/(Bq.s)]", "Délka pl.[V]",
                             "Rel.st.[%]", "Hlavný U[V)",     "Vedlajší U[V)"};
    for (int col = 0; col < 9; ++col) {
        EXPECT_EQ(d.Grid1->horizontalHeaderItem(col)->text(), QString::fromUtf8(headers[col]));
    }
    // Row 0 as displayed: the name keeps its 20-character padding, activity shows four decimals,
    // efficiency six significant digits, the plateau length no decimals and the slope six
    // decimals. shown() gives the expected text in the current locale's decimal mark.
    const QString slot1[] = {QStringLiteral("Am-241 - ALFA č.5"),
                             QStringLiteral("Am 5                "),
                             QStringLiteral("01.02.2020"),
                             shown("1.2346"),
                             shown("0.012346"),
                             QStringLiteral("123"),
                             shown("2.345679"),
                             QStringLiteral("1500"),
                             QStringLiteral("800")};
    for (int col = 0; col < 9; ++col) {
        EXPECT_EQ(cell(d, 0, col), slot1[col]) << col;
    }
    EXPECT_EQ(cell(d, 2, 0), QStringLiteral("Sr-90  - BETA, Pb-210"));
    EXPECT_TRUE(d.Grid1->isRowHidden(3)) << "the GEAM standard while GEAM is not offered";

    EXPECT_FALSE(d.isEditing());
    EXPECT_EQ(d.Command1[2]->Text(), QStringLiteral("&Zmeniť"));
    EXPECT_EQ(d.Command1[0]->Text(), QStringLiteral("&Ok"));
    EXPECT_TRUE(d.Command1[0]->isEnabled());
    // Every input is locked while viewing, the grid included.
    for (QWidget* field :
         std::initializer_list<QWidget*>{d.Check2[0], d.Option1[0], d.Combo2, d.Text1[1], d.Combo1,
                                         d.Check1, d.Grid1, d.Text2, d.Check3}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
    for (int label = 0; label < 8; ++label) {
        EXPECT_EQ(labelColour(d, label), kGrey) << label;
    }
    // A locked text box gets a light grey background instead of white.
    EXPECT_EQ(d.Text1[1]->palette().color(QPalette::Base), QColor(230, 230, 230));
}

// With GeamEnabled -1, row 3 is visible and carries the GEAM label.
TEST(cfgauto, TheGeamStandardShowsWhileGeamIsOffered) {
    Rig rig(false);
    rig.t->config.GeamEnabled = -1;
    cfgauto d;
    EXPECT_FALSE(d.Grid1->isRowHidden(3));
    EXPECT_EQ(cell(d, 3, 0), QStringLiteral("Am-241 - GEAM"));
}

// Only detector types 0, 1 and 2 have a Check2 box. Any other value, negative included, becomes 0
// in the configuration itself and not just on screen, while 1 stays as stored.
TEST(cfgauto, ADetectorTypeWithoutABoxBecomesNone) {
    const struct {
        qint16 stored;
        int checked;
    } cases[] = {{3, 0}, {7, 0}, {-1, 0}, {1, 1}};
    for (const auto& c : cases) {
        Rig rig(false);
        rig.t->config.DetectorType = c.stored;
        cfgauto d;
        // This is read from the live configuration after construction, which shows that the
        // correction is written back.
        EXPECT_EQ(rig.t->config.DetectorType, c.checked) << c.stored;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.Check2[static_cast<std::size_t>(i)]->isChecked(), i == c.checked)
                << c.stored;
        }
    }
}

TEST(cfgauto, ZmenitUnlocksDetectorChannelsAndMagazineOnlyInServiceMode) {
    // The test runs once with the stored code matching the service code and once without.
    for (const bool service : {true, false}) {
        Rig rig(service);
        cfgauto d;
        d.Command1[2]->click();
        EXPECT_TRUE(d.isEditing());
        EXPECT_EQ(d.Command1[2]->Text(), QStringLiteral("&Uložiť"));
        EXPECT_FALSE(d.Command1[0]->isEnabled()) << "no way out but saving";
        // The detector boxes, both channel options and the magazine size unlock only in service
        // mode.
        for (QWidget* field : std::initializer_list<QWidget*>{
                 d.Check2[0], d.Check2[1], d.Check2[2], d.Option1[0], d.Option1[1], d.Combo2}) {
            EXPECT_EQ(field->isEnabled(), service) << field->objectName().toStdString();
        }
        // These fields unlock for every operator.
        for (QWidget* field : std::initializer_list<QWidget*>{d.Text1[1], d.Combo1, d.Check1,
                                                              d.Grid1, d.Text2, d.Check3}) {
            EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
        }
        // The labels of the gated fields follow the same rule, blue when open and grey when
        // locked; the other labels always turn blue.
        const QColor gated = service ? kBlue : kGrey;
        EXPECT_EQ(labelColour(d, 0), gated) << "Počet misiek";
        EXPECT_EQ(labelColour(d, 1), gated) << "Detektor";
        EXPECT_EQ(labelColour(d, 7), gated) << "Počet kanálov ADC";
        for (int label : {2, 3, 4, 5, 6}) {
            EXPECT_EQ(labelColour(d, label), kBlue) << label;
        }
        EXPECT_EQ(d.Combo2->palette().color(QPalette::Base),
                  service ? QColor(Qt::white) : QColor(230, 230, 230));
        EXPECT_EQ(d.Text1[1]->palette().color(QPalette::Base), QColor(Qt::white));
    }
}

// A save without changes must not replace stored values with their rounded displays.
TEST_P(CfgautoNumbers, UlozitWithoutChangesStoresEveryValueUnrounded) {
    Rig rig(true);
    rig.t->config.SecondaryTime = 45;  // no item of the list
    cfgauto d;
    // 45 is not an item of the list, so nothing is selected; the save still keeps 45 instead of
    // reading the empty combo.
    EXPECT_EQ(d.Combo1->currentIndex(), -1);
    // The first click enters editing and the second saves.
    d.Command1[2]->click();
    d.Command1[2]->click();
    EXPECT_FALSE(d.isEditing());
    EXPECT_EQ(d.Command1[2]->Text(), QStringLiteral("&Zmeniť"));
    EXPECT_TRUE(d.Command1[0]->isEnabled());
    EXPECT_FALSE(d.Grid1->isEnabled());

    // StoredConfig reads back what the save wrote; it is empty when nothing was written.
    const auto stored = StoredConfig(rig.t);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->StandardActivity[0], 1.23456f);
    EXPECT_EQ(stored->EfficiencyTable[0], 0.0123456f);
    EXPECT_EQ(stored->PlateauLengthTable[0], 123.4f);
    EXPECT_EQ(stored->PlateauSlopeTable[0], 2.3456789f);
    EXPECT_EQ(stored->MainHvTable[0], 1500);
    EXPECT_EQ(stored->SecondaryHvTable[0], 800);
    EXPECT_EQ(stored->StandardNames[0], padded("Am 5", 20));
    EXPECT_EQ(stored->StandardRefDate[0], padded("01.02.2020", 10));
    EXPECT_EQ(stored->SecondaryTime, 45);
    EXPECT_EQ(stored->SecondaryThreshold, 450);
    EXPECT_EQ(stored->MagazineSize, 32);
    EXPECT_EQ(stored->ServiceCodeField, QStringLiteral("K0d3x"));
    EXPECT_EQ(stored->DetectorType, 2);
    EXPECT_EQ(stored->ChannelCount, 4096) << "the long record is stored as 4096";
    EXPECT_EQ(rig.t->config.ChannelCount, 1024) << "and held as 1024";
    EXPECT_EQ(stored->ShowBelowLimit, 0);
    EXPECT_EQ(stored->SaveSpectraFlag, -1);
}

TEST_P(CfgautoNumbers, UlozitTakesTheEditedFields) {
    Rig rig(true);
    cfgauto d;
    d.Command1[2]->click();
    d.Check2[1]->click();
    // Option1[0] is the short record, stored as 256 channels.
    d.Option1[0]->click();
    // The first items of Combo2 and Combo1 are 16 and 30.
    d.Combo2->setCurrentIndex(0);
    d.Combo1->setCurrentIndex(0);
    // Unticking Check1 stores ShowBelowLimit -1, and unticking Check3 stores SaveSpectraFlag 0.
    d.Check1->click();
    d.Check3->click();
    setCell(d, 0, 1, "Sr 90");
    // Only the first ten characters of the date are kept, here "2024-01-01".
    setCell(d, 0, 2, "2024-01-01 10:00");
    // Typed with a comma, this is read as 1.234 in every locale.
    setCell(d, 0, 3, "1,234");
    setCell(d, 1, 3, "1,5");
    setCell(d, 2, 3, "9999999");
    // No HV limits are assigned in this test, so 4500 on row 0 and 0 on row 1 are both taken.
    setCell(d, 0, 7, "4500");
    // 1499.5 lies halfway, and rounding half to even gives 1500.
    setCell(d, 0, 8, "1499,5");
    setCell(d, 1, 7, "0");
    d.Command1[2]->click();
    // Every typed value was in range, so no message was raised.
    EXPECT_TRUE(rig.t.dialogs.messages().empty());

    const auto stored = StoredConfig(rig.t);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->DetectorType, 1);
    EXPECT_EQ(stored->ChannelCount, 256);
    EXPECT_EQ(stored->MagazineSize, 16);
    EXPECT_EQ(stored->SecondaryTime, 30);
    EXPECT_EQ(stored->ShowBelowLimit, -1);
    EXPECT_EQ(stored->SaveSpectraFlag, 0);
    EXPECT_EQ(stored->StandardNames[0], padded("Sr 90", 20));
    EXPECT_EQ(stored->StandardRefDate[0], QStringLiteral("2024-01-01"));
    EXPECT_EQ(stored->StandardActivity[0], 1.234f);
    EXPECT_EQ(stored->StandardActivity[1], 1.5f);
    EXPECT_EQ(stored->StandardActivity[2], 9999999.0f) << "the largest taken, as typed";
    EXPECT_EQ(stored->MainHvTable[0], 4500) << "the most the supply gives";
    EXPECT_EQ(stored->SecondaryHvTable[0], 1500) << "halves to even";
    EXPECT_EQ(stored->MainHvTable[1], 0);
    EXPECT_EQ(stored->EfficiencyTable[0], 0.0123456f) << "untouched";
    EXPECT_EQ(cell(d, 0, 7), QStringLiteral("4500")) << "the grid shows what is stored";
    EXPECT_EQ(cell(d, 0, 3), shown("1.2340"));
    EXPECT_TRUE(d.Check2[1]->isChecked());
}

// A threshold outside 400 to 600 is clamped, and an empty box counts as 400. After the save, the
// box shows the value stored; for example, 250 becomes 400 and 999 becomes 600.
TEST_P(CfgautoNumbers, TheThresholdIsHeldBetween400And600) {
    const struct {
        const char* typed;
        qint16 stored;
    } cases[] = {{"250", 400}, {"999", 600}, {"", 400}, {"512", 512}, {"600", 600}};
    for (const auto& c : cases) {
        Rig rig(false);
        cfgauto d;
        d.Command1[2]->click();
        d.Text1[1]->setText(QLatin1String(c.typed));
        d.Command1[2]->click();
        EXPECT_EQ(d.Text1[1]->text(), QString::number(c.stored)) << c.typed;
        const auto stored = StoredConfig(rig.t);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->SecondaryThreshold, c.stored) << c.typed;
    }
}

// Keys are filtered as they are typed: the letter, comma, minus and space are dropped, and the
// final 7 is refused as well, leaving "450".
TEST(cfgauto, TheThresholdBoxTakesDigitsOnly) {
    Rig rig(false);
    cfgauto d;
    d.show();
    d.Command1[2]->click();
    d.Text1[1]->clear();
    QTest::keyClicks(d.Text1[1], QStringLiteral("4a,5-0 7"));
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("450"));
}

TEST(cfgauto, WhatIsTypedIntoTheCodeBoxReplacesTheCode) {
    // The stored code is five characters wide. Typed "ab" is stored with three trailing spaces,
    // and the box is emptied after each save.
    Rig rig(true);
    cfgauto d;
    d.show();
    d.Command1[2]->click();
    QTest::keyClicks(d.Text2, QStringLiteral("ab"));
    d.Command1[2]->click();
    EXPECT_EQ(StoredConfig(rig.t)->ServiceCodeField, QStringLiteral("ab   "));
    EXPECT_EQ(d.Text2->text(), QString());

    // Judged by the stored code: no longer service mode.
    d.Command1[2]->click();
    EXPECT_FALSE(d.Check2[0]->isEnabled());
    // An untouched, empty code box leaves the stored code as it was.
    d.Command1[2]->click();
    EXPECT_EQ(StoredConfig(rig.t)->ServiceCodeField, QStringLiteral("ab   "))
        << "an empty box keeps the code";

    d.Command1[2]->click();
    // Typing the service code again restores service mode from the next edit on.
    QTest::keyClicks(d.Text2, QStringLiteral("K0d3x"));
    d.Command1[2]->click();
    d.Command1[2]->click();
    EXPECT_TRUE(d.Check2[0]->isEnabled());
    // setText followed by Backspace leaves the box empty but edited by the operator. That clears
    // the stored code to five spaces, unlike the untouched empty box above.
    d.Text2->setText(QStringLiteral("x"));
    QTest::keyClick(d.Text2, Qt::Key_Backspace);
    d.Command1[2]->click();
    EXPECT_EQ(StoredConfig(rig.t)->ServiceCodeField, QStringLiteral("     "))
        << "a box emptied by the operator clears the code";
}

TEST(cfgauto, TheCellEditorOpensOnEditableCellsWhileEditing) {
    // Text3 is the in-cell editor; it opens only while editing, and only on editable columns.
    Rig rig(false);
    cfgauto d;
    d.show();
    d.activateWindow();
    // Key input reaches the grid only while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Grid1->setCurrentCell(2, 1);
    // While viewing, even a direct call must not open the editor.
    d.openCellEditor();
    EXPECT_TRUE(d.Text3->isHidden()) << "viewing";

    d.Command1[2]->click();
    const struct {
        const char* name;
        int row, col;
        bool opens;
    } cells[] = {{"name", 0, 1, true},        {"date", 0, 2, true},      {"activity", 0, 3, true},
                 {"efficiency", 0, 4, false}, {"length", 0, 5, false},   {"slope", 0, 6, false},
                 {"main HV", 0, 7, true},     {"second HV", 0, 8, true}, {"label", 0, 0, false}};
    // Return opens the editor on the name, date, activity and both voltage columns; the
    // efficiency, plateau length, slope and label columns stay closed.
    for (const auto& c : cells) {
        d.Grid1->setCurrentCell(c.row, c.col);
        QTest::keyClick(d.Grid1, Qt::Key_Return);
        EXPECT_EQ(d.Text3->isVisible(), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(d.Text3->text(), cell(d, c.row, c.col)) << c.name;
            // The whole text is selected, so typing replaces it.
            EXPECT_EQ(d.Text3->selectedText(), d.Text3->text()) << c.name;
            QTest::keyClick(d.Text3, Qt::Key_Escape);
            EXPECT_TRUE(d.Text3->isHidden()) << c.name;
            EXPECT_TRUE(d.isVisible()) << c.name << ": Esc only leaves the cell";
        }
    }

    // An empty cell offers the one above, and takes it only with Enter.
    const QRect third = d.Grid1->visualItemRect(d.Grid1->item(2, 1));
    // A double click as the window system sends it: press, release, double click, release.
    QTest::mouseClick(d.Grid1->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(d.Grid1->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseRelease(d.Grid1->viewport(), Qt::LeftButton, {}, third.center());
    // Double-clicking the empty name in the third row offers the second row's name with its
    // padding.
    ASSERT_TRUE(d.Text3->isVisible());
    EXPECT_EQ(d.Text3->text(), QStringLiteral("ZnS 4               "));
    // Escape discards the offer and leaves the cell empty.
    QTest::keyClick(d.Text3, Qt::Key_Escape);
    EXPECT_EQ(cell(d, 2, 1), QString());
    // Return on the grid reopens the same offer; Return in the editor takes it and gives the focus
    // back to the grid.
    QTest::keyClick(d.Grid1, Qt::Key_Return);
    QTest::keyClick(d.Text3, Qt::Key_Return);
    EXPECT_EQ(cell(d, 2, 1), QStringLiteral("ZnS 4               "));
    EXPECT_TRUE(d.Grid1->hasFocus());

    // Typed text in an open editor is kept when the operator saves straight away.
    d.Grid1->setCurrentCell(1, 3);
    // F2 opens the editor as well, and the typed text replaces the selected content.
    QTest::keyClick(d.Grid1, Qt::Key_F2);
    QTest::keyClicks(d.Text3, QStringLiteral("7,25"));
    // Saving with the editor still open commits its text first, so 7.25 is stored.
    d.Command1[2]->click();
    EXPECT_EQ(StoredConfig(rig.t)->StandardActivity[1], 7.25f);
}

// A typed number must be one number within its cell's range: otherwise the cell is named with
// its range, it becomes the current cell, editing goes on, and nothing is taken over (the
// activity typed into another cell included). The HV limits of this rig: proportional "Alfa 5"
// 1000-2000 and "Beta" 1200-2200, scintillation "Alfa 4" 500-900, "GEAN" unset, secondary unset.
TEST_P(CfgautoNumbers, ATypedNumberOutsideItsCellsRangeIsRefusedAndNothingIsStored) {
    // The expected message gives the header, the row label and the range. A text that is no number
    // is quoted; a number out of range is given without quotes; 1e40, beyond a float, gets its own
    // wording.
    const struct {
        int slot;
        int column;
        const char* typed;
        const char* message;
    } cases[] = {
        {0, 7, "abc",
         "Hlavný U[V) (Am-241 - ALFA č.5): „abc“ nie je číslo; hodnota musí byť od 1000 do "
         "2200."},
        {0, 7, "15OO",
         "Hlavný U[V) (Am-241 - ALFA č.5): „15OO“ nie je číslo; hodnota musí byť od 1000 do "
         "2200."},
        {2, 7, "1 750",
         "Hlavný U[V) (Sr-90  - BETA, Pb-210): „1 750“ nie je číslo; hodnota musí byť od 1000 do "
         "2200."},
        {0, 7, "99999", "Hlavný U[V) (Am-241 - ALFA č.5): hodnota 99999 musí byť od 1000 do 2200."},
        {2, 7, "999", "Hlavný U[V) (Sr-90  - BETA, Pb-210): hodnota 999 musí byť od 1000 do 2200."},
        {1, 7, "1200",
         "Hlavný U[V) (Am-ZnS - ALFA č.4, Po-210): hodnota 1200 musí byť od 500 do 900."},
        {3, 7, "-3", "Hlavný U[V) (Am-241 - GEAM): hodnota -3 musí byť od 500 do 900."},
        {1, 8, "40000",
         "Vedlajší U[V) (Am-ZnS - ALFA č.4, Po-210): hodnota 40000 musí byť od 0 do 1500."},
        {1, 8, "",
         "Vedlajší U[V) (Am-ZnS - ALFA č.4, Po-210): „“ nie je číslo; hodnota musí byť od 0 do "
         "1500."},
        {0, 3, "0",
         "A [kBq] (Am-241 - ALFA č.5): hodnota 0 musí byť väčšia ako 0 a najviac 9999999."},
        {0, 3, "1,234,5",
         "A [kBq] (Am-241 - ALFA č.5): „1,234,5“ nie je číslo; hodnota musí byť väčšia ako 0 a "
         "najviac 9999999."},
        // Two numbers, not 12.
        {0, 3, "1 2",
         "A [kBq] (Am-241 - ALFA č.5): „1 2“ nie je číslo; hodnota musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {0, 3, "1e40",
         "A [kBq] (Am-241 - ALFA č.5): hodnota 1e40 je príliš veľká; musí byť väčšia ako 0 a "
         "najviac 9999999."},
        // A single would store it as 1E+08.
        {0, 3, "99999999",
         "A [kBq] (Am-241 - ALFA č.5): hodnota 99999999 musí byť väčšia ako 0 a najviac "
         "9999999."},
    };
    for (const auto& c : cases) {
        Rig rig(false);
        AutomatConfig& config = rig.t->config;
        // The main-voltage range of the two proportional rows spans both proportional limits, 1000
        // from Alfa 5 up to 2200 from Beta, so 2000 is not the top for row 0. Rows 1 and 3 take
        // Alfa 4's 500 to 900. The unset secondary voltage allows 0 to 1500.
        config.HvLimits.propAlfa5 = {1000, 2000};
        config.HvLimits.propBeta = {1200, 2200};
        config.HvLimits.scintAlfa4 = {500, 900};
        cfgauto d;
        // This copy is taken before editing, to show that a refused save changes nothing.
        const AutomatConfig before = config;
        d.Command1[2]->click();
        setCell(d, c.slot, c.column, c.typed);
        // A valid activity in another cell, which must not be taken over either.
        setCell(d, 1, 3, "9");
        d.Command1[2]->click();
        EXPECT_TRUE(config == before) << c.typed;
        ASSERT_EQ(rig.t.dialogs.messages().size(), 1u) << c.typed;
        EXPECT_EQ(rig.t.dialogs.messages()[0].text, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_TRUE(d.isEditing()) << c.typed;
        // The refused cell becomes current, so the operator can correct it.
        EXPECT_EQ(d.Grid1->currentRow(), c.slot) << c.typed;
        EXPECT_EQ(d.Grid1->currentColumn(), c.column) << c.typed;
        EXPECT_EQ(config.StandardActivity[1], 0.0f) << c.typed;
        EXPECT_EQ(config.MainHvTable[0], 1500) << c.typed;
        EXPECT_FALSE(StoredConfig(rig.t)) << c.typed;
    }
}

// Within the limits where they are set (the scintillation standards by "Alfa 4" alone, "GEAN"
// being unset), and within what the write keeps where not (the secondary HV).
TEST_P(CfgautoNumbers, VoltagesWithinTheirLimitsAreStoredAsTyped) {
    // The bounds are inclusive: 1000 and 2200 on the proportional rows, 500 and 900 on the
    // scintillation rows, and 0 and 1500 on the secondary voltage. The spaces around " 1750 " are
    // trimmed, and 1499,5 rounds to 1500.
    const struct {
        int slot;
        int column;
        const char* typed;
        qint16 stored;
    } cases[] = {
        {0, 7, "1000", 1000}, {0, 7, "2200", 2200}, {2, 7, " 1750 ", 1750}, {1, 7, "500", 500},
        {3, 7, "900", 900},   {1, 8, "0", 0},       {1, 8, "1500", 1500},   {1, 8, "1499,5", 1500},
    };
    for (const auto& c : cases) {
        Rig rig(false);
        AutomatConfig& config = rig.t->config;
        config.HvLimits.propAlfa5 = {1000, 2000};
        config.HvLimits.propBeta = {1200, 2200};
        config.HvLimits.scintAlfa4 = {500, 900};
        cfgauto d;
        d.Command1[2]->click();
        setCell(d, c.slot, c.column, c.typed);
        d.Command1[2]->click();
        EXPECT_TRUE(rig.t.dialogs.messages().empty()) << c.typed;
        const auto stored = StoredConfig(rig.t);
        ASSERT_TRUE(stored) << c.typed;
        // Column 7 is the main voltage and column 8 the secondary.
        const auto& table = c.column == 7 ? stored->MainHvTable : stored->SecondaryHvTable;
        EXPECT_EQ(table[static_cast<std::size_t>(c.slot)], c.stored) << c.typed;
    }
}

// The threshold box takes digits only, but a pasted text must still be a number.
TEST_P(CfgautoNumbers, APastedThresholdThatIsNoNumberIsRefused) {
    // setText bypasses the key filter, as a paste would, so the save itself must refuse these
    // texts. The message starts with the threshold field's caption and quotes the text.
    for (const char* pasted : {"4a5", "4 5"}) {
        Rig rig(false);
        cfgauto d;
        d.Command1[2]->click();
        d.Text1[1]->setText(QLatin1String(pasted));
        d.Command1[2]->click();
        ASSERT_EQ(rig.t.dialogs.messages().size(), 1u) << pasted;
        EXPECT_EQ(rig.t.dialogs.messages()[0].text,
                  QStringLiteral("Vedl.kanál [400-600] Imp/min: „%1“ nie je číslo.")
                      .arg(QLatin1String(pasted)))
            << pasted;
        EXPECT_TRUE(d.isEditing()) << pasted;
        EXPECT_FALSE(StoredConfig(rig.t)) << pasted;
    }
}

// Ok judges service mode by the stored code. SetServiceMenuMode is called once, with 0 for the
// service code and 1 without it, and the working point's start key is enabled only in service
// mode.
TEST(cfgauto, OkSetsTheServiceMenuAndTheWorkingPointStartKeyByTheStoredCode) {
    for (const bool service : {true, false}) {
        Rig rig(service);
        std::vector<qint16> modes;
        rig.t->requests.SetServiceMenuMode = [&modes](qint16 mode) { modes.push_back(mode); };
        // Set opposite to the expected value, so the test shows that Ok writes it.
        rig.t->napeti.startKeyEnabled = !service;
        cfgauto d;
        d.Command1[0]->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(modes, std::vector<qint16>{service ? qint16{0} : qint16{1}});
        EXPECT_EQ(rig.t->napeti.startKeyEnabled, service);
        EXPECT_FALSE(StoredConfig(rig.t)) << "Ok writes nothing";
    }
}

// The toggled key's access key follows its caption; like every key's, it moves the focus there
// and Space or Enter then clicks.
TEST(cfgauto, TheAccessKeyOfZmenitUlozitFollowsItsCaption) {
    Rig rig(false);
    cfgauto d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Alt key presses reach the keys only while the dialog is the active window.
    QApplication::setActiveWindow(&d);
    d.Command1[0]->setFocus();
    // Alt+U does nothing while the caption reads &Zmeniť. Alt+Z only moves the focus, and Space
    // then clicks. Once the caption reads &Uložiť, Alt+U reaches the key from the code box and
    // Return saves.
    QTest::keyClick(d.Command1[0], Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(d.Command1[0]->hasFocus()) << "no U while viewing";
    QTest::keyClick(d.Command1[0], Qt::Key_Z, Qt::AltModifier);
    ASSERT_TRUE(d.Command1[2]->hasFocus());
    QTest::keyClick(d.Command1[2], Qt::Key_Space);
    EXPECT_EQ(d.Command1[2]->Text(), QStringLiteral("&Uložiť"));
    d.Text2->setFocus();
    QTest::keyClick(d.Text2, Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(d.Command1[2]->hasFocus());
    QTest::keyClick(d.Command1[2], Qt::Key_Return);
    EXPECT_EQ(d.Command1[2]->Text(), QStringLiteral("&Zmeniť"));
    EXPECT_TRUE(StoredConfig(rig.t)) << "Uložiť writes";
}

TEST(cfgauto, EscClosesLikeOkOnlyWhileViewing) {
    Rig rig(false);
    cfgauto d;
    d.show();
    // While editing, Esc is ignored; after the save it closes the dialog and counts as accepted,
    // like Ok.
    d.Command1[2]->click();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    d.Command1[2]->click();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(cfgauto, APowerFailureClosesItWithoutSavingWhatIsBeingEdited) {
    Rig rig(true);
    {
        cfgauto d;
        d.show();
        d.Command1[2]->click();
        d.Check2[1]->click();
        // The request closes the open dialog without saving. The detector change made while
        // editing reaches neither the live configuration nor the stored one.
        Ask(rig.t->requests.UnloadCfgautoWithoutSaving);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(StoredConfig(rig.t)) << "nothing written";
        EXPECT_EQ(rig.t->config.DetectorType, 2);
    }
    // The dialog was destroyed at the end of the block, and the request reads false afterwards.
    EXPECT_FALSE(rig.t->requests.UnloadCfgautoWithoutSaving) << "a closed dialog answers nothing";
}

}  // namespace
