#pragma once

#include "core/mca_copy.h"
#include "core/program.h"
#include "core/window_requests.h"

#include <array>
#include <vector>

// The spectrum window's data, apart from the window: the copies its loaders hand it, the
// repetitions of a dish as the five curves, and the texts of the window's labels.

// Repetition k of `repetitions` becomes curve k of CountsMatrix over channels 1 to ChannelCount
// (at most the 1024 held in memory); channels above keep what they held.
void PrepareSpectrumScale(
    const std::vector<std::array<qint32, CountResults::kChannels>>& repetitions);

// The program's spectra and values as they stand: CountsMatrix, ChannelCount, the long record,
// MeasuringTime, ProposedHv, SecondaryHv and the three count sums.
SpectrumCopy SpectrumCopyOf(const Program& p);

// `repetitions` as the five curves, counted `measuringTime` [s] each, beside the program's other
// values. Outside a series they become CountsMatrix's curves too (PrepareSpectrumScale); a
// running series counts with CountsMatrix, and the window draws its copy anyway.
SpectrumCopy RepetitionsSpectrum(
    const std::vector<std::array<qint32, CountResults::kChannels>>& repetitions,
    qint16 measuringTime);

// The labels of a copy: the count at the last channel of curve 1, the counting time [s], the
// main and secondary HV [V] and the three count sums, as plain integers; the HVs and sums empty
// when the copy has none.
WindowRequests::SpectrumLabels SpectrumLabelTexts(const SpectrumCopy& spectrum);
