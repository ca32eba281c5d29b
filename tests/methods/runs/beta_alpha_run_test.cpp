#include "methods/runs/beta_alpha_run.h"

#include "methods/files/grid_file_io.h"
#include "run_rig.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The BETA-ALFA run on the simulated automat: two passes over the same dishes, the voltages of
// slot 1 and slot 3, column 0's dish numbers, the spectra by pass, the efficiency steps.

namespace {

struct Call {
    qint16 flag;
    int row;       // the run was at
    QString code;  // counted last
    bool operator==(const Call&) const = default;
};

// The evaluations recorded, not run: which of them exists must not change what is seen here.
class RecordingBetaAlphaRun final : public BetaAlphaRun {
public:
    using BetaAlphaRun::BetaAlphaRun;
    std::vector<Call> calls;

protected:
    bool evaluate(qint16 flag) override {
        calls.push_back({flag, i_, lastCode_});
        return true;
    }
};

// Slot k has the main HV 1500 + 10k and the secondary 800 + 10k. Two dishes: the alpha half in
// rows 1-2, the separator row 3, the beta half in rows 4-5.
struct BetaAlphaRig {
    explicit BetaAlphaRig(qint16 detector = 2) : rig(RunRig::defaultScenario(detector)) {
        QObject::connect(&rig.t->statusBar, &StatusBarModel::changed, [this](int panel) {
            if (panel == 1) {
                panel1 << rig.t->statusBar.text(1);
            }
        });
        rig.window = &rig.t->methodWindows.get(QStringLiteral("Mereni8"));
        auto& c = rig.t->config;
        c.DetectorType = detector;
        c.MeasureInterval = 1;
        c.SaveSpectraFlag = 1;
        c.MainHvTable = {1510, 1520, 1530, 1540, 1550};
        c.SecondaryHvTable = {810, 820, 830, 840, 850};
        rig.useResultFile(QStringLiteral("serie_abm.ABM"));
        rig.t->run.RunState = 1;
        rig.window->setResumeDish(1);
        DishGrid& g = rig.grid();
        g.setRows(6);
        const char* rows[][4] = {{"1 alfa", "URA", "10", "1"},
                                 {"2 alfa", "VZO", "10", "2"},
                                 {"", "", "", ""},
                                 {"1 beta", "KCL", "10", "1"},
                                 {"2 beta", "vzo", "10", "1"}};
        for (int r = 0; r < 5; ++r) {
            for (int col : {0, 1}) {
                g.setCell(r + 1, col, QLatin1String(rows[r][col]));
            }
            g.setCell(r + 1, 4, QLatin1String(rows[r][2]));
            g.setCell(r + 1, 5, QLatin1String(rows[r][3]));
        }
        // The colour of column 0 of the current row whenever a dish is moved.
        rig.line.onRequest = [this](const QByteArray& bytes) {
            if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 9) {
                DishGrid& grid = rig.grid();
                marks.push_back(grid.cellBackColor(grid.row(), 0));
            }
        };
    }
    std::vector<Call> run() {
        RecordingBetaAlphaRun r(*rig.window);
        r.run();
        return r.calls;
    }
    // Yes to the voltages, and the settling window of a proportional detector at each pass.
    void confirm() {
        rig.t.dialogs.answer(MsgAnswer::Yes);
        if (rig.t->config.DetectorType == 2) {
            rig.t.dialogs.closeModal().closeModal();
        }
    }
    QString cell(int row, int col) { return rig.grid().cell(row, col); }
    bool spectrum(const char* name) {
        return QFile::exists(QDir(rig.t.dataFolder()).filePath(QLatin1String(name)));
    }

    RunRig rig;
    QStringList panel1;
    std::vector<QColor> marks;
};

const QColor kGreen(0, 255, 0), kYellow(255, 255, 0);

}  // namespace

