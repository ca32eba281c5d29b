#include "app/exit_sequence.h"

#include "app/detector_identification.h"
#include "core/config_file.h"
#include "core/conversions.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "link/link_probe.h"
#include "platform/logging.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStringList>

namespace {

constexpr qint16 kSafeHv = 10;               // [V] every supply is left at this
constexpr int kExitInputBufferBytes = 2048;  // the old exit's line set-up
constexpr float kSupplyPause = 1.0f;         // [s] between the secondary and the main supply
// [s] after the exchange in flight, what unwinds out of it may take (the run's dish back onto
// the conveyor), and then the exit's own steps (its probe, a STOP, the two 10-V commands).
constexpr double kUnwindSeconds = 20.0;
constexpr double kExitStepsSeconds = 15.0;
// [s] past the deadline a line still held is no longer waited for.
constexpr double kHeldLineGraceSeconds = 5.0;
// [s] for the probes of the two 10-V commands and the first one's answer, with an automat that
// answers.
constexpr double kSupplyProbesSeconds = 1.0;
// [s] what the exit's steps after the secondary supply's 10 V take with an automat that answers:
// the pause and the main supply's probe; its answer's time each probe leaves itself.
constexpr double kAfterSecondarySeconds = kSupplyPause + kSupplyProbesSeconds;
const QString kDefaultSettings = QStringLiteral("9600,O,8,1");

void closeSplash() {
    CloseSplash();
}

void showLink(bool up) {
    StatusBarModel& bar = program().statusBar;
    bar.setVisible(up ? 7 : 6, false);
    bar.setVisible(up ? 6 : 7, true);
}

// Sends one supply to 10 V. A failure of the one before (RunState 2 from its failure exit or
// its probe) must not keep this one off the line. The supply's "last sent" voltage is the 10 V,
// so its status text shows what goes out.
void sendSafeHv(Command command) {
    Program& p = program();
    if (command == Command::SetHvSecondary) {
        p.plateau.AcoHv = kSafeHv;
    } else {
        p.plateau.MainHv = kSafeHv;
    }
    p.run.RunState = 0;
    SendAutomatCommandValue(command, kSafeHv);
}

// Both supplies to 10 V, the secondary first, each attempted whatever the other did: the
// secondary's probe keeps trying only while the main supply keeps its time. The commands'
// failures are told by the supplies they leave raised.
void leaveSuppliesSafe() {
    Program& p = program();
    {
        const QScopedValueRollback later(p.endDeadline.laterStepsSeconds, kAfterSecondarySeconds);
        sendSafeHv(Command::SetHvSecondary);
    }
    WaitSeconds(kSupplyPause);
    if (const auto command = MainHvCommand(p.config.DetectorType)) {
        sendSafeHv(*command);
    }
}

// The supplies that may still hold a voltage above 10 V: the main one only where the detector
// has one, as the exit would have sent it. Without a port the program has no automat.
QStringList suppliesNotKnownDown() {
    const Program& p = program();
    QStringList notDown;
    if (p.config.CommPortNumber == 0) {
        return notDown;
    }
    if (p.link.SecondaryHvNotKnownDown) {
        notDown << QStringLiteral("vedľajší kanál (ACO)");
    }
    if (p.link.MainHvNotKnownDown && MainHvCommand(p.config.DetectorType)) {
        notDown << QStringLiteral("hlavný detektor");
    }
    return notDown;
}

// The supplies that may still hold their voltage are named to the operator, since the detector
// may still be under high voltage after the program has ended. The one box that waits for the
// operator while the program ends.
void tellSuppliesNotSafe() {
    Program& p = program();
    const QStringList notDown = suppliesNotKnownDown();
    if (notDown.isEmpty()) {
        return;
    }
    const QString text = QStringLiteral("VN nebolo znížené na 10 V: ") +
                         notDown.join(QStringLiteral(", ")) + QLatin1Char('.');
    p.statusBar.setText(1, text);
    MessageRequest box{
        text + QChar(13) + QStringLiteral("Detektor môže byť stále pod vysokým napätím."),
        QStringLiteral("Pozor..."), MsgIcon::Critical};
    box.evenWhenDismissed = true;
    appDialogs().message(box);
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
    // One deadline for the end: the exchange in flight, what unwinds out of it (the run's dish
    // back), then the exit's own probe and 10-V commands.
    const double lineFreeBy =
        appClock().monotonicSeconds() + ExchangeInFlightSeconds() + kUnwindSeconds;
    SetEndDeadline(lineFreeBy, lineFreeBy + kExitStepsSeconds);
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
    Program& p = program();
    if (running_ && p.ExitConfirmed) {
        // The exit's own steps are under way: a window that stands over their waits is closed
        // once the line is to be free, so that they keep their time.
        closeWhatStands();
        return;
    }
    if (!pending_ || running_) {
        return;
    }
    if (p.link.CommandInProgress || SeriesBeingMeasured()) {
        holdNoLonger();
        return;
    }
    pending_ = false;
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    finish();
}

// Every wait on the line ends by the deadline, but a box or window that stands (one the run
// left, nobody to answer it) would hold what unwinds: by the moment the line is to be free every
// such box closes, so that the exit's own steps have their time after it; should the line still
// be held a while after the end, the exit ends without its commands and says so.
void ExitSequence::holdNoLonger() {
    Program& p = program();
    const double now = appClock().monotonicSeconds();
    if (now < p.endDeadline.lineFreeBy) {
        return;
    }
    if (!boxesClosed_) {
        closeWhatStands();
        return;
    }
    if (now < p.endDeadline.endsBy + kHeldLineGraceSeconds) {
        return;
    }
    qCInfo(lcLink) << "exit: the line is still held past the deadline: the end goes on";
    pending_ = false;
    p.powerSupervision.writeUnsavedSeries();
    tellSuppliesNotSafe();
    p.QuitFlag = -1;
}

void ExitSequence::closeWhatStands() {
    if (boxesClosed_ || appClock().monotonicSeconds() < program().endDeadline.lineFreeBy) {
        return;
    }
    boxesClosed_ = true;
    qCInfo(lcLink) << "exit: the line is to be free, every box closes";
    appDialogs().dismissAll();
}

void ExitSequence::finish() {
    Program& p = program();
    const QScopedValueRollback ownSteps(p.endDeadline.ownSteps, true);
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
        {
            // The exit's probe keeps trying only while a STOP (a retry of the probe leaves a
            // count marked) and both supplies keep their time.
            const QScopedValueRollback later(p.endDeadline.laterStepsSeconds,
                                             kStopAnswerSeconds + kAfterSecondarySeconds);
            UpdateLinkStatus();
        }
        if (p.link.LinkUp == 1) {
            // A count whose STOP got no answer may still run, whatever RunState says.
            if (p.run.RunState == 1 || CountMayRun(p.link.Count)) {
                StopMeasurement();
            }
            leaveSuppliesSafe();
        }
    }
    tellSuppliesNotSafe();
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
