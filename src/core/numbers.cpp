/*
 * Reads numbers from text without regard to locale, rounds them, and formats them as pattern text,
 * general text or Str-style file text. LeadingNumber builds an ASCII copy of the text, takes the
 * longest sign, digits, point and exponent prefix and parses it with from_chars, using
 * decimalExponent to choose zero or infinity when the value is out of range. Every formatter
 * starts from toDecimal's significant digits and exponent. FormatNumber turns its pattern into a
 * Pattern, rounds with roundDigits and assembles the result through joinNumber. StrText and
 * PrintNumberText reshape GeneralText's output.
 */
#include "core/numbers.h"

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The power of ten of the first significant digit of a number text ("0.001" is -3, "12E5" is
// 6), saturated far beyond any double, so that an out-of-range number can be told tiny or huge.
long long decimalExponent(const std::string& number) {
    // Saturation bound for exponent digits: an absurdly long exponent stays finite in long long
    // yet still lies far beyond any double's range.
    constexpr long long kFar = 1'000'000'000;
    const std::size_t mantissaEnd = std::min(number.find_first_of("eE"), number.size());
    const std::size_t point = std::min(number.find('.'), mantissaEnd);
    const std::size_t first = number.find_first_of("123456789");
    if (first == std::string::npos || first >= mantissaEnd) {
        return 0;
    }
    const long long digitsBeforePoint =
        static_cast<long long>(point) - static_cast<long long>(first);
    // A digit left of the point stands at 10^(count-1); right of it, point minus first is already
    // the power: "0.001" gives 1 - 4 = -3.
    long long exponent = first < point ? digitsBeforePoint - 1 : digitsBeforePoint;
    if (mantissaEnd < number.size()) {
        std::size_t j = mantissaEnd + 1;
        const bool minus = j < number.size() && number[j] == '-';
        if (j < number.size() && (number[j] == '-' || number[j] == '+')) {
            ++j;
        }
        long long e = 0;
        for (; j < number.size(); ++j) {
            e = std::min(e * 10 + (number[j] - '0'), kFar);
        }
        exponent += minus ? -e : e;
    }
    return exponent;
}

}  // namespace

double LeadingNumber(QStringView text) {
    std::string s;
    s.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        // Whitespace is dropped everywhere, not just in front, so "1 2.5" reads as 12.5.
        if (c == u' ' || c == u'\t' || c == u'\n') {
            continue;
        }
        // Each non-ASCII code unit becomes 0x7f, which is no digit, sign, point or exponent letter
        // and so ends the number; plain narrowing would let U+0131 pass as '1'.
        s.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x7f');
    }
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t at) {
        std::size_t j = at;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
        }
        return j - at;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    const std::size_t intDigits = digitsFrom(i);
    i += intDigits;
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        fracDigits = digitsFrom(i + 1);
        i += 1 + fracDigits;
    }
    // A sign or point without any digit ("-", ".") is no number and gives 0.
    if (intDigits + fracDigits == 0) {
        return 0.0;
    }
    std::size_t end = i;
    // The exponent counts only if digits follow the letter and its sign; in "3E+" or "3Ex" end
    // stays before the E and the value is 3.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        const std::size_t expDigits = digitsFrom(j);
        if (expDigits > 0) {
            end = j + expDigits;
        }
    }
    std::string number = s.substr(0, end);
    // std::from_chars rejects a leading '+', though it accepts '-'.
    if (number.front() == '+') {
        number.erase(0, 1);
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone both above the double range and below it.
        const bool negative = number.front() == '-';
        // The decimal exponent tells which limit was passed: "1E-400" gives -400 and a signed
        // zero, "-1E400" gives 400 and -HUGE_VAL.
        if (decimalExponent(number) < 0) {
            return negative ? -0.0 : 0.0;
        }
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    (void)ptr;
    return value;
}

void CommaToPoint(QString& text) {
    text.replace(QLatin1Char(','), QLatin1Char('.'));
}

