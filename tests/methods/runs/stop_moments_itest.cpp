// The operator's stop at any moment of an exchange with the automat, over the program's real
// serial path against the simulated automat: a dish count of a BETA series (the window's stop
// key), the plateau of its working-point standard (the working-point window's stop), a plateau
// measured by hand (its window's STOP) and the service menu's count and transfer ("&7-Stop").
// A case stops when the automat hears its k-th request, or, over a line that delivers the
// automat's answers 20 to 300 ms late, around the end of the n-th count (before and after the
// end byte leaves the automat), once with a second stop inside STOP's own wait. Whatever the
// moment, the automat is left idle with the dish back, every command read its own answer, no
// dish's description was touched and nothing was counted after the stop.
#include "core/method_windows.h"
#include "core/status_bar_model.h"
#include "detector/plateau_by_hand.h"
#include "detector/plateau_tool_bar.h"
#include "link/automat_over_pty.h"
#include "link/command_executor.h"
#include "link/log_answers.h"
#include "methods/evaluation/beta_series.h"
#include "methods/grid/install_method_windows.h"
#include "service/service_menu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

enum class Flow { DishCount, RunPlateau, HandPlateau, ServiceMenu };

struct Moment {
    Flow flow;
    int request = 0;  // the stop comes as the automat hears its request number `request`
    // Or, over the delaying line: `offset` seconds after the automat ends its count number
    // `count` (negative: before), with a second stop while STOP waits for its answer.
    int count = 0;
    double offset = 0;  // [s]
    bool stopInStop = false;
    unsigned seed = 1;  // of the line's delays
};

void PrintTo(const Moment& m, std::ostream* os) {
    const char* names[] = {"dish count", "run's plateau", "hand plateau", "service menu"};
    *os << names[static_cast<int>(m.flow)];
    if (m.count == 0) {
        *os << ", request " << m.request;
    } else {
        *os << ", " << m.offset << " s from the end of count " << m.count
            << (m.stopInStop ? ", again inside STOP" : "") << ", seed " << m.seed;
    }
}

// The STOPs of the log that read a count's end byte ahead of their own answer: the stop met the
// count's end.
int stopsThatMetTheEndByte(const QByteArray& log) {
    int met = 0;
    bool afterStop = false;
    for (const QByteArray& raw : log.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (afterStop && (line.startsWith(QLatin1String("AUTOMAT -> PC :15 ")) ||
                          line.startsWith(QLatin1String("AUTOMAT -> PC :14 ")))) {
            ++met;
        }
        afterStop = line.startsWith(QLatin1String("PC -> AUTOMAT :6 "));
    }
    return met;
}

class StopMoments : public AutomatOverPty {
protected:
    // Runs the flow the moment names, stops it there and checks what it left; returns the
    // communication log it checked.
    QByteArray run(const Moment& m) {
        moment_ = m;
        context_ = std::make_unique<QObject>();
        startAutomat();
        switch (m.flow) {
            case Flow::DishCount: {
                MethodWindow& window = startBetaSeries({"POZ", "VZO"}, [](MethodWindow& w) {
                    w.clickToolKey(QStringLiteral("stop"));
                });
                dialogs_->answer(MsgAnswer::Yes);  // the HV of the working point
                dialogs_->closeModal();            // the proportional detector's settling window
                window.clickToolKey(QStringLiteral("start"));
                dialogs_->forgetScript();
                for (int r = 1; r < window.grid().rows(); ++r) {
                    EXPECT_TRUE(window.grid().cell(r, 3).endsWith(descriptions_.at(r - 1)))
                        << "dish " << r << ": " << window.grid().cell(r, 3).toStdString();
                    EXPECT_FALSE(window.grid().cell(r, 3).contains(QStringLiteral("PC-QRV")))
                        << "dish " << r;
                }
                EXPECT_EQ(sim().state().dishInPosition, 0) << "the dish is back";
                return expectLinkInStep(seriesLog());
            }
            case Flow::RunPlateau: {
                p().plateau.HvStart = 1200;
                p().plateau.HvEnd = 2200;
                MethodWindow& window = startBetaSeries(
                    {"STB", "VZO"}, [](MethodWindow&) { PlateauToolKey(QStringLiteral("stop")); });
                window.clickToolKey(QStringLiteral("start"));
                dialogs_->forgetScript();
                EXPECT_EQ(columnText(window.grid(), 3), descriptions_);
                EXPECT_EQ(sim().state().dishInPosition, 0) << "the standard is back";
                return expectLinkInStep(seriesLog());
            }
            case Flow::HandPlateau:
                stopAt(m, [] { StopPlateauByHand(); });
                MeasurePlateauByHand(PlateauChannel::Secondary, {300, 1300, 10}, countSeconds());
                return expectLinkInStep(log());
            case Flow::ServiceMenu:
                // The counting time, "&6-Štart" and "&4-Prenos dát do PC" one after another, as
                // long as the operator has not chosen "&7-Stop".
                stopAt(m, [] { RunServiceItem(7); });
                dialogs_->answerText(QString::number(countSeconds()));
                RunServiceItem(5);
                for (const qint16 item : {6, 4}) {
                    if (!stopTaken_) {
                        RunServiceItem(item);
                    }
                }
                dialogs_->forgetScript();
                return expectLinkInStep(log());
        }
        return {};
    }

