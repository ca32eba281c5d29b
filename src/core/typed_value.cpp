/*
 * Turns typed text into a stored value in three steps. ReadTypedNumber matches the whole text
 * against one pattern before it parses anything, stored rounds the number the way the field keeps
 * it, and within tests it against the range. Every refusal is built with rangeText, so each
 * message states the range. ReadPromptNumber stops after the first step.
 */
#include "core/typed_value.h"

#include "core/numbers.h"

#include <QRegularExpression>

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace {

// The range in words; an empty `high` is no upper end.
QString rangeText(const TypedRange& range, const QString& high) {
    const QString low = GeneralText(range.low);
    // The high end comes in as text, so a caller can pass the largest storable value in place of
    // an open end.
    if (high.isEmpty()) {
        return range.aboveLow ? QStringLiteral("musí byť väčšia ako %1").arg(low)
                              : QStringLiteral("nesmie byť menšia ako %1").arg(low);
    }
    return range.aboveLow ? QStringLiteral("musí byť väčšia ako %1 a najviac %2").arg(low, high)
                          : QStringLiteral("musí byť od %1 do %2").arg(low, high);
}

QString highText(const TypedRange& range) {
    // An infinite high gives an empty text, which rangeText words as having no upper end.
    return std::isinf(range.high) ? QString() : GeneralText(range.high);
}

double stored(double value, TypedStorage storage) {
    switch (storage) {
        case TypedStorage::Single:
            // Going through float rounds 9999999.4 to 9999999, and 1E+39 to infinity.
            return static_cast<double>(static_cast<float>(value));
        case TypedStorage::Whole:
            // Halves go to the even neighbour: 1000.5 becomes 1000 and 1001.5 becomes 1002.
            return RoundHalfEven(value);
        case TypedStorage::Double:
            break;
    }
    return value;
}

bool holdsExactly(double end, TypedStorage storage) {
    return std::isinf(end) || stored(end, storage) == end;
}

bool within(double value, const TypedRange& range) {
    // high is tested with <=, so an infinite high admits every finite value.
    return (range.aboveLow ? value > range.low : value >= range.low) && value <= range.high;
}

QString noNumberText(const QString& typed, QStringView field, const TypedRange& range) {
    return QStringLiteral("%1: „%2“ nie je číslo; hodnota %3.")
        .arg(field.toString(), typed.trimmed(), rangeText(range, highText(range)));
}

// The largest value the field can keep, in words: where a range without an upper end ends.
QString largestStoredText(TypedStorage storage) {
    return storage == TypedStorage::Single ? GeneralText(std::numeric_limits<float>::max())
                                           : GeneralText(std::numeric_limits<double>::max());
}

}  // namespace

std::optional<double> ReadTypedNumber(const QString& typed) {
    // Blanks around the number are no part of it; one inside parts two numbers ("1 2").
    static const QRegularExpression kNumber(QRegularExpression::anchoredPattern(
        QStringLiteral(R"([ \t]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*)")));
    QString text = typed;
    // After the comma is turned into a point, "1,5" matches the pattern but "1,2,3" becomes
    // "1.2.3" and does not.
    CommaToPoint(text);
    // LeadingNumber only sees text that has already matched as a whole, so "12 V" can never be
    // read as 12.
    if (!kNumber.match(text).hasMatch()) {
        return std::nullopt;
    }
    return LeadingNumber(text);
}

std::variant<double, QString> ReadTypedValue(const QString& typed, QStringView field,
                                             const TypedRange& range) {
    Q_ASSERT(holdsExactly(range.low, range.storage) && holdsExactly(range.high, range.storage));
    // The messages quote the text without its surrounding blanks.
    const QString shown = typed.trimmed();
    const std::optional<double> number = ReadTypedNumber(typed);
    if (!number) {
        return noNumberText(typed, field, range);
    }
    const double value = stored(*number, range.storage);
    // Only positive infinity is caught here. A negative one lies below any finite low and is
    // refused by the range check.
    if (value == std::numeric_limits<double>::infinity()) {
        const QString high =
            std::isinf(range.high) ? largestStoredText(range.storage) : highText(range);
        return QStringLiteral("%1: hodnota %2 je príliš veľká; %3.")
            .arg(field.toString(), shown, rangeText(range, high));
    }
    // For a single, the number as typed must also be in range. With a high of 9999999, a typed
    // 9999999.4 rounds to 9999999, which is inside, but the typed number is above the end, so it
    // is refused.
    const bool asTyped = range.storage != TypedStorage::Single || within(*number, range);
    if (!asTyped || !within(value, range)) {
        return QStringLiteral("%1: hodnota %2 %3.")
            .arg(field.toString(), shown, rangeText(range, highText(range)));
    }
    return value;
}

std::variant<double, QString> ReadPromptNumber(const QString& typed, QStringView field,
                                               const TypedRange& range) {
    // Any number is accepted, whatever the range, and it is not rounded for storage.
    if (const std::optional<double> number = ReadTypedNumber(typed)) {
        return *number;
    }
    return noNumberText(typed, field, range);
}
