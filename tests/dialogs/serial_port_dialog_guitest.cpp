// The serial port dialog: its lists, the preselection from the line's settings, Ok and Esc, and
// the line settings that only service staff may change.
#include "dialogs/serial_port_dialog.h"

#include "core/config_file.h"
#include "core/program.h"
#include "test_program.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Decodes AUTOMAT.CFG from the test program's data folder, so a test sees what Ok wrote to disk
// and not only the in-memory config. The open is only expected, not asserted: a missing file
// records a failure and decoding still runs on whatever readAll returns.
AutomatConfig storedConfig(const TestProgram& p) {
    QFile file(QDir(p.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return decodeConfig(file.readAll());
}

// Copies item texts in index order, so a whole list, order included, is compared in one EXPECT_EQ.
QStringList entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->itemText(i);
    }
    return out;
}

// splitPortSettings cuts the text into speed, one parity character, data bits and stop bits, and
// keeps the parity letter's case as written. "9600,O,8,1" gives 'O', not 'o'. "2400,n,8,1.5" gives
// "2400", 'n', "8" and "1.5". Empty text gives empty pieces and a null parity character.
TEST(PortSettingsText, IsCutAtTheOldPositions) {
    const struct {
        const char* text;
        const char* speed;
        char parity;
        const char* dataBits;
        const char* stopBits;
    } cases[] = {
        {"9600,o,8,1", "9600", 'o', "8", "1"},
        {"9600,O,8,1", "9600", 'O', "8", "1"},
        {"2400,n,8,1.5", "2400", 'n', "8", "1.5"},
        {"115200,e,7,2", "115200", 'e', "7", "2"},
        {"", "", '\0', "", ""},
    };
    for (const auto& c : cases) {
        const PortSettingsPieces pieces = splitPortSettings(QLatin1String(c.text));
        EXPECT_EQ(pieces.speed, QLatin1String(c.speed)) << c.text;
        EXPECT_EQ(pieces.parity, QChar::fromLatin1(c.parity)) << c.text;
        EXPECT_EQ(pieces.dataBits, QLatin1String(c.dataBits)) << c.text;
        EXPECT_EQ(pieces.stopBits, c.text[0] ? QLatin1String(c.stopBits) : QString()) << c.text;
    }
}

// The dialog stays on top and has no close button. The speed list holds 16 entries from 110 to
// 256000, and the parity names come in alphabetical order.
TEST(PortDialog, HoldsItsListsInTheirOrder) {
    TestProgram p;
    frm_port dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nastavenie komunikácie RS232"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Index 0 is "Com OFF" and index i is "Com<i>", so a list index equals the port number it
    // stands for. The Ok test relies on this when it gives portIndex and port the same value.
    QStringList ports{QStringLiteral("Com OFF")};
    for (int i = 1; i <= 16; ++i) {
        ports << QStringLiteral("Com%1").arg(i);
    }
    EXPECT_EQ(entries(dialog.cboPort), ports);
    EXPECT_EQ(entries(dialog.cboSpeed).size(), 16);
    EXPECT_EQ(entries(dialog.cboSpeed).front(), QStringLiteral("110"));
    EXPECT_EQ(entries(dialog.cboSpeed).back(), QStringLiteral("256000"));
    EXPECT_EQ(entries(dialog.cboDataBits), QStringList({"4", "5", "6", "7", "8"}));
    EXPECT_EQ(entries(dialog.cboParity), QStringList({"Even", "Mark", "None", "Odd", "Space"}));
    EXPECT_EQ(entries(dialog.cboStopBits), QStringList({"1", "1.5", "2"}));
    EXPECT_EQ(dialog.cboPort->toolTip(), QStringLiteral("volba portu podle pořadí"));
    EXPECT_EQ(dialog.cboDataBits->toolTip(),
              QStringLiteral("nastaven9 počtu bitů, určených pro přenos dat"));
    EXPECT_EQ(dialog.MyButton1->Text(), QStringLiteral("&Ok"));
    EXPECT_EQ(dialog.MyButton2->Text(), QStringLiteral("&Zavrieť"));
}