    // A fresh program, automat and program folder for the next moment.
    void restart() {
        context_.reset();
        TearDown();
        QDir folder(folder_.path());
        for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QFileInfo(folder.filePath(entry)).isDir()
                ? QDir(folder.filePath(entry)).removeRecursively()
                : folder.remove(entry);
        }
        descriptions_.clear();
        panel1_.clear();
        stopTaken_ = false;
        heldThroughStart_ = false;
        startsAfterStop_ = 0;
        stopsAfterStop_ = 0;
    }

private:
    void startAutomat() {
        automatsim::Scenario s;
        s.detectorType = automatsim::Proportional;
        s.timing.speed = 50;
        s.mainCounts = {{1, 100}, {2, 300}};
        const Moment& m = moment_;
        start(s, 9600,
              m.count == 0 ? automatsim::ChunkDelaySettings{}
                           : automatsim::ChunkDelaySettings{0.02, 0.3, m.seed});
        SetBetaSettings(p().config);
        p().config.DetectorType = 2;
        p().config.MeasureInterval = 0;
        p().config.HvSettleSeconds = 0;
        p().config.MainHvTable[2] = 1650;
        p().config.SecondaryHvTable[2] = 800;
        p().config.HvLimits.propBeta = {1200, 2200};
        p().config.HvLimits.secondary = {300, 1500};
        for (auto& pair : p().config.RoiBounds) {
            pair = {1, 256};
        }
        InstallWidgetFreeMethodWindows();
        p().requests.SetMenuState = [](qint16) {};
        QObject::connect(&p().statusBar, &StatusBarModel::changed, context_.get(),
                         [this](int panel) {
                             if (panel == 1) {
                                 panel1_ << p().statusBar.text(1);
                             }
                         });
    }

    // [s] a dish, a hand plateau's point or the service count is counted, on the automat's
    // clock (50 times the line's): over the delaying line long enough for its start answer to
    // have come before the count ends, so the stop meets the count's wait and its end byte.
    int countSeconds() const { return moment_.count == 0 ? 2 : 20; }

    // The operator's click at the moment the case names, delivered by the event loop as a click
    // is; the requests the automat hears after it are counted.
    void stopAt(const Moment& m, std::function<void()> stop) {
        QObject* context = context_.get();
        const auto click = [this, stop] {
            // A click on a greyed key (the stop keys are off while an answer is awaited) is no
            // stop; one that is taken acts at once or is held.
            const LinkState& link = p().link;
            const int actedBefore = link.OperatorStops;
            const std::size_t heldBefore = link.HeldStops.size();
            stop();
            const bool held = link.HeldStops.size() > heldBefore;
            stopTaken_ = stopTaken_ || held || link.OperatorStops != actedBefore;
            // Held through a start's probe, the stop lets that start out and stops its count.
            heldThroughStart_ = heldThroughStart_ ||
                                (held && (link.ActiveCommand == 5 || link.ActiveCommand == 55));
        };
        transport_->trace = [this, m, click, stop, context, heard = 0, starts = 0,
                             stopsHeard = 0](const QString& line) mutable {
            if (!line.contains(QLatin1String(" -> "))) {
                return;
            }
            const bool start = line.contains(QLatin1String(" -> 05 00 00"));
            const bool stopRequest = line.endsWith(QLatin1String(" -> 06"));
            if (stopTaken_) {
                startsAfterStop_ += start ? 1 : 0;
                stopsAfterStop_ += stopRequest ? 1 : 0;
            }
            if (m.count == 0) {
                if (++heard == m.request) {
                    QTimer::singleShot(1, context, click);
                }
            } else if (start && ++starts == m.count) {
                // The count ends on the automat's clock its set time after the start answer.
                const automatsim::Scenario& s = sim().scenario();
                const double end =
                    s.timing.answerDelay + sim().state().countingTime / s.timing.speed + m.offset;
                QTimer::singleShot(std::max(0, static_cast<int>(end * 1000)), context, click);
            } else if (stopRequest && m.stopInStop && ++stopsHeard == 1) {
                QTimer::singleShot(1, context, stop);
            }
        };
    }

    MethodWindow& startBetaSeries(std::initializer_list<const char*> codes,
                                  std::function<void(MethodWindow&)> stop) {
        MethodWindow& window = p().methodWindows.get(QStringLiteral("Mereni4"));
        DishGrid& grid = window.grid();
        grid.setRows(static_cast<int>(codes.size()) + 1);
        int row = 1;
        for (const char* code : codes) {
            grid.setCell(row, 1, QString::fromLatin1(code));
            grid.setCell(row, 3, QStringLiteral("vzorka %1").arg(row));
            grid.setCell(row, 4, QString::number(countSeconds()));
            grid.setCell(row, 5, QStringLiteral("1"));
            ++row;
        }
        descriptions_ = columnText(grid, 3);
        dialogs_->answerText(QStringLiteral("stop"));
        stopAt(moment_, [&window, stop] { stop(window); });
        return window;
    }

    static QStringList columnText(const DishGrid& grid, int column) {
        QStringList cells;
        for (int r = 1; r < grid.rows(); ++r) {
            cells << grid.cell(r, column);
        }
        return cells;
    }

    QByteArray seriesLog() const {
        QFile f(QDir(folder_.path()).filePath(QStringLiteral("BETA/stop.KOM")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : log();
    }

    QByteArray expectLinkInStep(const QByteArray& commLog) {
        EXPECT_FALSE(sim().state().counting) << "the automat still counts";
        for (const auto& box : dialogs_->messages()) {
            EXPECT_FALSE(box.text.startsWith(QStringLiteral("Nastala chyba")))
                << box.text.toStdString();
        }
        // A record cut short by the stop would be a failed transfer.
        for (const QString& text : panel1_) {
            EXPECT_FALSE(text.startsWith(QStringLiteral("Prenos dát zlyhal")))
                << text.toStdString();
        }
        const QStringList foreign = foreignAnswers(commLog);
        EXPECT_TRUE(foreign.isEmpty()) << foreign.join(QLatin1Char('\n')).toStdString();
        // No count begins after a stop that was taken, but the one a stop held through its
        // start's probe let out, which it then stops at once; one STOP ends it.
        EXPECT_LE(startsAfterStop_, heldThroughStart_ ? 1 : 0) << "a count begun after the stop";
        EXPECT_LE(stopsAfterStop_, 1) << "one STOP per stop";
        // The line is free and in step: the next exchange is answered as its own.
        p().run.RunState = 0;
        dialogs_->calls.clear();
        EXPECT_EQ(SendAutomatCommandValue(Command::SetMeasuringTime, 7), CommandEnd::Success);
        EXPECT_EQ(sim().state().countingTime, 7);
        return commLog;
    }

    Moment moment_;
    std::unique_ptr<QObject> context_;  // of the clicks not yet delivered; gone with the case
    QStringList descriptions_;
    QStringList panel1_;
    bool stopTaken_ = false;
    bool heldThroughStart_ = false;
    int startsAfterStop_ = 0;
    int stopsAfterStop_ = 0;
};

class StopAtAMoment : public StopMoments, public ::testing::WithParamInterface<Moment> {};

TEST_P(StopAtAMoment, LeavesTheAutomatIdleAndEveryAnswerToItsCommand) {
    run(GetParam());
}

std::vector<Moment> moments(Flow flow, int last) {
    std::vector<Moment> out;
    for (int k = 1; k <= last; ++k) {
        out.push_back({flow, k});
    }
    return out;
}

std::string requestName(const ::testing::TestParamInfo<Moment>& info) {
    const Moment& m = info.param;
    if (m.count == 0) {
        return "Request" + std::to_string(m.request);
    }
    const int ms = static_cast<int>(std::lround(m.offset * 1000));
    return "Count" + std::to_string(m.count) + (ms < 0 ? "Before" : "After") +
           std::to_string(std::abs(ms)) + "ms" + (m.stopInStop ? "AndInsideStop" : "");
}

// The dish count's moments run from the start key's detector check to the dish back after the
// second dish; the plateaus' over their first points (the run's main detector settles 2 s at
// each); the service menu's over its counting time, count and transfer.
INSTANTIATE_TEST_SUITE_P(DishCount, StopAtAMoment,
                         ::testing::ValuesIn(moments(Flow::DishCount, 30)), requestName);
INSTANTIATE_TEST_SUITE_P(RunPlateau, StopAtAMoment,
                         ::testing::ValuesIn(moments(Flow::RunPlateau, 20)), requestName);
INSTANTIATE_TEST_SUITE_P(HandPlateau, StopAtAMoment,
                         ::testing::ValuesIn(moments(Flow::HandPlateau, 20)), requestName);
INSTANTIATE_TEST_SUITE_P(ServiceMenu, StopAtAMoment,
                         ::testing::ValuesIn(moments(Flow::ServiceMenu, 7)), requestName);

// Over the delaying line, each case with its own seed. The run's plateau: count 1 is the start
// key's detector check, count 2 the standard's first point; the dish count: count 2 is the
// background's; the hand plateau: counts 1 and 2 are its first points; the service menu: count 1
// is its "&6-Štart". The run's cases take about ten seconds each, the hand plateau's and the
// service menu's two: most moments are theirs, whose counts end the same way. The dish count's
// are taken while its count's wait still runs: once the end byte is read, the window's stop key
// is greyed until the record has come, and a click on it is no stop. Some cases have a second
// stop inside STOP's own wait.
std::vector<Moment> delayedMoments() {
    std::vector<Moment> out;
    unsigned seed = 1;
    const auto around = [&out, &seed](Flow flow, std::vector<std::pair<int, double>> ends,
                                      bool stopInStop = false) {
        for (const auto& [count, offset] : ends) {
            out.push_back({flow, 0, count, offset, stopInStop, seed++});
        }
    };
    around(Flow::RunPlateau, {{2, -0.05}, {2, 0.0}, {2, 0.1}});
    around(Flow::DishCount, {{2, 0.0}, {2, 0.01}});
    around(Flow::HandPlateau, {{1, -0.15},
                               {1, -0.05},
                               {1, 0.0},
                               {1, 0.05},
                               {1, 0.1},
                               {1, 0.15},
                               {1, 0.25},
                               {1, 0.4},
                               {2, 0.05},
                               {2, 0.2}});
    around(Flow::ServiceMenu, {{1, -0.05}, {1, 0.0}, {1, 0.05}, {1, 0.1}});
    around(Flow::RunPlateau, {{2, 0.1}}, true);
    around(Flow::HandPlateau, {{1, 0.05}, {1, 0.2}}, true);
    around(Flow::ServiceMenu, {{1, 0.05}}, true);
    return out;
}

// The sweep over the delaying line, one moment after another: each leaves the line as every
// case must, and the sweep is only worth its time when some of its stops met the count's end (a
// STOP that read the end byte "0f" ahead of its answer "06").
TEST_F(StopMoments, OverADelayingLineSomeStopsMeetTheCountsEnd) {
    const std::vector<Moment> sweep = delayedMoments();
    int met = 0;
    for (const Moment& m : sweep) {
        SCOPED_TRACE(::testing::PrintToString(m));
        met += stopsThatMetTheEndByte(run(m)) > 0 ? 1 : 0;
        restart();
        if (HasFatalFailure()) {
            return;
        }
    }
    std::printf("%d of %zu stops met the count's end\n", met, sweep.size());
    EXPECT_GT(met, 0) << "no case met its moment: the sweep tries nothing";
}

}  // namespace
