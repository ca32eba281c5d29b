#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

// The one rule for a number the operator types into a settings dialog or a service prompt. The
// whole text must be one number: blanks before and after it ignored, "," or "." as the decimal
// mark, an optional sign and exponent. A text with letters or a second number in it ("abc",
// "12 V", "1,2,3", and "1 2", whose blank parts two numbers) is no number; it never reads as 0,
// as its leading digits or as its digits run together.
std::optional<double> ReadTypedNumber(const QString& typed);

// How the field keeps its value. A whole number rounds halves to even, and its range is checked
// on the rounded value (1000,5 is 1000). A single rounds to its 24 bits (1E-50 becomes 0, 1E+39
// infinity, 99999999 1E+08): its range is checked on the number as typed and on the single, so
// a stated end is taken as typed and nothing beyond it comes in by rounding onto it.
enum class TypedStorage { Double, Single, Whole };

// The upper end of a single's range where the quantity has none of its own: seven digits, as
// many as a single keeps, so every whole number up to it is stored as typed (eight nines would
// be stored as 1E+08).
inline constexpr double kLargestTypedSingle = 9'999'999;

// The values a field takes: low to high, or above low (not low itself) for the quantities that
// must be positive; an infinite high is no upper bound (infinity itself is never taken). The
// ends are values the field holds exactly (whole for a whole number, a single's for a single).
struct TypedRange {
    double low = 0;
    double high = 0;
    bool aboveLow = false;
    TypedStorage storage = TypedStorage::Double;
};

// The value to store, or the message that refuses the typed text: no number, too large for the
// field (a range without an upper end then ends at the largest value the field keeps), or
// outside the range. Every message names the field and the range. `field` is how the dialog
// labels the box.
std::variant<double, QString> ReadTypedValue(const QString& typed, QStringView field,
                                             const TypedRange& range);

// For a prompt that keeps its own rule for a number outside its range: the number typed, any
// number, or the message that refuses a text that is no number, worded as ReadTypedValue words
// it (the field and its range).
std::variant<double, QString> ReadPromptNumber(const QString& typed, QStringView field,
                                               const TypedRange& range);
