#include "core/numbers.h"
#include "grid_cells.h"
#include "laboratory_locale.h"
#include "methods/evaluation/beta_evaluation.h"
#include "methods/evaluation/beta_series.h"
#include "methods/files/grid_file_io.h"
#include "methods/runs/alpha_par4_run.h"
#include "methods/runs/beta_run.h"
#include "methods/runs/ra226_run.h"
#include "run_rig.h"
#include "saved_series.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

// A series being measured belongs to its window and its run: the keys of the other windows
// leave it and its file alone, a dish counted again keeps nothing of its earlier results, and
// what the run notes and shows is about that series. Started by the BETA window's start key on
// the simulated automat.

namespace {

constexpr int kDescription = 3, kSum = 10, kActivity = 11, kUncertainty = 14;

// No fixture: a table's cases each need a fresh Program, and only one may live at a time.
struct RunningSeries {
    RunningSeries() {
        SetBetaSettings(rig.t->config);
        rig.t->config.MeasureInterval = 3;
        rig.t->config.MainHvTable[2] = 1650;
        for (const char* folder : {"BETA", "PB210"}) {
            QDir(rig.t.dataFolder()).mkdir(QString::fromLatin1(folder));
        }
    }
    QString path(const char* name) const {
        return QDir(rig.t.dataFolder()).filePath(QString::fromUtf8(name));
    }
    MethodWindow& window(const char* name) { return rig.t->methodWindows.get(QLatin1String(name)); }
    // `action` `seconds` after the `n`-th request of command `code` went out.
    void after(int code, int n, double seconds, std::function<void()> action) {
        rig.line.onRequest = [this, code, n, seconds, action,
                              seen = 0](const QByteArray& bytes) mutable {
            if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == code && ++seen == n) {
                rig.t.clock.at(rig.t.clock.elapsed() + seconds, action);
            }
        };
    }
    // The name prompt, then the HV question answered with the configured voltages.
    void start(const char* name) {
        rig.t.dialogs.answerText(QString::fromLatin1(name));
        rig.t.dialogs.answer(MsgAnswer::Yes);
        rig.t.dialogs.closeModal();
    }
    void stop() { rig.window->clickToolKey(QStringLiteral("stop")); }
    // The start key on a series with a resume dish: the name prompt, the dish to begin at, then
    // the HV question answered with the configured voltages.
    void startAgainAt(const char* dish) {
        rig.t.dialogs.answerText(QStringLiteral("again"));
        rig.t.dialogs.answerText(QString::fromLatin1(dish));
        rig.t.dialogs.answer(MsgAnswer::Yes);
        rig.t.dialogs.closeModal();
    }

    RunRig rig;
};

// The grid holds `rows` as rows 1 on ("column=text|…" each) and nothing below them.
void setRowCells(DishGrid& grid, const std::vector<const char*>& rows) {
    grid.setRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (const auto& [col, text] : cellsOf(rows[k])) {
            grid.setCell(static_cast<int>(k) + 1, col, text);
        }
    }
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A row line of 21 columns: column 0 `dish`, then the cells given, the others empty.
QByteArray rowLine(int dish, std::initializer_list<std::pair<int, const char*>> cells) {
    QList<QByteArray> texts(21);
    texts[0] = QByteArray::number(dish);
    for (const auto& [col, text] : cells) {
        texts[col] = text;
    }
    return texts.join('\t') + "\r\n";
}

// A dish counted again under each laboratory locale: what goes with its counts goes in both.
class RunningSeriesResume : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, RunningSeriesResume, LaboratoryLocales(), LocaleName);

}  // namespace

