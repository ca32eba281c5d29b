#include "core/dish_grid.h"
#include "detector/plateau_file_io.h"
#include "detector/plateau_tool_bar.h"
#include "detector/repetition_review.h"
#include "detector/windows/roi.h"
#include "grid_cells.h"
#include "methods/grid/dish_cell_editor.h"
#include "methods/grid/grid_keys.h"
#include "results/dish_mca_file.h"
#include "run_rig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

// While a series is measured, the run alone writes what it counts with: whatever the operator
// does meanwhile in the running window, in another method window, in the working-point window
// or in the service menu, at any moment of a dish (its move, the wait for its conditions, its
// count, its record's transfer), the running dish is moved, counted, marked, stored and
// evaluated as it is without the action. Each series is started by its window's start key on
// the simulated automat; the dish handled at the moment counts two repetitions, a dish before it
// was counted, one was out of position ("Er").

namespace {

constexpr int kTime = 4, kRepetitions = 5, kSum = 10;

struct WindowCase {
    const char* window;
    std::vector<const char*> rows;  // rows 1 on, "column=text|…"
    int running;                    // the row whose dish the actions meet
    int counted;                    // a row counted before it
    int marked;                     // a row the automat could not move ("Er")
    qint16 outOfPosition;           // that row's dish
    int alphaOfRunning = 0;         // BETA-ALFA: the alpha row of the running dish
    int starts = 1;                 // the settling windows of the HV set-up
    const char* spectrum = ".SPK";  // of the running dish
};

// BETA and ALFA par. 5: background, a dish out of position, the dish of the moment, a last one.
// BETA-ALFA: three dishes, alpha rows 1-3, beta rows 5-7; the moment is the beta pass's dish 3,
// whose alpha row is row 3. The counted row's time and repetitions, and the plateau's points
// (10 s), are not the running dish's: taken over by the run they would show.
const WindowCase kWindows[] = {
    {"Mereni4", {"1=POZ|4=5|5=3", "1=VZO|4=5|5=1", "1=VZO|4=20|5=2", "1=VZO|4=5|5=1"}, 3, 1, 2, 2},
    {"Mereni3", {"1=POZ|4=5|5=3", "1=VZO|4=5|5=1", "1=VZO|4=20|5=2", "1=VZO|4=5|5=1"}, 3, 1, 2, 2},
    {"Mereni8",
     {"0=1 alfa|1=POZ|4=5|5=3", "0=2 alfa|1=VZO|4=5|5=1", "0=3 alfa|1=VZO|4=5|5=1", "",
      "0=1 beta|1=POZ|4=5|5=1", "0=2 beta|1=VZO|4=5|5=1", "0=3 beta|1=VZO|4=20|5=2"},
     7,
     1,
     6,
     2,
     3,
     2,
     ".SPB"},
};

// The moments of the running dish, by the command that goes out for it, of which repetition, and
// the time after it. The last repetition's count and transfer: the dish's spectrum file is the
// one written after it.
struct Moment {
    const char* name;
    int code;
    int repetition;
    double after;        // [s]
    bool outOfPosition;  // the running dish cannot be moved either: the link marks it
    int command;         // the command waiting for its answer at the moment; 0 none
};
const Moment kMoments[] = {
    {"its move", 9, 1, 0.05, false, 9},
    {"its move, out of position", 9, 1, 0.05, true, 9},
    {"the wait for its conditions", 9, 1, 2.0, false, 0},
    {"its last count", 5, 2, 3.0, false, 5},
    {"its last record's transfer", 7, 2, 0.02, false, 7},
};

struct Action;

// One series of a window, with or without an action at a moment.
struct Series {
    Series(const WindowCase& w, bool outOfPosition) : w(w) {
        auto& c = rig.t->config;
        c.MeasureInterval = 3;
        c.SaveSpectraFlag = 1;
        c.EfficiencyNoticeMode = -1;
        c.MainHvTable = {1510, 1520, 1530, 1540, 1550};
        c.SecondaryHvTable = {810, 820, 830, 840, 850};
        for (std::size_t s = 0; s < 5; ++s) {
            c.StandardActivity[s] = 10;
            c.StandardRefDate[s] = QStringLiteral("12/12/2026");
        }
        rig.line.sim.scenario().moveStatus[w.outOfPosition] = 0x40;
        if (outOfPosition) {
            rig.line.sim.scenario().moveStatus[dishOf(w.running)] = 0x40;
        }
        rig.line.sim.scenario().mainRate = {{0, 1.0}, {dishOf(w.running), 3.0}};
        for (const char* folder : {"BETA", "EK", "BETA_ALFA", "PB210"}) {
            QDir(rig.t.dataFolder()).mkdir(QString::fromLatin1(folder));
        }
        rig.window = &rig.t->methodWindows.get(QLatin1String(w.window));
        DishGrid& g = rig.grid();
        g.setRows(static_cast<int>(w.rows.size()) + 1);
        for (std::size_t k = 0; k < w.rows.size(); ++k) {
            if (*w.rows[k] == '\0') {
                continue;
            }
            for (const auto& [col, text] : cellsOf(w.rows[k])) {
                g.setCell(static_cast<int>(k) + 1, col, text);
            }
        }
        preparePlateau();
        preparePb210();
    }