TEST(BetaAlphaRun, BothPassesOverTheSameDishes) {
    BetaAlphaRig b;
    b.rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 200}};  // by dish
    b.confirm();
    const auto calls = b.run();

    const auto messages = b.rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("Napätie pre meranie BETA : 1530 [V]\r"
                                                  "Napätie pre vedĺajší detektor : 830 [V]\r"
                                                  "Napätie pre meranie ALFA : 1510 [V]\r"
                                                  "Chcete pokračovať v meraní ?"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(messages[0].title.isEmpty());

    // Slot 1 at row 1, slot 3 at row 4; the separator row is never handled.
    EXPECT_EQ(b.rig.codes(), QStringLiteral("1 2 9 3 5 7 9 3 5 7 3 5 7 1 2 9 3 5 7 9 3 5 7 9"));
    std::vector<int> values;
    for (const auto& r : b.rig.line.decoded()) {
        const int code = RunRig::codeOf(static_cast<quint8>(r.code));
        values.push_back(code == 9 ? r.value >> 8 : code == 1 || code == 2 ? r.value : -1);
    }
    values.erase(std::remove(values.begin(), values.end(), -1), values.end());
    EXPECT_EQ(values, (std::vector<int>{1510, 810, 1, 2, 1530, 830, 1, 2, 0}));

    EXPECT_EQ(b.cell(1, 10), "100");
    EXPECT_EQ(b.cell(2, 15), "200");
    EXPECT_EQ(b.cell(2, 16), "200");
    EXPECT_EQ(b.cell(2, 10), "400");
    EXPECT_TRUE(b.cell(3, 10).isEmpty());
    EXPECT_EQ(b.cell(4, 10), "100");
    EXPECT_EQ(b.cell(5, 10), "200");
    EXPECT_TRUE(b.spectrum("serie_abm_01.SPA"));
    EXPECT_TRUE(b.spectrum("serie_abm_02.SPA"));
    EXPECT_TRUE(b.spectrum("serie_abm_04.SPB"));
    EXPECT_TRUE(b.spectrum("serie_abm_05.SPB"));
    EXPECT_FALSE(b.spectrum("serie_abm_04.SPA"));

    EXPECT_EQ(b.marks, (std::vector<QColor>{kGreen, kGreen, kYellow, kYellow, QColor()}));
    for (int row = 1; row <= 5; ++row) {
        EXPECT_FALSE(b.rig.grid().cellBackColor(row, 0).isValid()) << "row " << row;
    }
    EXPECT_EQ(calls, (std::vector<Call>{{1, 1, "URA"}, {1, 4, "KCL"}, {0, 6, "VZO"}}));
    EXPECT_EQ(b.rig.t->statusBar.text(1), QString::fromUtf8("Výsledky sú vyhodnotené"));
    EXPECT_TRUE(b.panel1.contains(QString::fromUtf8("Meranie ukončené")));
    EXPECT_EQ(b.rig.window->resumeDish(), 2);
    EXPECT_EQ(b.rig.t->config.MethodId, 8);
    EXPECT_TRUE(b.rig.keysRestored());
    EXPECT_FALSE(b.rig.t->run.RunActive);
    EXPECT_EQ(b.rig.t.dialogs.scriptLeft(), 0u);

    // The saved series reads back with both halves.
    DishGrid& g = b.rig.grid();
    g.setRows(2);
    GridFileIO(*b.rig.window, b.rig.resultFile(), 1);
    EXPECT_EQ(g.rows(), 6);
    EXPECT_EQ(g.cell(4, 0), "1 beta");
    EXPECT_EQ(g.cell(5, 10), "200");
}

// The main HV command follows the detector; the settling window only for a proportional one.
// The window's own record file writes its caption at every save; the start caption never
// stands over it between two dishes.
TEST(BetaAlphaRun, TheCaptionIsTheRecordFilesAfterEverySave) {
    BetaAlphaRig b;
    QStringList captions;  // at every dish move
    b.rig.line.onRequest = [&b, &captions](const QByteArray& bytes) {
        if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 9) {
            captions << b.rig.window->caption();
        }
    };
    b.confirm();
    b.run();
    const QString written =
        QStringLiteral("Metoda BETA-ALFA ") + b.rig.resultFile() + QStringLiteral("  Zápis: ");
    ASSERT_EQ(captions.size(), 5) << "rows 1, 2, 4, 5 and the dish put back";
    for (qsizetype k = 1; k < captions.size(); ++k) {
        EXPECT_TRUE(captions[k].startsWith(written)) << k << ": " << captions[k].toStdString();
    }
    EXPECT_TRUE(b.rig.window->caption().startsWith(written));
}

