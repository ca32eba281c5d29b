#pragma once

#include "core/program.h"
#include "dialogs/dialog_requests.h"
#include "fake_desktop.h"
#include "pty_transport.h"
#include "scripted_dialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The program's real serial path (QtSerialLine on the slave side of a pseudo-terminal, the real
// clock and event pump) against the simulated automat on the master side, paced at 9600 baud
// unless a test asks for another rate, and delayed on its way when a test asks for it.
class AutomatOverPty : public ::testing::Test {
protected:
    void start(automatsim::Scenario scenario = {}, int baud = 9600,
               automatsim::ChunkDelaySettings delay = {}) {
        automatsim::PtyTransport::Options options;
        options.baud = baud;
        options.delay = delay;
        transport_ = std::make_unique<automatsim::PtyTransport>(std::move(scenario), options);
        ASSERT_TRUE(transport_->open()) << transport_->errorString().toStdString();
        qputenv("QRV3_COM1", transport_->slavePath().toLocal8Bit());
        Platform platform;
        platform.clock = std::make_unique<SystemClock>();
        platform.serial = std::make_unique<QtSerialLine>(*platform.clock);
        platform.pump = std::make_unique<QtEventPump>();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        platform.dialogs = std::move(dialogs);
        platform.power = std::make_unique<FakePowerSource>();
        platform.desktop = std::make_unique<FakeDesktop>();
        program_ = std::make_unique<Program>(std::move(platform), folder_.path());
        InstallDialogRequests(program_->requests);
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
    automatsim::AutomatSimulator& sim() { return transport_->simulator(); }
    Program& p() { return *program_; }

    QTemporaryDir folder_;
    std::unique_ptr<automatsim::PtyTransport> transport_;
    std::unique_ptr<Program> program_;
    ScriptedDialogs* dialogs_ = nullptr;
};
