#include "app/exit_sequence.h"

#include "app/detector_identification.h"
#include "core/config_file.h"
#include "core/conversions.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "link/link_probe.h"

#include <QScopeGuard>
#include <QStringList>

namespace {

constexpr qint16 kSafeHv = 10;               // [V] every supply is left at this
constexpr int kExitInputBufferBytes = 2048;  // the old exit's line set-up
constexpr float kSupplyPause = 1.0f;         // [s] between the secondary and the main supply
const QString kDefaultSettings = QStringLiteral("9600,O,8,1");

void closeSplash() {
    CloseSplash();
}

void showLink(bool up) {
    StatusBarModel& bar = program().statusBar;
    bar.setVisible(up ? 7 : 6, false);
    bar.setVisible(up ? 6 : 7, true);
}

// Sends one supply to 10 V; false when the command did not get through. A failure of the one
// before (RunState 2 from its failure exit or its probe) must not keep this one off the line.
// The supply's "last sent" voltage is the 10 V, so its status text shows what goes out.
bool sendSafeHv(Command command) {
    Program& p = program();
    if (command == Command::SetHvSecondary) {
        p.plateau.AcoHv = kSafeHv;
    } else {
        p.plateau.MainHv = kSafeHv;
    }
    p.run.RunState = 0;
    return SendAutomatCommandValue(command, kSafeHv) == CommandEnd::Success;
}

const QString kSecondarySupply = QStringLiteral("vedľajší kanál (ACO)");
const QString kMainSupply = QStringLiteral("hlavný detektor");

// Both supplies to 10 V, the secondary first, each attempted whatever the other did; returns the
// supplies that did not take the command. The commands' failure boxes wait until both have gone
// out: a box left standing would keep the main supply at its working voltage.
QStringList leaveSuppliesSafe() {
    Program& p = program();
    QStringList failed;
    HoldFailureBoxes held;
    if (!sendSafeHv(Command::SetHvSecondary)) {
        failed << kSecondarySupply;
    }
    WaitSeconds(kSupplyPause);
    if (const auto command = MainHvCommand(p.config.DetectorType)) {
        if (!sendSafeHv(*command)) {
            failed << kMainSupply;
        }
    }
    return failed;
}

// Every supply the exit would have sent its 10 V.
QStringList allSupplies() {
    QStringList supplies{kSecondarySupply};
    if (MainHvCommand(program().config.DetectorType)) {
        supplies << kMainSupply;
    }
    return supplies;
}

// The supplies that may still hold their voltage are named to the operator, since the detector
// may still be under high voltage after the program has ended.
void tellSuppliesNotSafe(const QStringList& failed) {
    Program& p = program();
    if (failed.isEmpty()) {
        return;
    }
    const QString text = QStringLiteral("VN nebolo znížené na 10 V: ") +
                         failed.join(QStringLiteral(", ")) + QLatin1Char('.');
    p.statusBar.setText(1, text);
    appDialogs().message(
        text + QChar(13) + QStringLiteral("Detektor môže byť stále pod vysokým napätím."),
        QStringLiteral("Pozor..."), MsgIcon::Critical);
}

}  // namespace

void ExitSequence::ConfirmExit() {
    closeSplash();
    Program& p = program();
    if (running_ || pending_ || p.QuitFlag == -1) {
        return;
    }
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    const MsgAnswer answer =
        appDialogs().message(QStringLiteral("Želáte si končiť program QRV3-SK?"),
                             QStringLiteral("Dotaz"), MsgIcon::Question, MsgButtons::YesNo, 2);
    if (answer != MsgAnswer::Yes) {
        return;
    }
    p.ExitConfirmed = true;
    ConfigFileIO(kConfigWrite);
    if (p.link.CommandInProgress || SeriesBeingMeasured()) {
        // The waiting command and the series end at their next poll (a count is stopped by STOP
        // on the way, what was counted is written, the dish goes back); only then is the line
        // free for the probe and the high-voltage commands, and nothing of the series follows
        // them.
        p.run.RunState = 2;
        pending_ = true;
        return;
    }
    finish();
}

void ExitSequence::continuePending() {
    if (!pending_ || running_ || program().link.CommandInProgress || SeriesBeingMeasured()) {
        return;
    }
    pending_ = false;
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    finish();
}

void ExitSequence::finish() {
    Program& p = program();
    // A stop still standing (the exit's own, or one left by an ended run) would keep the probe
    // and the 10 V commands off the line, and the automat would keep its high voltage.
    if (p.run.RunState == 2) {
        p.run.RunState = 0;
    }
    // The exit probes the automat itself once it has answered since start-up, whatever the last
    // command left in LinkUp: a run whose last move found no echo must not keep the supplies at
    // their working voltage.
    if (p.link.LinkUp == 1 || (p.config.CommPortNumber != 0 && p.link.AnsweredSinceStart)) {
        ConfigFileIO(kConfigRead);
        if (p.config.CommSettings.isEmpty()) {
            p.config.CommSettings = kDefaultSettings;
        }
        SerialLine& line = appSerial();
        if (line.isOpen()) {
            line.close();
        }
        if (const QString warning = line.setSettings(p.config.CommSettings); !warning.isEmpty()) {
            p.statusBar.setText(1, warning);
        }
        line.setInputBufferSize(kExitInputBufferBytes);
        if (p.config.CommPortNumber > 0) {
            line.setPortNumber(p.config.CommPortNumber);
            if (line.open()) {
                line.close();
            }
        }
        UpdateLinkStatus();
        QStringList failed;
        if (p.link.LinkUp == 1) {
            // A count whose STOP got no answer may still run, whatever RunState says.
            if (p.run.RunState == 1 || CountMayRun(p.link.Count)) {
                StopMeasurement();
            }
            failed = leaveSuppliesSafe();
        } else if (p.link.HighVoltageSent) {
            failed = allSupplies();
        }
        tellSuppliesNotSafe(failed);
    }
    p.QuitFlag = -1;
}

void UpdateLinkStatus() {
    Program& p = program();
    if (p.config.CommPortNumber == 0) {
        showLink(false);
        p.link.LinkUp = 0;
        return;
    }
    const bool answered = CheckAutomatLink();
    p.link.LinkUp = answered ? 1 : 0;
    p.statusBar.setText(1, answered ? QStringLiteral("Komunikace navázána !")
                                    : QStringLiteral("Komunikace nenavázána !"));
    showLink(answered);
}