    int dishOf(int row) const { return w.alphaOfRunning > 0 && row > 4 ? row - 4 : row; }

    // A plateau file of 10-s points, read before the start: row 11 (620 V) is selected.
    void preparePlateau() {
        auto& c = rig.t->config;
        const qint16 method = c.MethodId;
        c.ProposedHv = 620;
        rig.storePlateau(plateauFile());
        ASSERT_TRUE(PlateauFileIO(plateauFile(), kPlateauRead));
        c.MethodId = method;
    }
    QString plateauFile() const {
        return QDir(rig.t.dataFolder()).filePath(QStringLiteral("points.plb"));
    }

    // A Pb-210 series with its background and standard counted, evaluated with the question
    // about the measured efficiency.
    void preparePb210() {
        DishGrid& pb = rig.t->methodWindows.get(QStringLiteral("Mereni7")).grid();
        pb.setRows(3);
        for (const auto& [col, text] : cellsOf("1=POZ|4=10|5=1|7=1|10=20|15=20")) {
            pb.setCell(1, col, text);
        }
        for (const auto& [col, text] : cellsOf("1=PBB|4=10|5=1|7=1|8=100|10=800|15=800")) {
            pb.setCell(2, col, text);
        }
    }

    void start() {
        rig.t.dialogs.answerText(QStringLiteral("serie"));
        rig.t.dialogs.answer(MsgAnswer::Yes);
        for (int k = 0; k < w.starts; ++k) {
            rig.t.dialogs.closeModal();
        }
        rig.window->clickToolKey(QStringLiteral("start"));
        rig.t.dialogs.forgetScript();
    }

    // `action` `moment.after` seconds after the running dish's command `moment.code` of its
    // repetition `moment.repetition` (in BETA-ALFA, of its beta pass: its alpha row counts once).
    void at(const Moment& moment, std::function<void()> action) {
        const int nth = (w.alphaOfRunning > 0 ? 1 : 0) + moment.repetition;
        rig.line.onRequest = [this, &moment, action, nth,
                              seen = 0](const QByteArray& bytes) mutable {
            if (RunRig::codeOf(static_cast<quint8>(bytes[0])) != moment.code ||
                rig.t->run.CurrentDishNo != dishOf(w.running) || !rig.t->run.RunActive ||
                ++seen != nth) {
                return;
            }
            rig.t.clock.at(rig.t.clock.elapsed() + moment.after, [this, &moment, action] {
                // The moment is the one named: the command still waits, or none does.
                const LinkState& link = rig.t->link;
                EXPECT_EQ(link.CommandInProgress ? link.ActiveCommand : 0, moment.command)
                    << moment.name;
                acted = true;
                action();
                // A refused action leaves its answers unasked.
                rig.t.dialogs.forgetScript();
            });
        };
    }

    // What the series leaves: the running dish's row, the result file, the running dish's
    // spectrum file, the voltages sent, the menus switched.
    struct Outcome {
        QStringList row;
        QByteArray file;
        QByteArray spectrum;
        std::vector<std::pair<int, int>> hv;  // code, value
        std::vector<qint16> menus;
    };
    Outcome outcome() {
        Outcome o;
        for (int col = 0; col < rig.grid().cols(); ++col) {
            o.row << rig.grid().cell(w.running, col);
        }
        QFile file(rig.resultFile());
        o.file = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QFile spectrum(dishSpectrumPath(rig.resultFile(), w.running, QLatin1String(w.spectrum)));
        o.spectrum = spectrum.open(QIODevice::ReadOnly) ? spectrum.readAll() : QByteArray();
        for (const auto& r : rig.line.decoded()) {
            const int code = RunRig::codeOf(static_cast<quint8>(r.code));
            if (code == 1 || code == 2 || code == 4) {
                o.hv.emplace_back(code, r.value);
            }
        }
        o.menus = rig.menuStates;
        return o;
    }

