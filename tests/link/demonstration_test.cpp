// Commands without a port (CommPortNumber 0): the counting countdown of StartCount, the transfer
// bar of TransferData and the demonstration counts that follow it.
#include "link/demonstration.h"

#include "link/measured_data.h"
#include "link_fixture.h"

namespace {

// Builds the panel 1 countdown text. The defaults for repetition and dish are the values DemoRig
// sets, so tests pass only the seconds left: demoCounting(7) reads "...zostávajúci čas:7 s
// Opakované meranie č.:1   Miska č.4".
QString demoCounting(int remaining, int repetition = 1, int dish = 4) {
    return QStringLiteral(
               "DEMO - Prebieha meranie, zostávajúci čas:%1 s    Opakované meranie "
               "č.:%2   Miska č.%3")
        .arg(remaining)
        .arg(repetition)
        .arg(dish);
}

struct DemoRig : LinkRig {
    // Port number 0 sends every command down the demonstration path. The 10 s time and the
    // repetition 1, dish 4 pair are what the countdown texts expect.
    DemoRig() {
        p->config.CommPortNumber = 0;
        p->counts.MeasuringTime = 10;
        p->run.RepetitionIndex = 1;
        p->run.CurrentDishNo = 4;
    }
    // Collapses runs of the same text into one entry, because the countdown writes its text on
    // many passes within one second. A text that comes back later is kept: {A, A, B, A} gives {A,
    // B, A}.
    QStringList distinctPanel1() const {
        QStringList out;
        for (const QString& t : panel1) {
            if (out.isEmpty() || out.back() != t) {
                out << t;
            }
        }
        return out;
    }
};

// Another window writes MeasuringTime meanwhile (a plateau file read): the countdown runs on the
// time it was set to.
TEST(Demonstration, TheCountdownRunsTheSetTimeOut) {
    DemoRig r;
    r.p->progressBar.setVisible(true);
    r.p.clock.at(3.0, [&r] { r.p->counts.MeasuringTime = 1; });
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Demonstration);
    QStringList expected{QStringLiteral("Štart merania"), QStringLiteral("Štart merania (1)")};
    // Eleven texts are expected, for 10 down to 0 inclusive, between the two start texts and the
    // end text.
    for (int s = 10; s >= 0; --s) {
        expected << demoCounting(s);
    }
    expected << QStringLiteral("Meranie bolo ukončené .");
    EXPECT_EQ(r.distinctPanel1(), expected);
    EXPECT_EQ(r.p->counts.MeasuringTime, 10);
    EXPECT_EQ(r.p->run.RunState, 1);
    EXPECT_EQ(r.p->link.LinkUp, 1) << "a countdown that ran out keeps the link up";
    EXPECT_TRUE(r.linkPicturesUp());
    EXPECT_FALSE(r.p->progressBar.isVisible());
    // The countdown ends just after the set 10 s, within one short pass, and it neither writes to
    // the line nor logs more than one line.
    EXPECT_GT(r.p.clock.elapsed(), 10.0);
    EXPECT_LT(r.p.clock.elapsed(), 10.05);
    EXPECT_TRUE(r.p.serial.writes.empty());
    EXPECT_EQ(r.logLines().size(), 1);
}

TEST(Demonstration, ACountdownOfNoTimeEndsWhenTheClockHasMoved) {
    DemoRig r;
    // With no time set, the call ends after at most one pass of the event pump and shows the end
    // text at once.
    r.p->counts.MeasuringTime = 0;
    SendAutomatCommand(5, 0, 0);
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Meranie bolo ukončené ."));
    EXPECT_EQ(r.p->counts.MeasuringTime, 0);
    EXPECT_LE(r.p.clock.pumpPasses(), 1);
}

TEST(Demonstration, TheStopKeyEndsTheCountdown) {
    DemoRig r;
    r.p.clock.at(1.0, [&r] { r.p->counts.MeasuringTime = 60; });  // another window's
    // RunState 2 at 3 s ends the countdown with 10 − 3 = 7 s left, so demoCounting(7) stays on the
    // panel. Unlike a countdown that runs out, it drops LinkUp to 0.
    r.p.clock.at(3.0, [&] { r.p->run.RunState = 2; });
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Demonstration);
    EXPECT_LT(r.p.clock.elapsed(), 3.05);
    EXPECT_EQ(r.p->run.RunState, 2);
    EXPECT_EQ(r.p->link.LinkUp, 0);
    EXPECT_TRUE(r.linkPicturesDown());
    EXPECT_EQ(r.p->statusBar.text(1), demoCounting(7)) << "the last countdown text stays";
    EXPECT_EQ(r.p->counts.MeasuringTime, 10);
}

