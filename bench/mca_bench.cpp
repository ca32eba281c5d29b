// Drawing a spectrum into the spectrum window's plot box: five curves of 4096 channels over a
// box of a maximised window, linear and logarithmic. Not a test: the target is under 10 ms.
// The drawing paints no text, so it needs no application object.
#include "detector/mca_drawing.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A peak on a falling background per curve, as a pulse-height spectrum looks.
std::vector<std::vector<qint32>> curves(int channels) {
    std::vector<std::vector<qint32>> result(kSpectrumCurves, std::vector<qint32>(channels));
    for (int k = 0; k < kSpectrumCurves; ++k) {
        const double centre = channels * (0.2 + 0.12 * k);
        for (int c = 0; c < channels; ++c) {
            const double peak = 5000.0 * std::exp(-std::pow((c - centre) / (channels * 0.02), 2));
            result[k][c] = static_cast<qint32>(peak + 20000.0 / (1 + c * 0.05));
        }
    }
    return result;
}

void BM_DrawSpectrum(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const auto data = curves(channels);
    SpectrumPlot plot;
    for (int k = 0; k < kSpectrumCurves; ++k) {
        plot.curves[k] = data[k];
        plot.visible[k] = true;
    }
    plot.channels = channels;
    plot.logarithmic = state.range(1) != 0;
    QImage image(1560, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        benchmark::DoNotOptimize(PaintSpectrum(painter, QRectF(image.rect()), plot));
    }
}
BENCHMARK(BM_DrawSpectrum)
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->Args({1024, 0})
    ->Args({256, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
