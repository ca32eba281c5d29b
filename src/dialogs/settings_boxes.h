#pragma once

#include "core/typed_value.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

class QDialog;
class QLineEdit;

// What the settings dialogs share about their boxes: how a stored number is taken back and a
// typed one refused, and the focus and key rules of the old boxes.

// A stored number as a box shows it. While the box still holds the text it was filled with, the
// dialog takes back the stored value itself, so confirming never rounds a value the operator
// left alone to its display pattern (an efficiency of 0.0287 shown as "0,03" stays 0.0287); a
// changed text is read as typed.
class ShownNumber {
public:
    ShownNumber() = default;
    ShownNumber(double stored, QString shown) : stored_(stored), shown_(std::move(shown)) {}

    const QString& shown() const { return shown_; }
    double stored() const { return stored_; }

    // The stored value while `text` is the shown one, else read(text).
    template <class Read>
    double takeBack(const QString& text, Read read) const {
        return text == shown_ ? stored_ : static_cast<double>(read(text));
    }

private:
    double stored_ = 0;
    QString shown_;
};

// A box's number on confirming: the stored value while the box shows what it was filled with,
// else the typed text by the one rule for typed values (ReadTypedValue) within `range`. A
// refused text is shown to the operator in a box naming `field` and the range, the box gets the
// focus with its text selected, and nothing comes back; the caller then stores nothing.
std::optional<double> TakeBackTyped(const ShownNumber& shown, QLineEdit& box, QStringView field,
                                    const TypedRange& range);
// The same rule for a text that is not a box of its own (a grid cell): the message, nothing
// focused.
std::optional<double> TakeBackTyped(const ShownNumber& shown, const QString& text,
                                    QStringView field, const TypedRange& range);
// A box read as typed by the same rule, whatever it was filled with: for whole numbers, which a
// box shows exactly, so a stored value out of range is refused as well and not carried on.
std::optional<double> TakeTyped(QLineEdit& box, QStringView field, const TypedRange& range);

// How a refusal names a box: its label without a closing ":" or "=", then its unit
// ("Interval medzi meraniamii [s]").
QString BoxName(QStringView label, QStringView unit = {});

// The box's whole text is selected whenever it gets the focus, so typing replaces it.
void SelectAllOnFocus(QLineEdit& box);

// Typed characters that `accepts` refuses are dropped; keys without text (Backspace, arrows,
// Enter) and shortcuts pass, and so does pasted text.
void KeepTypedCharacters(QLineEdit& box, bool (*accepts)(QChar));

// Enter (or the keypad's Enter) that no control of the dialog takes confirms it, as the default
// key of the old dialogs did; a focused key answers Enter itself.
void ConfirmOnEnter(QDialog& dialog, std::function<void()> confirm);
