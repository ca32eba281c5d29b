#include "methods/runs/beta_run.h"
#include "methods/runs/hv_setup.h"

#include "detector/plateau_file_io.h"
#include "methods/evaluation/beta_series.h"
#include "run_rig.h"

#include <QDialog>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// The working-point standard and the HV set-up inside the BETA run.

namespace {

struct WorkingPointRun : ::testing::Test {
    WorkingPointRun() {
        SetBetaSettings(rig.t->config);
        rig.useResultFile(QStringLiteral("serie.BET"));
        rig.t->run.RunState = 1;
        rig.window->setResumeDish(1);
        rig.t->config.MeasureInterval = 1;
        rig.t->plateau.HvStart = 1000;
        rig.t->plateau.HvEnd = 1300;
    }
    QString cfgPath() { return QDir(rig.t.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG")); }
    QString plateauPath() { return QDir(rig.t.dataFolder()).filePath(QStringLiteral("serie.plb")); }
    RunRig rig;
};

}  // namespace

TEST(StandardSlot, ByTheFullNameOnly) {
    TestProgram t;
    t->config.StandardNames = {QStringLiteral("Am-241 ALFA5"), QStringLiteral("Am-ZnS"),
                               QStringLiteral("Sr-90"), QStringLiteral("Am GEAM"),
                               QStringLiteral("Sr-90")};
    const auto padded = [](const char* name) {
        return QString::fromLatin1(name).leftJustified(20, QLatin1Char(' '));
    };
    EXPECT_EQ(StandardSlotOfName(padded("am-zns")), 2);
    EXPECT_EQ(StandardSlotOfName(padded("Sr-90")), 3);
    EXPECT_EQ(StandardSlotOfName(padded("Am-241 ALFA5") + QStringLiteral("tail")), 1);
    EXPECT_EQ(StandardSlotOfName(QStringLiteral("Am-ZnS")), std::nullopt);  // not at 20 chars
    EXPECT_EQ(StandardSlotOfName(padded("unknown")), std::nullopt);
}

TEST_F(WorkingPointRun, AStopDuringThePlateauEndsTheRunAndStoresNothing) {
    rig.fill({{"POZ", "2", "1"}, {"STB", "1", "1"}, {"VZO", "2", "1"}});
    rig.grid().setCell(1, 10, QString());
    rig.t.dialogs.answer(MsgAnswer::Yes);  // HV for dish 1
    rig.t.dialogs.closeModal();
    int hvCommands = 0;
    rig.line.onRequest = [&](const QByteArray& bytes) {
        if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 1 && ++hvCommands == 10) {
            rig.t.clock.at(rig.t.clock.elapsed() + 0.5,
                           [this] { rig.window->clickToolKey(QStringLiteral("stop")); });
        }
    };
    MeasureBetaSeries(*rig.window);
    EXPECT_FALSE(QFile::exists(cfgPath()));
    EXPECT_FALSE(QFile::exists(plateauPath()));
    EXPECT_TRUE(rig.grid().cell(2, 10).isEmpty());
    EXPECT_TRUE(rig.grid().cell(3, 10).isEmpty());
    EXPECT_EQ(rig.window->resumeDish(), 2);
    EXPECT_EQ(rig.t->config.MethodId, 5);
    EXPECT_EQ(rig.t->statusBar.text(1), QStringLiteral("Meranie je ukončené"));
    EXPECT_EQ(rig.line.decoded().back().value, 0);  // the standard back onto the conveyor
}

TEST_F(WorkingPointRun, NoWorkingPointSavesThePlateauAndEndsTheRun) {
    rig.fill({{"STB", "1", "1"}, {"VZO", "2", "1"}});
    rig.grid().setCell(1, 9, QStringLiteral("1.00E-01"));  // from an earlier run
    rig.grid().setCell(1, 10, QStringLiteral("4000"));
    MeasureBetaSeries(*rig.window);
    // No efficiency or counts of a working point that was not found.
    EXPECT_EQ(rig.grid().cell(1, 9), QString());
    EXPECT_EQ(rig.grid().cell(1, 10), QString());
    const auto messages = rig.t.dialogs.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text,
              QStringLiteral("Pracovní bod nebol určený, meranie bude ukončené..."));
    EXPECT_TRUE(QFile::exists(plateauPath()));
    EXPECT_FALSE(QFile::exists(cfgPath()));
    EXPECT_TRUE(rig.grid().cell(2, 10).isEmpty());
    EXPECT_EQ(rig.window->resumeDish(), 1);
    // Every point of the plateau was measured on dish 1 before the run ended.
    int points = 0;
    for (const auto& r : rig.line.decoded()) {
        points += r.code == SimulatedLine::codeByte(1) ? 1 : 0;
    }
    EXPECT_GE(points, 100);
}

