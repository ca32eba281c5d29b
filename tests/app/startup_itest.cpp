// Start-up over the real serial path: QtSerialLine on a pseudo-terminal whose far end is the
// simulated automat, with the real clock and event pump.
#include "app/startup.h"
#include "core/config_file.h"
#include "core/program.h"
#include "fake_desktop.h"
#include "mainwindow/mdi_automat.h"
#include "pty_transport.h"
#include "scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class StartupOverPty : public ::testing::Test {
protected:
    // The automat described by `scenario` on a pseudo-terminal as port 1, AUTOMAT.CFG naming
    // that port, the configured detector and method, and a Program on the real line.
    void prepare(automatsim::Scenario scenario, qint16 configured, qint16 methodId = 1) {
        scenario.timing.speed = 10;  // counts ten times shorter
        automatsim::PtyTransport::Options options;
        options.baud = baud_;
        transport_ = std::make_unique<automatsim::PtyTransport>(std::move(scenario), options);
        ASSERT_TRUE(transport_->open()) << transport_->errorString().toStdString();
        qputenv("QRV3_COM1", transport_->slavePath().toLocal8Bit());

        AutomatConfig config;
        config.CommPortNumber = 1;
        config.DetectorType = configured;
        config.MethodId = methodId;
        config.MagazineSize = 16;
        config.ChannelCount = configuredChannels_;
        QFile file(QDir(folder_.path()).filePath(QStringLiteral("AUTOMAT.CFG")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeConfig(config));
        file.close();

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
    }
    int run() {
        window_ = std::make_unique<MDIautomat>();
        return RunStartup(*window_);
    }
    void TearDown() override {
        window_.reset();
        program_.reset();
        transport_.reset();
        qunsetenv("QRV3_COM1");
    }
    QStringList visibleWindows() const {
        QStringList out;
        for (QMdiSubWindow* sub : window_->mdiArea()->subWindowList()) {
            if (sub->isVisible()) {
                out << sub->windowTitle();
            }
        }
        return out;
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& m : dialogs_->messages()) {
            out << m.text;
        }
        return out;
    }

    int baud_ = 9600;                  // 0: the automat's answers leave at once
    qint16 configuredChannels_ = 256;  // ChannelCount in AUTOMAT.CFG
    QTemporaryDir folder_;
    std::unique_ptr<automatsim::PtyTransport> transport_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<MDIautomat> window_;
    ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(StartupOverPty, TheAutomatsDetectorTypeNamesTheCaption) {
    const struct {
        int detector;
        const char* caption;
        QStringList windows;
    } cases[] = {
        {automatsim::Scintillation,
         "QRV3-SK - detektor: scintilačný",
         {QStringLiteral("Metóda ALFA - STN 75 7611 (odsek č.4)")}},
        {automatsim::Proportional,
         "QRV3-SK - detektor: proporcionálny",
         {QStringLiteral("Metóda ALFA - STN 75 7611 (odsek č.4)")}},
        {automatsim::NoDetector, "QRV3-SK - detektor: BEZ DETEKTORA", {}},
    };
    for (const auto& c : cases) {
        automatsim::Scenario s;
        s.detectorType = c.detector;
        prepare(s, 1);
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(program_->config.DetectorType, c.detector);
        EXPECT_EQ(window_->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(program_->link.LinkUp, 1);
        EXPECT_TRUE(program_->statusBar.isVisible(6));
        EXPECT_FALSE(program_->statusBar.isVisible(7));
        EXPECT_EQ(visibleWindows(), c.windows) << c.detector;
        const QStringList expected =
            c.detector == 1 ? QStringList{}
                            : QStringList{QStringLiteral("Došlo ke změně detektoru ..")};
        EXPECT_EQ(messages(), expected) << c.detector;
        EXPECT_EQ(transport_->simulator().state().countingTime, 1) << "the count of one second";
        TearDown();
    }
}

TEST_F(StartupOverPty, AStartRefusedForAnotherDetectorIsTakenByTheSecondIdentification) {
    automatsim::Scenario s;
    s.detectorType = automatsim::Scintillation;
    s.faults.detectorChange = automatsim::Proportional;
    prepare(s, 1);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Bol zmenený detektor, štart musí byť opakovaný.")});
    EXPECT_EQ(program_->config.DetectorType, 2);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("QRV3-SK - detektor: proporcionálny"));
}

