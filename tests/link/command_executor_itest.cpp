// SendAutomatCommand over the real serial path: QtSerialLine on the slave side of a
// pseudo-terminal, the simulated automat on its master side, paced at 9600 baud, with the real
// clock and event pump.
#include "app/program.h"
#include "fake_desktop.h"
#include "link/command_executor.h"
#include "pty_transport.h"
#include "scripted_dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ExecutorOverPty : public ::testing::Test {
protected:
    void start(automatsim::Scenario scenario = {}) {
        transport_ = std::make_unique<automatsim::PtyTransport>(std::move(scenario));
        ASSERT_TRUE(transport_->open()) << transport_->errorString().toStdString();
        qputenv("QRV3_COM1", transport_->slavePath().toLocal8Bit());
        Platform platform;
        platform.serial = std::make_unique<QtSerialLine>();
        platform.clock = std::make_unique<SystemClock>();
        platform.pump = std::make_unique<QtEventPump>();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        platform.dialogs = std::move(dialogs);
        platform.power = std::make_unique<FakePowerSource>();
        platform.desktop = std::make_unique<FakeDesktop>();
        program_ = std::make_unique<Program>(std::move(platform), folder_.path());
        program_->platform.serial->setPortNumber(1);
        program_->config.CommPortNumber = 1;
        program_->config.ChannelCount = 256;
        program_->config.DetectorType = 1;
        program_->config.MethodId = 5;
    }
    void TearDown() override {
        program_.reset();
        transport_.reset();
        qunsetenv("QRV3_COM1");
    }
    QByteArray log() const {
        QFile f(folder_.path() + QStringLiteral("/KOMAUTO.KOM"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
    std::unique_ptr<automatsim::PtyTransport> transport_;
    std::unique_ptr<Program> program_;
    ScriptedDialogs* dialogs_ = nullptr;
};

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

}  // namespace
