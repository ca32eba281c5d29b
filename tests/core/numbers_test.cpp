/*
 * Checks the number helpers from core/numbers.h against tables of inputs and expected outputs. The
 * helpers covered are LeadingNumber (reads a number from the start of text), ToWholeNumber
 * (converts to fixed-width integers), ParseSingle and CommaToPoint (handle a decimal comma), the
 * two rounding rules, and FormatNumber, GeneralText, StrText and PrintNumberText (turn values into
 * text). Most table-driven tests loop over their cases and stream the input into the failure
 * message, so a failing row can be found. Tests that produce text set a locale through LocaleScope
 * first, because the decimal mark follows the locale in FormatNumber and GeneralText but not in
 * StrText.
 */
#include "core/numbers.h"

#include "expect_warnings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// LeadingNumber skips blanks, tabs and line breaks before and between digits ("1 2 3" gives 123,
// "- 5" gives -5, "1\n2" gives 12). It stops at the first other character, such as a second point
// or a comma. It ignores an exponent marker with no digits after it ("3E+" gives 3). Empty or
// non-numeric text gives 0 rather than an error, and an exponent past the double range gives
// HUGE_VAL.
TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},        {"abc", 0},        {"12", 12},      {"  12", 12},
        {"1 2 3", 123}, {"\t-4.5x", -4.5}, {"+7", 7},       {"1.5.3", 1.5},
        {"12,5", 12},   {".5", 0.5},       {"-.25", -0.25}, {"5.", 5},
        {"1E3", 1000},  {"1e-2", 0.01},    {"2E+2kg", 200}, {"3E", 3},
        {"3E+", 3},     {"- 5", -5},       {"-", 0},        {".", 0},
        {"1\n2", 12},   {"0012", 12},      {"12 kBq", 12},  {"1E400", HUGE_VAL},
    };
    for (const auto& c : cases) {
        // The text is quoted in the message so that empty or blank inputs can still be told apart.
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
    }
}

// Beyond the double range a number is infinite; below it, however it is written, it is 0.
TEST(LeadingNumber, TellsTinyFromHugeBeyondTheDoubleRange) {
    // Four hundred zeros push the digits far outside the double range, so the digits and the
    // exponent must be weighed together. For example, "0." plus 400 zeros plus "1E+500" is 1E-401
    // times 1E500, which is 1E99. Converting the digits alone first would give 0. The twenty-digit
    // exponents check that an exponent too large to count still saturates to 0 or HUGE_VAL.
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"0." + zeros + "1", 0},
        {"-0." + zeros + "1", 0},
        {"." + zeros + "7x", 0},
        {"1" + zeros + "E-800", 0},
        {"1E-400", 0},
        {"1" + zeros, HUGE_VAL},
        {"-1" + zeros + ".5", -HUGE_VAL},
        {"0." + zeros + "1E+500", 1E99},
        {"0." + zeros + "1E+800", HUGE_VAL},
        {"1E-99999999999999999999", 0},
        {"1E+99999999999999999999", HUGE_VAL},
    };
    for (const auto& c : cases) {
        const double value = LeadingNumber(QString::fromStdString(c.text));
        // Only the first 12 characters and the length go into the message, since the inputs run
        // past 400 characters.
        EXPECT_DOUBLE_EQ(value, c.value) << c.text.substr(0, 12) << "…" << c.text.size();
    }
}

