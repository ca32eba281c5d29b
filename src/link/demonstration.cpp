#include "link/demonstration.h"

#include "core/numbers.h"
#include "core/program.h"
#include "link/start_answer.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kTransferBarStep = 64;  // [bytes]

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
    counts.ElapsedTime = 0;
    for (;;) {
        counts.ElapsedTime = static_cast<float>(clock.monotonicSeconds() - start);
        if (counts.MeasuringTime - counts.ElapsedTime < 0) {
            p.statusBar.setText(1, QStringLiteral("Meranie bolo ukončené ."));
            counts.MeasuringTime = static_cast<qint16>(std::min<double>(
                RoundHalfEven(counts.ElapsedTime), std::numeric_limits<qint16>::max()));
            return true;
        }
        if (p.progressBar.isVisible()) {
            p.progressBar.setVisible(false);
        }
        showPanel1(QStringLiteral("DEMO - ") +
                   countingStatusText(counts.MeasuringTime - counts.ElapsedTime,
                                      run.RepetitionIndex, run.CurrentDishNo));
        appPump().processEventsWaiting(kLongWaitPass);
        if (p.config.UpsModeOn == -1) {
            SwitchUpsTimerByPowerSource();
            CheckUpsDuringRun();
        }
        if (run.RunState == 2) {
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
