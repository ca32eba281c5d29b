// Saving and loading a 64-dish result file of Mereni4 (the widest grid, 21 columns) through
// GridFileIO, as the file keys do: the image, QSaveFile and its rename, the read, the decode and
// the grid taken over. Not a test: DESIGN.md's target is under 10 ms each.
#include "bench_app.h"
#include "core/program.h"
#include "methods/files/grid_file_io.h"
#include "methods/grid/install_method_windows.h"
#include "platform/platform.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDishes = 64;

// A program with Mereni4's grid filled as a finished series leaves it.
struct Series {
    Series() {
        benchApp();
        program = std::make_unique<Program>(makeSystemPlatform(), folder.path());
        InstallWidgetFreeMethodWindows();
        program->config.DishCount = kDishes;
        window = &program->methodWindows.get(QStringLiteral("Mereni4"));
        DishGrid& grid = window->grid();
        grid.setRows(kDishes + 1);
        for (int row = 1; row <= kDishes; ++row) {
            grid.setCell(row, 1, QStringLiteral("Vzorka č. %1").arg(row));
            for (int col = 2; col < grid.cols(); ++col) {
                grid.setCell(row, col, QString::number(row * 1000 + col * 7.25, 'E', 3));
            }
        }
        path = QDir(folder.path()).filePath(QStringLiteral("serie.BET"));
    }
    QTemporaryDir folder;
    std::unique_ptr<Program> program;
    MethodWindow* window = nullptr;
    QString path;
};

void BM_GridFileSave64(benchmark::State& state) {
    Series s;
    for (auto _ : state) {
        if (!GridFileIO(*s.window, s.path, 0)) {
            state.SkipWithError("the file was not written");
            break;
        }
    }
}
BENCHMARK(BM_GridFileSave64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridFileLoad64(benchmark::State& state) {
    Series s;
    if (!GridFileIO(*s.window, s.path, 0)) {
        state.SkipWithError("the file was not written");
        return;
    }
    for (auto _ : state) {
        if (!GridFileIO(*s.window, s.path, 1)) {
            state.SkipWithError("the file was not read");
            break;
        }
    }
}
BENCHMARK(BM_GridFileLoad64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
