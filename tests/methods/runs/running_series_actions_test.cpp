#include "core/dish_grid.h"
#include "detector/plateau_by_hand.h"
#include "detector/plateau_file_io.h"
#include "detector/plateau_tool_bar.h"
#include "detector/repetition_review.h"
#include "detector/windows/roi.h"
#include "grid_cells.h"
#include "methods/grid/dish_cell_editor.h"
#include "methods/grid/grid_keys.h"
#include "results/dish_mca_file.h"
#include "run_rig.h"
#include "service/service_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtEndian>

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

// While a series is measured, the run alone writes what it counts with: whatever the operator
// does meanwhile in the running window, in another method window, in the working-point window
// or in the service menu, at any moment of a dish (its move, the wait for its conditions, its
// count, its record's transfer) and of the start before it (the detector check's count and
// record, the mechanics' initialisation), the running dish is moved, counted, marked, stored and
// evaluated as it is without the action, and the menus are off. Each series is started by its
// window's start key on the simulated automat; the dish handled at the moment counts two
// repetitions, a dish before it was counted, one was out of position ("Er"). A stop from the
// service menu ends the series there, wherever it finds it.

namespace {

constexpr int kTime = 4, kRepetitions = 5, kSum = 10;
constexpr double kBoxReadSeconds = 40;  // how long an operator leaves a box standing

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
    bool failureMark = true;        // the link's failure exit marks the running row
    bool closeUnloads = false;      // its close box unloads it; the others minimise
};

// BETA and ALFA par. 5: background, a dish out of position, the dish of the moment, a last one.
// BETA-ALFA: three dishes, alpha rows 1-3, beta rows 5-7; the moment is the beta pass's dish 3,
// whose alpha row is row 3. The counted row's time and repetitions, and the plateau's points
// (10 s), are not the running dish's: taken over by the run they would show. The running row's
// description is its own: a mark in front of it keeps it.
const WindowCase kWindows[] = {
    {"Mereni4",
     {"1=POZ|4=5|5=3", "1=VZO|4=5|5=1", "1=VZO|3=vzorka|4=20|5=2", "1=VZO|4=5|5=1"},
     3,
     1,
     2,
     2},
    {"Mereni3",
     {"1=POZ|4=5|5=3", "1=VZO|4=5|5=1", "1=VZO|3=vzorka|4=20|5=2", "1=VZO|4=5|5=1"},
     3,
     1,
     2,
     2},
    {"Mereni8",
     {"0=1 alfa|1=POZ|4=5|5=3", "0=2 alfa|1=VZO|4=5|5=1", "0=3 alfa|1=VZO|4=5|5=1", "",
      "0=1 beta|1=POZ|4=5|5=1", "0=2 beta|1=VZO|4=5|5=1", "0=3 beta|1=VZO|3=vzorka|4=20|5=2"},
     7,
     1,
     6,
     2,
     3,
     2,
     ".SPB",
     false,
     true},
};

// How the automat serves the series: as asked, with the running dish out of position, with
// the counting time of the running dish's last repetition refused (a wrong echo to every send):
// the link's failure exit marks the dish's row, or as asked after a count left running by a STOP
// that got no answer, which the start's first command stops (its STOP answered).
enum class Automat { AsAsked, OutOfPosition, TimeRefused, CountLeftRunning };

// Which moments an action is tried at (a bit each).
enum When : unsigned {
    kStart = 1,  // the start's: the running dish's row is not yet the run's
    kDish = 2,   // every moment of the running dish
    kCount = 4,  // the running dish's last count only
    kRefusedTime = 8,
    kCountLeftRunning = 16,
};

