/*
 * Converts the mass-correction curve to and from its little-endian file bytes, and moves it
 * between the file and the program's ResultFileState holders. The encoder and decoder only build
 * or check bytes, and on failure they return a reason string. MassCorrectionFileIO does the
 * whole-file read or write around them and shows any reason through reportFailure.
 */
#include "results/mass_correction_file.h"

#include "core/program.h"
#include "platform/whole_file.h"

#include <QtEndian>

#include <bit>
#include <limits>

namespace {

constexpr qsizetype kPairSize = 8;
constexpr qsizetype kCoefficientsSize = 8;

// The float's bit pattern is made little-endian and appended as four bytes, so the file does not
// depend on the host's byte order.
void putSingle(QByteArray& bytes, float value) {
    const quint32 word = qToLittleEndian(std::bit_cast<quint32>(value));
    bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
}

float getSingle(QByteArrayView bytes, qsizetype offset) {
    return std::bit_cast<float>(qFromLittleEndian<quint32>(bytes.data() + offset));
}

// The splash window is closed before the message box opens; each reason passed here starts with
// its own blank so that it follows the fixed text.
void reportFailure(const QString& reason) {
    CloseSplash();
    appDialogs().message(QStringLiteral("Chyba při čtetí souboru KOREKCE.KOR!") + reason,
                         QStringLiteral("Chyba"), MsgIcon::Critical);
}

}  // namespace

std::variant<QByteArray, QString> EncodeMassCorrectionFile(const MassCorrectionCurve& curve) {
    // The count is written as a 16-bit signed word, so at most 32767 pairs fit.
    if (curve.pairs.size() > static_cast<std::size_t>(std::numeric_limits<qint16>::max())) {
        return QStringLiteral(" Príliš veľa dvojíc hodnôt: ") +
               QString::number(curve.pairs.size()) + u'.';
    }
    QByteArray bytes;
    const qint16 count = qToLittleEndian(static_cast<qint16>(curve.pairs.size()));
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const auto& [first, second] : curve.pairs) {
        putSingle(bytes, first);
        putSingle(bytes, second);
    }
    putSingle(bytes, curve.c1);
    putSingle(bytes, curve.c2);
    return bytes;
}

std::variant<MassCorrectionCurve, QString> DecodeMassCorrectionFile(QByteArrayView bytes) {
    if (bytes.size() < 2) {
        return QStringLiteral(" Súbor je kratší ako jeho hlavička.");
    }
    const qint16 count = qFromLittleEndian<qint16>(bytes.data());
    // The count is checked against the bytes before a single pair is taken.
    const qsizetype needed = 2 + kPairSize * count + kCoefficientsSize;
    // Three pairs need 2 + 24 + 8 = 34 bytes, with c1 at 26 and c2 at 30; a negative count is
    // refused in this same test before any pair is read.
    if (count < 0 || bytes.size() < needed) {
        return QStringLiteral(" Počet dvojíc hodnôt ") + QString::number(count) +
               QStringLiteral(" nezodpovedá dĺžke súboru (") + QString::number(bytes.size()) +
               QStringLiteral(" B).");
    }
    MassCorrectionCurve curve;
    curve.pairs.reserve(static_cast<std::size_t>(count));
    for (qsizetype j = 0; j < count; ++j) {
        const qsizetype offset = 2 + kPairSize * j;
        curve.pairs.push_back({getSingle(bytes, offset), getSingle(bytes, offset + 4)});
    }
    curve.c1 = getSingle(bytes, 2 + kPairSize * count);
    curve.c2 = getSingle(bytes, 6 + kPairSize * count);
    return curve;
}

void MassCorrectionFileIO(const QString& path, qint16 mode) {
    ResultFileState& files = program().files;
    // Mode 0 writes and mode 1 reads; any other mode returns without a message.
    if (mode == 0) {
        const auto encoded = EncodeMassCorrectionFile(
            {files.MassCorrectionPairs, files.MassCorrectionC1, files.MassCorrectionC2});
        if (const auto* reason = std::get_if<QString>(&encoded)) {
            reportFailure(*reason);
        } else if (const auto fault = WriteWholeFile(path, std::get<QByteArray>(encoded))) {
            reportFailure(u' ' + fault->description);
        }
        return;
    }
    if (mode != 1) {
        return;
    }
    const auto file = ReadWholeFile(path);
    if (const auto* fault = std::get_if<FileFault>(&file)) {
        reportFailure(u' ' + fault->description);
        return;
    }
    auto decoded = DecodeMassCorrectionFile(std::get<QByteArray>(file));
    if (const auto* reason = std::get_if<QString>(&decoded)) {
        reportFailure(*reason);
        return;
    }
    auto& curve = std::get<MassCorrectionCurve>(decoded);
    // The pairs are moved out of the decoded curve, which is not used afterwards.
    files.MassCorrectionPairs = std::move(curve.pairs);
    files.MassCorrectionC1 = curve.c1;
    files.MassCorrectionC2 = curve.c2;
}
