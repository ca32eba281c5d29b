// A BETA series stopped during a count of 100 s over a line that loses STOP: the operator's stop
// key, the service menu's "&7-Stop", the program's own STOP 60 s past the set time, the exit and
// the power-failure shutdown, each with STOP answered at once, lost one, two or three times, or
// with its first answer held up past its 3 s. While the automat may still count, a STOP that
// gets no answer is sent again, three sends in all; the exit and the shutdown send their own when
// all three were lost. Checked on the simulated automat: the STOPs written, whether it still
// counts at the end, that every command read its own answer (no count's end byte or STOP's late
// answer taken for a dish move's status), the seconds the stop note gives and panel 1.
#include "app/exit_sequence.h"
#include "link/log_answers.h"
#include "methods/runs/beta_run.h"
#include "power/power_failure.h"
#include "run_rig.h"
#include "service/service_menu.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

enum class Stopper { StopKey, ServiceStop, Overrun, Exit, PowerFailure };

struct StopperRow {
    const char* name;
    Stopper stopper;
    const char* note;  // the dish's note up to its seconds
    int stoppedAt;     // [s] into the count when the stop or the program's STOP comes
};

const char* const kStopNote = "POZOR, meranie prerušené t[s]=";

const StopperRow kStoppers[] = {
    {"the window's stop key", Stopper::StopKey, kStopNote, 30},
    {"the service menu's stop", Stopper::ServiceStop, kStopNote, 30},
    {"the program's STOP 60 s past a count of 10 s", Stopper::Overrun,
     "POZOR, meranie ukončené z PC t[s]=", 70},
    {"the exit", Stopper::Exit, kStopNote, 30},
    {"a power failure", Stopper::PowerFailure, kStopNote, 30},
};

int stopsWritten(const RunRig& rig) {
    return static_cast<int>(std::count(rig.line.requests.begin(), rig.line.requests.end(),
                                       QByteArray(1, automatsim::StopByte)));
}

QByteArray seriesLog(const RunRig& rig) {
    QFile f(QDir(rig.t.dataFolder()).filePath(QStringLiteral("serie.KOM")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the line does to the program's STOPs: the first `lost` are lost, or the first one's answer
// comes 3.05 s late, beside the second send's.
struct LineRow {
    const char* name;
    int lost;
    bool firstLate;
};

const LineRow kLines[] = {
    {"STOP answered", 0, false},           {"STOP lost once", 1, false},
    {"STOP lost twice", 2, false},         {"STOP lost thrice", 3, false},
    {"STOP's first answer late", 0, true},
};

TEST(UnansweredStop, IsSentAgainWhileTheCountMayRunAndTheRunEndsSayingWhatStopGot) {
    for (const StopperRow& row : kStoppers) {
        for (const LineRow& lineRow : kLines) {
            const int lost = lineRow.lost;
            SCOPED_TRACE(std::string(row.name) + ", " + lineRow.name);
            RunRig rig;
            auto& t = rig.t;
            rig.useBetaSeries();
            t->config.MeasureInterval = 0;
            t->run.RunState = 1;
            auto& scenario = rig.line.sim.scenario();
            scenario.faults.line = {
                automatsim::LineFault{lineRow.firstLate ? automatsim::LineFaultKind::Late
                                                        : automatsim::LineFaultKind::Silence,
                                      automatsim::StopByte, lineRow.firstLate ? 1 : lost}};
            scenario.faults.lateBy = 3.05;
            const bool overrun = row.stopper == Stopper::Overrun;
            scenario.faults.countNeverEnds = overrun;
            rig.fill({{"VZO", overrun ? "10" : "100", "1"}});
            rig.grid().setCell(1, 3, QStringLiteral("vzorka"));

            ExitSequence exit;
            const auto stop = [&] {
                switch (row.stopper) {
                    case Stopper::StopKey:
                        rig.window->clickToolKey(QStringLiteral("stop"));
                        break;
                    case Stopper::ServiceStop:
                        RunServiceItem(7);
                        break;
                    case Stopper::Exit:
                        t.dialogs.answer(MsgAnswer::Yes);
                        exit.ConfirmExit();
                        break;
                    case Stopper::PowerFailure:
                        PowerFailureShutdown();
                        break;
                    case Stopper::Overrun:
                        break;
                }
            };
            rig.line.onRequest = [&rig, &row, stop](const QByteArray& bytes) {
                if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5) {
                    rig.t.clock.at(rig.t.clock.elapsed() + row.stoppedAt, stop);
                }
            };
            rig.t.dialogs.answer(MsgAnswer::Yes);  // the configured HV
            rig.t.dialogs.closeModal();            // the settling window
            MeasureBetaSeries(*rig.window);
            const QString panelAtRunEnd = t->statusBar.text(1);
            const double runEnded = t.clock.elapsed();
            // The exit finishes and the shutdown counts down once the run has let the line go.
            exit.continuePending();
            while (t.clock.elapsed() < runEnded + 20) {
                t.clock.processEvents();
            }

            const bool endsProgram =
                row.stopper == Stopper::Exit || row.stopper == Stopper::PowerFailure;
            const bool allLost = lost == 3;
            // Three sends at most; the exit and the shutdown send one more after three lost.
            EXPECT_EQ(
                stopsWritten(rig),
                lineRow.firstLate ? 2 : std::min(lost, 2) + 1 + (allLost && endsProgram ? 1 : 0));
            EXPECT_EQ(rig.line.sim.state().counting, allLost && !endsProgram);
            const QStringList foreign = foreignAnswers(seriesLog(rig));
            EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QLatin1Char('\n')).toStdString();
            for (const auto& box : t.dialogs.messages()) {
                EXPECT_FALSE(box.text.startsWith(QStringLiteral("Nastala chyba")))
                    << box.text.toStdString();
            }
            // The seconds up to the STOP that got its answer, 3 s per lost send; with none
            // answered, up to the first, and the dish ends as stopped. A late answer is the first
            // send's: the count stopped there.
            const int seconds = row.stoppedAt + (allLost ? 0 : 3 * lost);
            const std::string note = allLost ? kStopNote : row.note;
            EXPECT_EQ(rig.grid().cell(1, 3).toStdString(),
                      note + std::to_string(seconds) + " vzorka");
            // The count the program stopped itself is fetched and the series goes on only when
            // its STOP was answered.
            const auto records = std::count_if(
                rig.line.requests.begin(), rig.line.requests.end(),
                [](const QByteArray& r) { return RunRig::codeOf(static_cast<quint8>(r[0])) == 7; });
            EXPECT_EQ(records, overrun && !allLost ? 1 : 0);
            if (allLost && !endsProgram) {
                EXPECT_EQ(panelAtRunEnd.toStdString(), "Neprišla odpoveď na príkaz STOP.");
            } else if (!overrun && !endsProgram) {
                EXPECT_EQ(panelAtRunEnd.toStdString(), "Meranie je ukončené");
            }
        }
    }
}

}  // namespace
