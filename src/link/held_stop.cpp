#include "link/held_stop.h"

#include "core/program.h"
#include "platform/logging.h"

#include <utility>

namespace {

bool answerAwaited(const Program& p) {
    return p.config.CommPortNumber > 0 && p.link.CommandInProgress && !p.link.CountingWaitTakesStop;
}

}  // namespace

void RequestStop(std::function<void()> stop) {
    Program& p = program();
    if (!answerAwaited(p)) {
        stop();
        return;
    }
    qCInfo(lcLink) << "stop held until command" << p.link.ActiveCommand << "has its answer";
    // The click is taken: a dish move or a long record may keep the answer a while.
    p.statusBar.setText(1, QStringLiteral("STOP sa vykoná po odpovedi automatu na príkaz č.:%1.")
                               .arg(p.link.ActiveCommand));
    p.link.HeldStops.push_back(std::move(stop));
}

void ActOnHeldStops() {
    Program& p = program();
    // A stop that acts may send STOP, which is an exchange of its own: whatever it holds acts
    // after the stops taken here.
    while (!p.link.HeldStops.empty() && !answerAwaited(p)) {
        const std::function<void()> stop = p.link.HeldStops.front();
        p.link.HeldStops.erase(p.link.HeldStops.begin());
        stop();
    }
}
