// The program's own cost with its windows shown (run it on an X display: scripts/bench-ui starts
// Xvfb). One line per figure: "name value unit target T ratio R". Not a test.
//   evaluation, save, load, spectrum: Mereni4's evaluation of a series of --dishes dishes in the
//     shown window (the repaint that follows included), the grid file of the series written and
//     read back, and the spectrum window drawing five curves of 1024 channels: the best of the
//     four calls after the first, and the first call of the fresh session (the window on the
//     screen) beside it (target: within three times the median of those four);
//   pause-repaint: a part of the main window uncovered during a pause (WaitSeconds) until it is
//     on the screen again (its exposure handled; needs xdotool; target 50 ms);
//   count, record: the CPU share while the link waits out a count of --count-seconds against
//     automat-sim on QRV3_COM1 and takes the record that follows (left out without
//     --count-seconds; the count's target --count-cpu-target, the record's none); --hidden
//     leaves the window hidden for comparison.
#include "core/conversions.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "detector/mca_data.h"
#include "driver_support.h"
#include "link/command_executor.h"
#include "mainwindow/mdi_automat.h"
#include "methods/evaluation/beta_evaluation.h"
#include "methods/files/grid_file_io.h"
#include "methods/grid/install_method_windows.h"
#include "platform/platform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr double kFirstCallFactor = 3.0;  // a first call within three times the later ones
constexpr double kRepaintTarget = 50.0;   // [ms] DESIGN.md: repaint within 50 ms in every wait

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

// [ms] The first call of a step in this session, and the four after it: their best (what the
// program can do) and their median (a typical later call, which the first is held against: on a
// shared machine the best of four is luck, a file's sync to the disk above all).
struct FirstAndLater {
    double first = 0;
    double best = 0;
    double median = 0;
};

template <typename F>
FirstAndLater timeCalls(F&& step) {
    std::array<double, 5> ms{};
    for (double& call : ms) {
        settle();
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents();
        call = timer.nsecsElapsed() / 1e6;
    }
    std::array<double, 4> later{ms[1], ms[2], ms[3], ms[4]};
    std::sort(later.begin(), later.end());
    return {ms[0], later[0], (later[1] + later[2]) / 2};
}

// A target of 0 is none: the figure is shown, not held against anything.
void figure(const QByteArray& name, double value, const char* unit, double target) {
    if (target > 0) {
        std::printf("%s %.3f %s target %.3f ratio %.2f\n", name.constData(), value, unit, target,
                    value / target);
    } else {
        std::printf("%s %.3f %s target 0 ratio -\n", name.constData(), value, unit);
    }
}

// The best later call against its target, the first call against three times a typical later
// one.
void figures(const QByteArray& name, const FirstAndLater& t, double target) {
    figure(name, t.best, "ms", target);
    figure(name + "-first", t.first, "ms", kFirstCallFactor * t.median);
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

// Five curves, a peak on a falling background each, as a pulse-height spectrum looks.
void fillSpectrum(Program& program) {
    for (int k = 0; k < CountResults::kCurves; ++k) {
        auto& curve = program.counts.CountsMatrix[static_cast<std::size_t>(k)];
        const double centre = curve.size() * (0.2 + 0.12 * k);
        for (std::size_t c = 0; c < curve.size(); ++c) {
            const double peak = 5000.0 * std::exp(-std::pow((c - centre) / 20.0, 2));
            curve[c] = static_cast<qint32>(peak + 20000.0 / (1 + c * 0.05));
        }
        program.spectrum.SpectrumVisible[static_cast<std::size_t>(k)] = 1;
    }
}

// Records when the watched window first handles an exposure after `since` (steady clock
// [s]): Qt then puts the uncovered part back on the screen from the window's backing store.
class ExposeWatch final : public QObject {
public:
    std::atomic<double> since{std::numeric_limits<double>::max()};
    double exposedAt = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && exposedAt == 0 && now() > since) {
            exposedAt = now();
        }
        return QObject::eventFilter(watched, event);
    }

public:
    static double now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// A window over the main window goes away 0.3 s into a pause of 1 s: how long until the part
