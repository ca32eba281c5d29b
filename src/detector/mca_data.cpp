/*
 * Builds the spectrum window's data copies, either from the program's current state or from a
 * dish's repetitions, and turns a copy into label texts. RepetitionsSpectrum may first write the
 * repetitions into CountsMatrix through PrepareSpectrumScale. It then takes SpectrumCopyOf the
 * program and replaces that copy's curves and counting time with its own. SpectrumLabelTexts reads
 * nothing but the copy it is given.
 */
#include "detector/mca_data.h"

#include "core/program.h"
#include "detector/mca_drawing.h"

#include <algorithm>

void PrepareSpectrumScale(
    const std::vector<std::array<qint32, CountResults::kChannels>>& repetitions) {
    Program& p = program();
    // SpectrumChannelsHeld caps the count at kChannels, so copy_n never reads past a repetition's
    // array; a count of 0 or less copies nothing.
    const int channels = SpectrumChannelsHeld(p.config.ChannelCount);
    // With fewer repetitions than curves, the later curves of CountsMatrix keep their old counts.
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
    copy.beside = SpectrumCopy::Beside{p.config.ProposedHv, p.config.SecondaryHv, p.counts.Imp_ACO,
                                       p.counts.Imp_HLAV, p.counts.Imp_VEDL};
    return copy;
}

SpectrumCopy RepetitionsSpectrum(
    const std::vector<std::array<qint32, CountResults::kChannels>>& repetitions,
    qint16 measuringTime) {
    if (!SeriesBeingMeasured()) {
        PrepareSpectrumScale(repetitions);
    }
    SpectrumCopy copy = SpectrumCopyOf(program());
    // Curves are zeroed first, so a curve with no repetition reads 0 and not CountsMatrix's count;
    // three repetitions leave curves 4 and 5 at 0.
    for (auto& curve : copy.curves) {
        curve.fill(0);
    }
    // Whole arrays are copied here, every channel, unlike PrepareSpectrumScale, which stops at the
    // held channels.
    std::copy_n(repetitions.begin(), std::min(copy.curves.size(), repetitions.size()),
                copy.curves.begin());
    copy.measuringTime = measuringTime;
    return copy;
}

WindowRequests::SpectrumLabels SpectrumLabelTexts(const SpectrumCopy& spectrum) {
    const int last = SpectrumChannelsHeld(spectrum.channelCount);
    // A channel count of 0 or less gives a count of 0 instead of reading index -1.
    const qint32 lastCount = last > 0 ? spectrum.curves[0][last - 1] : 0;
    WindowRequests::SpectrumLabels labels;
    labels.lastChannel = QString::number(lastCount);
    labels.values[0] = QString::number(spectrum.measuringTime);
    // Without beside values, values[1] to values[5] stay default-constructed, that is empty.
    if (const auto& b = spectrum.beside) {
        labels.values[1] = QString::number(b->mainHv);
        labels.values[2] = QString::number(b->secondaryHv);
        labels.values[3] = QString::number(b->impAco);
        labels.values[4] = QString::number(b->impHlav);
        labels.values[5] = QString::number(b->impVedl);
    }
    return labels;
}
