#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
#include <variant>
#include <vector>

// The mass-correction file (KOREKCE.KOR), little-endian, in sequence from offset 0:
//   0          I2   k, the number of value pairs
//   2 + 8(j−1) R4   first value of pair j;  6 + 8(j−1) R4 its second value
//   2 + 8k     R4   c1;                     6 + 8k     R4 c2
// The efficiency [%] of a sample of m [mg] is exp(c1 + c2 · m).

struct MassCorrectionCurve {
    std::vector<std::array<float, 2>> pairs;
    float c1 = 0;
    float c2 = 0;

    friend bool operator==(const MassCorrectionCurve&, const MassCorrectionCurve&) = default;
};

// More pairs than an I2 counts cannot be written.
std::variant<QByteArray, QString> EncodeMassCorrectionFile(const MassCorrectionCurve& curve);
// A negative pair count, or one the file's size cannot hold, is refused before anything is
// taken; so is a file too short for the coefficients.
std::variant<MassCorrectionCurve, QString> DecodeMassCorrectionFile(QByteArrayView bytes);

// Mode 0 writes the file from the program's holders (MassCorrectionPairs, C1, C2), mode 1 reads
// it into them. A failure closes the splash window and is shown in the "Chyba" box; the holders
// (or the file) stay as they were.
void MassCorrectionFileIO(const QString& path, qint16 mode);