// it uncovered is painted again [ms]; nullopt without xdotool.
std::optional<double> uncoveredDuringAPause(MDIautomat& window) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        return std::nullopt;
    }
    QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QRect area = window.mdiArea()->geometry();
    cover.setGeometry(QRect(window.mapToGlobal(area.topLeft()), area.size() / 2));
    cover.show();
    for (int i = 0; i < 50; ++i) {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ExposeWatch watch;
    window.windowHandle()->installEventFilter(&watch);
    const QByteArray unmap = "xdotool windowunmap " + QByteArray::number(cover.winId());
    std::atomic<bool> unmapped{false};
    std::thread uncover([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        watch.since = ExposeWatch::now();
        unmapped = std::system(unmap.constData()) == 0;
    });
    WaitSeconds(1.0F);
    uncover.join();
    if (!unmapped) {
        return std::nullopt;
    }
    settle();
    window.windowHandle()->removeEventFilter(&watch);
    const double end = watch.exposedAt > 0 ? watch.exposedAt : ExposeWatch::now();
    return 1000.0 * (end - watch.since);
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
    const QCommandLineOption cpuTargetOption(
        QStringLiteral("count-cpu-target"),
        QStringLiteral("Target of the count's CPU share [% of one core] (default 0.5)."),
        QStringLiteral("P"), QStringLiteral("0.5"));
    const QCommandLineOption hiddenOption(QStringLiteral("hidden"),
                                          QStringLiteral("Leave the main window hidden."));
    const QCommandLineOption evaluationOnlyOption(QStringLiteral("evaluation-only"),
                                                  QStringLiteral("Time the evaluation alone."));
    parser.addOptions(
        {dishesOption, countOption, cpuTargetOption, hiddenOption, evaluationOnlyOption});
    parser.process(app);
    const int dishes = std::clamp(parser.value(dishesOption).toInt(), 2, 1024);
    const int countSeconds = parser.value(countOption).toInt();
    const double cpuTarget = parser.value(cpuTargetOption).toDouble();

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
    c.ChannelCount = 1024;  // scripts/bench-ui runs automat-sim with --channels 1024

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
    // As the operator sees it: the window on the screen, painted once.
    for (int i = 0; i < 200 && window.isVisible() && !window.windowHandle()->isExposed(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        settle();
    }
    window.repaint();
    settle();

    const QByteArray suffix = "-" + QByteArray::number(dishes);
    figures("evaluation" + suffix, timeCalls([&] {
                grid.setRow(1);
                EvaluateBetaSeries(grid, 0);
            }),
            10.0 * dishes / 64);
    if (parser.isSet(evaluationOnlyOption)) {
        return 0;
    }

    const QString path = QDir(folder.path()).filePath(QStringLiteral("bench.BET"));
    figures("save" + suffix, timeCalls([&] { GridFileIO(mereni4, path, 0); }), 50.0);
    figures("load" + suffix, timeCalls([&] { GridFileIO(mereni4, path, 1); }), 50.0);

    fillSpectrum(program);
    // Shown maximised once the method windows' tiling that its coming started has passed.
    Ask(program.requests.ShowSpectrumWindow);
    settle();
    Ask(program.requests.ShowSpectrumWindow);
    settle();
    const SpectrumCopy spectrum = SpectrumCopyOf(program);
    figures("spectrum-1024", timeCalls([&] {
                Ask(program.requests.DrawSpectrum, spectrum, SpectrumLabelTexts(spectrum));
            }),
            10.0);
    window.showMethodWindow(QStringLiteral("Mereni4"), QStringLiteral("Beta"));
    settle();

    if (!parser.isSet(hiddenOption)) {
        if (const auto repaint = uncoveredDuringAPause(window)) {
            figure("pause-repaint", *repaint, "ms", kRepaintTarget);
        }
    }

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
            figure(name + QByteArray("-cpu-") + shown, 100.0 * (cpuSeconds() - cpuBefore) / wall,
                   "%", code == 5 ? cpuTarget : 0.0);
            std::fprintf(stderr, "%s: %.1f s, %d status and %d progress changes\n", name, wall,
                         statusChanges, progressChanges);
        }
    }
    return 0;
}
