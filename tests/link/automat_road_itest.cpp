// The road of a measurement over the real serial path against the simulated automat: probe,
// counting time, start, a 2 s count, the data record and its decoding, dish moves, and the
// automat's refusals and faults (mechanics error, silence, lid open, a changed detector), and a
// stop during the count.
#include "automat_over_pty.h"
#include "link/command_executor.h"
#include "link/link_probe.h"
#include "link/measured_data.h"

#include <QElapsedTimer>
#include <QTimer>

#include <numeric>

namespace {

using automatsim::Scenario;

// Each test must call start before p() or sim(), since both dereference pointers that start
// creates.
class AutomatRoad : public AutomatOverPty {
protected:
    // A scenario whose counts are known: 5000 main pulses over a complete count of any length,
    // all inside the window channels 20 to 120; the secondary channel at 3 pulses a second.
    static Scenario countingScenario() {
        Scenario s;
        // A secondary rate of 3.0 a second gives the 6 secondary pulses that the two-second count
        // expects.
        s.mainCounts = {{0, 5000}};
        s.secondaryRate = {{0, 3.0}};
        // Peak channels 20..120 match useWindow(20, 120) in the two-second test, so Imp_ACO there
        // takes all 5000 pulses.
        s.peak = {20, 120};
        return s;
    }
    // Mechanics many times faster than the instrument, so a dish move takes a moment.
    static Scenario quickMechanics(Scenario s = {}) {
        s.timing.speed = 50;
        return s;
    }
    void useWindow(qint16 low, qint16 high) {
        p().config.RoiBounds[3] = {low, high};  // pair 4: MethodId 5
    }
    // Counts STOP commands (code 6) sent to the automat. It reads only KOMAUTO.KOM in the data
    // folder, so lines written beside a result file are not seen.
    int stopsHeard() const { return static_cast<int>(log().count("PC -> AUTOMAT :6  ")); }
};

TEST_F(AutomatRoad, TheProbeIsEchoed) {
    start();
    EXPECT_TRUE(CheckAutomatLink());
    EXPECT_EQ(p().link.LinkUp, 1);
    EXPECT_EQ(p().statusBar.text(1), QStringLiteral("Prišla odpoveď."));
}

TEST_F(AutomatRoad, ATwoSecondCountFetchedAndDecoded) {
    start(countingScenario());
    useWindow(20, 120);
    p().counts.MeasuringTime = 2;
    p().run.RepetitionIndex = 1;
    p().run.CurrentDishNo = 0;
    // Command 3 with value bytes 0 and 2 sets a counting time of 2 on the simulator, which the
    // state check confirms.
    ASSERT_EQ(SendAutomatCommand(3, 0, 2), CommandEnd::Success);
    EXPECT_EQ(sim().state().countingTime, 2);

    QElapsedTimer timer;
    timer.start();
    // Command 5 blocks for the whole count; the bounds allow 50 ms early and 600 ms late around 2
    // s at 9600 baud.
    ASSERT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success);
    const qint64 countMs = timer.elapsed();
    EXPECT_GE(countMs, 1950);
    EXPECT_LT(countMs, 2600);
    EXPECT_EQ(p().statusBar.text(1), QStringLiteral("Meranie bolo úspěšne ukončené..."));
    EXPECT_EQ(p().run.RunState, 0);
    // After a good count end the serial line is expected to be closed again.
    EXPECT_FALSE(p().platform.serial->isOpen());

    ASSERT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::Success);
    // 1036 bytes is the record for 256 channels; the 1024-channel record in the next test is
    // 16396.
    ASSERT_EQ(p().link.AnswerBuffer.size(), 1036);
    ASSERT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Decoded);
    const CountResults& c = p().counts;
    EXPECT_EQ(c.Imp_HLAV, 5000);
    EXPECT_EQ(c.Imp_VEDL, 6);
    EXPECT_EQ(c.Imp_ACO, 5000) << "the whole peak lies in the window";
    // Row 0 of CountsMatrix holds every main pulse.
    EXPECT_EQ(std::accumulate(c.CountsMatrix[0].begin(), c.CountsMatrix[0].end(), qint64{0}), 5000);
    EXPECT_EQ(p().config.DetectorType, 1);
    EXPECT_EQ(c.MeasuringTime, 2);
    EXPECT_TRUE(p().statusBar.text(1).startsWith(
        QStringLiteral("Namerané dáta:   Imp_ACO=5000  Imp_VEDL=6  Imp_HLAV=5000")));
    // Probe, command, answer per command; the count's end byte has its own line.
    EXPECT_EQ(log().count("AUTOMAT -> PC :"), 4);
}

