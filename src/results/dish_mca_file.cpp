/*
 * Lays out a dish's spectrum file: a 16-bit counting time, then a channel-major block of 32-bit
 * little-endian counts. It also builds the file's path from the result file's path.
 */
#include "results/dish_mca_file.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qsizetype kTimeOffset = 0;
constexpr qsizetype kCountsOffset = 2;

// Channel-major, so a channel's five repetitions lie together. Channel 2, repetition 3 (both
// counted from 0) starts at 2 + 4·13 = 54.
constexpr qsizetype countOffset(int channel, int repetition) {
    return kCountsOffset + 4 * (qsizetype{kSpectrumRepetitions} * channel + repetition);
}

}  // namespace

QString dishSpectrumPath(const QString& resultFilePath, int row, const QString& suffix) {
    // "…/SERIA.ABM" with row 7 becomes "…/SERIA_07.SPK". A path under four characters leaves only
    // the suffix part, and row 100 gets three digits.
    return resultFilePath.left(std::max<qsizetype>(0, resultFilePath.size() - 4)) +
           QLatin1Char('_') + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')) + suffix;
}

QByteArray spectrumFileBytes(qint16 measuringTime, const RepetitionSpectra& received) {
    QByteArray bytes(kSpectrumFileSize, '\0');
    qToLittleEndian<qint16>(measuringTime, bytes.data() + kTimeOffset);
    // Repetitions not received stay zero in the buffer, and any beyond five are dropped.
    const int repetitions = std::min<int>(kSpectrumRepetitions, static_cast<int>(received.size()));
    for (int c = 0; c < kSpectrumChannels; ++c) {
        for (int r = 0; r < repetitions; ++r) {
            qToLittleEndian<qint32>(
                received[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)],
                bytes.data() + countOffset(c, r));
        }
    }
    return bytes;
}

std::optional<DishSpectrum> DecodeDishSpectrum(QByteArrayView bytes) {
    if (bytes.size() < kSpectrumFileSize) {
        return std::nullopt;
    }
    DishSpectrum spectrum;
    spectrum.measuringTime = qFromLittleEndian<qint16>(bytes.data() + kTimeOffset);
    for (int c = 0; c < kSpectrumChannels; ++c) {
        for (int r = 0; r < kSpectrumRepetitions; ++r) {
            spectrum.received[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                qFromLittleEndian<qint32>(bytes.data() + countOffset(c, r));
        }
    }
    return spectrum;
}
