#pragma once

#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

// What the spectrum window shows, copied when it was drawn (from a dish's spectrum file, the
// transfer or the last measured dish): the five curves, the channel count and the values beside
// them. Whatever the window does afterwards (redraw, cursor caption, last channel, integral,
// export, print) reads this copy, not the program's arrays, which the next record of a running
// series overwrites.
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
    // None for curves drawn from a dish's spectrum file, which holds only their counting time:
    // the program's values then are another dish's.
    std::optional<Beside> beside;
};
