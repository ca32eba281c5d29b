// The timing dialogs of the service menu: "Časové intervaly" (memory only) and "UPS" (memory,
// the UPS timer, the power panels and the file).
#include "dialogs/interval_dialogs.h"

#include "core/program.h"
#include "laboratory_locale.h"
#include "stored_config.h"
#include "test_program.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The typed numbers, under each laboratory locale: "," or "." read alike.
class ZnSNumbers : public InLaboratoryLocale {};
// Each ZnSNumbers and each UpsNumbers test runs once per laboratory locale, named by LocaleName.
INSTANTIATE_TEST_SUITE_P(Locales, ZnSNumbers, LaboratoryLocales(), LocaleName);
class UpsNumbers : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, UpsNumbers, LaboratoryLocales(), LocaleName);

// A negative interval, which a read keeps, is shown as the 1 the old Ok made of it and stays
// stored until Ok.
TEST(ZnS, OpensWithIntervalsAbove1000SecondsSetTo10EvenWhenCancelled) {
    const struct {
        qint16 interval, settle;
        const char *shownInterval, *shownSettle;
        qint16 keptInterval, keptSettle;
    } cases[] = {
        {1500, 20, "10", "20", 10, 20},
        {1000, 1001, "1000", "10", 1000, 10},
        {-5, 0, "1", "0", -5, 0},
    };
    for (const auto& c : cases) {
        // A fresh TestProgram per case, so what building one dialog writes into the config does
        // not carry into the next case.
        TestProgram t;
        t->config.MeasureInterval = c.interval;
        t->config.HvSettleSeconds = c.settle;
        // Building the dialog already rewrites an interval above 1000 s to 10 in memory. So 1500
        // becomes 10 and stays 10 after Storno, while 1000 is kept and a settle time of 1001
        // becomes 10.
        ZnS dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Časové intervaly"));
        EXPECT_EQ(dialog.Text1[0]->text(), QLatin1String(c.shownInterval)) << c.interval;
        EXPECT_EQ(dialog.Text1[1]->text(), QLatin1String(c.shownSettle)) << c.settle;
        EXPECT_EQ(dialog.Command1_1->Text(), QStringLiteral("&Storno"));
        // Storno rejects, so the kept values show what construction alone left in the config.
        dialog.Command1_1->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(t->config.MeasureInterval, c.keptInterval);
        EXPECT_EQ(t->config.HvSettleSeconds, c.keptSettle);
    }
}

TEST_P(ZnSNumbers, OkTakesBothNumbersIntoMemoryOnly) {
    // Decimals round half to even: 2.5 gives 2, 3.5 gives 4 and 1,5 gives 2, while 0,4 gives 0.
    // Blanks around a number are dropped, and both ends of the range, 0 and 1000, are taken.
    const struct {
        const char *interval, *settle;
        qint16 storedInterval, storedSettle;
    } cases[] = {
        {"0", "1000", 0, 1000},
        {"2.5", "3.5", 2, 4},
        {" 12 ", "1,5", 12, 2},
        {"1000", "0,4", 1000, 0},
    };
    for (const auto& c : cases) {
        TestProgram t;
        ZnS dialog;
        dialog.Text1[0]->setText(QLatin1String(c.interval));
        dialog.Text1[1]->setText(QLatin1String(c.settle));
        dialog.Command1_0->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.interval;
        EXPECT_TRUE(t.dialogs.messages().empty()) << c.interval;
        EXPECT_EQ(t->config.MeasureInterval, c.storedInterval) << c.interval;
        EXPECT_EQ(t->config.HvSettleSeconds, c.storedSettle) << c.settle;
        EXPECT_FALSE(StoredConfig(t)) << "the next write of the configuration stores them";
    }
}

