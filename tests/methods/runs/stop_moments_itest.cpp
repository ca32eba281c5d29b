// The operator's stop at any moment of an exchange with the automat, over the program's real
// serial path against the simulated automat: a dish count of a BETA series (the window's stop
// key), the plateau of its working-point standard (the working-point window's stop) and a
// plateau measured by hand (its window's STOP). A case stops when the automat hears its k-th
// request, or, over a line that delivers the automat's answers 20 to 300 ms late, around the end
// of the n-th count (before and after the end byte leaves the automat), once with a second stop
// inside STOP's own wait. Whatever the moment, the automat is left idle with the dish back, every
// command read its own answer, no dish's description was touched and nothing was counted after
// the stop.
#include "core/method_windows.h"
#include "core/status_bar_model.h"
#include "detector/plateau_by_hand.h"
#include "detector/plateau_tool_bar.h"
#include "link/automat_over_pty.h"
#include "link/command_executor.h"
#include "methods/evaluation/beta_series.h"
#include "methods/grid/install_method_windows.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {

enum class Flow { DishCount, RunPlateau, HandPlateau };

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
    const char* names[] = {"dish count", "run's plateau", "hand plateau"};
    *os << names[static_cast<int>(m.flow)];
    if (m.count == 0) {
        *os << ", request " << m.request;
    } else {
        *os << ", " << m.offset << " s from the end of count " << m.count
            << (m.stopInStop ? ", again inside STOP" : "") << ", seed " << m.seed;
    }
}

// What each command of the log read: its own echo (the start: its echo, then the end byte;
// the data record: a record; STOP: at most the end byte of the count it met), never another
// exchange's bytes. Returns the lines that break it.
QStringList foreignAnswers(const QByteArray& log) {
    static const QRegularExpression number(QStringLiteral("\\d+"));
    static const QRegularExpression stamp(
        QStringLiteral("\\s*\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\\s*$"));
    QStringList wrong;
    int code = -1;
    int answers = 0;
    for (const QByteArray& raw : log.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        const bool out = line.startsWith(QLatin1String("PC -> AUTOMAT :"));
        const bool in = line.startsWith(QLatin1String("AUTOMAT -> PC :"));
        if (!out && !in) {
            continue;
        }
        const QString bytes = line.mid(15).remove(stamp);
        const int first = number.match(bytes).captured().toInt();
        if (out) {
            code = first;
            answers = 0;
            continue;
        }
        ++answers;
        bool own = false;
        if (code == 7) {
            own = answers == 1 && bytes.contains(QLatin1String(" ... "));
        } else if (code == 5) {
            own = answers == 1 ? first == 5 : answers == 2 && bytes == QLatin1String("15");
        } else if (code == 112 || code == 113) {
            // The mechanics' echo, then their status byte (no fault here: 0).
            own = answers == 1 ? first == code : answers == 2 && bytes == QLatin1String("0");
        } else if (code == 6) {
            // STOP's answer is not logged; a count's end byte that came ahead of it is.
            own = answers == 1 && (bytes == QLatin1String("15") || bytes == QLatin1String("14"));
        } else {
            own = answers == 1 && bytes == QString::number(code);
        }
        if (!own) {
            wrong << QStringLiteral("after %1: %2").arg(code).arg(line);
        }
    }
    return wrong;
}

class StopAtAMoment : public AutomatOverPty, public ::testing::WithParamInterface<Moment> {
protected:
    void startAutomat() {
        automatsim::Scenario s;
        s.detectorType = automatsim::Proportional;
        s.timing.speed = 50;
        s.mainCounts = {{1, 100}, {2, 300}};
        const Moment m = GetParam();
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
        QObject::connect(&p().statusBar, &StatusBarModel::changed, &context_, [this](int panel) {
            if (panel == 1) {
                panel1_ << p().statusBar.text(1);
            }
        });
    }

    // [s] a dish or a hand plateau's point is counted, on the automat's clock (50 times the
    // line's): over the delaying line long enough for its start answer to have come before the
    // count ends, so the stop meets the count's wait and its end byte.
    int countSeconds() const { return GetParam().count == 0 ? 2 : 20; }

