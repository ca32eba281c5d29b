/*
 * Reads and writes the fixed-size plateau record whose offsets, row count and size come from
 * plateau_file. Each 16-bit integer and each 32-bit float is stored little-endian, floats by their
 * bit pattern, and the date as 19 bytes of text. EncodePlateauFile writes the fields over the
 * buffer it is given after padding it to kSize with zero bytes, so bytes outside the fields, and
 * any beyond kSize, are kept. DecodePlateauFile refuses a buffer shorter than kSize and reads the
 * same fields back.
 */
#include "detector/plateau_file.h"

#include <QDateTime>
#include <QtEndian>

#include <cstring>

using namespace plateau_file;

namespace {

void putI2(QByteArray& bytes, qsizetype at, qint16 value) {
    qToLittleEndian<qint16>(value, bytes.data() + at);
}

void putR4(QByteArray& bytes, qsizetype at, float value) {
    quint32 raw = 0;
    // memcpy moves the float's bits into an integer without aliasing the types, so the file holds
    // the same bit pattern little-endian on any host.
    std::memcpy(&raw, &value, sizeof raw);
    qToLittleEndian<quint32>(raw, bytes.data() + at);
}

qint16 getI2(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<qint16>(bytes.data() + at);
}

float getR4(QByteArrayView bytes, qsizetype at) {
    const quint32 raw = qFromLittleEndian<quint32>(bytes.data() + at);
    float value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

}  // namespace

QByteArray EncodePlateauFile(const PlateauFileContent& c, QByteArray bytes) {
    if (bytes.size() < kSize) {
        bytes.append(QByteArray(kSize - bytes.size(), '\0'));
    }
    putI2(bytes, kDetectorType, c.detectorType);
    putI2(bytes, kSlot, c.slot);
    for (int i = 0; i < kRows; ++i) {
        putR4(bytes, kMainCounts + 4 * i, c.mainCounts[i]);
        putR4(bytes, kMainHv + 4 * i, c.mainHv[i]);
        putR4(bytes, kSecondaryHv + 4 * i, c.secondaryHv[i]);
        putR4(bytes, kSecondaryCounts + 4 * i, c.secondaryCounts[i]);
    }
    putI2(bytes, kProposedHv, c.proposedHv);
    putI2(bytes, kCountTime, c.countTime);
    putI2(bytes, kSecondaryHvValue, c.secondaryHvValue);
    // Longer text is cut to 19 bytes and shorter text is padded with spaces, so the date field is
    // always completely written.
    QByteArray date = c.dateText.left(19);
    date.append(QByteArray(19 - date.size(), ' '));
    bytes.replace(kDate, 19, date);
    putI2(bytes, kMethodId, c.methodId);
    return bytes;
}

std::optional<PlateauFileContent> DecodePlateauFile(QByteArrayView bytes) {
    if (bytes.size() < kSize) {
        return std::nullopt;
    }
    PlateauFileContent c;
    c.detectorType = getI2(bytes, kDetectorType);
    c.slot = getI2(bytes, kSlot);
    for (int i = 0; i < kRows; ++i) {
        c.mainCounts[i] = getR4(bytes, kMainCounts + 4 * i);
        c.mainHv[i] = getR4(bytes, kMainHv + 4 * i);
        c.secondaryHv[i] = getR4(bytes, kSecondaryHv + 4 * i);
        c.secondaryCounts[i] = getR4(bytes, kSecondaryCounts + 4 * i);
    }
    c.proposedHv = getI2(bytes, kProposedHv);
    c.countTime = getI2(bytes, kCountTime);
    c.secondaryHvValue = getI2(bytes, kSecondaryHvValue);
    // The date keeps any padding spaces it was written with.
    c.dateText = bytes.sliced(kDate, 19).toByteArray();
    c.methodId = getI2(bytes, kMethodId);
    return c;
}

QByteArray PlateauFileDate(const QDateTime& when) {
    // This pattern gives 10 + 1 + 8 = 19 characters, exactly the width of the date field.
    return when.toString(QStringLiteral("dd.MM.yyyy hh.mm.ss")).toLatin1();
}