// A box must hold one number of 0 to 1000 s, what a read of the file keeps (more would come
// back as 10 s): otherwise the box is named with that range, it gets the focus with its text
// selected, the dialog stays open and neither value is taken.
TEST_P(ZnSNumbers, ATextThatIsNoNumberOrOutside0To1000IsRefusedAndNothingTaken) {
    const struct {
        std::size_t box;
        const char* typed;
        const char* message;
    } cases[] = {
        // Two numbers, not 34.
        {0, "3 4",
         "Interval medzi meraniamii [s]: „3 4“ nie je číslo; hodnota musí byť od 0 do 1000."},
        {1, "abc",
         "Čakanie po stanovení VN [s]: „abc“ nie je číslo; hodnota musí byť od 0 do 1000."},
        {1, "", "Čakanie po stanovení VN [s]: „“ nie je číslo; hodnota musí byť od 0 do 1000."},
        {0, "12 s",
         "Interval medzi meraniamii [s]: „12 s“ nie je číslo; hodnota musí byť od 0 do 1000."},
        {0, "1, 5",
         "Interval medzi meraniamii [s]: „1, 5“ nie je číslo; hodnota musí byť od 0 do 1000."},
        {0, "1001", "Interval medzi meraniamii [s]: hodnota 1001 musí byť od 0 do 1000."},
        {1, "1000,6", "Čakanie po stanovení VN [s]: hodnota 1000,6 musí byť od 0 do 1000."},
        {1, "-5", "Čakanie po stanovení VN [s]: hodnota -5 musí byť od 0 do 1000."},
        {0, "40000", "Interval medzi meraniamii [s]: hodnota 40000 musí byť od 0 do 1000."},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t->config.MeasureInterval = 30;
        t->config.HvSettleSeconds = 20;
        ZnS dialog;
        dialog.show();
        // The other box gets a valid 45, so the single message comes from the refused box. The
        // unchanged 30 and 20 then show that even the valid value is not taken.
        dialog.Text1[1 - c.box]->setText(QStringLiteral("45"));
        QLineEdit* refused = dialog.Text1[c.box];
        refused->setText(QString::fromUtf8(c.typed));
        dialog.Command1_0->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        ASSERT_EQ(t.dialogs.messages().size(), 1u) << c.typed;
        EXPECT_EQ(t.dialogs.messages()[0].text, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(t.dialogs.messages()[0].title, QStringLiteral("Pozor"));
        // The whole text of the refused box is left selected, ready to be typed over.
        EXPECT_EQ(refused->selectedText(), refused->text()) << c.typed;
        EXPECT_EQ(t->config.MeasureInterval, 30) << c.typed;
        EXPECT_EQ(t->config.HvSettleSeconds, 20) << c.typed;
    }
}

TEST(ZnS, EnterConfirmsAndEscCancels) {
    for (const bool enter : {true, false}) {
        TestProgram t;
        ZnS dialog;
        dialog.show();
        dialog.Text1[1]->setText(QStringLiteral("7"));
        // The key is sent to the edit box itself, so this checks that Return and Escape act from
        // inside the text box.
        QTest::keyClick(dialog.Text1[1], enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << enter;
        // A fresh program holds a settle time of 0, so 0 after Escape means the typed 7 was
        // dropped.
        EXPECT_EQ(t->config.HvSettleSeconds, enter ? 7 : 0) << enter;
    }
}

TEST(UPS_p, ShowsTheModeAndTheMinutes) {
    TestProgram t;
    // UpsModeOn holds -1 for on and 0 for off, and the check box follows it.
    t->config.UpsModeOn = -1;
    t->config.UpsMinutes = 15;
    UPS_p dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("UPS"));
    EXPECT_EQ(dialog.Check1->text(), QStringLiteral("Režim UPS zapnutý"));
    EXPECT_TRUE(dialog.Check1->isChecked());
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("15"));
    EXPECT_EQ(dialog.MyButton1->Text(), QStringLiteral("&Ok"));
}