float ParseSingle(QString& text) {
    // Commas are replaced first, so "3,5" reads as 3.5 instead of stopping at the comma as 3; the
    // caller's text keeps the points.
    CommaToPoint(text);
    return static_cast<float>(LeadingNumber(text));
}

double RoundHalfEven(double value) {
    const double r = std::round(value);  // halves away from zero
    // Only an exact half whose away-from-zero result is odd steps back toward zero: 2.5 gives 3,
    // odd, so 2; -2.5 gives -2; 3.5 stays 4.
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(r, 2.0) != 0.0) {
        return r - std::copysign(1.0, value);
    }
    return r;
}

double RoundHalfAway(double value) {
    return std::round(value);
}

QChar DisplayDecimalMark() {
    const QString mark = QLocale().decimalPoint();
    // An empty mark falls back to '.'; a longer one is cut to its first character.
    return mark.isEmpty() ? QLatin1Char('.') : mark.front();
}

namespace {

// |value| as significant decimal digits: value = 0.d1d2d3... x 10^(exponent + 1),
// i.e. d1 stands at the power 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
    bool negative = false;
    bool zero = true;
};

Decimal toDecimal(double value, int significantDigits) {
    Decimal d;
    // signbit rather than value < 0, so -0.0 is marked negative; every caller hides the minus on a
    // zero result.
    d.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0.0) {
        d.digits = "0";
        return d;
    }
    d.zero = false;
    char buf[64];
    // Scientific form with precision p-1 yields p significant digits: 1234.5 at 3 gives
    // "1.23e+03", so digits "123" and exponent 3.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   std::clamp(significantDigits, 1, 17) - 1);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            d.digits.push_back(text[i]);
        }
    }
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

// Keeps the first `keep` digits of a decimal digit string, rounding half up on the next one.
// Returns the kept digits (at least one character) and whether a carry added a leading digit.
std::string roundDigits(const std::string& digits, int keep, bool* carried) {
    *carried = false;
    // A negative keep means the value is below half a unit of the last kept place: 0.0004 in
    // "0.00" asks for keep -1 and gives "0".
    if (keep < 0) {
        return "0";
    }
    std::string kept =
        digits.substr(0, static_cast<std::size_t>(std::min<int>(keep, digits.size())));
    kept.resize(static_cast<std::size_t>(keep), '0');
    const bool up = static_cast<std::size_t>(keep) < digits.size() &&
                    digits[static_cast<std::size_t>(keep)] >= '5';
    // With keep 0 the loop is skipped and a next digit of 5 or more becomes "1" through the carry,
    // so 0.006 in "0.00" shows 0.01.
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<std::size_t>(i)] == '9') {
                kept[static_cast<std::size_t>(i)] = '0';
            } else {
                ++kept[static_cast<std::size_t>(i)];
                break;
            }
        }
        // All nines rolled over ("999" to "000"); the new leading 1 makes the result one longer
        // than keep.
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            *carried = true;
        }
    }
    if (kept.empty()) {
        kept = "0";
    }
    return kept;
}

struct Pattern {
    QString prefix;
    QString suffix;
    int intRequired = 0;   // "0"s before the decimal point
    int intPlaces = 0;     // all placeholders before the decimal point
    int fracRequired = 0;  // placeholders up to the last "0" after the point
    int fracPlaces = 0;
    bool exponent = false;
    bool exponentAlwaysSign = false;
    QChar exponentLetter = QLatin1Char('E');
    int exponentDigits = 0;
};