// The moments of the running dish, by the command that goes out for it, of which repetition, and
// the time after it; the start's moments by the command of the start, the first one. The last
// repetition's count and transfer: the dish's spectrum file is the one written after it.
struct Moment {
    const char* name;
    int code;
    int repetition;  // 0: the start's
    double after;    // [s]
    Automat automat;
    int command;        // the command waiting for its answer at the moment; 0 none
    int stopsSentHere;  // STOPs a service stop sends here: while a count may run, or RunState 1
                        // and nothing waits
    unsigned when;      // the bits of the actions tried here
};
const Moment kMoments[] = {
    {"the detector check's count", 5, 0, 0.5, Automat::AsAsked, 55, 1, kStart},
    {"the detector check's record", 7, 0, 0.02, Automat::AsAsked, 7, 0, kStart},
    {"the mechanics' initialisation", 8, 0, 0.5, Automat::AsAsked, 8, 0, kStart},
    {"its move", 9, 1, 0.05, Automat::AsAsked, 9, 0, kDish},
    {"its move, out of position", 9, 1, 0.05, Automat::OutOfPosition, 9, 0, kDish},
    {"the wait for its conditions", 9, 1, 2.0, Automat::AsAsked, 0, 0, kDish},
    {"its last count", 5, 2, 3.0, Automat::AsAsked, 5, 1, kDish | kCount},
    {"its last record's transfer", 7, 2, 0.02, Automat::AsAsked, 7, 0, kDish},
    {"its last counting time, refused", 3, 2, 0.001, Automat::TimeRefused, 3, 0, kRefusedTime},
    {"the mechanics' initialisation after the start's STOP", 8, 0, 0.5, Automat::CountLeftRunning,
     8, 0, kCountLeftRunning},
};

struct Action;

// One series of a window, with or without an action at a moment.
struct Series {
    Series(const WindowCase& w, Automat automat) : w(w), automat(automat) {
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
        if (automat == Automat::OutOfPosition) {
            rig.line.sim.scenario().moveStatus[dishOf(w.running)] = 0x40;
        }
        if (automat == Automat::CountLeftRunning) {
            rig.t->link.Count = AutomatCount::StopUnanswered;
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
        rig.line.onRequest = [this, times = 0](const QByteArray& bytes) mutable {
            sentAt.push_back(rig.t.clock.elapsed());
            if (this->automat == Automat::TimeRefused && isOfRunningDish(bytes, 3) &&
                ++times == lastRepetition()) {
                rig.line.sim.scenario().faults.line = {
                    {automatsim::LineFaultKind::WrongEcho, quint8{0x03}, -1}};
            }
            if (onRequest) {
                onRequest(bytes);
            }
        };
        recordWhatTheWindowsAreAsked();
    }

    int dishOf(int row) const { return w.alphaOfRunning > 0 && row > 4 ? row - 4 : row; }

    // A command `code` for the running dish (in BETA-ALFA, of its beta pass too).
    bool isOfRunningDish(const QByteArray& bytes, int code) {
        return RunRig::codeOf(static_cast<quint8>(bytes[0])) == code &&
               rig.t->run.CurrentDishNo == dishOf(w.running) && rig.t->run.RunActive;
    }
    // The running dish's second repetition; in BETA-ALFA, after its alpha row's.
    int lastRepetition() const { return (w.alphaOfRunning > 0 ? 1 : 0) + 2; }

    // The reviews and spectrum drawings asked for, and panel 1's texts, as the windows get them.
    struct Review {
        int row;
        qint16 ticked;
    };
    struct Drawing {
        QString caption;
        std::vector<std::array<qint32, CountResults::kChannels>> curves;
    };
    void recordWhatTheWindowsAreAsked() {
        auto& requests = rig.t->requests;
        requests.ShowRepetitionReview = [this](const WindowRequests::RepetitionReview& r) {
            reviews.push_back({r.window->grid().row(), r.repetitions});
        };
        requests.DrawSpectrum = [this](const SpectrumCopy& spectrum,
                                       const WindowRequests::SpectrumLabels& labels) {
            drawings.push_back({labels.caption, spectrum.curves});
        };
        QObject::connect(&rig.t->statusBar, &StatusBarModel::changed, [this](int panel) {
            if (panel != 1) {
                return;
            }
            panel1 << rig.t->statusBar.text(1);
            if (refusalHolder != nullptr && acted && !heldAtRewrite) {
                heldAtRewrite = refusalHolder->statusText();
            }
        });
    }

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
        answerTheRun();
        rig.window->clickToolKey(QStringLiteral("start"));
        rig.t.dialogs.forgetScript();
    }
    // The run's HV set-up: the configured HV, and its settling windows.
    void answerTheRun() {
        rig.t.dialogs.answer(MsgAnswer::Yes);
        for (int k = 0; k < w.starts; ++k) {
            rig.t.dialogs.closeModal();
        }
    }

