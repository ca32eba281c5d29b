#include "link/demonstration.h"

#include "core/numbers.h"
#include "core/program.h"
#include "link/start_answer.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kTransferBarStep = 64;  // [bytes]
// [s] past the set time: the countdown ends once the remaining time is below 0.
constexpr double kEndMargin = 0.005;

Program& P() {
    return program();
}

void showPanel1(const QString& text) {
    StatusBarModel& bar = P().statusBar;
    if (bar.text(1) != text) {
        bar.setText(1, text);
    }
}

bool countdown() {
    Program& p = P();
    RunVariables& run = p.run;
    CountResults& counts = p.counts;
    Clock& clock = appClock();
    const double start = clock.monotonicSeconds();
    const qint16 setTime = counts.CountSetTime;
    counts.ElapsedTime = 0;
    PowerPollSchedule power;
    for (;;) {
        const double now = clock.monotonicSeconds();
        counts.ElapsedTime = static_cast<float>(now - start);
        const double remaining = setTime - counts.ElapsedTime;
        if (remaining < 0) {
            p.statusBar.setText(1, QStringLiteral("Meranie bolo ukončené ."));
            counts.MeasuringTime = static_cast<qint16>(std::min<double>(
                RoundHalfEven(counts.ElapsedTime), std::numeric_limits<qint16>::max()));
            return true;
        }
        if (p.progressBar.isVisible()) {
            p.progressBar.setVisible(false);
        }
        showPanel1(QStringLiteral("DEMO - ") +
                   countingStatusText(remaining, run.RepetitionIndex, run.CurrentDishNo));
        // Until a key or a timer, and at the latest the next shown second or the end of the
        // count; the power poll in UPS mode is due at one of these wake-ups.
        WaitForEventsUntil(
            std::min(now + secondsToNextCountingText(remaining), start + setTime + kEndMargin));
        if (p.config.UpsModeOn == -1 && PollPowerWhenDue(power)) {
            CheckUpsDuringRun();
        }
        if (run.RunState == 2) {
            // A stopped countdown keeps the set time.
            counts.MeasuringTime = setTime;
            return false;
        }
    }
}

void transferAnimation() {
    Program& p = P();
    p.link.AnswerBuffer.clear();
    ProgressBarModel& bar = p.progressBar;
    for (int value = bar.minimum(); value <= bar.maximum(); value += kTransferBarStep) {
        bar.setValue(value);
    }
    bar.setVisible(false);
}

}  // namespace

bool DemonstrationBehaviour(CommandCall& call) {
    if (call.row == nullptr) {
        return false;
    }
    if (call.code == 5) {
        return countdown();
    }
    if (call.row->rule == AnswerRule::WholeRecord) {
        transferAnimation();
    }
    return false;
}
