#include "core/typed_value.h"
#include "laboratory_locale.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// A typed number reads the same under every laboratory locale, "," or "." as its mark; the
// refusals show the range's numbers with the locale's.
class TypedValue : public InLaboratoryLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, TypedValue, LaboratoryLocales(), LocaleName);

}  // namespace

// The whole text is one number; a leading number followed by anything else is none.
TEST_P(TypedValue, TheWholeTextIsOneNumber) {
    const struct {
        const char* typed;
        std::optional<double> number;
    } cases[] = {
        {"12", 12.0},
        {" 12 ", 12.0},
        {"\t-3\t", -3.0},
        {"0,85", 0.85},
        {"-1.5", -1.5},
        {"+2", 2.0},
        {".5", 0.5},
        {"3.", 3.0},
        {"1.5e2", 150.0},
        {"2E-3", 0.002},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"x1", std::nullopt},
        {"12 V", std::nullopt},
        {"12,5 kBq", std::nullopt},
        {"1,234,5", std::nullopt},
        {"1e", std::nullopt},
        {"--1", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {".", std::nullopt},
        // A blank or tab inside parts two numbers, which are never run together.
        {"1 2", std::nullopt},
        {" 1 500 ", std::nullopt},
        {"1 5", std::nullopt},
        {"1, 5", std::nullopt},
        {"1\t5", std::nullopt},
        {"- 5", std::nullopt},
        {"1 e5", std::nullopt},
        {"12\n", std::nullopt},
        {"\u0661\u0662", std::nullopt},  // Arabic-Indic digits: not what the reader reads
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadTypedNumber(QString::fromUtf8(c.typed)), c.number) << c.typed;
    }
}