    // `action` `moment.after` seconds after the running dish's command `moment.code` of its
    // repetition `moment.repetition` (in BETA-ALFA, of its beta pass: its alpha row counts once),
    // or after the start's first command `moment.code`.
    void at(const Moment& moment, std::function<void()> action) {
        const int nth =
            moment.repetition == 0 ? 1 : (w.alphaOfRunning > 0 ? 1 : 0) + moment.repetition;
        onRequest = [this, &moment, action, nth, seen = 0](const QByteArray& bytes) mutable {
            const RunVariables& run = rig.t->run;
            const bool ofMoment =
                moment.repetition == 0
                    ? RunRig::codeOf(static_cast<quint8>(bytes[0])) == moment.code &&
                          run.StartActive && !run.RunActive
                    : isOfRunningDish(bytes, moment.code);
            if (!ofMoment || ++seen != nth) {
                return;
            }
            rig.t.clock.at(rig.t.clock.elapsed() + moment.after, [this, &moment, action] {
                // The moment is the one named: the command still waits, or none does.
                const LinkState& link = rig.t->link;
                EXPECT_EQ(link.CommandInProgress ? link.ActiveCommand : 0, moment.command)
                    << moment.name;
                // The menus lead to the port, the automat's configuration and the methods.
                EXPECT_EQ(rig.menuStates.empty() ? -1 : rig.menuStates.back(), 0)
                    << "the menus at " << moment.name;
                // The start's moments come before the run's questions: the action's own
                // answers go first.
                if (moment.repetition == 0) {
                    rig.t.dialogs.forgetScript();
                }
                requestsBefore = rig.line.requests.size();
                panel1Before = panel1.size();
                action();
                acted = true;
                // A refused action leaves its answers unasked; the run's are still to come.
                rig.t.dialogs.forgetScript();
                if (moment.repetition == 0) {
                    answerTheRun();
                }
            });
        };
    }

    // What the series leaves: the running dish's row, the result file, the running dish's
    // spectrum file, the voltages sent, the menus switched, when each command went out.
    struct Outcome {
        QStringList row;
        QByteArray file;
        QByteArray spectrum;
        std::vector<std::pair<int, int>> hv;  // code, value
        std::vector<qint16> menus;
        std::vector<double> sentAt;  // [s]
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
        o.sentAt = sentAt;
        return o;
    }

    // The requests written and panel 1's texts from the action on.
    std::vector<QByteArray> requestsAfter() const {
        return {rig.line.requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore),
                rig.line.requests.end()};
    }
    QStringList panel1After() const { return panel1.mid(static_cast<qsizetype>(panel1Before)); }

    const WindowCase& w;
    const Automat automat;
    RunRig rig;
    std::function<void(const QByteArray&)> onRequest;
    std::vector<Review> reviews;
    std::vector<Drawing> drawings;
    QStringList panel1;
    std::vector<double> sentAt;  // [s] each command's time
    bool acted = false;
    std::size_t requestsBefore = 0;
    qsizetype panel1Before = 0;
    // The window whose status bar is to hold the action's refusal, and what it held when panel 1
    // was next rewritten after the action.
    MethodWindow* refusalHolder = nullptr;
    std::optional<QString> heldAtRewrite;
};

// What an action does to the series: nothing, or it stops it.
enum class Effect { None, Stops };

struct Action {
    const char* name;
    std::function<void(Series&)> act;
    unsigned when = kDish;
    Effect effect = Effect::None;
    bool alphaRowOnly = false;  // only where the running dish has an alpha row
    // A refusal: no box, the series' next command on time, and this said in panel 1 (nothing
    // to check when empty) and in a window's status bar, which still holds it after the run's
    // next rewrite of panel 1. nullptr: not refused.
    const char* refusal = nullptr;
    const char* holder = nullptr;  // the window that shows it; nullptr: the series'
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

// The review of `row` opens with the row's own "N [o]" ticked, `repetitions`; while a count runs
// the editor ignores the double click.
void review(Series& s, int row, qint16 repetitions) {
    const bool counting = s.rig.t->run.RunState == 1;
    s.rig.grid().setRow(row);
    s.rig.grid().setCol(kSum);
    EditDishCell(*s.rig.window);
    if (counting) {
        EXPECT_TRUE(s.reviews.empty());
        return;
    }
    ASSERT_EQ(s.reviews.size(), 1u) << "the review of row " << row;
    EXPECT_EQ(s.reviews[0].row, row);
    EXPECT_EQ(s.reviews[0].ticked, repetitions) << "the boxes ticked in the review of row " << row;
}

// The first 256 channels (the short record) of five curves.
using Curves = std::vector<std::vector<qint32>>;
Curves firstChannels(const std::vector<std::array<qint32, CountResults::kChannels>>& curves) {
    Curves out;
    for (const auto& curve : curves) {
        out.emplace_back(curve.begin(), curve.begin() + 256);
    }
    return out;
}

// The five repetitions of a spectrum file: repetition r, channel c at 2 + 4 (5 (c - 1) + r - 1).
Curves repetitionsInFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    Curves out(5, std::vector<qint32>(256));
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 256; ++c) {
            const qsizetype at = 2 + 4 * (5 * (c - 1) + (r - 1));
            out[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] =
                at + 4 <= bytes.size() ? qFromLittleEndian<qint32>(bytes.constData() + at) : -1;
        }
    }
    return out;
}