TEST_F(WorkingPointRun, NoPlateauFileChosenAsksAgainThenEnds) {
    rig.fill({{"VZO", "2", "1"}});
    rig.t.dialogs.answer(MsgAnswer::No);
    rig.t.dialogs.answerOpenFile(std::nullopt);
    rig.t.dialogs.answer(MsgAnswer::Yes);  // repeat the step
    rig.t.dialogs.answer(MsgAnswer::No);
    rig.t.dialogs.answerOpenFile(std::nullopt);
    rig.t.dialogs.answer(MsgAnswer::No);  // give up
    MeasureBetaSeries(*rig.window);
    const auto& calls = rig.t.dialogs.calls;
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].title,
              QStringLiteral("Načítanie hodnôt napäťovej charakteristiky detektora"));
    EXPECT_EQ(calls[1].file.filter, QStringLiteral("Plato (*.plb)|*.plb|Všetky súbory (*.*)|*.*"));
    EXPECT_EQ(calls[2].text, QStringLiteral("Pozor, nebolo nastavené VN na detektoroch.\r"
                                            "Chcete opakovať tento krok ?"));
    EXPECT_EQ(calls[3].text, calls[0].text);
    EXPECT_EQ(rig.codes(), QStringLiteral("9"));
    EXPECT_TRUE(rig.grid().cell(1, 10).isEmpty());
}

TEST_F(WorkingPointRun, AnErrorInsideTheRunIsShownAndEndsItThroughTheEndSequence) {
    rig.fill({{"VZO", "2", "1"}});
    rig.t.dialogs.answer(MsgAnswer::Yes);
    rig.t.dialogs.answerModal([](QDialog&) { throw std::runtime_error("settle failed"); });
    MeasureBetaSeries(*rig.window);
    const auto messages = rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].text.endsWith(QStringLiteral("settle failed")));
    EXPECT_EQ(messages[1].icon, MsgIcon::Critical);
    EXPECT_EQ(rig.codes(), QStringLiteral("1 2 9"));
    for (int key = 1; key <= 8; ++key) {
        EXPECT_TRUE(rig.window->toolButtonEnabled(key)) << key;
    }
    EXPECT_EQ(rig.menuStates.back(), 1);
    EXPECT_FALSE(rig.t->run.RunActive);
}

TEST_F(WorkingPointRun, WorkingPointFromAPlateauFile) {
    auto& c = rig.t->config;
    for (int s = 0; s < 5; ++s) {
        c.StandardActivity[static_cast<std::size_t>(s)] = 10;
        c.StandardRefDate[static_cast<std::size_t>(s)] = QStringLiteral("12/12/2026");
    }
    c.SecondaryHv = 700;
    c.HvLimits.propBeta.min = 500;
    c.HvLimits.propBeta.max = 1700;  // 12 V a step, as the file was measured
    c.SecondaryHvTable[2] = 700;
    const QString file = QDir(rig.t.dataFolder()).filePath(QStringLiteral("stored.plb"));
    rig.storePlateau(file);

    rig.fill({{"VZO", "2", "1"}, {"POZ", "2", "1"}, {"vzo", "2", "1"}});
    for (int row = 1; row <= 3; ++row) {
        rig.grid().setCell(row, 9, QStringLiteral("old"));
    }
    rig.t.dialogs.answer(MsgAnswer::No);
    rig.t.dialogs.answerOpenFile(file);
    rig.t.dialogs.answer(MsgAnswer::No);   // parameters not stored in AUTOMAT.CFG
    rig.t.dialogs.answer(MsgAnswer::Yes);  // set the working point
    // The settling window comes right after the branch has written the efficiencies, before
    // any dish is counted and long before the evaluation rewrites column 9.
    QStringList efficiencyAtSettling;
    rig.t.dialogs.answerModal([&](QDialog& d) {
        for (int row = 1; row <= 3; ++row) {
            efficiencyAtSettling << rig.grid().cell(row, 9);
        }
        d.close();
    });
    MeasureBetaSeries(*rig.window);
    // The configured efficiency 0.25 with four decimals on the VZO rows, whatever their case.
    EXPECT_EQ(efficiencyAtSettling.join(QLatin1Char('|')).toStdString(), "0.2500|old|0.2500");
    const qint16 hv = rig.t->plateau.WorkingPointHv;
    EXPECT_GT(hv, 800);
    EXPECT_LT(hv, 1300);
    const auto decoded = rig.line.decoded();
    ASSERT_GE(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].value, hv);
    EXPECT_EQ(decoded[1].value, c.SecondaryHv);  // as the plateau file left it
    EXPECT_EQ(rig.grid().cell(1, 9), QStringLiteral("0.2500"));
    EXPECT_EQ(rig.grid().cell(3, 9), QStringLiteral("0.2500"));
    EXPECT_FALSE(QFile::exists(cfgPath()));
    EXPECT_EQ(rig.t->statusBar.text(1), QStringLiteral("Výsledky sú vyhodnotené"));
}

