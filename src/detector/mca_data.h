#pragma once

#include "core/program.h"
#include "core/window_requests.h"

#include <array>
#include <vector>

// The spectrum window's data, apart from the window: the repetitions of the last measured dish
// as the five curves, and the texts of the window's labels.

// Repetition k of ReceivedMatrix (or of `repetitions`) becomes curve k of CountsMatrix over
// channels 1 to ChannelCount (at most the 1024 held in memory); channels above keep what they
// held.
void PrepareSpectrumScale();
void PrepareSpectrumScale(
    const std::vector<std::array<qint32, CountResults::kChannels>>& repetitions);

// The labels as the program's counts stand: the count at the last channel of curve 1, the
// counting time [s], the main and secondary HV [V] and the three count sums, as plain integers.
WindowRequests::SpectrumLabels SpectrumLabelTexts();