TEST_F(AutomatRoad, TheLongRecordAndTheSpectrumFile) {
    Scenario s = countingScenario();
    s.channelCount = 1024;
    start(s, 115200);  // the 16396 bytes in 1.6 s; at 9600 baud they take 19 s
    p().config.ChannelCount = 1024;
    // Window 40..60 covers only the middle of the 20..120 peak, so Imp_ACO must lie strictly
    // between 1000 and 5000.
    useWindow(40, 60);
    ASSERT_EQ(SendAutomatCommand(3, 0, 1), CommandEnd::Success);
    ASSERT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success);
    ASSERT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::Success);
    ASSERT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Decoded);
    const CountResults& c = p().counts;
    EXPECT_EQ(c.Imp_HLAV, 5000);
    EXPECT_EQ(std::accumulate(c.Spectrum4096.begin(), c.Spectrum4096.end(), qint64{0}), 5000);
    EXPECT_GT(c.Imp_ACO, 1000) << "the middle of the peak";
    EXPECT_LT(c.Imp_ACO, 5000);
    EXPECT_EQ(c.MeasuringTime, 1) << "a long record after a normal end sets the time";
    // Decoding the long record writes the spectrum file, and its exact line count is pinned.
    QFile file(spectrumFilePath(folder_.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 4101);
}

TEST_F(AutomatRoad, ADishMovesInAndOut) {
    start(quickMechanics());
    // Command 8 reports readiness. Command 9 with value 3 moves dish 3 in, and value 0 moves it
    // out; both moves are tracked by the simulator and by CurrentDishNo.
    ASSERT_EQ(SendAutomatCommand(8, 0, 0), CommandEnd::Success);
    EXPECT_EQ(p().statusBar.text(1), QStringLiteral("Automat je pripravený."));
    ASSERT_EQ(SendAutomatCommand(9, 3, 0), CommandEnd::Success);
    EXPECT_EQ(sim().state().dishInPosition, 3);
    EXPECT_EQ(p().run.CurrentDishNo, 3);
    ASSERT_EQ(SendAutomatCommand(9, 0, 0), CommandEnd::Success);
    EXPECT_EQ(sim().state().dishInPosition, 0);
    EXPECT_EQ(p().run.CurrentDishNo, 0);
    // Zero status bits, no message box and RunState 0 show the moves raised no fault.
    EXPECT_EQ(p().link.StatusBits, QStringLiteral("00000000"));
    EXPECT_TRUE(dialogs_->messages().empty());
    EXPECT_EQ(p().run.RunState, 0);
}

TEST_F(AutomatRoad, AMechanicsErrorEndsTheRunAndMarksTheDish) {
    Scenario s = quickMechanics();
    s.faults.mechanicsErrorBits = 0x10;  // air pressure
    s.moveStatus = {{5, 0x40}};          // and dish 5 is not in its position
    start(s);
    // The Mereni4 grid receives the error marks, written to the row set by setRow: row 4 before
    // dish 4, row 5 before dish 5.
    DishGrid& grid = p().methodWindows.get(QStringLiteral("Mereni4")).grid();
    grid.setRows(6);
    grid.setCols(20);
    grid.setRow(4);
    p().run.RunState = 0;
    // A mechanics error ends the command by its answer, sets RunState 2 and raises one critical
    // box. The row gets Er in column 1 and the error text in column 3.
    EXPECT_EQ(SendAutomatCommand(9, 4, 0), CommandEnd::EndedByAnswer);
    EXPECT_EQ(p().run.RunState, 2);
    ASSERT_EQ(dialogs_->messages().size(), 1u);
    EXPECT_EQ(dialogs_->messages()[0].title, QStringLiteral("Kritická chyba..."));
    EXPECT_TRUE(
        dialogs_->messages()[0].text.contains(QStringLiteral("E4 nedostatočný tlak vzduchu,")));
    EXPECT_EQ(grid.cell(4, 1), QStringLiteral("Er"));
    EXPECT_EQ(grid.cell(4, 3), QStringLiteral("E4 nedostatočný tlak vzduchu,"));

    // Clearing the fault on the live scenario leaves only dish 5's move status, which marks its
    // row without a box or a change of RunState.
    sim().scenario().faults.mechanicsErrorBits = 0;
    p().run.RunState = 0;
    grid.setRow(5);
    EXPECT_EQ(SendAutomatCommand(9, 5, 0), CommandEnd::EndedByAnswer);
    EXPECT_EQ(p().run.RunState, 0) << "a dish not in its position only marks its row";
    EXPECT_EQ(dialogs_->messages().size(), 1u);
    EXPECT_EQ(grid.cell(5, 1), QStringLiteral("Er"));
    EXPECT_EQ(grid.cell(5, 3), QStringLiteral("E2 miska nie je v polohe,"));
}

TEST_F(AutomatRoad, ALostCommandIsSentAgain) {
    Scenario s;
    // The Silence fault on code 0x03 drops the first command 3, so it is sent a second time.
    s.faults.line.push_back({automatsim::LineFaultKind::Silence, quint8{0x03}, 1});
    start(s);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(SendAutomatCommand(3, 0, 2), CommandEnd::Success);
    EXPECT_EQ(p().link.AttemptCount, 2);
    // The bounds cover one full answer wait plus the second exchange.
    EXPECT_GT(timer.elapsed(), 5000) << "the first send waited out its answer time";
    EXPECT_LT(timer.elapsed(), 6500);
    EXPECT_EQ(sim().state().countingTime, 2);
}