// Parity letters match in either case: 'O' and 'o' both select "Odd". An unknown letter such as
// 'x' leaves the parity list with no current text. Port 0 selects "Com OFF", and port 21, beyond
// the sixteen listed, is still expected to show as "Com21".
TEST(PortDialog, PreselectsTheLinesSettingsAndThePort) {
    const struct {
        const char* settings;
        qint16 port;
        const char* speed;
        const char* parity;
        const char* dataBits;
        const char* stopBits;
        const char* portEntry;
    } cases[] = {
        {"9600,O,8,1", 1, "9600", "Odd", "8", "1", "Com1"},
        {"2400,n,8,1.5", 0, "2400", "None", "8", "1.5", "Com OFF"},
        {"19200,e,7,2", 16, "19200", "Even", "7", "2", "Com16"},
        {"9600,x,8,1", 3, "9600", "", "8", "1", "Com3"},
        {"9600,o,8,1", 21, "9600", "Odd", "8", "1", "Com21"},
    };
    for (const auto& c : cases) {
        TestProgram p;
        // Both values are set before the dialog is built, and the preselection is checked straight
        // after construction, so the dialog must read them when it is built.
        p.serial.setSettings(QLatin1String(c.settings));
        p->config.CommPortNumber = c.port;
        frm_port dialog;
        EXPECT_EQ(dialog.cboSpeed->currentText(), QLatin1String(c.speed)) << c.settings;
        EXPECT_EQ(dialog.cboParity->currentText(), QLatin1String(c.parity)) << c.settings;
        EXPECT_EQ(dialog.cboDataBits->currentText(), QLatin1String(c.dataBits)) << c.settings;
        EXPECT_EQ(dialog.cboStopBits->currentText(), QLatin1String(c.stopBits)) << c.settings;
        EXPECT_EQ(dialog.cboPort->currentText(), QLatin1String(c.portEntry)) << c.settings;
    }
}