    // The operator's click at the moment the case names, delivered by the event loop as a click
    // is; the requests the automat hears after it are counted.
    void stopAt(const Moment& m, std::function<void()> stop) {
        const auto click = [this, stop] {
            // A click on a greyed key (the stop keys are off while an answer is awaited) is no
            // stop; one that is taken acts at once or is held.
            const auto taken = [this] {
                return p().link.OperatorStops + static_cast<int>(p().link.HeldStops.size());
            };
            const int before = taken();
            stop();
            stopTaken_ = taken() != before;
        };
        transport_->trace = [this, m, click, stop, heard = 0, starts = 0,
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
                    QTimer::singleShot(1, &context_, click);
                }
            } else if (start && ++starts == m.count) {
                // The count ends on the automat's clock its set time after the start answer.
                const automatsim::Scenario& s = sim().scenario();
                const double end =
                    s.timing.answerDelay + sim().state().countingTime / s.timing.speed + m.offset;
                QTimer::singleShot(std::max(0, static_cast<int>(end * 1000)), &context_, click);
            } else if (stopRequest && m.stopInStop && ++stopsHeard == 1) {
                QTimer::singleShot(1, &context_, stop);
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
        stopAt(GetParam(), [&window, stop] { stop(window); });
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

    void expectLinkInStep(const QByteArray& commLog) {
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
        // A count a taken stop came through (held until its start was answered) is stopped at
        // once; none begins after it, and one STOP ends it.
        EXPECT_LE(startsAfterStop_, 1) << "a count begun after the stop";
        EXPECT_LE(stopsAfterStop_, 1) << "one STOP per stop";
        // The line is free and in step: the next exchange is answered as its own.
        p().run.RunState = 0;
        dialogs_->calls.clear();
        EXPECT_EQ(SendAutomatCommandValue(Command::SetMeasuringTime, 7), CommandEnd::Success);
        EXPECT_EQ(sim().state().countingTime, 7);
    }

    QObject context_;
    QStringList descriptions_;
    QStringList panel1_;
    bool stopTaken_ = false;
    int startsAfterStop_ = 0;
    int stopsAfterStop_ = 0;
};

TEST_P(StopAtAMoment, LeavesTheAutomatIdleAndEveryAnswerToItsCommand) {
    const Moment m = GetParam();
    startAutomat();
    switch (m.flow) {
        case Flow::DishCount: {
            MethodWindow& window = startBetaSeries(
                {"POZ", "VZO"}, [](MethodWindow& w) { w.clickToolKey(QStringLiteral("stop")); });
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
            expectLinkInStep(seriesLog());
            break;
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
            expectLinkInStep(seriesLog());
            break;
        }
        case Flow::HandPlateau:
            stopAt(m, [] { StopPlateauByHand(); });
            MeasurePlateauByHand(PlateauChannel::Secondary, {300, 1300, 10}, countSeconds());
            expectLinkInStep(log());
            break;
    }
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

// Around the end of a count over the delaying line, each case with its own seed: before the end
// (the stop through the start's echo or in the count), as the end byte leaves the automat and
// while it is on its way (the stop's STOP meets it), and after it has come.
std::vector<Moment> aroundCountEnds(Flow flow, std::vector<std::pair<int, double>> moments,
                                    unsigned firstSeed) {
    std::vector<Moment> out;
    for (const auto& [count, offset] : moments) {
        out.push_back({flow, 0, count, offset, false, firstSeed++});
    }
    return out;
}

// The dish count's moments run from the start key's detector check to the dish back after the
// second dish; the plateaus' over their first points (the run's main detector settles 2 s at
// each).
INSTANTIATE_TEST_SUITE_P(DishCount, StopAtAMoment,
                         ::testing::ValuesIn(moments(Flow::DishCount, 30)), requestName);
INSTANTIATE_TEST_SUITE_P(RunPlateau, StopAtAMoment,
                         ::testing::ValuesIn(moments(Flow::RunPlateau, 20)), requestName);
INSTANTIATE_TEST_SUITE_P(HandPlateau, StopAtAMoment,
                         ::testing::ValuesIn(moments(Flow::HandPlateau, 20)), requestName);

// Over the delaying line. The run's plateau: count 1 is the start key's detector check, count 2
// the standard's first point; the dish count: count 2 is the background's; the hand plateau:
// counts 1 and 2 are its first points. The run's cases take about ten seconds each, the hand
// plateau's two: most moments are the hand plateau's, whose counts end the same way. The dish
// count's are taken while its count's wait still runs: once the end byte is read, the window's
// stop key is greyed until the record has come, and a click on it is no stop.
INSTANTIATE_TEST_SUITE_P(RunPlateauDelayed, StopAtAMoment,
                         ::testing::ValuesIn(aroundCountEnds(Flow::RunPlateau,
                                                             {{2, -0.05}, {2, 0.0}, {2, 0.1}}, 1)),
                         requestName);
INSTANTIATE_TEST_SUITE_P(DishCountDelayed, StopAtAMoment,
                         ::testing::ValuesIn(aroundCountEnds(Flow::DishCount, {{2, 0.0}, {2, 0.01}},
                                                             11)),
                         requestName);
INSTANTIATE_TEST_SUITE_P(HandPlateauDelayed, StopAtAMoment,
                         ::testing::ValuesIn(aroundCountEnds(Flow::HandPlateau,
                                                             {{1, -0.15},
                                                              {1, -0.05},
                                                              {1, 0.0},
                                                              {1, 0.05},
                                                              {1, 0.1},
                                                              {1, 0.15},
                                                              {1, 0.25},
                                                              {1, 0.4},
                                                              {2, 0.05},
                                                              {2, 0.2}},
                                                             21)),
                         requestName);
INSTANTIATE_TEST_SUITE_P(StopInsideStop, StopAtAMoment,
                         ::testing::Values(Moment{Flow::RunPlateau, 0, 2, 0.1, true, 31},
                                           Moment{Flow::HandPlateau, 0, 1, 0.05, true, 32},
                                           Moment{Flow::HandPlateau, 0, 1, 0.2, true, 33}),
                         requestName);

}  // namespace
