// SendAutomatCommand over the real serial path: QtSerialLine on the slave side of a
// pseudo-terminal, the simulated automat on its master side, paced at 9600 baud, with the real
// clock and event pump.
#include "automat_over_pty.h"
#include "link/command_executor.h"

#include <QElapsedTimer>

namespace {

using ExecutorOverPty = AutomatOverPty;

TEST_F(ExecutorOverPty, SetsTheCountingTime) {
    start();
    program_->counts.MeasuringTime = 60;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    EXPECT_EQ(program_->statusBar.text(1), QStringLiteral("Čas nastaven."));
    EXPECT_EQ(program_->link.AnswerBuffer, QByteArray::fromHex("03"));
    EXPECT_EQ(program_->link.AttemptCount, 1);
    EXPECT_EQ(transport_->simulator().state().countingTime, 60);
    EXPECT_FALSE(program_->platform.serial->isOpen());
    EXPECT_EQ(log().count("\r\r\n"), 2);
    // "U" and its echo, three bytes and their echo: about 7 ms on the line at 9600 baud.
    EXPECT_LT(timer.elapsed(), 500);
}

TEST_F(ExecutorOverPty, FetchesAWholeRecord) {
    start();
    EXPECT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::Success);
    EXPECT_EQ(program_->link.AnswerBuffer.size(), 1036);
    EXPECT_FALSE(program_->progressBar.isVisible());
}

TEST_F(ExecutorOverPty, ATwoByteStartAnswerSplitAcrossReadsIsOneAnswer) {
    automatsim::Scenario s;
    s.faults.detectorRemoved = true;
    s.faults.splitPause = 0.002;  // [s] inside the quiet gap
    s.faults.line.push_back({automatsim::LineFaultKind::SplitAnswer, quint8{0x05}, 1});
    start(s);
    SendAutomatCommand(5, 0, 0);
    EXPECT_EQ(program_->link.AnswerBuffer, QByteArray::fromHex("0503"));
}

TEST_F(ExecutorOverPty, AWrongEchoEveryTimeEndsInTheFailureExit) {
    automatsim::Scenario s;
    s.faults.line.push_back({automatsim::LineFaultKind::WrongEcho, quint8{0x01}, -1});
    start(s);
    EXPECT_EQ(SendAutomatCommand(1, 4, 176), CommandEnd::FailureExit);
    EXPECT_EQ(program_->link.AttemptCount, 5);
    EXPECT_EQ(dialogs_->messages().size(), 1u);
    EXPECT_EQ(program_->run.RunState, 2);
}

// The end byte with the start answer, or 3 ms after it (inside the quiet gap or just past
// it, as the line paces them): the count has ended, and the call ends at once without a STOP,
// its set time left as it was.
TEST_F(ExecutorOverPty, AnEndByteWithTheStartAnswerEndsTheCountAtOnce) {
    for (const double after : {0.0, 0.003, 0.02}) {
        automatsim::Scenario s;
        s.faults.endByteAfterStart = after;
        start(s);
        program_->counts.MeasuringTime = 30;
        SendAutomatCommand(3, 0, 30);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success) << after;
        EXPECT_LT(timer.elapsed(), 2000) << after << ": not the 30 s set, nor 60 s more";
        EXPECT_EQ(program_->run.RunState, 0) << after;
        EXPECT_EQ(program_->counts.MeasuringTime, 30) << after;
        EXPECT_EQ(program_->statusBar.text(1), QStringLiteral("Meranie bolo úspěšne ukončené..."))
            << after;
        EXPECT_FALSE(log().contains("AUTOMAT -> PC :6 ")) << after << ": no STOP";
        EXPECT_TRUE(log().contains("AUTOMAT -> PC :5 15 ") || log().contains("AUTOMAT -> PC :15 "))
            << after;
        TearDown();
    }
}

}  // namespace
