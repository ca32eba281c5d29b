#include "detector/mca_data.h"

#include "core/program.h"
#include "detector/mca_drawing.h"

#include <algorithm>

void PrepareSpectrumScale() {
    PrepareSpectrumScale(program().run.ReceivedMatrix);
}

void PrepareSpectrumScale(
    const std::vector<std::array<qint32, CountResults::kChannels>>& repetitions) {
    Program& p = program();
    const int channels = SpectrumChannelsHeld(p.config.ChannelCount);
    const std::size_t curves = std::min<std::size_t>(CountResults::kCurves, repetitions.size());
    for (std::size_t k = 0; k < curves; ++k) {
        std::copy_n(repetitions[k].begin(), channels, p.counts.CountsMatrix[k].begin());
    }
}

WindowRequests::SpectrumLabels SpectrumLabelTexts() {
    const Program& p = program();
    const int last = SpectrumChannelsHeld(p.config.ChannelCount);
    const qint32 lastCount = last > 0 ? p.counts.CountsMatrix[0][last - 1] : 0;
    return {QString::number(lastCount),
            {QString::number(p.counts.MeasuringTime), QString::number(p.config.ProposedHv),
             QString::number(p.config.SecondaryHv), QString::number(p.counts.Imp_ACO),
             QString::number(p.counts.Imp_HLAV), QString::number(p.counts.Imp_VEDL)},
            QString()};
}
