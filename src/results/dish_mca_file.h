#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

// The spectrum file of a dish beside the result file, written after every repetition: the
// counting time [s] (16-bit), then for channel 1 to 1024 the counts of repetitions 1 to 5, each
// a 32-bit signed count; little-endian, no header.

inline constexpr int kSpectrumChannels = 1024;
inline constexpr int kSpectrumRepetitions = 5;
inline constexpr int kSpectrumFileSize = 2 + kSpectrumRepetitions * kSpectrumChannels * 4;

using RepetitionSpectra = std::vector<std::array<qint32, kSpectrumChannels>>;

QByteArray spectrumFileBytes(qint16 measuringTime, const RepetitionSpectra& received);

struct DishSpectrum {
    qint16 measuringTime = 0;  // [s]
    RepetitionSpectra received = RepetitionSpectra(kSpectrumRepetitions);
};

// The file's contents; nothing when it is shorter than kSpectrumFileSize. Bytes beyond are
// ignored, as the old program read only what it wrote.
std::optional<DishSpectrum> DecodeDishSpectrum(QByteArrayView bytes);

// The spectrum file beside the result file: the result path less its last four characters,
// "_", the grid row as two digits and the window's suffix (".SPK" for most windows).
QString dishSpectrumPath(const QString& resultFilePath, int row,
                         const QString& suffix = QStringLiteral(".SPK"));