// The counted row (row 1 in every window) was set to three repetitions, the running dish to two.
constexpr qint16 kCountedRepetitions = 3, kRunningRepetitions = 2;

const QString kStartRefused = QStringLiteral("Meranie už prebieha, ďalší štart nie je možný.");
const char* const kHvRefused =
    "Počas merania série nie je možné meniť VN ani čas merania, plato je možné len prezerať.";
const char* const kHandledDishRefused = "sa práve meria: jej riadok nie je možné meniť";

const Action kActions[] = {
    {"a click on the counted row", [](Series& s) { clickRow(s, s.w.counted); },
     kStart | kDish | kRefusedTime | kCountLeftRunning},
    {"a click on the row marked Er", [](Series& s) { clickRow(s, s.w.marked); },
     kStart | kDish | kRefusedTime},
    {"the counted row's review opened",
     [](Series& s) { review(s, s.w.counted, kCountedRepetitions); }, kStart | kDish},
    {"the running dish's review opened",
     [](Series& s) { review(s, s.w.running, kRunningRepetitions); }},
    {"the counted row's spectra shown",
     [](Series& s) {
         const ReviewedDish dish{s.rig.window->name(), s.w.counted};
         ASSERT_TRUE(ShowDishSpectra(dish));
         const QString path = DishSpectrumFileOf(dish).value_or(QString());
         ASSERT_EQ(s.drawings.size(), 1u);
         EXPECT_EQ(s.drawings[0].caption, QStringLiteral("Spektra : ") + path);
         EXPECT_TRUE(firstChannels(s.drawings[0].curves) == repetitionsInFile(path))
             << "the counted row's repetitions are drawn, not the running dish's";
     }},
    {"the running dish's selection",
     [](Series& s) {
         EXPECT_EQ(WriteSelection({s.rig.window->name(), s.w.running}, {999, 1}),
                   SelectionWrite::Refused);
     },
     kDish, Effect::None, false, kHandledDishRefused},
    {"the running dish's selection, the cursor on the counted row",
     [](Series& s) {
         clickRow(s, s.w.counted);
         EXPECT_EQ(WriteSelection({s.rig.window->name(), s.w.running}, {999, 1}),
                   SelectionWrite::Refused);
     },
     kDish, Effect::None, false, kHandledDishRefused},
    {"the running dish's time edited", [](Series& s) { edit(s, s.w.running, kTime, "200"); }},
    {"the running dish's repetitions edited",
     [](Series& s) { edit(s, s.w.running, kRepetitions, "3"); }},
    {"the running dish's time edited in its alpha row",
     [](Series& s) { edit(s, s.w.alphaOfRunning, kTime, "200"); }, kDish, Effect::None, true},
    {"its alpha row's code deleted",
     [](Series& s) {
         const int row = s.w.alphaOfRunning;
         press(s, 46, 0, row, 1, row, 1);
     },
     kDish, Effect::None, true},
    {"a time and repetitions pasted into its alpha row",
     [](Series& s) {
         s.rig.t->clipBlock = {1, 1, kTime, kRepetitions};
         QApplication::clipboard()->setText(QStringLiteral("200\t3"));
         const int row = s.w.alphaOfRunning;
         press(s, 86, kCtrlBit, row, kTime, row, kTime);
     },
     kDish, Effect::None, true},
    {"Delete over the running dish's time",
     [](Series& s) { press(s, 46, 0, s.w.running, kTime, s.w.running, kTime); }},
    {"a plateau read in the working-point window",
     [](Series& s) {
         s.rig.t.dialogs.answerOpenFile(s.plateauFile());
         PlateauToolKey(QStringLiteral("nacti"));
     },
     kStart | kDish},
    {"the working point set there, Yes",
     [](Series& s) {
         s.rig.t.dialogs.answer(MsgAnswer::Yes);
         PlateauToolKey(QStringLiteral("nastav"));
     },
     kStart | kDish, Effect::None, false, kHvRefused},
    {"the plateau analysed there",
     [](Series& s) {
         s.rig.t.dialogs.answer(MsgAnswer::No).answer(MsgAnswer::No);
         PlateauToolKey(QStringLiteral("anal"));
     },
     kDish, Effect::None, false, kHvRefused},
    {"a plateau measured by hand",
     [](Series&) { MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1700), 10); },
     kStart | kCount, Effect::None, false, kHvRefused},
    {"another window evaluated, its efficiency declined",
     [](Series& s) {
         s.rig.t.dialogs.answer(MsgAnswer::No);
         s.rig.t->methodWindows.get(QStringLiteral("Mereni7")).clickToolKey(u"anal"_qs);
     },
     kStart | kDish},
    {"new channel windows",
     [](Series& s) {
         s.rig.t.dialogs.answerModal([](QDialog& d) {
             for (int k = 0; k < 16; k += 2) {
                 d.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(k))->setText(u"200"_qs);
             }
             d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"))->click();
         });
         ShowRoiDialog();
     },
     kStart | kDish, Effect::None, false, "Počas merania série nie je možné meniť okná kanálov."},
    {"another window's efficiency declined, then a row edited in the count",
     [](Series& s) {
         s.rig.t.dialogs.answer(MsgAnswer::No);
         s.rig.t->methodWindows.get(QStringLiteral("Mereni7")).clickToolKey(u"anal"_qs);
         edit(s, s.w.counted, kTime, "200");
         EXPECT_EQ(s.rig.grid().cell(s.w.counted, kTime), u"5"_qs)
             << "the editor opened while the dish counts";
     },
     kCount},
    {"the running window closed",
     [](Series& s) {
         const QString name = s.rig.window->name();
         const std::size_t boxes = s.rig.t.dialogs.messages().size();
         s.rig.window->requestClose();
         ASSERT_TRUE(s.rig.t->methodWindows.isLoaded(name)) << "the series' own window";
         // A box would hold the run underneath it until the operator closed it.
         EXPECT_EQ(s.rig.t.dialogs.messages().size(), boxes);
         if (s.w.closeUnloads) {
             EXPECT_EQ(s.rig.window->statusText(),
                       u"Meranie tejto metódy prebieha. Okno nie je možné zatvoriť, kým sa "
                       u"meranie neskončí."_qs);
         }
     },
     kStart | kCount, Effect::None, false, ""},
    {"the start key pressed again, there and in another window",
     [](Series& s) {
         EXPECT_FALSE(s.rig.window->toolButtonEnabled(1)) << "the running window's start key";
         s.rig.window->clickToolKey(QStringLiteral("start"));
         MethodWindow& other = s.rig.t->methodWindows.get(QStringLiteral("Mereni1"));
         other.clickToolKey(QStringLiteral("start"));
         EXPECT_EQ(other.statusText(), kStartRefused) << "in the window's own status bar";
         EXPECT_EQ(s.rig.t->statusBar.text(1), kStartRefused);
     },
     kStart | kCount, Effect::None, false, "Meranie už prebieha, ďalší štart nie je možný.",
     "Mereni1"},
    {"the service menu's stop", [](Series&) { RunServiceItem(7); }, kStart | kDish, Effect::Stops},
};