    const WindowCase& w;
    RunRig rig;
    bool acted = false;
};

struct Action {
    const char* name;
    std::function<void(Series&)> act;
    bool alphaRowOnly = false;  // only where the running dish has an alpha row
};

void clickRow(Series& s, int row) {
    s.rig.grid().setRow(row);
    s.rig.grid().setCol(3);
}

// A grid key on the cells from (row, col) to (rowSel, colSel) of the running window.
void press(Series& s, int key, int shift, int row, int col, int rowSel, int colSel) {
    DishGrid& g = s.rig.grid();
    g.setRow(row);
    g.setCol(col);
    g.setRowSel(rowSel);
    g.setColSel(colSel);
    auto code = static_cast<qint16>(key);
    GridKeyCommand(*s.rig.window, code, static_cast<qint16>(shift));
}

void edit(Series& s, int row, int col, const char* typed) {
    s.rig.grid().setRow(row);
    s.rig.grid().setCol(col);
    s.rig.t.dialogs.answerText(QString::fromLatin1(typed));
    EditDishCell(*s.rig.window);
}

const Action kActions[] = {
    {"a click on the counted row", [](Series& s) { clickRow(s, s.w.counted); }},
    {"a click on the row marked Er", [](Series& s) { clickRow(s, s.w.marked); }},
    {"the counted row's review opened",
     [](Series& s) {
         s.rig.grid().setRow(s.w.counted);
         s.rig.grid().setCol(kSum);
         EditDishCell(*s.rig.window);
     }},
    {"the counted row's spectra shown",
     [](Series& s) {
         ShowDishSpectra({s.rig.window->name(), s.w.counted});
     }},
    {"the running dish's selection",
     [](Series& s) {
         WriteSelection({s.rig.window->name(), s.w.running}, {999, 1});
     }},
    {"the running dish's time edited", [](Series& s) { edit(s, s.w.running, kTime, "200"); }},
    {"the running dish's repetitions edited",
     [](Series& s) { edit(s, s.w.running, kRepetitions, "3"); }},
    {"the running dish's time edited in its alpha row",
     [](Series& s) { edit(s, s.w.alphaOfRunning, kTime, "200"); }, true},
    {"its alpha row's code deleted",
     [](Series& s) {
         const int row = s.w.alphaOfRunning;
         press(s, 46, 0, row, 1, row, 1);
     },
     true},
    {"a time and repetitions pasted into its alpha row",
     [](Series& s) {
         s.rig.t->clipBlock = {1, 1, kTime, kRepetitions};
         QApplication::clipboard()->setText(QStringLiteral("200\t3"));
         const int row = s.w.alphaOfRunning;
         press(s, 86, kCtrlBit, row, kTime, row, kTime);
     },
     true},
    {"a plateau read in the working-point window",
     [](Series& s) {
         s.rig.t.dialogs.answerOpenFile(s.plateauFile());
         PlateauToolKey(QStringLiteral("nacti"));
     }},
    {"the working point set there, Yes",
     [](Series& s) {
         s.rig.t.dialogs.answer(MsgAnswer::Yes);
         PlateauToolKey(QStringLiteral("nastav"));
     }},
    {"the plateau analysed there",
     [](Series& s) {
         s.rig.t.dialogs.answer(MsgAnswer::No).answer(MsgAnswer::No);
         PlateauToolKey(QStringLiteral("anal"));
     }},
    {"another window evaluated, its efficiency declined",
     [](Series& s) {
         s.rig.t.dialogs.answer(MsgAnswer::No);
         s.rig.t->methodWindows.get(QStringLiteral("Mereni7")).clickToolKey(u"anal"_qs);
     }},
    {"new channel windows",
     [](Series& s) {
         s.rig.t.dialogs.answerModal([](QDialog& d) {
             for (int k = 0; k < 16; k += 2) {
                 d.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(k))->setText(u"200"_qs);
             }
             d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"))->click();
         });
         ShowRoiDialog();
     }},
};

class RunningSeriesActions : public testing::TestWithParam<WindowCase> {};

std::string windowName(const testing::TestParamInfo<WindowCase>& info) {
    return info.param.window;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Windows, RunningSeriesActions, testing::ValuesIn(kWindows), windowName);

TEST_P(RunningSeriesActions, LeaveTheRunningDishAsItIsWithoutThem) {
    const WindowCase& w = GetParam();
    for (const bool outOfPosition : {false, true}) {
        // One Program at a time: the series without an action ends before the others begin.
        const Series::Outcome expected = [&w, outOfPosition] {
            Series plain(w, outOfPosition);
            plain.start();
            return plain.outcome();
        }();
        ASSERT_FALSE(expected.file.isEmpty());
        ASSERT_EQ(expected.row.value(1), outOfPosition ? u"Er"_qs : u"VZO"_qs);
        ASSERT_EQ(expected.row.value(kRepetitions), u"2"_qs);
        for (const Moment& moment : kMoments) {
            if (moment.outOfPosition != outOfPosition) {
                continue;
            }
            for (const Action& action : kActions) {
                if (action.alphaRowOnly && w.alphaOfRunning == 0) {
                    continue;
                }
                SCOPED_TRACE(std::string(action.name) + " during " + moment.name);
                Series s(w, outOfPosition);
                s.at(moment, [&s, &action] { action.act(s); });
                s.start();
                ASSERT_TRUE(s.acted);
                const Series::Outcome got = s.outcome();
                EXPECT_EQ(got.row, expected.row);
                EXPECT_EQ(got.file, expected.file) << "the result file";
                EXPECT_TRUE(got.spectrum == expected.spectrum) << "the running dish's spectra";
                EXPECT_EQ(got.hv, expected.hv);
                EXPECT_EQ(got.menus, expected.menus);
            }
        }
    }
}