// What the keys of the Pb-210 window do while the BETA series is measured (its second dish):
// nothing that changes the running series or its file, while a save elsewhere still writes.
// Afterwards the running file holds all three dishes counted and the Pb-210 file is as it was.
TEST(RunningSeriesKeys, OtherWindowsLeaveTheRunningSeriesAlone) {
    struct Case {
        const char* what;
        const char* key;
        const char* chosen;   // the file dialog's answer; nullptr: none asked
        const char* refusal;  // panel 1; nullptr: the key acts
    };
    const Case cases[] = {
        {"load", "load", "PB210/p.pbb", "Počas merania nie je možné meniť sériu."},
        {"save over the running file", "save", "BETA/serie.BET",
         "Súbor meranej série nie je možné počas merania prepísať."},
        {"save over the running file named in other letters", "save", "BETA/SERIE.bet",
         "Súbor meranej série nie je možné počas merania prepísať."},
        {"new series", "novy", nullptr, "Počas merania nie je možné meniť sériu."},
        {"save to another file", "save", "PB210/copy.pbb", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningSeries s;
        s.rig.fill({{"POZ", "10", "1"}, {"VZO", "10", "1"}, {"VZO", "10", "1"}});
        const QByteArray pbFile = QByteArray(" 1 \r\n 21 \r\n 1 \r\n01.12.2026 08:00\r\n") +
                                  rowLine(1, {{1, "VZO"}, {2, "Pb"}});
        writeFile(s.path("PB210/p.pbb"), pbFile);
        MethodWindow& pb = s.window("Mereni7");
        ASSERT_TRUE(GridFileIO(pb, s.path("PB210/p.pbb"), 1));
        s.start("serie");
        if (c.chosen != nullptr) {
            const QString file = s.path(c.chosen);
            c.key == std::string_view("load") ? s.rig.t.dialogs.answerOpenFile(file)
                                              : s.rig.t.dialogs.answerSaveFile(file);
        }
        QString panel;
        s.after(9, 2, 0.5, [&] {
            s.rig.t->statusBar.setText(1, QString());
            pb.clickToolKey(QString::fromLatin1(c.key));
            panel = s.rig.t->statusBar.text(1);
        });
        pb.setStatusText(QString());
        s.rig.window->clickToolKey(QStringLiteral("start"));

        EXPECT_EQ(panel, c.refusal != nullptr ? QString::fromUtf8(c.refusal) : QString());
        if (c.refusal != nullptr) {
            EXPECT_EQ(pb.statusText(), QString::fromUtf8(c.refusal))
                << "kept in the window's own bar, which the run does not rewrite";
        }
        const auto running = savedSeries(s.path("BETA/serie.BET"));
        ASSERT_TRUE(running.has_value());
        ASSERT_EQ(running->rowCells.size(), 3u);
        for (const QStringList& row : running->rowCells) {
            EXPECT_FALSE(row.value(kSum).isEmpty()) << "every dish counted and saved";
        }
        EXPECT_EQ(bytesOf(s.path("PB210/p.pbb")), pbFile);
        EXPECT_EQ(pb.grid().cell(1, 2), QStringLiteral("Pb"));
        EXPECT_EQ(QFile::exists(s.path("PB210/copy.pbb")), c.refusal == nullptr);
        s.rig.t.dialogs.forgetScript();
    }
}

// An evaluated series loaded to resume at dish 2, stopped while dish 2 waits for its counting
// conditions: dish 2 keeps no result beside the counts it no longer has, in the grid and in the
// file; dishes 1 and 3, not counted again, keep theirs.
TEST_P(RunningSeriesResume, ADishCountedAgainLosesItsOldResults) {
    RunningSeries s;
    RunRig& rig = s.rig;
    const QByteArray evaluated =
        QByteArray(" 3 \r\n 21 \r\n 2 \r\n01.12.2026 08:00\r\n") +
        rowLine(1, {{1, "POZ"}, {4, "10"}, {5, "1"}, {10, "20"}, {15, "20"}}) +
        rowLine(2, {{1, "VZO"},
                    {4, "10"},
                    {5, "1"},
                    {9, "0.2500"},
                    {10, "500"},
                    {11, "9.600E+01"},
                    {12, "1.1E+00"},
                    {13, "2.2E+00"},
                    {14, "3.3E+00"},
                    {15, "500"}}) +
        rowLine(3, {{1, "VZO"}, {4, "10"}, {5, "1"}, {10, "300"}, {11, "5.6E+01"}, {15, "300"}});
    writeFile(s.path("BETA/old.BET"), evaluated);
    ASSERT_TRUE(GridFileIO(*rig.window, s.path("BETA/old.BET"), 1));
    s.startAgainAt("2");                     // the first dish
    s.after(9, 1, 2.5, [&s] { s.stop(); });  // the condition wait of dish 2
    rig.window->clickToolKey(QStringLiteral("start"));

    const DishGrid& g = rig.grid();
    for (int col = kActivity; col <= kUncertainty; ++col) {
        EXPECT_EQ(g.cell(2, col), QString()) << "column " << col;
    }
    EXPECT_EQ(g.cell(2, 15), QStringLiteral("0")) << "the interrupted repetition";
    EXPECT_EQ(g.cell(3, kActivity), QStringLiteral("5.6E+01"));
    EXPECT_EQ(g.cell(1, kSum), QStringLiteral("20"));
    const auto saved = savedSeries(s.path("BETA/again.BET"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rowCells.at(1).value(kActivity), QString());
    EXPECT_EQ(saved->rowCells.at(2).value(kActivity), QStringLiteral("5.6E+01"));
}

// A dish that other dishes' results were worked out with (a background, an efficiency standard),
// stopped 4 s into its count again: the results that used it go with its own, in the grid and
// in the file; inputs stay, and so do the results of samples before a standard (worked out with
// an earlier efficiency).
TEST_P(RunningSeriesResume, ADishOthersUsedEmptiesTheirResultsToo) {
    struct Case {
        const char* what;
        const char* window;
        const RunVariant* variant;
        qint16 detector;
        int firstRepetition;                             // its column
        std::vector<const char*> rows;                   // rows 1, 2, … before the start
        int resume;                                      // the dish counted again
        std::vector<std::pair<int, const char*>> after;  // row, cells
    };
    const Case cases[] = {
        {"Ra-226, its background",
         "trasa01",
         &kRa226Run,
         1,
         15,
         {"1=POZ|4=10|5=1|8=20|15=20",
          "1=VZO|4=10|5=1|6=500|7=0.2500|8=900|11=1.2E+00|12=3.4E-01|13=5.6E-01|14=7.8E-02|"
          "15=900|20=1.0100",
          "1=URA|4=10|5=1|7=0.3000|8=800|11=50|15=800|20=1.0100"},
         1,
         {{2, "6=500|7=|8=900|11=|12=|13=|14=|20="}, {3, "7=|8=800|11=50|20="}}},
        {"Ra-226, its standard",
         "trasa01",
         &kRa226Run,
         1,
         15,
         {"1=VZO|4=10|5=1|7=0.2500|8=900|11=1.2E+00|15=900", "1=POZ|4=10|5=1|8=20|15=20",
          "1=URA|4=10|5=1|7=0.3000|8=800|11=50|15=800"},
         3,
         {{1, "7=|8=900|11="}, {2, "8=20"}, {3, "7=|11=50"}}},
        {"BETA, its background",
         "Mereni4",
         &kBetaRun,
         2,
         15,
         {"1=POZ|4=10|5=1|10=20|15=20", "1=KCL|4=10|5=1|9=0.5000|10=800|15=800",
          "1=VZO|4=10|5=1|10=500|11=9.600E+01|12=1.1E+00|13=2.2E+00|14=3.3E+00|15=500"},
         1,
         {{2, "9=|10=800"}, {3, "10=500|11=|12=|13=|14="}}},
        {"BETA, its standard after a sample",
         "Mereni4",
         &kBetaRun,
         2,
         15,
         {"1=POZ|4=10|5=1|10=20|15=20", "1=VZO|4=10|5=1|10=300|11=5.6E+01|15=300",
          "1=KCL|4=10|5=1|9=0.5000|10=800|15=800",
          "1=VZO|4=10|5=1|10=500|11=9.600E+01|14=3.3E+00|15=500"},
         3,
         {{1, "10=20"}, {2, "11=5.6E+01"}, {3, "9="}, {4, "10=500|11=|14="}}},
        {"ALFA par. 4, its background before a pair",
         "Mereni1",
         &kAlphaPar4Run,
         1,
         16,
         {"1=POZ|4=10|5=1|11=20|16=20",
          "1=VZO|4=10|5=1|9=0.5|11=500|12=1.1E+00|13=2.2E+00|14=3.3E+00|15=4.4E+00|16=500|"
          "21=1.000E-02",
          "1=VZP|4=10|5=1|8=1000|11=700|16=700"},
         1,
         {{2, "9=0.5|11=500|12=|13=|14=|15=|21="}, {3, "8=1000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRig rig(RunRig::defaultScenario(c.detector));
        auto& config = rig.t->config;
        config.DetectorType = c.detector;
        config.MeasureInterval = 1;
        config.MainHvTable = {1510, 1520, 1530, 1540, 1550};
        config.SecondaryHvTable = {810, 820, 830, 840, 850};
        rig.window = &rig.t->methodWindows.get(QLatin1String(c.window));
        setRowCells(rig.grid(), c.rows);
        rig.useResultFile(QStringLiteral("serie.RES"));
        rig.window->setResumeDish(static_cast<qint16>(c.resume));
        rig.t->run.RunState = 1;
        if (c.resume > 1) {
            rig.t.dialogs.answerText(QString::number(c.resume));
        }
        rig.t.dialogs.answer(MsgAnswer::Yes);  // the slot's HV
        if (c.detector == 2) {
            rig.t.dialogs.closeModal();  // its settling
        }
        bool counting = false;
        rig.line.onRequest = [&rig, &counting](const QByteArray& bytes) {
            if (!counting && RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5) {
                counting = true;
                rig.t.clock.at(rig.t.clock.elapsed() + 4.0,
                               [&rig] { rig.window->clickToolKey(QStringLiteral("stop")); });
            }
        };
        RecordingRun(*rig.window, *c.variant).run();

        ASSERT_TRUE(counting);
        const DishGrid& g = rig.grid();
        EXPECT_EQ(g.cell(c.resume, c.firstRepetition), QStringLiteral("0"))
            << "the interrupted count";
        const auto saved = savedSeries(rig.resultFile());
        ASSERT_TRUE(saved.has_value());
        for (const auto& [row, cells] : c.after) {
            for (const auto& [col, text] : cellsOf(cells)) {
                const std::string where =
                    "row " + std::to_string(row) + ", column " + std::to_string(col);
                EXPECT_EQ(g.cell(row, col), text) << where;
                EXPECT_EQ(saved->rowCells.at(static_cast<std::size_t>(row - 1)).value(col), text)
                    << where << " in the file";
            }
        }
    }
}

// A BETA series evaluated, then started again at its KCL dish and stopped 4 s into its count:
// every sample loses the standard's efficiency, in the grid and in the file, although under a
// decimal comma the sample not counted yet shows it with a point (read back by the evaluation)
// and the counted one with a comma. A sample whose efficiency the operator typed after the
// evaluation keeps it, even as the very text the standard wrote. KCL: 800 counts in 10 s
// against 2 /s of background over 32 Bq: ε 2.4375.
TEST_P(RunningSeriesResume, AStandardCountedAgainTakesItsEfficiencyFromEverySample) {
    RunningSeries s;
    RunRig& rig = s.rig;
    DishGrid& g = rig.grid();
    setRowCells(g, {"1=POZ|4=10|5=1|10=20|15=20", "1=KCL|4=10|5=1|10=800|15=800",
                    "1=VZO|4=10|5=1|10=500|15=500", "1=VZO|4=10|5=1", "1=VZO|4=10|5=1"});
    ASSERT_TRUE(EvaluateBetaSeries(g, 0));
    ASSERT_EQ(g.cell(3, 9), shown("2.4375"));
    ASSERT_EQ(g.cell(4, 9), QStringLiteral("2.4375"));
    g.setCell(5, 9, shown("2.4375"));
    rig.window->setResumeDish(2);
    s.startAgainAt("2");  // the first dish
    s.after(5, 1, 4.0, [&s] { s.stop(); });
    rig.window->clickToolKey(QStringLiteral("start"));

    EXPECT_EQ(g.cell(2, 15), QStringLiteral("0")) << "the interrupted count";
    const auto saved = savedSeries(s.path("BETA/again.BET"));
    ASSERT_TRUE(saved.has_value());
    for (int row = 2; row <= 5; ++row) {
        const QString efficiency = row == 5 ? shown("2.4375") : QString();
        EXPECT_EQ(g.cell(row, 9), efficiency) << "row " << row;
        EXPECT_EQ(saved->rowCells.at(static_cast<std::size_t>(row - 1)).value(9), efficiency)
            << "row " << row << " in the file";
    }
    EXPECT_EQ(g.cell(3, kActivity), QString());
}

// A BETA series stopped after dish 3 (the background, a KCL standard, a sample; a second KCL and
// a sample wait), evaluated, saved and loaded by the window's keys, then resumed at the second
// KCL and stopped 4 s into its count. That KCL showed the first one's efficiency, as the
// evaluation writes it into every standard row, but gave none: the first KCL keeps its
// efficiency, the sample its result and the efficiency it was worked out with, in the grid and
// in the file. KCL: 800 counts in 10 s against 2 /s of background over 32 Bq: ε 2.4375; the
// sample, 500 counts in 10 s: net 48 /s over ε Y = 2.4375 × 0.8: A = 2.462E+01.
TEST_P(RunningSeriesResume, ALoadedSeriesResumedAtItsNextStandardKeepsWhatTheFirstGave) {
    RunningSeries s;
    RunRig& rig = s.rig;
    DishGrid& g = rig.grid();
    setRowCells(g, {"1=POZ|4=10|5=1|10=20|15=20", "1=KCL|4=10|5=1|10=800|15=800",
                    "1=VZO|4=10|5=1|10=500|15=500", "1=KCL|4=10|5=1", "1=VZO|4=10|5=1"});
    rig.window->setResumeDish(4);
    rig.window->clickToolKey(QStringLiteral("anal"));
    rig.t.dialogs.answerSaveFile(s.path("BETA/stopped.BET"));
    rig.window->clickToolKey(QStringLiteral("save"));
    g.setRows(2);
    rig.t.dialogs.answerOpenFile(s.path("BETA/stopped.BET"));
    rig.window->clickToolKey(QStringLiteral("load"));
    ASSERT_EQ(g.rows(), 6);
    for (int row = 2; row <= 4; ++row) {
        QString efficiency = g.cell(row, 9);
        EXPECT_FLOAT_EQ(ParseSingle(efficiency), 2.4375f) << "row " << row << " loaded";
    }
    EXPECT_EQ(g.cell(3, kActivity), shown("2.462E+01"));
    const DishGrid loaded = g;

    s.startAgainAt("4");  // the second KCL
    s.after(5, 1, 4.0, [&s] { s.stop(); });
    rig.window->clickToolKey(QStringLiteral("start"));

    EXPECT_EQ(g.cell(4, 15), QStringLiteral("0")) << "the interrupted count";
    EXPECT_EQ(g.cell(4, 9), QString()) << "what it showed goes with its count";
    const auto saved = savedSeries(s.path("BETA/again.BET"));
    ASSERT_TRUE(saved.has_value());
    for (const auto& [row, col] : {std::pair{2, 9}, {3, 9}, {3, kActivity}, {3, kUncertainty}}) {
        const std::string where = "row " + std::to_string(row) + ", column " + std::to_string(col);
        EXPECT_EQ(g.cell(row, col), loaded.cell(row, col)) << where;
        EXPECT_EQ(saved->rowCells.at(static_cast<std::size_t>(row - 1)).value(col),
                  loaded.cell(row, col))
            << where << " in the file";
    }
}

// The stop note of a dish tells the seconds counted of that dish: none when the stop came before
// its count (dish 1 was counted 10 s before it), the seconds so far when it came during it, and
// so when the automat broke the count off itself (0E, however often in the read). The stop key is
// off while the dish moves; the link's giving up (RunState 2) ends the move.
TEST(RunningSeriesStop, TheNoteTellsTheSecondsOfTheStoppedDish) {
    enum class By { Operator, Link, Automat };
    struct Case {
        const char* when;
        int code, nth;  // the request after which the stop comes
        double after;   // [s]
        By by;
        const char* note;
        const char* endBytes = nullptr;  // the automat's, By::Automat
    };
    const Case cases[] = {
        {"during the dish move", 9, 2, 0.05, By::Link, "POZOR, meranie prerušené t[s]=0"},
        {"in the condition wait", 9, 2, 2.5, By::Operator, "POZOR, meranie prerušené t[s]=0"},
        {"4 s into the count", 5, 3, 4.0, By::Operator, "POZOR, meranie prerušené t[s]=4"},
        // Set during dish 1's count: the automat sends 0E 4 s into dish 2's, alone or twice in
        // one read.
        {"broken off 4 s into the count", 5, 2, 1.0, By::Automat, "POZOR, meranie prerušené t[s]=4",
         "0e"},
        {"broken off 4 s into the count, 0E 0E in one read", 5, 2, 1.0, By::Automat,
         "POZOR, meranie prerušené t[s]=4", "0e0e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        RunningSeries s;
        s.rig.fill({{"VZO", "10", "1"}, {"VZO", "10", "1"}});
        s.start("serie");
        s.after(c.code, c.nth, c.after, [&s, &c] {
            switch (c.by) {
                case By::Link:
                    s.rig.t->run.RunState = 2;
                    break;
                case By::Operator:
                    s.stop();
                    break;
                case By::Automat:
                    s.rig.line.sim.scenario().faults.endBytes = QByteArray::fromHex(c.endBytes);
                    s.rig.line.sim.scenario().faults.endByteAfterStart = 4.0;
                    break;
            }
        });
        s.rig.window->clickToolKey(QStringLiteral("start"));
        EXPECT_EQ(s.rig.grid().cell(2, kDescription), QString::fromUtf8(c.note));
        EXPECT_FALSE(s.rig.grid().cell(1, kSum).isEmpty());
    }
}

// Ra-226 with a proportional detector: after the refusal the run asks nothing more (not the
// first dish of the loaded series either), writes no file, and the window keeps the loaded
// series' caption and file.
TEST(RunningSeriesRefused, ARefusedRa226RunEndsAtOnce) {
    RunRig rig(RunRig::defaultScenario(2));
    rig.t->config.DetectorType = 2;
    QDir(rig.t.dataFolder()).mkdir(QStringLiteral("QRV_3R"));
    const QString loaded = QDir(rig.t.dataFolder()).filePath(QStringLiteral("QRV_3R/old.Q3R"));
    writeFile(loaded, QByteArray(" 3 \r\n 21 \r\n 3 \r\n01.12.2026 08:00\r\n") +
                          rowLine(1, {{1, "POZ"}, {4, "10"}, {5, "1"}}) +
                          rowLine(2, {{1, "VZO"}, {4, "10"}, {5, "1"}}) +
                          rowLine(3, {{1, "VZO"}, {4, "10"}, {5, "1"}}));
    MethodWindow& ra = rig.t->methodWindows.get(QStringLiteral("trasa01"));
    ASSERT_TRUE(GridFileIO(ra, loaded, 1));
    ra.setResultFile(loaded);  // as the load key leaves it
    ra.setCaption(QStringLiteral("Metoda QRV3 - Ra-226 ") + loaded);
    rig.t.dialogs.answerText(QStringLiteral("nova"));
    ra.clickToolKey(QStringLiteral("start"));

    const QString file = QDir(rig.t.dataFolder()).filePath(QStringLiteral("QRV_3R/nova.Q3R"));
    const auto messages = rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("Pozor, inštalovaný detektor nie je vhodný pre meranie touto metódou")));
    EXPECT_EQ(rig.t.dialogs.calls.back().kind, ScriptedDialogs::Kind::Message)
        << "nothing asked after the refusal";
    EXPECT_EQ(rig.codes(), QStringLiteral("3 5 7 8"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(ra.caption(), QStringLiteral("Metoda QRV3 - Ra-226 ") + loaded);
    EXPECT_EQ(ra.resultFile(), loaded);
    EXPECT_FALSE(rig.t->run.RunActive);
}