TEST_F(AutomatRoad, TheLidIsOpen) {
    Scenario s;
    s.faults.lidOpen = true;
    start(s);
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::EndedByAnswer);
    EXPECT_EQ(p().run.RunState, 2);
    ASSERT_EQ(dialogs_->messages().size(), 1u);
    EXPECT_EQ(dialogs_->messages()[0].text,
              QStringLiteral("Je otvorené víko, meranie nebolo naštartované!"));
    p().run.RunState = 0;  // as the next run starts
    // Command 55 meets the same lid refusal but reports it only in status bar field 1.
    EXPECT_EQ(SendAutomatCommand(55, 0, 0), CommandEnd::EndedByAnswer);
    EXPECT_EQ(p().statusBar.text(1),
              QStringLiteral("Je otvorené víko, meranie nebolo naštartované!"));
    EXPECT_EQ(dialogs_->messages().size(), 1u) << "the quiet start shows no box";
}

TEST_F(AutomatRoad, AChangedDetector) {
    Scenario s;
    // The simulator reports a proportional detector; the program stores type 2, stops the run, and
    // the simulator is left not counting.
    s.faults.detectorChange = automatsim::Proportional;
    start(s);
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::EndedByAnswer);
    EXPECT_EQ(p().config.DetectorType, 2);
    EXPECT_EQ(p().run.RunState, 2);
    ASSERT_EQ(dialogs_->messages().size(), 1u);
    EXPECT_EQ(dialogs_->messages()[0].text,
              QStringLiteral("Bol zmenený detektor, štart musí byť opakovaný."));
    EXPECT_FALSE(sim().state().counting);
}

TEST_F(AutomatRoad, TheKnownDetectorReportedMakesTheStartGoOutAgain) {
    Scenario s;
    s.faults.detectorChange = automatsim::Scintillation;  // the detector the program knows
    start(s);
    // When the reported detector equals the configured type 1, the start goes out once more
    // (AttemptCount 2) and succeeds without a box.
    ASSERT_EQ(SendAutomatCommand(3, 0, 1), CommandEnd::Success);
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success);
    EXPECT_EQ(p().link.AttemptCount, 2);
    EXPECT_EQ(p().run.RunState, 0);
    EXPECT_TRUE(dialogs_->messages().empty());
}

TEST_F(AutomatRoad, TheOperatorStopsTheCount) {
    start();
    p().counts.MeasuringTime = 30;
    ASSERT_EQ(SendAutomatCommand(3, 0, 30), CommandEnd::Success);
    QObject stopKey;  // a stop not served must not press into a later test
    // Setting RunState to 2 after 1 s is how the stop reaches the running command 5. It must end
    // within the 30 s count, send one STOP and cut MeasuringTime to the 1 s counted.
    QTimer::singleShot(1000, &stopKey, [this] { p().run.RunState = 2; });
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Stopped);
    EXPECT_LT(timer.elapsed(), 1500) << "the stop is served at once";
    EXPECT_EQ(p().statusBar.text(1), QStringLiteral("Meranie bolo ukončené príkazom STOP !"));
    EXPECT_EQ(p().run.RunState, 2);
    EXPECT_EQ(p().counts.MeasuringTime, 1);
    EXPECT_FALSE(sim().state().counting);
    EXPECT_NEAR(sim().state().countedSeconds, 1.0, 0.2);
    EXPECT_EQ(stopsHeard(), 1);
}

TEST_F(AutomatRoad, TheAutomatBreaksTheCountOff) {
    Scenario s;
    // The count ends on the scenario's end bytes instead of a normal end, so command 5 ends by
    // answer with a break message and one STOP.
    s.faults.endBytes = QByteArray::fromHex("0e");
    start(s);
    ASSERT_EQ(SendAutomatCommand(3, 0, 1), CommandEnd::Success);
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::EndedByAnswer);
    EXPECT_EQ(p().run.RunState, 2);
    ASSERT_EQ(dialogs_->messages().size(), 1u);
    EXPECT_EQ(dialogs_->messages()[0].text, QStringLiteral("Meranie bolo preušené ...,"));
    EXPECT_EQ(stopsHeard(), 1) << "STOP while the count was marked running";
}

TEST_F(AutomatRoad, AChamberNotEvacuated) {
    Scenario s;
    s.faults.chamberNotEvacuated = true;
    start(s);
    // The chamber refusal leaves DetectorType at 0 and the run stopped.
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::EndedByAnswer);
    EXPECT_EQ(p().config.DetectorType, 0);
    EXPECT_EQ(p().run.RunState, 2) << "no data to fetch from a count that never ran";
}

}  // namespace
