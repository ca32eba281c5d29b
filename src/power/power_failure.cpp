#include "power/power_failure.h"

#include "core/conversions.h"
#include "core/numbers.h"
#include "core/power_status.h"
#include "core/program.h"
#include "link/comm_log.h"
#include "link/command_executor.h"
#include "link/link_probe.h"
#include "platform/dialogs.h"

#include <QScopedValueRollback>

#include <algorithm>

void InstallPowerSupervision() {
    Program& p = program();
    PowerSupervision& s = p.powerSupervision;
    QObject::connect(&p.UPS, &LongTimer::Timer, &p.UPS, &UPS_Timer);
    QObject::connect(&s.PowerPoll, &LongTimer::Timer, &s.PowerPoll, &SwitchUpsTimerByPowerSource);
    s.PowerPoll.setInterval(PowerSupervision::kPollMs);
    s.PowerPoll.setEnabled(true);
}

void UPS_Timer() {
    Program& p = program();
    // The last poll may be up to a poll's interval old, and UPS mode may have been switched off
    // since the timer was armed.
    SwitchUpsTimerByPowerSource();
    if (!p.UPS.Enabled()) {
        return;
    }
    PowerFailureShutdown();
}

void PowerFailureShutdown() {
    Program& p = program();
    PowerSupervision& s = p.powerSupervision;
    if (s.shutdownStarted) {
        return;
    }
    s.shutdownStarted = true;
    // Nothing is left to supervise: only the countdown ends the program now.
    s.PowerPoll.setEnabled(false);
    p.UPS.setEnabled(false);
    p.run.RunState = 2;
    // The program's files are each closed by the procedure that opened them: none is open here.
    if (const auto fault = appendCommLogLine(powerFailureLineText(appClock().now()))) {
        const QString text = QStringLiteral("Záznam o výpadku napájania sa nepodarilo zapísať: ");
        p.statusBar.setText(1, text + *fault);
        s.setLogFault(text + *fault);
    }
    Ask(p.requests.UnloadCfgautoWithoutSaving);
    QObject::connect(&s.Timer1, &LongTimer::Timer, &s.Timer1, &Form5_Timer1_Timer);
    s.Timer1.setInterval(PowerSupervision::kCountdownMs);
    s.Timer1.setEnabled(true);
    Ask(p.requests.ShowShutdownWindow);
}

void Form5_Timer1_Timer() {
    using End = PowerSupervision::End;
    Program& p = program();
    PowerSupervision& s = p.powerSupervision;
    if (s.end == End::LastSteps || s.end == End::Ended) {
        return;
    }
    if (s.ShutdownCountdown >= 0) {
        s.setLabel1(QStringLiteral("Systém bude vypnutý o ") +
                    FormatNumber(s.ShutdownCountdown, u"#0") + QStringLiteral(" sekúnd ."));
        --s.ShutdownCountdown;
    }
    if (s.ShutdownCountdown >= 0) {
        return;
    }
    if (s.end == End::No) {
        s.end = End::Ending;
        const double now = appClock().monotonicSeconds();
        s.endingSince = now;
        // One deadline for the rest: the exchange in flight (a record of a completed count
        // still owed included), then the last steps.
        const double lineFreeBy =
            now + PowerSupervision::kOwedRecordProbeSeconds + ExchangeInFlightSeconds();
        SetEndDeadline(lineFreeBy, lineFreeBy + PowerSupervision::kLastStepsSeconds);
        // Nobody answers a box any more, and a command that shows one would hold the line for
        // ever: each closes with its cancelling answer, and what unwinds out of it sends and
        // writes nothing (ProgramIsEnding) but the record a completed count owes.
        appDialogs().dismissAll();
        s.Timer1.setInterval(PowerSupervision::kLineFreePollMs);
    }
    // A command still waiting for the automat (a record still coming, a dish move's status)
    // keeps the line until its answer; one that stood in a box returns once the box's exec has.
    // A series unwinding out of a closed box marks its stopped dish before the series is
    // written. Every such wait ends by the deadline's first bound; a line still held then (a
    // wait that does not end) is not waited for: the last steps go on without it.
    const bool lineHeld = p.link.CommandInProgress;
    if ((lineHeld || SeriesBeingMeasured()) && !LineWaitOver()) {
        return;
    }
    s.Timer1.setEnabled(false);
    s.end = End::LastSteps;
    // What was counted stays: the series as the run left it (a box closed over a counted dish,
    // a dish's note of its stopped count), once, and nothing after.
    s.writeUnsavedSeries();
    if (!lineHeld) {
        const QScopedValueRollback ownSteps(p.endDeadline.ownSteps, true);
        // A count whose STOP got no answer may still run, whatever RunState says.
        if (p.run.RunState == 1 || CountMayRun(p.link.Count)) {
            StopMeasurement();
        }
        p.run.RunState = 0;
        // The move goes out; its status byte is not waited for past the end.
        SendAutomatCommand(Command::MoveDish, 0, 0);
        const double left = p.endDeadline.endsBy - appClock().monotonicSeconds();
        WaitSeconds(static_cast<float>(std::clamp(left, 0.0, 1.0)));
    }
    // Whatever still waits on the call stack sends nothing more, and its wait ends.
    s.end = End::Ended;
    p.run.RunState = 2;
    appDesktop().endProcess(0);
}
