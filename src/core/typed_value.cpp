#include "core/typed_value.h"

#include "core/numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString rangeText(const TypedRange& range) {
    const QString low = GeneralText(range.low);
    if (std::isinf(range.high)) {
        return range.aboveLow ? QStringLiteral("musí byť väčšia ako %1").arg(low)
                              : QStringLiteral("nesmie byť menšia ako %1").arg(low);
    }
    const QString high = GeneralText(range.high);
    return range.aboveLow ? QStringLiteral("musí byť väčšia ako %1 a najviac %2").arg(low, high)
                          : QStringLiteral("musí byť od %1 do %2").arg(low, high);
}

double stored(double value, TypedStorage storage) {
    switch (storage) {
        case TypedStorage::Single:
            return static_cast<double>(static_cast<float>(value));
        case TypedStorage::Whole:
            return RoundHalfEven(value);
        case TypedStorage::Double:
            break;
    }
    return value;
}

}  // namespace

std::optional<double> ReadTypedNumber(const QString& typed) {
    static const QRegularExpression kNumber(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    QString text = typed;
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    CommaToPoint(text);
    if (!kNumber.match(text).hasMatch()) {
        return std::nullopt;
    }
    return LeadingNumber(text);
}

std::variant<double, QString> ReadTypedValue(const QString& typed, QStringView field,
                                             const TypedRange& range) {
    const QString shown = typed.trimmed();
    const std::optional<double> number = ReadTypedNumber(typed);
    if (!number) {
        return QStringLiteral("%1: „%2“ nie je číslo.").arg(field.toString(), shown);
    }
    const double value = stored(*number, range.storage);
    if (!std::isfinite(value)) {
        return QStringLiteral("%1: hodnota %2 je príliš veľká.").arg(field.toString(), shown);
    }
    const bool inRange =
        (range.aboveLow ? value > range.low : value >= range.low) && value <= range.high;
    if (!inRange) {
        return QStringLiteral("%1: hodnota %2 %3.").arg(field.toString(), shown, rangeText(range));
    }
    return value;
}
