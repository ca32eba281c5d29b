// The HV set-up's plateau file with the main window alive: the working-point window is made on
// the way and must not empty the plateau just read.
#include "methods/runs/beta_run.h"

#include "detector/windows/napeti.h"
#include "mainwindow/mdi_automat.h"
#include "methods/evaluation/beta_series.h"
#include "run_rig.h"

#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

const napeti* workingPointWindow(const MDIautomat& main) {
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
        if (const auto* window = qobject_cast<const napeti*>(sub->widget())) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

// The first run of a session that takes its working point from a plateau file: the window does
// not exist yet, and making it must leave the plateau read for the evaluation.
TEST(WorkingPointWindowRun, TheFirstRunFindsTheWorkingPointOfItsPlateauFile) {
    RunRig rig;
    SetBetaSettings(rig.t->config);
    auto& c = rig.t->config;
    rig.useResultFile(QStringLiteral("serie.BET"));
    rig.t->run.RunState = 1;
    rig.window->setResumeDish(1);
    for (int s = 0; s < 5; ++s) {
        c.StandardActivity[static_cast<std::size_t>(s)] = 10;
        c.StandardRefDate[static_cast<std::size_t>(s)] = QStringLiteral("12/12/2026");
    }
    c.SecondaryHv = 700;
    c.HvLimits.propBeta = {500, 1700};  // 12 V a step, as the file was measured
    c.SecondaryHvTable[2] = 700;
    const QString file = QDir(rig.t.dataFolder()).filePath(QStringLiteral("stored.plb"));
    rig.storePlateau(file);
    rig.fill({{"POZ", "2", "1"}});

    MDIautomat main;
    main.resize(1000, 700);
    main.show();
    ASSERT_EQ(workingPointWindow(main), nullptr) << "not made before the run";

    rig.t.dialogs.answer(MsgAnswer::No);  // the plateau file, not the slot's voltages
    rig.t.dialogs.answerOpenFile(file);
    rig.t.dialogs.answer(MsgAnswer::No);   // parameters not stored in AUTOMAT.CFG
    rig.t.dialogs.answer(MsgAnswer::Yes);  // set the working point
    rig.t.dialogs.closeModal();            // the settling window
    MeasureBetaSeries(*rig.window);

    for (const auto& m : rig.t.dialogs.messages()) {
        EXPECT_FALSE(m.text.contains(QStringLiteral("nebyl stanoven"))) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains(QStringLiteral("nebol určený"))) << m.text.toStdString();
    }
    const qint16 hv = rig.t->plateau.WorkingPointHv;
    EXPECT_GT(hv, 800);
    EXPECT_LT(hv, 1300);
    const auto decoded = rig.line.decoded();
    ASSERT_GE(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].value, hv);
    EXPECT_EQ(decoded[1].value, c.SecondaryHv);
    EXPECT_NE(workingPointWindow(main), nullptr);
    EXPECT_EQ(rig.t->plateau.PlateauData.at(2, 1), 512.0F) << "the plateau read stays held";
    EXPECT_EQ(rig.t->plateau.view.cell(2, 1), QStringLiteral("512"));
}