TEST(BetaAlphaRun, TheVoltagesOfEachPassByDetector) {
    const struct {
        qint16 detector;
        const char* firstPass;
        const char* secondPass;
    } cases[] = {{2, "1 2 9", "1 2 9"}, {1, "4 2 9", "4 2 9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detector);
        BetaAlphaRig b(c.detector);
        b.confirm();
        b.run();
        const QString codes = b.rig.codes();
        EXPECT_TRUE(codes.startsWith(QLatin1String(c.firstPass))) << codes.toStdString();
        EXPECT_TRUE(codes.contains(QStringLiteral("3 5 7 ") + QLatin1String(c.secondPass)))
            << codes.toStdString();
        EXPECT_EQ(b.rig.t->plateau.WorkingPointHv, 1530);
        EXPECT_EQ(b.rig.t->config.SecondaryHv, 830);
        EXPECT_EQ(b.rig.t.dialogs.scriptLeft(), 0u);
    }
}

// The run always starts from the first dish; declining the voltages ends it before any dish.
TEST(BetaAlphaRun, RestartNoticeThenDeclinedVoltages) {
    BetaAlphaRig b;
    b.rig.window->setResumeDish(7);
    b.rig.t.dialogs.answer(MsgAnswer::Ok).answer(MsgAnswer::No);
    const auto calls = b.run();
    const auto messages = b.rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("Meranie bolo prerušené na miske č.:7\r\n"
                                                  "Bude opäť odštartované od 1. misky."));
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(messages[0].title.isEmpty());
    EXPECT_EQ(b.rig.codes(), QStringLiteral("9"));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(b.rig.t->statusBar.text(1), QString::fromUtf8("Meranie ukončené"));
    EXPECT_EQ(b.rig.window->resumeDish(), 1);
    EXPECT_TRUE(b.rig.keysRestored());
}

// A stop before the last alpha dish leaves the series unevaluated; from it on both halves are
// evaluated, the stopped dish keeping what it counted.
TEST(BetaAlphaRun, AStoppedSeriesIsEvaluatedOncePastTheAlphaHalf) {
    const struct {
        int stopInCount;  // the count (command 5) the stop key is pressed in
        int stoppedRow;
        std::vector<Call> calls;
    } cases[] = {
        {1, 1, {}},
        {2, 2, {{1, 1, "URA"}, {0, 4, "VZO"}}},
        {5, 5, {{1, 1, "URA"}, {1, 4, "KCL"}, {0, 6, "VZO"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopInCount);
        BetaAlphaRig b;
        b.rig.line.sim.scenario().mainCounts = {{0, 100}};
        b.rig.line.onRequest = [&b, &c, starts = 0](const QByteArray& bytes) mutable {
            if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5 && ++starts == c.stopInCount) {
                b.rig.t.clock.at(b.rig.t.clock.elapsed() + 5.0,
                                 [&b] { b.rig.window->clickToolKey(QStringLiteral("stop")); });
            }
        };
        b.rig.t.dialogs.answer(MsgAnswer::Yes).closeModal();
        if (c.stoppedRow > 3) {
            b.rig.t.dialogs.closeModal();
        }
        const auto calls = b.run();
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(b.cell(c.stoppedRow, 3)
                        .startsWith(QString::fromUtf8("POZOR, meranie prerušené t[s]=")));
        EXPECT_FALSE(b.rig.grid().cellBackColor(c.stoppedRow, 0).isValid());
        EXPECT_TRUE(b.rig.keysRestored());
        EXPECT_FALSE(b.rig.t->run.RunActive);
        EXPECT_EQ(b.rig.t.dialogs.scriptLeft(), 0u);
    }
}
