// The program's own cost with its windows shown (run it on an X display: scripts/bench-ui starts
// Xvfb). One line per figure: "name value unit target ratio". Not a test.
//   evaluation: Mereni4's evaluation of a series of --dishes dishes in the shown window, the
//     repaint that follows included (the best of five);
//   count, record: the CPU share while the link waits out a count of --count-seconds against
//     automat-sim on QRV3_COM1 and takes the record that follows (left out without
//     --count-seconds); --hidden leaves the window hidden for comparison;
//   save, load: the grid file of the series written and read back.
#include "core/method_windows.h"
#include "core/program.h"
#include "driver_support.h"
#include "link/command_executor.h"
#include "mainwindow/mdi_automat.h"
#include "methods/evaluation/beta_evaluation.h"
#include "methods/grid/install_method_windows.h"
#include "platform/platform.h"
#include "results/grid_file.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

template <typename F>
double bestOfFive(F&& step) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 5; ++i) {
        settle();
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void figure(const char* name, double value, const char* unit, double target) {
    std::printf("%s %.3f %s target %.3f ratio %.2f\n", name, value, unit, target, value / target);
}

// Background first, then samples: every row measured, every result worked out.
void fillSeries(DishGrid& grid, int dishes) {
    for (int row = 1; row <= dishes; ++row) {
        const bool background = row == 1;
        grid.setCell(row, 1, background ? QStringLiteral("POZ") : QStringLiteral("VZO"));
        grid.setCell(row, 2, QString::number(row));
        grid.setCell(row, 4, QStringLiteral("1000"));
        grid.setCell(row, 5, QStringLiteral("2"));
        grid.setCell(row, 8, background ? QString() : QStringLiteral("1"));
        grid.setCell(row, 10, QString::number(background ? 400 : 1400 + row));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The program's cost with its windows shown."));
    parser.addHelpOption();
    const QCommandLineOption dishesOption(QStringLiteral("dishes"),
                                          QStringLiteral("Dishes of the series (default 64)."),
                                          QStringLiteral("N"), QStringLiteral("64"));
    const QCommandLineOption countOption(
        QStringLiteral("count-seconds"),
        QStringLiteral("Counting time against automat-sim on QRV3_COM1 [s] (default none)."),
        QStringLiteral("S"), QStringLiteral("0"));
    const QCommandLineOption hiddenOption(QStringLiteral("hidden"),
                                          QStringLiteral("Leave the main window hidden."));
    parser.addOptions({dishesOption, countOption, hiddenOption});
    parser.process(app);
    const int dishes = std::clamp(parser.value(dishesOption).toInt(), 2, 1024);
    const int countSeconds = parser.value(countOption).toInt();

    QTemporaryDir folder;
    Platform platform = makeSystemPlatform();
    platform.dialogs = std::make_unique<PrintedDialogs>();
    Program program(std::move(platform), folder.path());
    AutomatConfig& c = program.config;
    c.MagazineSize = static_cast<qint16>(dishes);
    c.DishCount = static_cast<qint16>(dishes);
    c.QuantileAlpha = 2.0f;
    c.QuantileBeta = 3.0f;
    c.ChemicalYield = 0.8f;
    c.EfficiencyNoticeMode = 1;
    c.MethodUncertainty[2] = 0.1f;
    c.ConfiguredBetaEfficiency = 0.25f;
    c.MethodId = 5;

    InstallMethodWindows();
    MDIautomat window;
    window.resize(1280, 900);
    if (!parser.isSet(hiddenOption)) {
        window.show();
    }
    window.showMethodWindow(QStringLiteral("Mereni4"), QStringLiteral("Beta"));
    window.Arrange(MDIautomat::Arrangement::TileHorizontal);
    MethodWindow& mereni4 = program.methodWindows.get(QStringLiteral("Mereni4"));
    DishGrid& grid = mereni4.grid();
    fillSeries(grid, dishes);
    settle();

    const QByteArray name = "evaluation-" + QByteArray::number(dishes);
    const double evaluation = bestOfFive([&] {
        grid.setRow(1);
        EvaluateBetaSeries(grid, 0);
    });
    figure(name.constData(), evaluation, "ms", 10.0 * dishes / 64);

    const QString path = QDir(folder.path()).filePath(QStringLiteral("bench.BET"));
    const double save = bestOfFive([&] { GridFileIO(mereni4, path, 0); });
    figure(("save-" + QByteArray::number(dishes)).constData(), save, "ms", 50.0);
    const double load = bestOfFive([&] { GridFileIO(mereni4, path, 1); });
    figure(("load-" + QByteArray::number(dishes)).constData(), load, "ms", 50.0);

    if (countSeconds > 0) {
        program.platform.serial->setPortNumber(1);
        c.CommPortNumber = 1;
        program.counts.MeasuringTime = static_cast<qint16>(countSeconds);
        const auto value = commandValueBytes(static_cast<qint16>(countSeconds));
        if (SendAutomatCommand(3, value.high, value.low) != CommandEnd::Success) {
            std::fprintf(stderr, "the automat did not take the counting time\n");
            return 1;
        }
        int statusChanges = 0;
        int progressChanges = 0;
        QObject::connect(&program.statusBar, &StatusBarModel::changed, [&] { ++statusChanges; });
        QObject::connect(&program.progressBar, &ProgressBarModel::changed,
                         [&] { ++progressChanges; });
        const QByteArray shown = parser.isSet(hiddenOption) ? "hidden" : "window";
        // The count, then the long record it leaves (16396 bytes at 9600 baud).
        for (const auto& [code, name] : {std::pair{5, "count"}, std::pair{7, "record"}}) {
            statusChanges = progressChanges = 0;
            QElapsedTimer timer;
            const double cpuBefore = cpuSeconds();
            timer.start();
            const CommandEnd end = SendAutomatCommand(static_cast<qint16>(code), 0, 0);
            const double wall = timer.nsecsElapsed() / 1e9;
            if (end != CommandEnd::Success) {
                std::fprintf(stderr, "the %s did not end as it should\n", name);
                return 1;
            }
            figure((name + QByteArray("-cpu-") + shown).constData(),
                   100.0 * (cpuSeconds() - cpuBefore) / wall, "%", 0.5);
            std::fprintf(stderr, "%s: %.1f s, %d status and %d progress changes\n", name, wall,
                         statusChanges, progressChanges);
        }
    }
    return 0;
}