TEST(Demonstration, TheQuietStartReturnsAtOnce) {
    DemoRig r;
    // Command 55 sets the start text and RunState 1 without pumping a single event.
    EXPECT_EQ(SendAutomatCommand(55, 0, 0), CommandEnd::Demonstration);
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Štart merania (1)"));
    EXPECT_EQ(r.p->run.RunState, 1);
    EXPECT_EQ(r.p->link.LinkUp, 0);
    EXPECT_EQ(r.p.clock.pumpPasses(), 0);
}

TEST(Demonstration, TheCountdownChecksThePowerOnlyInUpsMode) {
    // UpsModeOn −1 enables the UPS. Only in that mode does the countdown poll the power supply and
    // mark the grid's columns 1 to 5 while on battery.
    for (qint16 upsMode : {0, -1}) {
        DemoRig r;
        r.p->config.UpsModeOn = upsMode;
        const DishGrid& grid = r.runningGrid();
        r.p.power.state = PowerSupply::Battery;
        SendAutomatCommand(5, 0, 0);
        EXPECT_EQ(r.p->UPS.Enabled(), upsMode == -1) << upsMode;
        const std::vector<int> marked =
            upsMode == -1 ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{};
        EXPECT_EQ(DemoRig::batteryColumns(grid, 2), marked) << upsMode;
        EXPECT_EQ(r.p.power.polls > 0, upsMode == -1) << upsMode;
    }
}

TEST(Demonstration, TheTransferBarStepsBy64) {
    for (int channels : {256, 1024, 4096}) {
        DemoRig r;
        r.p->config.ChannelCount = static_cast<qint16>(channels);
        // The bar starts at −1, so the first value 0 counts as a change and is recorded.
        r.p->progressBar.setValue(-1);
        QList<int> values;  // every new value of the bar
        int last = -1;
        QObject::connect(&r.p->progressBar, &ProgressBarModel::changed, [&] {
            if (r.p->progressBar.value() != last) {
                last = r.p->progressBar.value();
                values << last;
            }
        });
        const int passes = r.p.clock.pumpPasses();
        EXPECT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::Demonstration);
        // 256 channels animate to 1024 and larger counts to 16384, in steps of 64. That gives
        // 1024/64 + 1 = 17 values, or 257, and a maximum 12 above the top (1036 or 16396).
        const int top = channels == 256 ? 1024 : 16384;
        ASSERT_EQ(values.size(), top / 64 + 1) << channels;
        for (int i = 0; i < values.size(); ++i) {
            ASSERT_EQ(values[i], 64 * i) << channels;
        }
        EXPECT_EQ(r.p->progressBar.maximum(), channels == 256 ? 1036 : 16396);
        EXPECT_FALSE(r.p->progressBar.isVisible());
        EXPECT_EQ(r.p.clock.pumpPasses(), passes) << "the animation lets no event through";
        EXPECT_EQ(r.p->link.LinkUp, 0);
    }
}

TEST(Demonstration, ATransferDecodesDemonstrationCountsNeverAnOldAnswer) {
    DemoRig r;
    r.p->config.MethodId = 5;
    r.p->counts.MeasuringTime = 100;
    r.p->run.SampleCode = QStringLiteral("POZ");
    // What a real exchange left before the port was switched off: a whole record.
    r.p->link.AnswerBuffer = QByteArray(1036, '\x01');
    SendAutomatCommand(7, 0, 0);
    EXPECT_TRUE(r.p->link.AnswerBuffer.isEmpty());
    EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Demonstration);
    EXPECT_TRUE(r.p->statusBar.text(1).startsWith(QStringLiteral("DEMO dáta:   Imp_ACO=")));
    // The demonstration counts are multiples of the 100 s measuring time.
    EXPECT_EQ(r.p->counts.Imp_ACO % 100, 0);
    EXPECT_EQ(r.p->config.DetectorType, 1) << "not taken from the old answer";
}

TEST(Demonstration, EachCommandOfARunLogsOneLine) {
    DemoRig r;
    r.p->counts.MeasuringTime = 1;
    // Seven commands, with 9 given 3 and 3 given 1 as arguments. Each logs only its outgoing line:
    // no answer line and no message box, since no port exists.
    const qint16 codes[] = {8, 9, 3, 5, 7, 9, 6};
    for (qint16 code : codes) {
        SendAutomatCommand(code, code == 9 ? 3 : 0, code == 3 ? 1 : 0);
    }
    EXPECT_EQ(r.logLinesStarting(QStringLiteral("PC -> AUTOMAT :")), 7);
    EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :")), 0);
    EXPECT_TRUE(r.p.dialogs.messages().empty());
    EXPECT_EQ(r.p->run.RunState, 2) << "the last command was STOP";
}

}  // namespace