// Before Ok, the config holds port 1, the link is counting, has answered and knows both supplies
// are up, and the serial is open on port 5. After Ok the chosen index becomes the config port. The
// lists' settings are rebuilt and written to the config, the serial and AUTOMAT.CFG. The link
// state is reset only when the chosen port differs from 1.
TEST(PortDialog, OkStoresThePortAndTheRebuiltSettings) {
    const struct {
        const char* name;
        const char* settings;
        int portIndex;
        qint16 port;
        const char* stored;
        bool opened;
        // Another port or none: what the link knew of a count on Com 1, that the automat there
        // answered and that it took both supplies down, are forgotten.
        AutomatCount count;
        bool answered;
        bool suppliesKnownDown;
    } cases[] = {
        {"a new port only", "9600,O,8,1", 2, 2, "9600,o,8,1", true, AutomatCount::None, false,
         false},
        {"Com OFF", "9600,o,8,1", 0, 0, "9600,o,8,1", false, AutomatCount::None, false, false},
        {"no parity selected keeps a letter", "9600,x,8,1", 1, 1, "9600,o,8,1", true,
         AutomatCount::StopUnanswered, true, true},
        {"1.5 stop bits", "2400,n,8,1.5", 1, 1, "2400,n,8,1.5", true, AutomatCount::StopUnanswered,
         true, true},
    };
    for (const auto& c : cases) {
        TestProgram p;
        p->config.CommPortNumber = 1;
        p->link.Count = AutomatCount::StopUnanswered;
        p->link.AnsweredSinceStart = true;
        p->link.MainHvNotKnownDown = false;
        p->link.SecondaryHvNotKnownDown = false;
        p.serial.setSettings(QLatin1String(c.settings));
        p.serial.setPortNumber(5);
        p.serial.open();
        frm_port dialog;
        dialog.cboPort->setCurrentIndex(c.portIndex);
        const int closesBefore = p.serial.closes;
        QTest::mouseClick(dialog.MyButton1, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(p->config.CommPortNumber, c.port) << c.name;
        // With no parity selected, as after "9600,x,8,1", the rebuilt text carries 'o', and every
        // rebuilt parity letter is lower case.
        EXPECT_EQ(p->config.CommSettings, QLatin1String(c.stored)) << c.name;
        EXPECT_EQ(p.serial.settings(), QLatin1String(c.stored)) << c.name;
        // In every case Ok closes the line at least once. It reopens the line only when a port
        // other than "Com OFF" is chosen.
        EXPECT_GT(p.serial.closes, closesBefore) << c.name;
        EXPECT_EQ(p.serial.isOpen(), c.opened) << c.name;
        // Choosing "Com OFF" leaves the serial closed, with the port number it was opened on, 5,
        // untouched.
        EXPECT_EQ(p.serial.portNumber(), c.opened ? c.port : 5) << c.name;
        EXPECT_EQ(p->link.Count, c.count) << c.name;
        EXPECT_EQ(p->link.AnsweredSinceStart, c.answered) << c.name;
        // The link fields say a supply is not known to be down, so a case whose supplies stay
        // known down expects them false.
        EXPECT_EQ(p->link.MainHvNotKnownDown, !c.suppliesKnownDown) << c.name;
        EXPECT_EQ(p->link.SecondaryHvNotKnownDown, !c.suppliesKnownDown) << c.name;
        const AutomatConfig stored = storedConfig(p);
        EXPECT_EQ(stored.CommPortNumber, c.port) << c.name;
        EXPECT_EQ(stored.CommSettings, QLatin1String(c.stored)) << c.name;
    }
}

// Settings the line reports as unsupported, here 1.5 stop bits at 2400, put a message in status
// bar panel 1. Ok still stores them unchanged in AUTOMAT.CFG.
TEST(PortDialog, SettingsTheLineCannotUseAreReportedAndStoredAllTheSame) {
    TestProgram p;
    p.serial.setSettings(QStringLiteral("2400,n,8,1.5"));
    frm_port dialog;
    dialog.cboPort->setCurrentIndex(1);
    dialog.MyButton1->click();
    EXPECT_EQ(p->statusBar.text(1),
              QStringLiteral("Nastavenie portu 2400,n,8,1.5 nie je podporované."));
    EXPECT_EQ(storedConfig(p).CommSettings, QStringLiteral("2400,n,8,1.5"));
}

// Nor does Ok once the program is ending, which the exit's "Áno" or a power failure may begin
// while the dialog stands: the line is the way out's, and panel 1 says why.
TEST(PortDialog, EscAndZavrietChangeNothing) {
    const struct {
        const char* name;
        std::function<void(frm_port&)> close;
        // Defaults to empty, so the three plain closes expect panel 1 to stay empty.
        const char* panel = "";
    } cases[] = {
        {"Zavrieť", [](frm_port& d) { QTest::mouseClick(d.MyButton2, Qt::LeftButton); }},
        {"Esc in the port list", [](frm_port& d) { QTest::keyClick(d.cboPort, Qt::Key_Escape); }},
        {"Esc on Ok", [](frm_port& d) { QTest::keyClick(d.MyButton1, Qt::Key_Escape); }},
        {"Ok after the exit's Áno",
         [](frm_port& d) {
             // The flag is set after the dialog is shown and the port changed, so Ok meets a
             // program already ending and must leave the dialog rejected.
             program().ExitConfirmed = true;
             QTest::mouseClick(d.MyButton1, Qt::LeftButton);
         },
         "Program sa ukončuje, nič nové sa už nespustí."},
        {"Ok after the power failure",
         [](frm_port& d) {
             program().powerSupervision.shutdownStarted = true;
             QTest::mouseClick(d.MyButton1, Qt::LeftButton);
         },
         "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí."},
    };
    for (const auto& c : cases) {
        TestProgram p;
        p->config.CommPortNumber = 1;
        p->link.AnsweredSinceStart = true;
        p->link.MainHvNotKnownDown = false;
        p->link.SecondaryHvNotKnownDown = false;
        p.serial.setPortNumber(1);
        p.serial.open();
        frm_port dialog;
        dialog.show();
        // Choosing Com4 against the stored port 1 makes any change that slipped through show up in
        // the config, the closes and the link state.
        dialog.cboPort->setCurrentIndex(4);
        c.close(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.name;
        EXPECT_EQ(p->config.CommPortNumber, 1) << c.name;
        // No close of the line, and below no AUTOMAT.CFG, prove that nothing was applied or saved.
        EXPECT_EQ(p.serial.closes, 0) << c.name;
        EXPECT_TRUE(p.serial.isOpen()) << c.name;
        EXPECT_TRUE(p->link.AnsweredSinceStart) << c.name;
        EXPECT_FALSE(p->link.MainHvNotKnownDown) << c.name;
        EXPECT_FALSE(p->link.SecondaryHvNotKnownDown) << c.name;
        EXPECT_EQ(p->statusBar.text(1), QString::fromUtf8(c.panel)) << c.name;
        EXPECT_FALSE(QFile::exists(QDir(p.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG"))))
            << c.name;
    }
}

// The four line-setting lists are enabled only when config.ServiceCodeField matches
// QRV3_SERVICE_CODE exactly, so the same text in another case disables them. The port list stays
// enabled either way. chosenSettings builds "19200,e,7,2" from the lists.
TEST(PortDialog, OnlyServiceStaffChangeTheLineSettings) {
    qputenv("QRV3_SERVICE_CODE", "K0d3x");
    for (const auto& [field, service] : {std::pair{"K0d3x", true}, std::pair{"k0d3x", false}}) {
        TestProgram p;
        p->config.ServiceCodeField = QLatin1String(field);
        frm_port dialog;
        EXPECT_TRUE(dialog.cboPort->isEnabled()) << field;
        for (QComboBox* list :
             {dialog.cboSpeed, dialog.cboDataBits, dialog.cboParity, dialog.cboStopBits}) {
            EXPECT_EQ(list->isEnabled(), service) << field;
        }
        if (service) {
            dialog.cboSpeed->setCurrentText(QStringLiteral("19200"));
            dialog.cboParity->setCurrentText(QStringLiteral("Even"));
            dialog.cboDataBits->setCurrentText(QStringLiteral("7"));
            dialog.cboStopBits->setCurrentText(QStringLiteral("2"));
            EXPECT_EQ(dialog.chosenSettings(), QStringLiteral("19200,e,7,2"));
        }
    }
    // The loop uses only EXPECTs, so this unset is reached even after a failure and the variable
    // does not reach later tests.
    qunsetenv("QRV3_SERVICE_CODE");
}

}  // namespace
