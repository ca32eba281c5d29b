// The faults of the line and the instrument over the program's real serial path: a whole BETA
// series from its start key against the simulated automat on a pseudo-terminal (mechanics and
// counts sped up), one fault of the line in each row, then a new series on the mended automat.
// The other rows, and the timed ones (silence, a count that never ends, the power), are in the
// virtual-clock matrix; the closed pseudo-terminal in BetaRunOverPty.
#include "core/method_windows.h"
#include "link/automat_over_pty.h"
#include "methods/evaluation/beta_series.h"
#include "methods/grid/install_method_windows.h"
#include "methods/toolbar/new_series.h"
#include "saved_series.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

using automatsim::LineFault;
using automatsim::LineFaultKind;
using automatsim::Scenario;

struct PtyRow {
    const char* fault;
    std::function<void(Scenario&)> arm;  // as the automat is asked to take dish 2 in
    const char* panel;                   // panel 1 once the series has ended
    const char* box;                     // the last critical box begins so; empty: none
    int dishLeft;                        // the dish in the measuring place afterwards
    int dishesSaved;                     // dishes 1.. whose counts the result file holds
};

class FaultMatrixOverPty : public AutomatOverPty {
protected:
    void startAutomat() {
        Scenario s;
        s.detectorType = automatsim::Proportional;
        s.timing.speed = 50;
        s.mainCounts = {{1, 100}, {2, 5000}, {3, 300}};
        start(s, 115200);
        SetBetaSettings(p().config);
        p().config.DetectorType = 2;
        p().config.MeasureInterval = 0;
        p().config.MainHvTable[2] = 1650;
        p().config.SecondaryHvTable[2] = 800;
        for (auto& pair : p().config.RoiBounds) {
            pair = {1, 256};
        }
        InstallWidgetFreeMethodWindows();
        p().requests.SetMenuState = [](qint16) {};
        window_ = &p().methodWindows.get(QStringLiteral("Mereni4"));
    }
    void startSeries(const QString& name) {
        ClearSeries(*window_, Clearing::NewMeasurement);
        DishGrid& grid = window_->grid();
        grid.setRows(4);
        const char* codes[] = {"POZ", "KCL", "VZO"};
        for (int r = 1; r <= 3; ++r) {
            grid.setCell(r, 1, QString::fromLatin1(codes[r - 1]));
            grid.setCell(r, 4, QStringLiteral("10"));
            grid.setCell(r, 5, QStringLiteral("1"));
        }
        dialogs_->answerText(name);
        dialogs_->answer(MsgAnswer::Yes);
        dialogs_->closeModal();
        window_->clickToolKey(QStringLiteral("start"));
    }
    MethodWindow* window_ = nullptr;
};

}  // namespace

TEST_F(FaultMatrixOverPty, EveryFaultEndsClearlyKeepsTheFinishedDishesAndLeavesTheProgramUsable) {
    const PtyRow rows[] = {
        {"a wrong echo at 3",
         [](Scenario& s) {
             s.faults.line = {LineFault{LineFaultKind::WrongEcho, 0x03, -1}};
         },
         "Nastala chyba v procedúre komunikácie s automatom QRV3 !",
         "Nastala chyba v procedúre komunikácie s automatom QRV3 !", 0, 1},
        {"an answer split with a pause, every answer",
         [](Scenario& s) {
             s.faults.line = {LineFault{LineFaultKind::SplitAnswer, {}, -1}};
         },
         "Výsledky sú vyhodnotené", "", 0, 3},
        {"lid open", [](Scenario& s) { s.faults.lidOpen = true; }, "Meranie je ukončené",
         "Je otvorené víko, meranie nebolo naštartované!", 0, 1},
    };
    int index = 0;
    for (const PtyRow& row : rows) {
        SCOPED_TRACE(row.fault);
        const QString n = QString::number(++index);
        startAutomat();
        transport_->trace = [this, &row, moves = 0](const QString& line) mutable {
            if (line.contains(QLatin1String(" -> 71 ")) && ++moves == 2) {
                row.arm(sim().scenario());
            }
        };
        startSeries(QStringLiteral("fault") + n);
        EXPECT_EQ(p().statusBar.text(1), QString::fromUtf8(row.panel));
        QString box;
        for (const auto& m : dialogs_->messages()) {
            if (m.icon == MsgIcon::Critical) {
                box = m.text;
            }
        }
        EXPECT_TRUE(*row.box == '\0' ? box.isEmpty() : box.startsWith(QString::fromUtf8(row.box)))
            << box.toStdString();
        EXPECT_EQ(sim().state().dishInPosition, row.dishLeft);
        EXPECT_EQ(sim().state().mainHv, 1650);
        const auto saved = savedSeries(p().run.ResultFilePath);
        ASSERT_TRUE(saved.has_value());
        const char* sums[] = {"100", "5000", "300"};
        for (int d = 1; d <= 3; ++d) {
            const QString sum = saved->rowCells.at(static_cast<std::size_t>(d - 1)).value(10);
            EXPECT_EQ(sum, d <= row.dishesSaved ? QString::fromLatin1(sums[d - 1]) : QString())
                << "dish " << d;
        }
        EXPECT_EQ(dialogs_->scriptLeft(), 0u);
        transport_->trace = {};
        sim().scenario().faults = {};
        dialogs_->calls.clear();
        startSeries(QStringLiteral("again") + n);
        EXPECT_EQ(p().statusBar.text(1), QStringLiteral("Výsledky sú vyhodnotené"));
        EXPECT_EQ(dialogs_->scriptLeft(), 0u);
        TearDown();
    }
}