namespace {

// A standard of slot 3 on dish 2 whose counts follow the HV.
void arrangeStandard(RunRig& rig, qint16 secondaryThreshold, std::function<void()> onMove) {
    rig.countsFollowPlateau(secondaryThreshold, std::move(onMove));
    rig.t->config.StandardNames[2] = QStringLiteral("Sr-90");
    rig.fill({{"POZ", "2", "1"}, {"STB", "10", "1"}, {"VZO", "2", "1"}});
    rig.grid().setCell(2, 3, QStringLiteral("Sr-90").leftJustified(20, QLatin1Char(' ')));
}

}  // namespace

TEST_F(WorkingPointRun, StandardDishGivesTheWorkingPointAndTheSecondaryChannel) {
    auto& c = rig.t->config;
    qint16 resumeAfterStandard = -1;
    // 600/min is reached at 500 V, in steps of 10 V.
    arrangeStandard(rig, 600, [this, &resumeAfterStandard] {
        if (rig.line.requests.back()[1] == 3) {
            resumeAfterStandard = rig.window->resumeDish();
        }
    });
    rig.t.dialogs.answer(MsgAnswer::Yes);  // configured HV for dish 1
    rig.t.dialogs.closeModal();
    rig.t.dialogs.answer(MsgAnswer::No);  // plateau parameters not stored
    rig.t.dialogs.closeModal();           // settling after the standard
    MeasureBetaSeries(*rig.window);

    const qint16 hv = rig.t->plateau.WorkingPointHv;
    EXPECT_GT(hv, 800);
    EXPECT_LT(hv, 1300);
    EXPECT_EQ(rig.t->config.ProposedHv, hv);
    EXPECT_EQ(rig.t->plateau.CalibrationSlot, 3);
    EXPECT_EQ(c.SecondaryHv, 490);  // the point before the first over the threshold
    EXPECT_EQ(c.SecondaryHvTable[2], 490);
    EXPECT_TRUE(QFile::exists(cfgPath()));
    EXPECT_TRUE(QFile::exists(plateauPath()));
    EXPECT_FALSE(rig.grid().cell(2, 10).isEmpty());
    EXPECT_FALSE(rig.grid().cell(2, 9).isEmpty());
    EXPECT_TRUE(rig.t->plateau.view.title.contains(QStringLiteral(": 490 [V]")));
    EXPECT_FALSE(rig.grid().cell(3, 10).isEmpty());
    EXPECT_EQ(resumeAfterStandard, 2);  // the standard's row, not the dish 0 it was put back as
    EXPECT_EQ(rig.window->resumeDish(), 3);
    EXPECT_EQ(rig.t->config.MethodId, 5);
    EXPECT_EQ(rig.t.dialogs.scriptLeft(), 0u);
}

