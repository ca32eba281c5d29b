#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

// Plateau files (*.plp, *.pla, *.plb): one binary layout of 2089 bytes, little-endian, whatever
// the extension. The codec is pure; PlateauFileIO moves the program's plateau through it.

namespace plateau_file {
// 0-based offsets of the fields.
inline constexpr qsizetype kDetectorType = 0;         // I2
inline constexpr qsizetype kSlot = 2;                 // I2, calibration slot 1-5
inline constexpr qsizetype kMainCounts = 4;           // 100 x R4 (column 2 comes first)
inline constexpr qsizetype kMainHv = 404;             // 100 x R4
inline constexpr qsizetype kSecondaryHv = 804;        // 100 x R4
inline constexpr qsizetype kSecondaryCounts = 1204;   // 100 x R4
inline constexpr qsizetype kProposedHv = 2059;        // I2 [V]
inline constexpr qsizetype kCountTime = 2064;         // I2 [s]
inline constexpr qsizetype kSecondaryHvValue = 2066;  // I2 [V]
inline constexpr qsizetype kDate = 2068;              // C19 "dd.mm.yyyy hh.nn.ss"
inline constexpr qsizetype kMethodId = 2087;          // I2
inline constexpr qsizetype kSize = 2089;
inline constexpr int kRows = 100;
}  // namespace plateau_file

struct PlateauFileContent {
    qint16 detectorType = 0;
    qint16 slot = 0;
    // Rows 1-100 at indices 0-99.
    std::array<float, plateau_file::kRows> mainHv{}, mainCounts{}, secondaryHv{}, secondaryCounts{};
    qint16 proposedHv = 0;        // [V]
    qint16 countTime = 0;         // [s]
    qint16 secondaryHvValue = 0;  // [V]
    QByteArray dateText;          // 19 bytes as stored
    qint16 methodId = 0;
};

// The file's bytes with `content` written over `existing`: a write over an older file keeps
// its bytes that the layout does not name and never shortens it; a new file has zeros there.
QByteArray EncodePlateauFile(const PlateauFileContent& content, QByteArray existing = {});

// The content of a file of at least 2089 bytes; nothing when it is shorter.
std::optional<PlateauFileContent> DecodePlateauFile(QByteArrayView bytes);

// "dd.mm.yyyy hh.nn.ss" (dots between the time's parts too).
QByteArray PlateauFileDate(const class QDateTime& when);
