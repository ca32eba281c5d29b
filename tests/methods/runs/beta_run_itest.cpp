// A BETA series from its start key over the real serial path: QtSerialLine on a
// pseudo-terminal, the simulated automat at 9600 baud, the real clock and event pump.
#include "link/automat_over_pty.h"
#include "methods/evaluation/beta_series.h"
#include "methods/grid/install_method_windows.h"
#include "methods/grid/method_windows.h"

#include <QDir>
#include <QFileInfo>

namespace {

using BetaRunOverPty = AutomatOverPty;

TEST_F(BetaRunOverPty, OneDishFromStartToTheSavedResult) {
    automatsim::Scenario s;
    s.detectorType = automatsim::Proportional;
    s.timing.speed = 20;
    s.mainCounts = {{1, 123}};
    start(s);
    SetBetaSettings(p().config);
    p().config.DetectorType = 2;
    p().config.MeasureInterval = 0;
    for (auto& pair : p().config.RoiBounds) {
        pair = {1, 256};
    }
    InstallWidgetFreeMethodWindows();
    std::vector<qint16> menus;
    p().hooks.SetMenuState = [&](qint16 mode) { menus.push_back(mode); };
    MethodWindow& window = p().methodWindows.get(QStringLiteral("Mereni4"));
    window.grid().setRows(2);
    window.grid().setCell(1, 1, QStringLiteral("POZ"));
    window.grid().setCell(1, 4, QStringLiteral("1"));
    window.grid().setCell(1, 5, QStringLiteral("1"));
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
    EXPECT_EQ(dialogs_->scriptLeft(), 0u);
}

}  // namespace
