#include "detector/mca_data.h"

#include "core/program.h"
#include "detector/mca_drawing.h"

#include <algorithm>

void PrepareSpectrumScale(
    const std::vector<std::array<qint32, CountResults::kChannels>>& repetitions) {
    Program& p = program();
    const int channels = SpectrumChannelsHeld(p.config.ChannelCount);
    const std::size_t curves = std::min<std::size_t>(CountResults::kCurves, repetitions.size());
    for (std::size_t k = 0; k < curves; ++k) {
        std::copy_n(repetitions[k].begin(), channels, p.counts.CountsMatrix[k].begin());
    }
}

SpectrumCopy SpectrumCopyOf(const Program& p) {
    SpectrumCopy copy;
    std::copy_n(p.counts.CountsMatrix.begin(),
                std::min<std::size_t>(copy.curves.size(), p.counts.CountsMatrix.size()),
                copy.curves.begin());
    copy.longRecord = p.counts.Spectrum4096;
    copy.channelCount = p.config.ChannelCount;
    copy.measuringTime = p.counts.MeasuringTime;
    copy.mainHv = p.config.ProposedHv;
    copy.secondaryHv = p.config.SecondaryHv;
    copy.impAco = p.counts.Imp_ACO;
    copy.impHlav = p.counts.Imp_HLAV;
    copy.impVedl = p.counts.Imp_VEDL;
    return copy;
}

SpectrumCopy RepetitionsSpectrum(
    const std::vector<std::array<qint32, CountResults::kChannels>>& repetitions,
    qint16 measuringTime) {
    if (!SeriesBeingMeasured()) {
        PrepareSpectrumScale(repetitions);
    }
    SpectrumCopy copy = SpectrumCopyOf(program());
    for (auto& curve : copy.curves) {
        curve.fill(0);
    }
    std::copy_n(repetitions.begin(), std::min(copy.curves.size(), repetitions.size()),
                copy.curves.begin());
    copy.measuringTime = measuringTime;
    return copy;
}

WindowRequests::SpectrumLabels SpectrumLabelTexts(const SpectrumCopy& spectrum) {
    const int last = SpectrumChannelsHeld(spectrum.channelCount);
    const qint32 lastCount = last > 0 ? spectrum.curves[0][last - 1] : 0;
    return {QString::number(lastCount),
            {QString::number(spectrum.measuringTime), QString::number(spectrum.mainHv),
             QString::number(spectrum.secondaryHv), QString::number(spectrum.impAco),
             QString::number(spectrum.impHlav), QString::number(spectrum.impVedl)},
            QString()};
}