// What the dialog shows, Ok takes as it stands, with UPS mode on or off: the 0 a read leaves
// for no minutes shows as 1, more than start-up lets stand as 300.
TEST(UPS_p, OkOnTheMinutesAsShownIsTaken) {
    // Stored 9999 minutes shows as 300, and Ok takes the 300. The timer interval is minutes times
    // 60 000 ms, so 15 minutes gives 900 000.
    const struct {
        qint32 stored;
        bool on;
        const char* shown;
        qint32 minutes;
    } cases[] = {
        {15, true, "15", 15},    {0, false, "1", 1},        {0, true, "1", 1},
        {300, true, "300", 300}, {9999, false, "300", 300},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t->config.UpsModeOn = c.on ? -1 : 0;
        t->config.UpsMinutes = c.stored;
        UPS_p dialog;
        dialog.show();
        EXPECT_EQ(dialog.Text1->text(), QLatin1String(c.shown)) << c.stored;
        dialog.MyButton1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.stored;
        EXPECT_TRUE(t.dialogs.messages().empty()) << c.stored;
        EXPECT_EQ(t->config.UpsMinutes, c.minutes) << c.stored;
        EXPECT_EQ(t->config.UpsModeOn, c.on ? -1 : 0) << c.stored;
        EXPECT_EQ(t->UPS.Interval(), c.minutes * 60'000) << c.stored;
    }
}

TEST_P(UpsNumbers, OkStoresTheMinutesSetsTheTimerAndWritesTheFile) {
    // Both 2.5 and 1,5 give 2 minutes (halves to even), hence 120 000 ms.
    const struct {
        bool on;
        const char* typed;
        qint32 minutes;
        qint16 mode;
        qint32 intervalMs;
    } cases[] = {
        {true, "300", 300, -1, 18'000'000}, {true, "20", 20, -1, 1'200'000},
        {false, "1", 1, 0, 60'000},         {true, " 12 ", 12, -1, 720'000},
        {true, "2.5", 2, -1, 120'000},      {false, "1,5", 2, 0, 120'000},
    };
    for (const auto& c : cases) {
        TestProgram t;
        // Panel 4 starts visible and the stored mode is the opposite of the box. So the checks
        // after Ok show that the check box, not the old mode, decides the mode and panel 4.
        t->statusBar.setVisible(4, true);
        t->config.UpsModeOn = c.on ? 0 : -1;
        UPS_p dialog;
        dialog.Check1->setChecked(c.on);
        dialog.Text1->setText(QLatin1String(c.typed));
        dialog.MyButton1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_TRUE(t.dialogs.messages().empty()) << c.typed;
        EXPECT_EQ(t->config.UpsMinutes, c.minutes) << c.typed;
        EXPECT_EQ(t->config.UpsModeOn, c.mode) << c.typed;
        EXPECT_EQ(t->UPS.Interval(), c.intervalMs) << c.typed;
        // Panel 4 follows the mode and is shown only with UPS on; panel 5 is hidden after every
        // accepted Ok here.
        EXPECT_EQ(t->statusBar.isVisible(4), c.on) << c.typed << ": mains panel";
        EXPECT_FALSE(t->statusBar.isVisible(5)) << c.typed;
        // Unlike the ZnS Ok, this Ok writes the file, and its minutes and mode match memory.
        const auto stored = StoredConfig(t);
        ASSERT_TRUE(stored) << c.typed;
        EXPECT_EQ(stored->UpsMinutes, c.minutes) << c.typed;
        EXPECT_EQ(stored->UpsModeOn, c.mode) << c.typed;
    }
}

// The minutes must be one number of 1 to 300, which start-up lets stand (more would become 300
// at the next start, and no minutes would never shut down): otherwise the box is named with
// that range and neither the minutes, the mode, the timer, the panels nor the file change.
TEST_P(UpsNumbers, MinutesThatAreNoNumberOrOutside1To300AreRefusedAndNothingChanges) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        // Two numbers, not 34.
        {"3 4", "Čas režimu UPS [min]: „3 4“ nie je číslo; hodnota musí byť od 1 do 300."},
        {"abc", "Čas režimu UPS [min]: „abc“ nie je číslo; hodnota musí byť od 1 do 300."},
        {"", "Čas režimu UPS [min]: „“ nie je číslo; hodnota musí byť od 1 do 300."},
        {"301", "Čas režimu UPS [min]: hodnota 301 musí byť od 1 do 300."},
        {"9999", "Čas režimu UPS [min]: hodnota 9999 musí byť od 1 do 300."},
        {"0", "Čas režimu UPS [min]: hodnota 0 musí byť od 1 do 300."},
        {".5", "Čas režimu UPS [min]: hodnota .5 musí byť od 1 do 300."},  // 0, halves to even
    };
    for (const auto& c : cases) {
        TestProgram t;
        // Every piece of state starts at a value an Ok would change: both panels visible, mode on,
        // 5 minutes with a matching 300 000 ms timer, and the box cleared below. So any partial
        // take would show.
        t->statusBar.setVisible(4, true);
        t->statusBar.setVisible(5, true);
        t->config.UpsModeOn = -1;
        t->config.UpsMinutes = 5;
        t->UPS.setInterval(300'000);
        UPS_p dialog;
        dialog.show();
        dialog.Check1->setChecked(false);
        dialog.Text1->setText(QLatin1String(c.typed));
        dialog.MyButton1->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        ASSERT_EQ(t.dialogs.messages().size(), 1u) << c.typed;
        EXPECT_EQ(t.dialogs.messages()[0].text, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(t.dialogs.messages()[0].title, QStringLiteral("Pozor"));
        EXPECT_EQ(dialog.Text1->selectedText(), dialog.Text1->text()) << c.typed;
        EXPECT_EQ(t->config.UpsMinutes, 5) << c.typed;
        EXPECT_EQ(t->config.UpsModeOn, -1) << c.typed;
        EXPECT_EQ(t->UPS.Interval(), 300'000) << c.typed;
        EXPECT_TRUE(t->statusBar.isVisible(4)) << c.typed;
        EXPECT_TRUE(t->statusBar.isVisible(5)) << c.typed;
        EXPECT_FALSE(StoredConfig(t)) << c.typed;
    }
}

TEST(UPS_p, TakesOnlyDigitsAndPointsAndTheCloseBoxChangesNothing) {
    TestProgram t;
    t->config.UpsMinutes = 5;
    t->UPS.setInterval(300'000);
    UPS_p dialog;
    dialog.show();
    dialog.Text1->clear();
    // Letters and the minus sign are dropped as typed. The box holds four characters, so of 1.234
    // the last 4 is lost.
    QTest::keyClicks(dialog.Text1, QStringLiteral("1a-.2b34"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("1.23")) << "four characters at most";
    // Closing by the window's close box is not Ok: minutes, timer and file stay as set.
    dialog.close();
    EXPECT_EQ(t->config.UpsMinutes, 5);
    EXPECT_EQ(t->UPS.Interval(), 300'000);
    EXPECT_FALSE(StoredConfig(t));
}

}  // namespace