Pattern parsePattern(QStringView p) {
    Pattern out;
    qsizetype i = 0;
    // Literal prefix up to the first placeholder or point; a backslash takes the next character
    // literally.
    while (i < p.size() && p[i] != u'0' && p[i] != u'#' && p[i] != u'.') {
        if (p[i] == u'\\' && i + 1 < p.size()) {
            ++i;
        }
        out.prefix += p[i++];
    }
    bool inFraction = false;
    for (; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'0' || c == u'#') {
            if (inFraction) {
                ++out.fracPlaces;
                if (c == u'0') {
                    out.fracRequired = out.fracPlaces;
                }
            } else {
                ++out.intPlaces;
                if (c == u'0') {
                    ++out.intRequired;
                }
            }
        } else if (c == u'.') {
            inFraction = true;
        } else if (c == u',') {
            continue;
        } else if ((c == u'E' || c == u'e') && i + 1 < p.size() &&
                   (p[i + 1] == u'+' || p[i + 1] == u'-')) {
            // An E counts only with a sign after it; a bare E ends the number part and starts the
            // suffix.
            out.exponent = true;
            out.exponentLetter = c;
            out.exponentAlwaysSign = p[i + 1] == u'+';
            i += 2;
            while (i < p.size() && (p[i] == u'0' || p[i] == u'#')) {
                if (p[i] == u'0') {
                    ++out.exponentDigits;
                }
                ++i;
            }
            break;
        } else {
            break;
        }
    }
    for (; i < p.size(); ++i) {
        if (p[i] == u'\\' && i + 1 < p.size()) {
            ++i;
        }
        out.suffix += p[i];
    }
    return out;
}

QString joinNumber(const Pattern& pat, bool negative, std::string intPart, std::string frac,
                   QChar mark) {
    // Zeros past the last required place are trimmed: "0.0#" of 1.50 keeps "5", of 1.00 keeps "0".
    while (static_cast<int>(frac.size()) > pat.fracRequired && !frac.empty() &&
           frac.back() == '0') {
        frac.pop_back();
    }
    // Leading zeros go, then intRequired zeros return; with no required integer digit, "#.00"
    // shows 0.5 as ".50".
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    if (static_cast<int>(intPart.size()) < pat.intRequired) {
        intPart.insert(0, static_cast<std::size_t>(pat.intRequired) - intPart.size(), '0');
    }
    const bool allZero =
        std::all_of(intPart.begin(), intPart.end(), [](char c) { return c == '0'; }) &&
        std::all_of(frac.begin(), frac.end(), [](char c) { return c == '0'; });
    QString out = pat.prefix;
    // A result showing only zeros, such as -0.001 in "0.00", gets no minus.
    if (negative && !allZero) {
        out += QLatin1Char('-');
    }
    out += QString::fromStdString(intPart);
    if (!frac.empty()) {
        out += mark;
        out += QString::fromStdString(frac);
    }
    return out;
}

}  // namespace

QString FormatNumber(double value, QStringView pattern, QChar mark, int significantDigits) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? QStringLiteral("NaN")
                                 : (value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf"));
    }
    const Pattern pat = parsePattern(pattern);
    const Decimal d = toDecimal(value, significantDigits);
    if (pat.exponent) {
        const int intDigits = std::max(1, pat.intPlaces);
        bool carried = false;
        std::string kept;
        int exponent = 0;
        if (d.zero) {
            kept = std::string(static_cast<std::size_t>(intDigits + pat.fracPlaces), '0');
        } else {
            kept = roundDigits(d.digits, intDigits + pat.fracPlaces, &carried);
            // With intDigits digits before the point the exponent drops by intDigits-1, and a
            // carry adds one: 12345 in "0.000E+00" keeps "1235" and gives 1.235E+04; 99999 carries
            // to "10000", trimmed to "1000", giving 1.000E+05.
            exponent = d.exponent + (carried ? 1 : 0) - (intDigits - 1);
            if (carried) {
                kept.pop_back();
            }
        }
        std::string intPart = kept.substr(0, static_cast<std::size_t>(intDigits));
        std::string frac = kept.substr(static_cast<std::size_t>(intDigits));
        Pattern mantissa = pat;
        mantissa.suffix.clear();
        // A zero mantissa in "#.##E+00" still shows "0" instead of nothing.
        mantissa.intRequired = std::max(1, pat.intRequired);
        QString out = joinNumber(mantissa, d.negative && !d.zero, intPart, frac, mark);
        out += pat.exponentLetter;
        if (exponent < 0) {
            out += QLatin1Char('-');
        } else if (pat.exponentAlwaysSign) {
            out += QLatin1Char('+');
        }
        out +=
            QStringLiteral("%1").arg(std::abs(exponent), pat.exponentDigits, 10, QLatin1Char('0'));
        return out + pat.suffix;
    }
    // Fixed: the digits of round(|value| x 10^fracPlaces).
    std::string scaled = "0";
    if (!d.zero) {
        bool carried = false;
        // keep is the digit count of the scaled integer: 3.14159 in "#0.00" has exponent 0, keep
        // 3, "314"; 0.995 is first taken to 15 digits "995000...", then keep 2 rounds half up to
        // "100", shown as 1.00.
        scaled = roundDigits(d.digits, d.exponent + 1 + pat.fracPlaces, &carried);
    }
    // Padding to fracPlaces+1 digits leaves one integer digit: "5" with two places becomes "005",
    // split as "0" and "05".
    if (static_cast<int>(scaled.size()) <= pat.fracPlaces) {
        scaled.insert(0, static_cast<std::size_t>(pat.fracPlaces) + 1 - scaled.size(), '0');
    }
    const std::size_t split = scaled.size() - static_cast<std::size_t>(pat.fracPlaces);
    return joinNumber(pat, d.negative, scaled.substr(0, split), scaled.substr(split), mark) +
           pat.suffix;
}