class RunningSeriesActions : public testing::TestWithParam<WindowCase> {};

std::string windowName(const testing::TestParamInfo<WindowCase>& info) {
    return info.param.window;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Windows, RunningSeriesActions, testing::ValuesIn(kWindows), windowName);

TEST_P(RunningSeriesActions, LeaveTheRunningDishAsItIsWithoutThem) {
    const WindowCase& w = GetParam();
    for (const Automat automat : {Automat::AsAsked, Automat::OutOfPosition, Automat::TimeRefused,
                                  Automat::CountLeftRunning}) {
        if (automat == Automat::TimeRefused && !w.failureMark) {
            continue;
        }
        // One Program at a time: the series without an action ends before the others begin.
        const Series::Outcome expected = [&w, automat] {
            Series plain(w, automat);
            plain.start();
            return plain.outcome();
        }();
        ASSERT_FALSE(expected.file.isEmpty());
        ASSERT_EQ(expected.row.value(1), automat == Automat::OutOfPosition ? u"Er"_qs : u"VZO"_qs);
        if (automat != Automat::OutOfPosition) {
            ASSERT_EQ(
                expected.row.value(3),
                automat == Automat::TimeRefused
                    ? u"POZOR, meranie prerušené t[s]=0 PC-QRV 3 (komunikácia - príkaz č.:3) vzorka"_qs
                    : u"vzorka"_qs);
        }
        ASSERT_EQ(expected.row.value(kRepetitions),
                  automat == Automat::TimeRefused ? u"1"_qs : u"2"_qs);
        for (const Moment& moment : kMoments) {
            if (moment.automat != automat) {
                continue;
            }
            for (const Action& action : kActions) {
                if ((action.when & moment.when) == 0 ||
                    (action.alphaRowOnly && w.alphaOfRunning == 0)) {
                    continue;
                }
                SCOPED_TRACE(std::string(action.name) + " during " + moment.name);
                Series s(w, automat);
                const bool refusalShown = action.refusal != nullptr && *action.refusal != '\0';
                if (refusalShown) {
                    s.refusalHolder =
                        action.holder == nullptr
                            ? s.rig.window
                            : &s.rig.t->methodWindows.get(QLatin1String(action.holder));
                }
                std::size_t boxes = 0;
                s.at(moment, [&s, &action, &boxes] {
                    if (action.refusal != nullptr) {
                        // An operator takes 40 s to read a box, and the run waits under it.
                        s.rig.t.dialogs.onMessage = [&s](const ScriptedDialogs::Call&) {
                            s.rig.t.clock.advance(kBoxReadSeconds);
                        };
                    }
                    const std::size_t before = s.rig.t.dialogs.messages().size();
                    action.act(s);
                    boxes = s.rig.t.dialogs.messages().size() - before;
                    s.rig.t.dialogs.onMessage = nullptr;
                });
                s.start();
                ASSERT_TRUE(s.acted);
                if (action.effect == Effect::Stops) {
                    // The series ends where the stop found it: no count after it, a STOP only
                    // where one may run, and the menus and the start key back.
                    const auto after = s.requestsAfter();
                    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                                            [](const QByteArray& r) {
                                                return RunRig::codeOf(static_cast<quint8>(r[0])) ==
                                                       5;
                                            }),
                              0)
                        << "a count after the stop";
                    EXPECT_EQ(std::count(after.begin(), after.end(), QByteArray(1, '\x06')),
                              moment.stopsSentHere);
                    EXPECT_FALSE(s.panel1After().contains(u"Meranie bolo úspěšne ukončené..."_qs))
                        << "a count of the series' own told as its end";
                    EXPECT_FALSE(s.rig.t->run.StartActive || s.rig.t->run.RunActive);
                    EXPECT_EQ(s.rig.menuStates.back(), 1);
                    EXPECT_TRUE(s.rig.window->toolButtonEnabled(1));
                    continue;
                }
                const Series::Outcome got = s.outcome();
                if (action.refusal != nullptr) {
                    EXPECT_EQ(boxes, 0u) << "a refusal in a box";
                    EXPECT_TRUE(
                        s.panel1After().join(u'|').contains(QString::fromUtf8(action.refusal)))
                        << s.panel1After().join(u'|').toStdString();
                    if (refusalShown) {
                        ASSERT_TRUE(s.heldAtRewrite) << "panel 1 never rewritten after it";
                        EXPECT_TRUE(s.heldAtRewrite->contains(QString::fromUtf8(action.refusal)))
                            << "the window's status bar after the run's next panel 1: "
                            << s.heldAtRewrite->toStdString();
                    }
                    // The run's next command goes out when it would without the action.
                    const std::size_t next = s.requestsBefore;
                    ASSERT_LT(next, got.sentAt.size());
                    ASSERT_LT(next, expected.sentAt.size());
                    EXPECT_NEAR(got.sentAt[next], expected.sentAt[next], 0.5)
                        << "command " << next + 1 << " of the series";
                }
                EXPECT_EQ(got.row, expected.row);
                EXPECT_EQ(got.file, expected.file) << "the result file";
                EXPECT_TRUE(got.spectrum == expected.spectrum) << "the running dish's spectra";
                EXPECT_EQ(got.hv, expected.hv);
                EXPECT_EQ(got.menus, expected.menus);
            }
        }
    }
}