// ToWholeNumber rounds ties to even (2.5 gives 2, -3.5 gives -4). It then returns std::nullopt for
// a result outside the target type, for infinity and for NaN, so a caller must check the optional
// before using it.
TEST(ToWholeNumber, RoundsHalvesToEvenWithinTheTypeAndRefusesTheRest) {
    EXPECT_EQ(ToWholeNumber<qint16>(2.5), qint16{2});
    EXPECT_EQ(ToWholeNumber<qint16>(-3.5), qint16{-4});
    EXPECT_EQ(ToWholeNumber<qint16>(32767.4), qint16{32767});
    // -32768.5 rounds to the even -32768, which fits. By contrast, 32767.5 on the next line rounds
    // up to 32768 and is refused.
    EXPECT_EQ(ToWholeNumber<qint16>(-32768.5), qint16{-32768});
    EXPECT_EQ(ToWholeNumber<qint16>(32767.5), std::nullopt);
    EXPECT_EQ(ToWholeNumber<qint16>(-32769), std::nullopt);
    EXPECT_EQ(ToWholeNumber<qint32>(2147483647.0), 2147483647);
    EXPECT_EQ(ToWholeNumber<qint32>(2147483648.0), std::nullopt);
    // The double nearest this literal is one past the qint64 maximum and is refused, whereas its
    // negative on the next line is exactly the qint64 minimum.
    EXPECT_EQ(ToWholeNumber<qint64>(9223372036854775807.0), std::nullopt);  // 2^63
    EXPECT_EQ(ToWholeNumber<qint64>(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    // -0.4 rounds to zero and so fits an unsigned type, while -1 does not.
    EXPECT_EQ(ToWholeNumber<quint16>(-0.4), quint16{0});
    EXPECT_EQ(ToWholeNumber<quint16>(-1), std::nullopt);
    EXPECT_EQ(ToWholeNumber<qint32>(HUGE_VAL), std::nullopt);
    EXPECT_EQ(ToWholeNumber<qint32>(std::nan("")), std::nullopt);
}

// ParseSingle rewrites every comma to a point in the caller's own QString before reading a float,
// so the after column checks that side effect as well as the value. For example, "1,5,3" becomes
// "1.5.3" and reads as 1.5, because the number stops at the second point.
TEST(ParseSingle, TakesADecimalCommaAndChangesTheCallersText) {
    const struct {
        const char* text;
        float value;
        const char* after;
    } cases[] = {
        {"2,326", 2.326f, "2.326"}, {"12,5 kBq", 12.5f, "12.5 kBq"},
        {"1,5,3", 1.5f, "1.5.3"},   {"", 0.0f, ""},
        {"abc", 0.0f, "abc"},       {"-0,5", -0.5f, "-0.5"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_FLOAT_EQ(ParseSingle(text), c.value) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.after)) << c.text;
    }
}

// CommaToPoint does no parsing, so text without a comma, and empty text, come back unchanged.
TEST(CommaToPoint, ReplacesEveryCommaOnly) {
    const struct {
        const char* text;
        const char* after;
    } cases[] = {{"1,5", "1.5"}, {"1,000,5", "1.000.5"}, {"abc", "abc"}, {"", ""}};
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        CommaToPoint(text);
        EXPECT_EQ(text, QString::fromUtf8(c.after));
    }
}