QString FormatNumber(double value, QStringView pattern) {
    return FormatNumber(value, pattern, DisplayDecimalMark(), 15);
}

QString FormatNumber(float value, QStringView pattern) {
    return FormatNumber(static_cast<double>(value), pattern, DisplayDecimalMark(), 7);
}

QString GeneralText(double value, QChar mark, int significantDigits) {
    if (!std::isfinite(value)) {
        // Non-finite values take FormatNumber's words NaN, Inf and -Inf.
        return FormatNumber(value, u"0", mark, significantDigits);
    }
    const Decimal d = toDecimal(value, significantDigits);
    if (d.zero) {
        return QStringLiteral("0");
    }
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    QString out = d.negative ? QStringLiteral("-") : QString();
    const int e = d.exponent;
    // 12345678 as a single gives digits "1234568" and e 7, so "1.234568E+07"; 0.00001 has e -5 and
    // gives "1E-05".
    if (e < -4 || e >= significantDigits) {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1) {
            out += mark + QString::fromStdString(digits.substr(1));
        }
        out += QStringLiteral("E%1%2")
                   .arg(e < 0 ? '-' : '+')
                   .arg(std::abs(e), 2, 10, QLatin1Char('0'));
        return out;
    }
    // 0.00123 has e -3: "0", the mark, two zeros, then "123".
    if (e < 0) {
        out += QLatin1Char('0') + QString(mark) + QString(-e - 1, QLatin1Char('0')) +
               QString::fromStdString(digits);
        return out;
    }
    const auto intLen = static_cast<std::size_t>(e + 1);
    // Too few digits are padded with zeros (1200: digits "12", e 3); otherwise the mark splits
    // them (12.5).
    if (digits.size() <= intLen) {
        out += QString::fromStdString(digits) +
               QString(static_cast<qsizetype>(intLen - digits.size()), '0');
    } else {
        out += QString::fromStdString(digits.substr(0, intLen)) + mark +
               QString::fromStdString(digits.substr(intLen));
    }
    return out;
}

QString GeneralText(float value) {
    return GeneralText(static_cast<double>(value), DisplayDecimalMark(), 7);
}

QString GeneralText(double value) {
    return GeneralText(value, DisplayDecimalMark(), 15);
}

QString StrText(double value, int significantDigits) {
    QString text = GeneralText(value, QLatin1Char('.'), significantDigits);
    // The zero before the point goes but the sign stays: "0.5" becomes ".5", "-0.5" becomes "-.5".
    if (text.startsWith(QStringLiteral("0."))) {
        text.remove(0, 1);
    } else if (text.startsWith(QStringLiteral("-0."))) {
        text.remove(1, 1);
    }
    // Any text without a minus, zero and the NaN/Inf words included, gets a blank in the sign's
    // place.
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char(' ') + text;
}

QString PrintNumberText(double value) {
    return StrText(value) + QLatin1Char(' ');
}