TEST_F(StartupOverPty, ASilentAutomatLeadsToThePortQuestion) {
    automatsim::Scenario s;
    s.faults.line.push_back({automatsim::LineFaultKind::Silence, std::nullopt, -1});
    prepare(s, 2, 5);
    dialogs_->answer(MsgAnswer::No);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("QRV3 nekomunikuje, chcete zvoliť iný port RS232 ?")});
    EXPECT_EQ(program_->link.LinkUp, 0);
    EXPECT_TRUE(program_->statusBar.isVisible(7));
    EXPECT_FALSE(program_->statusBar.isVisible(6));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("QRV3-SK - detektor: proporcionálny"));
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Metóda BETA - STN 75 7612")});
}

// An automat whose record is made for another channel count than the configuration's: one
// transfer, one message naming both counts and where the count is set, the same text in panel 1
// after start-up, and the caption of the detector the record reports. Each record comes paced at
// 9600 baud, the long one once (19 s); how the line's pauses and bursts may cut a record is the
// executor's table on the virtual clock.
TEST_F(StartupOverPty, ARecordOfAnotherChannelCountIsToldOnceAndItsDetectorTaken) {
    const struct {
        int automatChannels;
        qint16 configured;
        const char* message;
    } cases[] = {
        {1024, 256,
         "Automat poslal dáta pre 1024 alebo 4096 kanálov (16396 bajtov), v konfigurácii je "
         "256 kanálov (1036 bajtov)."},
        {256, 1024,
         "Automat poslal dáta pre 256 kanálov (1036 bajtov), v konfigurácii je 1024 alebo 4096 "
         "kanálov (16396 bajtov)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.automatChannels << " channels");
        automatsim::Scenario s;
        s.detectorType = automatsim::Scintillation;
        s.channelCount = c.automatChannels;
        configuredChannels_ = c.configured;
        prepare(s, automatsim::Proportional, 5);
        int transfers = 0;
        transport_->trace = [&](const QString& line) {
            if (line.contains(QStringLiteral("-> 07 00 00"))) {
                ++transfers;
            }
        };
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(transfers, 1);
        const QString text = QString::fromUtf8(c.message);
        const QStringList expected{
            text + QChar(13) +
                QStringLiteral("Počet kanálov sa nastavuje v menu Systém, Konfigurácia automatu, "
                               "„Počet kanálov ADC“ (v servisnom režime)."),
            QStringLiteral("Došlo ke změně detektoru ..")};
        EXPECT_EQ(messages().join(u'|').toStdString(), expected.join(u'|').toStdString());
        EXPECT_EQ(program_->statusBar.text(1).toStdString(), text.toStdString())
            << "panel 1 keeps what came after start-up";
        EXPECT_EQ(program_->config.DetectorType, 1);
        EXPECT_EQ(window_->windowTitle().toStdString(), "QRV3-SK - detektor: scintilačný");
        EXPECT_EQ(program_->config.ChannelCount, c.configured) << "the configuration stays";
        EXPECT_EQ(program_->link.LinkUp, 1);
        EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Metóda BETA - STN 75 7612")});
        TearDown();
    }
}

// From start to end: the exit leaves both supplies of the automat at 10 V.
TEST_F(StartupOverPty, TheExitLeavesTheAutomatsSuppliesAt10V) {
    automatsim::Scenario s;
    s.detectorType = automatsim::Proportional;
    prepare(s, 2);
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(transport_->simulator().state().mainHv, 0);
    dialogs_->answer(MsgAnswer::Yes);
    window_->close();
    EXPECT_EQ(program_->QuitFlag, -1);
    EXPECT_EQ(transport_->simulator().state().acoHv, 10);
    EXPECT_EQ(transport_->simulator().state().mainHv, 10);
}

// The secondary supply's command fails at the exit by its answers: the main supply still goes to
// 10 V and the operator is told which one did not. (Its probe unanswered is a matter of the end's
// deadline, tried on the virtual clock: the probe keeps trying until the main supply needs the
// rest of it.)
TEST_F(StartupOverPty, TheExitSetsTheMainSupplyWhenTheSecondaryFails) {
    automatsim::Scenario s;
    s.detectorType = automatsim::Proportional;
    s.faults.secondaryHvRefused = true;
    prepare(s, 2);
    ASSERT_EQ(run(), 0);
    automatsim::AutomatSimulator& sim = transport_->simulator();
    const int secondaryBefore = sim.state().acoHv;
    dialogs_->answer(MsgAnswer::Yes);
    window_->close();
    EXPECT_EQ(program_->QuitFlag, -1);
    EXPECT_EQ(sim.state().mainHv, 10);
    EXPECT_EQ(sim.state().acoHv, secondaryBefore);
    EXPECT_EQ(messages().last(),
              QStringLiteral("VN nebolo znížené na 10 V: vedľajší kanál (ACO).") + QChar(13) +
                  QStringLiteral("Detektor môže byť stále pod vysokým napätím."));
}

}  // namespace
