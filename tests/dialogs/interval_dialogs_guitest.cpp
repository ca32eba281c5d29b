// The timing dialogs of the service menu: "Časové intervaly" (memory only) and "UPS" (memory,
// the UPS timer, the power panels and the file).
#include "dialogs/interval_dialogs.h"

#include "core/program.h"
#include "stored_config.h"
#include "test_program.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ZnS, OpensWithIntervalsAbove1000SecondsSetTo10EvenWhenCancelled) {
    const struct {
        qint16 interval, settle;
        const char *shownInterval, *shownSettle;
    } cases[] = {
        {1500, 20, "10", "20"},
        {1000, 1001, "1000", "10"},
        {-5, 0, "-5", "0"},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t->config.MeasureInterval = c.interval;
        t->config.HvSettleSeconds = c.settle;
        ZnS dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Časové intervaly"));
        EXPECT_EQ(dialog.Text1[0]->text(), QLatin1String(c.shownInterval)) << c.interval;
        EXPECT_EQ(dialog.Text1[1]->text(), QLatin1String(c.shownSettle)) << c.settle;
        EXPECT_EQ(dialog.Command1_1->Text(), QStringLiteral("&Storno"));
        dialog.Command1_1->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(t->config.MeasureInterval, QString::fromLatin1(c.shownInterval).toShort());
        EXPECT_EQ(t->config.HvSettleSeconds, QString::fromLatin1(c.shownSettle).toShort());
    }
}

TEST(ZnS, OkTakesBothNumbersIntoMemoryOnly) {
    const struct {
        const char *interval, *settle;
        qint16 storedInterval, storedSettle;
    } cases[] = {
        {"-5", "0", 1, 0}, {"2.5", "3.5", 2, 4},          {"12,7", " 40 s", 12, 40},
        {"abc", "", 0, 0}, {"32767", "-32768", 32767, 1},
    };
    for (const auto& c : cases) {
        TestProgram t;
        ZnS dialog;
        dialog.Text1[0]->setText(QLatin1String(c.interval));
        dialog.Text1[1]->setText(QLatin1String(c.settle));
        dialog.Command1_0->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.interval;
        EXPECT_EQ(t->config.MeasureInterval, c.storedInterval) << c.interval;
        EXPECT_EQ(t->config.HvSettleSeconds, c.storedSettle) << c.settle;
        EXPECT_FALSE(StoredConfig(t)) << "the next write of the configuration stores them";
    }
}

TEST(ZnS, ANumberBeyondSixteenBitsIsRefusedAndNothingTaken) {
    TestProgram t;
    t->config.MeasureInterval = 30;
    t->config.HvSettleSeconds = 20;
    ZnS dialog;
    dialog.Text1[0]->setText(QStringLiteral("45"));
    dialog.Text1[1]->setText(QStringLiteral("40000"));
    dialog.Command1_0->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0].text,
              QStringLiteral("Hodnota 40000 je mimo rozsahu -32768 až 32767."));
    EXPECT_EQ(t->config.MeasureInterval, 30);
    EXPECT_EQ(t->config.HvSettleSeconds, 20);
}

TEST(ZnS, EnterConfirmsAndEscCancels) {
    for (const bool enter : {true, false}) {
        TestProgram t;
        ZnS dialog;
        dialog.show();
        dialog.Text1[1]->setText(QStringLiteral("7"));
        QTest::keyClick(dialog.Text1[1], enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << enter;
        EXPECT_EQ(t->config.HvSettleSeconds, enter ? 7 : 0) << enter;
    }
}

TEST(UPS_p, ShowsTheModeAndTheMinutes) {
    TestProgram t;
    t->config.UpsModeOn = -1;
    t->config.UpsMinutes = 15;
    UPS_p dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("UPS"));
    EXPECT_EQ(dialog.Check1->text(), QStringLiteral("Režim UPS zapnutý"));
    EXPECT_TRUE(dialog.Check1->isChecked());
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("15"));
    EXPECT_EQ(dialog.MyButton1->Text(), QStringLiteral("&Ok"));
}

TEST(UPS_p, OkStoresTheMinutesSetsTheTimerAndWritesTheFile) {
    const struct {
        bool on;
        const char* typed;
        qint32 minutes;
        qint16 mode;
        qint32 intervalMs;
    } cases[] = {
        {true, "9999", 9999, -1, 599'940'000},
        {true, "20", 20, -1, 1'200'000},
        {false, "0", 1, 0, 60'000},
        {false, "", 1, 0, 60'000},
        {true, ".5", 1, -1, 60'000},
        {true, "2.5", 2, -1, 120'000},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t->statusBar.setVisible(4, true);
        t->config.UpsModeOn = c.on ? 0 : -1;
        UPS_p dialog;
        dialog.Check1->setChecked(c.on);
        dialog.Text1->setText(QLatin1String(c.typed));
        dialog.MyButton1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(t->config.UpsMinutes, c.minutes) << c.typed;
        EXPECT_EQ(t->config.UpsModeOn, c.mode) << c.typed;
        EXPECT_EQ(t->UPS.Interval(), c.intervalMs) << c.typed;
        EXPECT_EQ(t->statusBar.isVisible(4), c.on) << c.typed << ": mains panel";
        EXPECT_FALSE(t->statusBar.isVisible(5)) << c.typed;
        const auto stored = StoredConfig(t);
        ASSERT_TRUE(stored) << c.typed;
        EXPECT_EQ(stored->UpsMinutes, c.minutes) << c.typed;
        EXPECT_EQ(stored->UpsModeOn, c.mode) << c.typed;
    }
}

TEST(UPS_p, TakesOnlyDigitsAndPointsAndTheCloseBoxChangesNothing) {
    TestProgram t;
    t->config.UpsMinutes = 5;
    t->UPS.setInterval(300'000);
    UPS_p dialog;
    dialog.show();
    dialog.Text1->clear();
    QTest::keyClicks(dialog.Text1, QStringLiteral("1a-.2b34"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("1.23")) << "four characters at most";
    dialog.close();
    EXPECT_EQ(t->config.UpsMinutes, 5);
    EXPECT_EQ(t->UPS.Interval(), 300'000);
    EXPECT_FALSE(StoredConfig(t));
}

}  // namespace
