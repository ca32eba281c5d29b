/*
 * Installs event filters that give line edits and dialogs their focus and key behaviour, and reads
 * a box's text back as a confirmed number. Each installer parents its filter to the widget it
 * watches, so the filter lives as long as that widget. The number paths share readTyped, which
 * shows a refusal as a message; the box variants then give the box back the focus whenever nothing
 * came back.
 */
#include "dialogs/settings_boxes.h"

#include "core/program.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class SelectOnFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // The cast holds because only SelectAllOnFocus installs this filter, and only on a
            // QLineEdit; returning false below lets the box handle the focus as usual.
            auto* box = static_cast<QLineEdit*>(watched);
            // After Qt's own focus handling, which would drop the selection again.
            QTimer::singleShot(0, box, [box] {
                box->selectAll();
                box->raise();
            });
        }
        return false;
    }
};

class TypedCharacters final : public QObject {
public:
    TypedCharacters(QObject* parent, bool (*accepts)(QChar)) : QObject(parent), accepts_(accepts) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only a single printable character without Ctrl or Alt is checked; Backspace, arrows and
        // shortcuts pass untouched.
        const bool typed = text.size() == 1 && text[0].isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Returning true swallows the key, so the box never receives a character that accepts
        // refuses.
        return typed && !accepts_(text[0]);
    }

private:
    bool (*accepts_)(QChar);
};

class EnterConfirms final : public QObject {
public:
    EnterConfirms(QObject* parent, std::function<void()> confirm)
        : QObject(parent), confirm_(std::move(confirm)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return false;
        }
        confirm_();
        // Consumed here, so QDialog's own Enter handling never acts on the same key.
        return true;
    }

private:
    std::function<void()> confirm_;
};

}  // namespace

void ConfirmOnEnter(QDialog& dialog, std::function<void()> confirm) {
    dialog.installEventFilter(new EnterConfirms(&dialog, std::move(confirm)));
}

void SelectAllOnFocus(QLineEdit& box) {
    box.installEventFilter(new SelectOnFocus(&box));
}

void KeepTypedCharacters(QLineEdit& box, bool (*accepts)(QChar)) {
    box.installEventFilter(new TypedCharacters(&box, accepts));
}

QString BoxName(QStringView label, QStringView unit) {
    QStringView name = label.trimmed();
    // Only one closing sign is removed: label "Chemický výťažok: " with unit "[%]" gives "Chemický
    // výťažok [%]".
    if (name.endsWith(u':') || name.endsWith(u'=')) {
        name = name.chopped(1).trimmed();
    }
    return unit.isEmpty() ? name.toString() : name.toString() + u' ' + unit.trimmed().toString();
}

namespace {

std::optional<double> readTyped(const QString& text, QStringView field, const TypedRange& range) {
    auto value = ReadTypedValue(text, field, range);
    if (const auto* refusal = std::get_if<QString>(&value)) {
        appDialogs().message(*refusal, QStringLiteral("Pozor"), MsgIcon::Exclamation);
        return std::nullopt;
    }
    return std::get<double>(value);
}

std::optional<double> focusedOnRefusal(QLineEdit& box, std::optional<double> value) {
    if (!value) {
        box.setFocus();
        box.selectAll();
    }
    return value;
}

}  // namespace

std::optional<double> TakeBackTyped(const ShownNumber& shown, const QString& text,
                                    QStringView field, const TypedRange& range) {
    // An unchanged text returns the stored value without any range check; a text that differs even
    // by one blank is read as typed.
    if (text == shown.shown()) {
        return shown.stored();
    }
    return readTyped(text, field, range);
}

std::optional<double> TakeBackTyped(const ShownNumber& shown, QLineEdit& box, QStringView field,
                                    const TypedRange& range) {
    return focusedOnRefusal(box, TakeBackTyped(shown, box.text(), field, range));
}

std::optional<double> TakeTyped(QLineEdit& box, QStringView field, const TypedRange& range) {
    return focusedOnRefusal(box, readTyped(box.text(), field, range));
}
