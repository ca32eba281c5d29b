// A BETA series from its start key over the real serial path: QtSerialLine on a
// pseudo-terminal, the simulated automat at 9600 baud, the real clock and event pump.
#include "core/method_windows.h"
#include "link/automat_over_pty.h"
#include "methods/evaluation/beta_series.h"
#include "methods/grid/install_method_windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using BetaRunOverPty = AutomatOverPty;

// Runs a one-row series through the start tool key and checks the end state right after the click,
// so the click runs the whole series before it returns and every dialog answer must be queued
// first. The single count of 123 fills repetition cell 15 and the sum cell 10, the result file is
// written under BETA, the automat holds no dish and sits at the secondary HV, and the last menu
// state is 1.
TEST_F(BetaRunOverPty, OneDishFromStartToTheSavedResult) {
    automatsim::Scenario s;
    s.detectorType = automatsim::Proportional;
    s.timing.speed = 20;
    s.mainCounts = {{1, 123}};
    start(s);
    SetBetaSettings(p().config);
    // The settings loaded just above are overridden here; detector type 2 is the kind the unit
    // tests show counting, where type 1 is refused and type 0 counts nothing.
    p().config.DetectorType = 2;
    p().config.MeasureInterval = 0;
    for (auto& pair : p().config.RoiBounds) {
        pair = {1, 256};
    }
    InstallWidgetFreeMethodWindows();
    std::vector<qint16> menus;
    // Records every menu-state request in order, so the end check can read the last one.
    p().requests.SetMenuState = [&](qint16 mode) { menus.push_back(mode); };
    MethodWindow& window = p().methodWindows.get(QStringLiteral("Mereni4"));
    window.grid().setRows(2);
    window.grid().setCell(1, 1, QStringLiteral("POZ"));
    window.grid().setCell(1, 4, QStringLiteral("1"));
    window.grid().setCell(1, 5, QStringLiteral("1"));
    // Answers are used in the order the series asks for them: the text "pty", which names the
    // BETA/pty.BET file checked below, then Yes to the HV question, then the settling wait closed.
    dialogs_->answerText(QStringLiteral("pty"));
    dialogs_->answer(MsgAnswer::Yes);
    dialogs_->closeModal();

    window.clickToolKey(QStringLiteral("start"));

    EXPECT_EQ(window.grid().cell(1, 15), QStringLiteral("123"));
    EXPECT_EQ(window.grid().cell(1, 10), QStringLiteral("123"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder_.path()).filePath(QStringLiteral("BETA/pty.BET"))));
    EXPECT_EQ(sim().state().dishInPosition, 0);
    EXPECT_EQ(sim().state().acoHv, p().config.SecondaryHv);
    EXPECT_EQ(p().statusBar.text(1), QStringLiteral("Výsledky sú vyhodnotené"));
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back(), 1);
    // Zero left means the series asked every queued question; a question it skipped would leave an
    // answer behind.
    EXPECT_EQ(dialogs_->scriptLeft(), 0u);
}

// Dish 1 counts normally and dish 2 is set to 30 s. Ending under 20 s after the click shows that
// the fault cut dish 2's count short instead of waiting out its time plus the 60 s overrun
// allowance. Dish 1's 123 must survive on screen and in the file, and the run must end inactive
// with tool button 1 enabled again.
TEST_F(BetaRunOverPty, TheLineClosedInACountEndsTheSeriesAtOnce) {
    automatsim::Scenario s;
    s.detectorType = automatsim::Proportional;
    s.timing.speed = 20;
    s.mainCounts = {{1, 123}};
    start(s);
    // The cable is pulled out 1 s into the count of dish 2, once the automat has moved it.
    transport_->trace = [this](const QString& line) {
        // The trace sees every line the transport logs, and the fault is set only when a line with
        // this text goes out, so dish 1's count runs clean.
        if (line.contains(QLatin1String(" -> 71 02 00"))) {
            sim().scenario().faults.dropLineInCount = 1.0;
        }
    };
    SetBetaSettings(p().config);
    p().config.DetectorType = 2;
    p().config.MeasureInterval = 0;
    for (auto& pair : p().config.RoiBounds) {
        pair = {1, 256};
    }
    InstallWidgetFreeMethodWindows();
    p().requests.SetMenuState = [](qint16) {};
    MethodWindow& window = p().methodWindows.get(QStringLiteral("Mereni4"));
    DishGrid& grid = window.grid();
    grid.setRows(3);
    grid.setCell(1, 1, QStringLiteral("POZ"));
    grid.setCell(1, 4, QStringLiteral("1"));
    grid.setCell(1, 5, QStringLiteral("1"));
    grid.setCell(2, 1, QStringLiteral("VZO"));
    grid.setCell(2, 4, QStringLiteral("30"));
    grid.setCell(2, 5, QStringLiteral("1"));
    dialogs_->answerText(QStringLiteral("pty"));
    dialogs_->answer(MsgAnswer::Yes);
    dialogs_->closeModal();
    // Both expected texts below embed this path, so it is read while the line still exists.
    const QString device = transport_->slavePath();

    QElapsedTimer took;
    took.start();
    window.clickToolKey(QStringLiteral("start"));

    EXPECT_LT(took.elapsed(), 20'000) << "not the set time plus 60 s";
    const auto boxes = dialogs_->messages();
    ASSERT_FALSE(boxes.empty());
    // The line's own node goes with its far end, before the program hears of the hang-up.
    EXPECT_EQ(boxes.back().text,
              QStringLiteral("Nastala chyba v procedúre komunikácie s automatom QRV3 !\r"
                             "Spojenie s automatom cez ") +
                  device + QStringLiteral(" bolo prerušené: zariadenie zmizlo zo systému."));
    EXPECT_EQ(boxes.back().icon, MsgIcon::Critical);
    EXPECT_EQ(grid.cell(1, 10), QStringLiteral("123"));
    // Row 2's description takes the interruption note with t[s]=1, the second the fault struck,
    // followed by the failure exit's mark.
    EXPECT_EQ(grid.cell(2, 3), QStringLiteral("POZOR, meranie prerušené t[s]=1 PC-QRV 3 (štart)"));
    QFile saved(QDir(folder_.path()).filePath(QStringLiteral("BETA/pty.BET")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray file = saved.readAll();
    EXPECT_TRUE(file.contains("\t123\t")) << "the finished dish";
    EXPECT_EQ(p().statusBar.text(1), QStringLiteral("Spojenie s automatom cez ") + device +
                                         QStringLiteral(" bolo prerušené !"));
    EXPECT_FALSE(p().run.RunActive);
    EXPECT_TRUE(window.toolButtonEnabled(1));
    EXPECT_EQ(dialogs_->scriptLeft(), 0u);
}

}  // namespace
