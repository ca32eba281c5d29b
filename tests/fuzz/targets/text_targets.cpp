// The number readers and the Windows-1250 codec, which every file and typed text goes through.
#include "fuzz_targets.h"

#include "core/numbers.h"
#include "platform/cp1250.h"

#include <QString>

#include <array>
#include <cmath>

namespace {

constexpr std::array<QStringView, 6> kPatterns{u"0.000E+00", u"###0.0000", u"#0.00",
                                               u"####0",     u"####0.##",  u"0.0000E+00"};

}  // namespace

// The input as a Windows-1250 text: the codec's round trip, then the text read as a number and
// the number shown in the display forms.
void FuzzNumbers(QByteArrayView input) {
    const QString text = cp1250::decode(input);
    if (text.size() != input.size() || cp1250::encode(text) != input) {
        FuzzPropertyFailed("Windows-1250 does not give back the bytes it decoded");
    }
    const QString utf8 = QString::fromUtf8(input);
    for (const QChar c : utf8) {
        if (const auto b = cp1250::encodeChar(c);
            b && cp1250::decode(QByteArrayView(&*b, 1)) != c) {
            FuzzPropertyFailed("a character's Windows-1250 byte decodes to another character");
        }
    }
    cp1250::encode(utf8);

    for (const QString& source : {text, utf8}) {
        const double value = LeadingNumber(source);
        QString typed = source;
        const float single = ParseSingle(typed);
        if (typed.size() != source.size()) {
            FuzzPropertyFailed("CommaToPoint changed the text's length");
        }
        if (const auto whole = ToWholeNumber<qint16>(value);
            whole && std::abs(static_cast<double>(*whole) - value) > 0.5) {
            FuzzPropertyFailed("a whole number further than a half from its value");
        }
        ToWholeNumber<qint32>(single);
        ToWholeNumber<qint64>(value);
        for (const QStringView pattern : kPatterns) {
            FormatNumber(value, pattern);
            FormatNumber(single, pattern);
        }
        GeneralText(value);
        GeneralText(single);
        PrintNumberText(value);
    }
}
