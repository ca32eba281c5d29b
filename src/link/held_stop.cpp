#include "link/held_stop.h"

#include "core/program.h"
#include "link/link_probe.h"
#include "platform/logging.h"

#include <utility>

namespace {

bool answerAwaited(const Program& p) {
    return p.config.CommPortNumber > 0 && p.link.CommandInProgress && !p.link.CountingWaitTakesStop;
}

QString heldStopText(qint16 command) {
    return QStringLiteral("STOP sa vykoná po odpovedi automatu na príkaz č.:%1.").arg(command);
}

void act(const std::function<void()>& stop) {
    ++program().link.OperatorStops;
    stop();
}

// Panel 1 after a held press that found the count ended: how it ended, not a STOP that was
// never sent.
void showHowTheCountEnded() {
    Program& p = program();
    switch (p.link.Count) {
        case AutomatCount::Completed:
            p.statusBar.setText(1, QStringLiteral("Meranie bolo úspěšne ukončené..."));
            break;
        case AutomatCount::BrokenOff:
            p.statusBar.setText(1, QStringLiteral("Meranie bolo preušené ...,"));
            break;
        case AutomatCount::Stopped:
            p.statusBar.setText(1, QStringLiteral("Meranie bolo ukončené príkazom STOP !"));
            break;
        case AutomatCount::None:
        case AutomatCount::MayRun:
        case AutomatCount::StopUnanswered:
            break;
    }
}

// Whether a press of a key that sends STOP itself, `held` or not, sends it when it acts now.
bool stopKeySendsStop(bool held, IdleStopKey idle) {
    const Program& p = program();
    if (CountMayRun(p.link.Count)) {
        return true;
    }
    if (held) {
        return false;
    }
    return idle == IdleStopKey::SendsStop || p.run.RunState == 1;
}

}  // namespace

void RequestStop(std::function<void()> stop) {
    Program& p = program();
    if (!answerAwaited(p)) {
        act(stop);
        return;
    }
    qCInfo(lcLink) << "stop held until command" << p.link.ActiveCommand << "has its answer";
    p.link.HeldStops.push_back(std::move(stop));
    ShowHeldStops();
}

bool StopWouldBeHeld() {
    return answerAwaited(program());
}

void PressStopKey(IdleStopKey idle, std::function<void()> then) {
    const bool held = StopWouldBeHeld();
    RequestStop([held, idle, then = std::move(then)] {
        if (stopKeySendsStop(held, idle)) {
            StopMeasurement();
        } else if (held && !SeriesBeingMeasured()) {
            // A series or a start is stopped by the press: panel 1 keeps saying so, not how a
            // count of its (a dish's, the detector check's) ended before it.
            qCInfo(lcLink) << "held stop: the count has ended, no STOP sent";
            showHowTheCountEnded();
        }
        if (then) {
            then();
        }
    });
}

void ShowHeldStops() {
    Program& p = program();
    if (p.link.HeldStops.empty()) {
        return;
    }
    // The click is taken: a dish move or a long record may keep the answer a while. The
    // transfer bar lies over panel 1; the operator is to read that the stop was taken.
    p.progressBar.setVisible(false);
    p.statusBar.setText(1, heldStopText(p.link.ActiveCommand));
}

void ActOnHeldStops() {
    Program& p = program();
    // A stop that acts may send STOP, which is an exchange of its own: whatever it holds acts
    // after the stops taken here.
    while (!p.link.HeldStops.empty() && !answerAwaited(p)) {
        const std::function<void()> stop = p.link.HeldStops.front();
        p.link.HeldStops.erase(p.link.HeldStops.begin());
        // The promise is kept now: a stop that sends nothing would leave it standing.
        p.statusBar.setText(1, QStringLiteral("STOP !"));
        act(stop);
    }
}