TEST_F(WorkingPointRun, AFailedSecondaryChannelEndsTheRunAndStoresNothing) {
    arrangeStandard(rig, 30000, nullptr);  // never reached
    rig.t.dialogs.answer(MsgAnswer::Yes);
    rig.t.dialogs.closeModal();
    MeasureBetaSeries(*rig.window);
    const auto messages = rig.t.dialogs.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, QStringLiteral("Vedlajší kanál nie je nastavený ..."));
    EXPECT_FALSE(QFile::exists(cfgPath()));
    EXPECT_FALSE(QFile::exists(plateauPath()));
    EXPECT_TRUE(rig.grid().cell(3, 10).isEmpty());
    EXPECT_EQ(rig.t->statusBar.text(1), QStringLiteral("Meranie je ukončené"));
    EXPECT_EQ(rig.t.dialogs.scriptLeft(), 0u);
}

// 40000 s does not fit the 16-bit counting time of a plateau point: the run says so and ends
// through its end sequence without counting.
TEST_F(WorkingPointRun, AStandardTimeBeyondSixteenBitsEndsTheRunWithAMessage) {
    rig.fill({{"STB", "40000", "1"}, {"VZO", "2", "1"}});
    MeasureBetaSeries(*rig.window);
    const auto messages = rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Chyba počas merania, meranie bude ukončené: Čas merania štandardu "
                             "na miske č.1 je mimo rozsahu: 40000 s."));
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(rig.codes(), QStringLiteral("9"));
    EXPECT_FALSE(QFile::exists(plateauPath()));
    EXPECT_FALSE(rig.t->run.RunActive);
    EXPECT_EQ(rig.t->config.MethodId, 5);
}

// An HV range of 0 gives no plateau: the run says why, finds no working point, keeps the
// (empty) plateau and ends through its end sequence.
TEST_F(WorkingPointRun, APlateauThatCannotBeMeasuredEndsTheRunWithItsMessages) {
    rig.t->plateau.HvStart = 1000;
    rig.t->plateau.HvEnd = 1000;
    rig.fill({{"STB", "10", "1"}, {"VZO", "2", "1"}});
    MeasureBetaSeries(*rig.window);
    QStringList texts;
    for (const auto& m : rig.t.dialogs.messages()) {
        texts << m.text;
    }
    EXPECT_EQ(texts,
              (QStringList{
                  QStringLiteral("Krok napětí je příliž malý, zvolte jiné VN-MIN  a VN-MAX."),
                  QStringLiteral("Pracovní bod nebyl stanoven !"),
                  QStringLiteral("Pracovní bod nebol určený, meranie bude ukončené..."),
              }));
    EXPECT_TRUE(QFile::exists(plateauPath()));
    EXPECT_FALSE(QFile::exists(cfgPath()));
    EXPECT_TRUE(rig.grid().cell(2, 10).isEmpty());
    EXPECT_FALSE(rig.t->run.RunActive);
    EXPECT_EQ(rig.t->statusBar.text(1), QStringLiteral("Meranie je ukončené"));
    EXPECT_EQ(rig.line.decoded().back().value, 0);  // the standard back onto the conveyor
}

// The working-point window: shown at normal size with its caption while the standard's plateau
// is measured, minimised once the working point is set.
TEST_F(WorkingPointRun, TheStandardsPlateauIsShownInTheWorkingPointWindow) {
    auto& view = rig.t->plateau.view;
    std::vector<std::pair<PlateauView::WindowState, QString>> requests;
    int pointsWhileShown = 0;
    bool shown = false;
    QObject::connect(&view, &PlateauView::windowRequested, [&](PlateauView::WindowState state) {
        requests.emplace_back(state, view.caption());
        shown = state == PlateauView::WindowState::Normal;
    });
    QObject::connect(&view, &PlateauView::changed, [&] {
        if (shown) {
            ++pointsWhileShown;
        }
    });
    arrangeStandard(rig, 600, nullptr);
    rig.t.dialogs.answer(MsgAnswer::Yes);  // configured HV for dish 1
    rig.t.dialogs.closeModal();
    rig.t.dialogs.answer(MsgAnswer::No);  // plateau parameters not stored
    rig.t.dialogs.closeModal();
    MeasureBetaSeries(*rig.window);
    using S = PlateauView::WindowState;
    const QString caption = QStringLiteral("Nastavenie pracovného bodu ");
    EXPECT_EQ(requests, (std::vector<std::pair<S, QString>>{
                            {S::Minimised, QStringLiteral("Nastavenie pracovného bodu")},
                            {S::Normal, caption},
                            {S::Minimised, caption}}));
    EXPECT_GE(pointsWhileShown, 30) << "the points appear while they are measured";
}
