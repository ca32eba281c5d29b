#include "methods/runs/aerosol_run.h"

#include "run_rig.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The aerosol run on the simulated automat: the restart notice, the slot's voltages at dish 1
// without a question, column 0's dish numbers, the UCA standard's efficiency step, and the
// evaluation of a series only when its last dish was counted.

namespace {

// Slot 1 (the method's) has the main HV 1510 and the secondary 810. Dishes 3, 4, 5 of the
// changer in rows 1 to 3: POZ, UCA, VZO twice; each dish counts 10 times its number.
struct AerosolRig {
    AerosolRig() {
        QObject::connect(&rig.t->statusBar, &StatusBarModel::changed, [this](int panel) {
            if (panel == 1) {
                panel1 << rig.t->statusBar.text(1);
            }
        });
        rig.window = &rig.t->methodWindows.get(QStringLiteral("Mereni10"));
        auto& c = rig.t->config;
        c.MethodId = 10;
        c.MeasureInterval = 1;
        c.HvSettleSeconds = 20;
        c.SaveSpectraFlag = 1;
        c.MainHvTable = {1510, 1520, 1530, 1540, 1550};
        c.SecondaryHvTable = {810, 820, 830, 840, 850};
        rig.useResultFile(QStringLiteral("aero.AER"));
        rig.t->run.RunState = 1;
        rig.window->setResumeDish(1);
        rig.fill({{"POZ", "10", "1"}, {"UCA", "10", "1"}, {"VZO", "10", "2"}});
        for (int row = 1; row <= 3; ++row) {
            rig.grid().setCell(row, 0, QString::number(row + 2));
        }
        rig.line.sim.scenario().mainCounts = {{3, 30}, {4, 40}, {5, 50}};
    }
    std::vector<Evaluation> run() {
        RecordingRun r(*rig.window, kAerosolRun);
        r.run();
        return r.evaluations;
    }
    // Dish numbers moved, 0 for the put-back.
    std::vector<int> moves() const {
        std::vector<int> dishes;
        for (const auto& r : rig.line.decoded()) {
            if (r.code == SimulatedLine::codeByte(9)) {
                dishes.push_back(r.value >> 8);
            }
        }
        return dishes;
    }

    RunRig rig;
    QStringList panel1;
};

}  // namespace

TEST(AerosolRun, SeriesWithItsUcaStandard) {
    AerosolRig a;
    a.rig.t.dialogs.closeModal();  // the settling window after the voltages
    const auto evaluations = a.run();

    EXPECT_TRUE(a.rig.t.dialogs.messages().empty()) << "no HV question";
    EXPECT_EQ(a.rig.codes(), QStringLiteral("1 2 9 3 5 7 9 3 5 7 9 3 5 7 3 5 7 9"));
    const auto decoded = a.rig.line.decoded();
    EXPECT_EQ(decoded.at(0).value, 1510);
    EXPECT_EQ(decoded.at(1).value, 810);
    EXPECT_EQ(a.moves(), (std::vector<int>{3, 4, 5, 0}));
    EXPECT_TRUE(a.panel1.contains(
        QString::fromUtf8("VN na hlavním detektoru U=1510.0 [V] se ustaluje ,čekejte prosím")));
    EXPECT_EQ(a.rig.grid().cell(1, 10), "30");
    EXPECT_EQ(a.rig.grid().cell(2, 10), "40");
    EXPECT_EQ(a.rig.grid().cell(3, 15), "50");
    EXPECT_EQ(a.rig.grid().cell(3, 10), "100");
    EXPECT_TRUE(QFile::exists(QDir(a.rig.t.dataFolder()).filePath(QStringLiteral("aero_02.SPA"))));
    EXPECT_EQ(evaluations, (std::vector<Evaluation>{{1, 2}, {0, 4}}));
    EXPECT_EQ(a.rig.t->statusBar.text(1), QString::fromUtf8("Výsledky jsou vyhodnoceny"));
    EXPECT_EQ(a.rig.window->resumeDish(), 5) << "the last dish counted";
    EXPECT_EQ(a.rig.savedResumeDish(), "5");
    EXPECT_EQ(a.rig.t->config.MethodId, 10);
    EXPECT_TRUE(a.rig.keysRestored());
    EXPECT_EQ(a.rig.t.dialogs.scriptLeft(), 0u);
}

// The series always starts from its first dish; the operator is told where it was left.
TEST(AerosolRun, RestartNoticeThenTheFirstDish) {
    AerosolRig a;
    a.rig.window->setResumeDish(5);
    a.rig.t.dialogs.answer(MsgAnswer::Ok).closeModal();
    a.run();
    const auto messages = a.rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("Měření bylo přerušeno na misce č.:5\r\n"
                                                  "Bude opět odstartováno od 1. misky."));
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(messages[0].title.isEmpty()) << "the program's title";
    EXPECT_EQ(a.moves().front(), 3);
    EXPECT_EQ(a.rig.t.dialogs.scriptLeft(), 0u);
}

// Only a series whose last dish was counted to its end is evaluated; the old run also evaluated
// one stopped in its last or next-to-last dish.
TEST(AerosolRun, AStoppedSeriesIsNotEvaluated) {
    const struct {
        int stopInCount;  // the count (command 5) the stop key is pressed in; 0: none
        qint16 resumeDish;
        std::vector<Evaluation> evaluations;
    } cases[] = {
        {0, 5, {{1, 2}, {0, 4}}},
        {3, 5, {{1, 2}}},  // the last dish
        {2, 4, {}},        // the next-to-last, the UCA standard: no efficiency from a stopped count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopInCount);
        AerosolRig a;
        a.rig.line.onRequest = [&a, &c, starts = 0](const QByteArray& bytes) mutable {
            if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5 && ++starts == c.stopInCount) {
                a.rig.t.clock.at(a.rig.t.clock.elapsed() + 5.0,
                                 [&a] { a.rig.window->clickToolKey(QStringLiteral("stop")); });
            }
        };
        a.rig.t.dialogs.closeModal();
        EXPECT_EQ(a.run(), c.evaluations);
        EXPECT_EQ(a.rig.savedResumeDish(), QString::number(c.resumeDish));
        EXPECT_EQ(a.rig.t->statusBar.text(1) == QString::fromUtf8("Měření ukončeno"),
                  c.stopInCount != 0);
        EXPECT_EQ(a.moves().back(), 0);
        EXPECT_TRUE(a.rig.keysRestored());
    }
}
