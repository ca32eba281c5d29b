#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

// The old program's number rules: how typed and stored texts are read, how numbers are
// rounded and how they are shown. Reading is locale-independent ("." decimal point); display
// uses the decimal mark of the system locale, as the old program did.

// The number at the start of a text. Blanks, tabs and line feeds are skipped wherever they
// stand; an optional sign, digits, one "." and an optional exponent ("E", optional sign, digits)
// are read from the left; the first other character ends it. A text without a leading number
// gives 0; one beyond the double range gives +-infinity, one too small for it 0.
double LeadingNumber(QStringView text);

// Every "," becomes "."; the length stays the same.
void CommaToPoint(QString& text);

// CommaToPoint on the caller's text, then its leading number in single precision.
float ParseSingle(QString& text);

// Round to a whole number, an exact half to the even neighbour ("round" in the old program).
double RoundHalfEven(double value);
// Round to a whole number, an exact half away from zero (the display patterns).
double RoundHalfAway(double value);

// The nearest whole number of type T, an exact half to the even neighbour; nothing when the
// value is not finite or lies beyond T's range, where a plain conversion would be undefined.
// Every number from a file, a cell or the line becomes an integer through this.
template <std::integral T>
std::optional<T> ToWholeNumber(double value) {
    const double rounded = RoundHalfEven(value);
    // 2^digits is exact in a double where T's maximum may not be (64 bits).
    const double above = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) && rounded < above)) {
        return std::nullopt;
    }
    return static_cast<T>(rounded);
}

// The decimal mark of the system locale, used for every number the operator sees.
QChar DisplayDecimalMark();

// A number in a display pattern such as "0.000E+00", "###0.0000", "#0.00" or "####0":
// "0" a required digit, "#" an optional one, "." the decimal mark, "E+"/"E-" an exponent with
// as many digits as "0"s follow. No digit grouping. The value is taken to 15 significant
// digits (7 for a single) and rounded half away from zero at the last shown digit. A whole
// value in a pattern with only optional decimals shows no decimal mark ("####0.##" of 60 is
// "60"). A result of zero has no minus sign.
QString FormatNumber(double value, QStringView pattern);
QString FormatNumber(float value, QStringView pattern);
QString FormatNumber(double value, QStringView pattern, QChar decimalMark, int significantDigits);
template <std::integral T>
QString FormatNumber(T value, QStringView pattern) {
    return FormatNumber(static_cast<double>(value), pattern);
}

// The general text of a number: up to 7 significant digits for a single, 15 for a double, no
// trailing zeros, the locale's decimal mark, exponent form ("1.234568E+07", "1E-05") below
// 1E-4 and from 10^digits on.
QString GeneralText(float value);
QString GeneralText(double value);
template <std::integral T>
QString GeneralText(T value) {
    return GeneralText(static_cast<double>(value));
}
QString GeneralText(double value, QChar decimalMark, int significantDigits);

// A number as the old program's Str wrote it into files: "." always, a blank in place of a plus
// sign, no zero before the point (" 3", "-2", " .5").
QString StrText(double value, int significantDigits = 15);
// A number as the old program's Print wrote it: StrText followed by one blank (" 3 ").
QString PrintNumberText(double value);