// Ties at .5 are the only cases where the two rules differ: 2.5 gives 2 under half-even and 3
// under half-away, and -2.5 gives -2 and -3. 1e15 + 0.5 is exactly representable, since doubles
// there are spaced 0.125 apart, so it is a true tie at a large magnitude.
TEST(Rounding, HalvesGoToTheEvenNeighbourOrAwayFromZero) {
    const struct {
        double value, even, away;
    } cases[] = {
        {0.5, 0, 1},    {1.5, 2, 2}, {2.5, 2, 3}, {-0.5, 0, -1}, {-1.5, -2, -2},
        {-2.5, -2, -3}, {2.4, 2, 2}, {2.6, 3, 3}, {0, 0, 0},     {1e15 + 0.5, 1e15, 1e15 + 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
        EXPECT_EQ(RoundHalfAway(c.value), c.away) << c.value;
    }
}

// One FormatNumber expectation. The text is written with a point, and expectPatterns swaps in the
// mark of the locale under test, so one table serves both locales.
struct PatternCase {
    double value;
    const char* pattern;
    const char* text;  // with "." as the decimal mark
};

void expectPatterns(const PatternCase* begin, const PatternCase* end, QChar mark) {
    for (auto c = begin; c != end; ++c) {
        QString expected = QString::fromUtf8(c->text);
        // Only the decimal mark differs between locales; digits, signs and the E part are compared
        // as written.
        expected.replace(QLatin1Char('.'), mark);
        EXPECT_EQ(FormatNumber(c->value, QString::fromLatin1(c->pattern)), expected)
            << c->value << " in \"" << c->pattern << "\" with mark " << QString(mark).toStdString();
    }
}

// In a pattern, 0 forces a digit and # shows one only when needed: 7 in "00" gives "07", 0 in
// "###" gives empty text, 0.5 in "#.##" gives ".5", and 2 in "#0.####" drops the trailing zeros. A
// pattern with E+00 switches to exponent form with at least two exponent digits, widening to three
// for 1e100. A mantissa that rounds up to ten is renormalised, so 9.9996 gives 1.000E+01.
const PatternCase kPatterns[] = {
    // zero
    {0, "0.000E+00", "0.000E+00"},
    {0, "###0.0000", "0.0000"},
    {0, "#0.00", "0.00"},
    {0, "####0", "0"},
    {0, "###", ""},
    {0, "#0.####", "0"},
    // ordinary values
    {1234.5678, "###0.0000", "1234.5678"},
    {3.14159, "##0.0000", "3.1416"},
    {3.14159, "#0.000", "3.142"},
    {0.5, "0.0000", "0.5000"},
    {12345.6, "####0", "12346"},
    {7, "00", "07"},
    {7, "0000", "0007"},
    {123456, "##0", "123456"},
    {0.123456, "##0.000000", "0.123456"},
    {2.5, "#0.####", "2.5"},
    {2, "#0.####", "2"},
    {60, "####0.##", "60"},
    {60.125, "####0.##", "60.13"},
    {1.5, "##0.00##", "1.50"},
    {1.23456, "##0.00##", "1.2346"},
    {0.5, "#.##", ".5"},
    {0.3, "#####", ""},
    {2.4, "#####", "2"},
    // ties go away from zero on the decimal digits, as displayed numbers always did
    {0.125, "0.00", "0.13"},
    {2.5, "0", "3"},
    {3.5, "0", "4"},
    {1.005, "0.00", "1.01"},
    {-2.5, "0", "-3"},
    // negative values; a result of zero has no sign
    {-1.5, "#0.00", "-1.50"},
    {-0.0001, "#0.00", "0.00"},
    {-0.4, "####0", "0"},
    {-12.345, "0.000E+00", "-1.235E+01"},
    // exponent form
    {12345, "0.000E+00", "1.235E+04"},
    {0.00012345, "0.000E+00", "1.235E-04"},
    {9.9996, "0.000E+00", "1.000E+01"},
    {1, "0.00E+00", "1.00E+00"},
    {1.5e-12, "0.0000E+00", "1.5000E-12"},
    {6.02e23, "0.00E+00", "6.02E+23"},
    {1e100, "0.000E+00", "1.000E+100"},
};

// Under US English the decimal mark is a point, so the table text is compared as written.
TEST(FormatNumber, DisplayPatternsWithAPoint) {
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    expectPatterns(std::begin(kPatterns), std::end(kPatterns), QLatin1Char('.'));
}

// The same table under the Slovak locale, where every point in the expected text becomes a comma.
TEST(FormatNumber, DisplayPatternsWithTheSlovakComma) {
    LocaleScope slovak(QLocale(QLocale::Slovak, QLocale::Slovakia));
    expectPatterns(std::begin(kPatterns), std::end(kPatterns), QLatin1Char(','));
}

// A float is first taken to seven significant digits, so the pattern rounds the value as typed
// rather than its binary expansion, and 0.1f pads with zeros instead of showing a binary tail. The
// double 2.675 on the next line must give 2.68 as well.
TEST(FormatNumber, ASingleIsTakenToSevenDigits) {
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // 2.675f is 2.67499995...; as a single it shows as the value the operator typed.
    EXPECT_EQ(FormatNumber(2.675f, u"0.00"), QStringLiteral("2.68"));
    EXPECT_EQ(FormatNumber(2.675, u"0.00"), QStringLiteral("2.68"));
    EXPECT_EQ(FormatNumber(0.1f, u"0.0000000000"), QStringLiteral("0.1000000000"));
    EXPECT_EQ(FormatNumber(5, u"###0"), QStringLiteral("5"));
}

// GeneralText keeps at most seven significant digits for a float and fifteen for a double (1/3
// gives 0.333333333333333). It switches to exponent form with a two-digit exponent when a float
// has more than seven integer digits (12345678 gives 1.234568E+07) or is smaller in magnitude than
// 0.0001 (0.00001 gives 1E-05).
TEST(GeneralText, SevenDigitsForASingleAndExponentForm) {
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {1000.0f, "1000"},
        {0.5f, "0.5"},
        {-0.5f, "-0.5"},
        {2.326f, "2.326"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.0f / 3.0f, "0.3333333"},
        {-1.5e-7f, "-1.5E-07"},
        {100.25f, "100.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeneralText(c.value), QString::fromLatin1(c.text)) << c.value;
    }
    EXPECT_EQ(GeneralText(1.0 / 3.0), QStringLiteral("0.333333333333333"));
    // A whole value prints with no decimal mark and no exponent.
    EXPECT_EQ(GeneralText(42), QStringLiteral("42"));
}

TEST(GeneralText, FollowsTheLocaleDecimalMark) {
    // The locale's comma appears in both plain and exponent form.
    LocaleScope slovak(QLocale(QLocale::Slovak, QLocale::Slovakia));
    EXPECT_EQ(GeneralText(2.5f), QStringLiteral("2,5"));
    EXPECT_EQ(GeneralText(1.5e-7f), QStringLiteral("1,5E-07"));
}

// StrText ignores the locale: under Slovak it still writes a point. It puts a blank where the sign
// of a positive or zero value would go, and drops the zero before the point (0.5 gives " .5").
// PrintNumberText adds one trailing blank to that same form.
TEST(StrText, BlankForThePlusSignAndAPointAlways) {
    LocaleScope slovak(QLocale(QLocale::Slovak, QLocale::Slovakia));
    const struct {
        double value;
        const char* text;
    } cases[] = {{3, " 3"}, {-2, "-2"}, {0, " 0"}, {0.5, " .5"}, {-0.25, "-.25"}, {12.5, " 12.5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StrText(c.value), QString::fromLatin1(c.text)) << c.value;
    }
    EXPECT_EQ(PrintNumberText(1), QStringLiteral(" 1 "));
    EXPECT_EQ(PrintNumberText(-7), QStringLiteral("-7 "));
}

}  // namespace
