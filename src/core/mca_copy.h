#pragma once

#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

// What the spectrum window shows, as its own copy (from a dish's .SPK file, a transfer or the
// last measured dish): the five curves, the channel count and the dish's HVs and sums. Whatever
// the window does afterwards (redraw, cursor, integral, export, print) reads this copy and never
// the program's count arrays, which the next record of a running series overwrites.
struct SpectrumCopy {
    static constexpr int kCurves = 5;
    static constexpr int kChannels = 1024;
    using Curve = std::array<qint32, kChannels>;

    std::vector<Curve> curves = std::vector<Curve>(kCurves);  // channel c at index c - 1
    std::vector<qint32> longRecord;  // the 4096-channel record, shown with a ChannelCount of 4096
    qint16 channelCount = 0;         // ChannelCount when drawn
    qint16 measuringTime = 0;        // [s] of the curves

    // The HVs and count sums of the dish the curves are.
    struct Beside {
        qint16 mainHv = 0;       // [V]
        qint16 secondaryHv = 0;  // [V]
        qint32 impAco = 0;
        qint32 impHlav = 0;
        qint32 impVedl = 0;
    };
    // Empty for curves read from a .SPK file: it stores only their counting time, and the
    // program's HVs and sums by then belong to another dish.
    std::optional<Beside> beside;
};