// A whole number's range is checked on the rounded value, a single's on the number as typed and
// on the single it becomes; every refusal names field and range.
TEST_P(TypedValue, TheRangeIsCheckedOnWhatIsTypedAndWhatIsKept) {
    const double kNoEnd = std::numeric_limits<double>::infinity();
    const TypedRange positiveSingle{0, kNoEnd, true, TypedStorage::Single};
    const TypedRange upTo1000Whole{0, 1000, false, TypedStorage::Whole};
    const TypedRange sevenDigitsSingle{0, 9999999, true, TypedStorage::Single};
    const struct {
        const char* typed;
        TypedRange range;
        std::optional<double> value;
        const char* message;
        const char* bound = "";  // %1 of the message, as the locale shows it
    } cases[] = {
        {"0,5", positiveSingle, 0.5, ""},
        {" 2 ", upTo1000Whole, 2.0, ""},
        {"0", positiveSingle, std::nullopt, "Pole: hodnota 0 musí byť väčšia ako 0."},
        {"1E-50", positiveSingle, std::nullopt, "Pole: hodnota 1E-50 musí byť väčšia ako 0."},
        {"1E-50", {0, kNoEnd, true, TypedStorage::Double}, 1e-50, ""},
        // Too large for a single: the range ends at the largest single, 3.4028235E+38.
        {"1e39", positiveSingle, std::nullopt,
         "Pole: hodnota 1e39 je príliš veľká; musí byť väčšia ako 0 a najviac %1.", "3.402823E+38"},
        {"1e400",
         {0, kNoEnd, false, TypedStorage::Double},
         std::nullopt,
         "Pole: hodnota 1e400 je príliš veľká; musí byť od 0 do %1.",
         "1.79769313486232E+308"},
        {"1e39", sevenDigitsSingle, std::nullopt,
         "Pole: hodnota 1e39 je príliš veľká; musí byť väčšia ako 0 a najviac 9999999."},
        // The stated end is taken as typed; beyond it nothing comes in by rounding onto it.
        {"9999999", sevenDigitsSingle, 9999999.0, ""},
        {" 9999999,4 ", sevenDigitsSingle, std::nullopt,
         "Pole: hodnota 9999999,4 musí byť väčšia ako 0 a najviac 9999999."},
        {"10000000", sevenDigitsSingle, std::nullopt,
         "Pole: hodnota 10000000 musí byť väčšia ako 0 a najviac 9999999."},
        {"99999999", sevenDigitsSingle, std::nullopt,
         "Pole: hodnota 99999999 musí byť väčšia ako 0 a najviac 9999999."},
        {"1234567,5", sevenDigitsSingle, 1234567.5, ""},
        {"-1e39", positiveSingle, std::nullopt, "Pole: hodnota -1e39 musí byť väčšia ako 0."},
        {"1e30", sevenDigitsSingle, std::nullopt,
         "Pole: hodnota 1e30 musí byť väčšia ako 0 a najviac 9999999."},
        {"1000,5", upTo1000Whole, 1000.0, ""},
        {"1001,5", upTo1000Whole, std::nullopt, "Pole: hodnota 1001,5 musí byť od 0 do 1000."},
        {"-0,4", upTo1000Whole, 0.0, ""},
        {"-1",
         {0, kNoEnd, false, TypedStorage::Double},
         std::nullopt,
         "Pole: hodnota -1 nesmie byť menšia ako 0."},
        {"a1", upTo1000Whole, std::nullopt,
         "Pole: „a1“ nie je číslo; hodnota musí byť od 0 do 1000."},
        {"abc", positiveSingle, std::nullopt,
         "Pole: „abc“ nie je číslo; hodnota musí byť väčšia ako 0."},
        {" 1 2 ", upTo1000Whole, std::nullopt,
         "Pole: „1 2“ nie je číslo; hodnota musí byť od 0 do 1000."},
        {"1, 5", sevenDigitsSingle, std::nullopt,
         "Pole: „1, 5“ nie je číslo; hodnota musí byť väčšia ako 0 a najviac 9999999."},
        {"",
         {-1, kNoEnd, false, TypedStorage::Single},
         std::nullopt,
         "Pole: „“ nie je číslo; hodnota nesmie byť menšia ako -1."},
    };
    for (const auto& c : cases) {
        const auto read = ReadTypedValue(QString::fromLatin1(c.typed), u"Pole", c.range);
        if (c.value) {
            ASSERT_TRUE(std::holds_alternative<double>(read)) << c.typed;
            EXPECT_EQ(std::get<double>(read), *c.value) << c.typed;
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.typed;
            QString message = QString::fromUtf8(c.message);
            if (*c.bound != '\0') {
                message = message.arg(shown(c.bound));
            }
            EXPECT_EQ(std::get<QString>(read), message) << c.typed;
        }
    }
}

// A prompt with its own rule for a number outside its range takes any number; only a text that
// is no number is refused, named with the range.
TEST_P(TypedValue, APromptTakesAnyNumberAndRefusesOnlyATextThatIsNone) {
    const TypedRange dishes{1, 16, false, TypedStorage::Whole};
    const struct {
        const char* typed;
        std::optional<double> value;
        const char* message;
    } cases[] = {
        {"16", 16.0, ""},
        {" 40 ", 40.0, ""},
        {"-3", -3.0, ""},
        {"2,5", 2.5, ""},
        {"1e9", 1e9, ""},
        // Two numbers, not 16.
        {"1 6", std::nullopt, "Pole: „1 6“ nie je číslo; hodnota musí byť od 1 do 16."},
        {"abc", std::nullopt, "Pole: „abc“ nie je číslo; hodnota musí byť od 1 do 16."},
        {"12x", std::nullopt, "Pole: „12x“ nie je číslo; hodnota musí byť od 1 do 16."},
        {" ", std::nullopt, "Pole: „“ nie je číslo; hodnota musí byť od 1 do 16."},
    };
    for (const auto& c : cases) {
        const auto read = ReadPromptNumber(QString::fromLatin1(c.typed), u"Pole", dishes);
        if (c.value) {
            ASSERT_TRUE(std::holds_alternative<double>(read)) << c.typed;
            EXPECT_EQ(std::get<double>(read), *c.value) << c.typed;
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.typed;
            EXPECT_EQ(std::get<QString>(read), QString::fromUtf8(c.message)) << c.typed;
        }
    }
}
