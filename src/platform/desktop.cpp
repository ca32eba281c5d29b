/*
 * Turns key text into Qt key strokes and provides the desktop services on Qt. parseKeyText reads
 * the text once, gathering modifier signs until the next key or a group's end. It reads braced
 * names through the named-key table and single characters through charStroke. sendKeys posts a
 * press and a release per stroke to the focus widget, except Alt-letter strokes that open a menu,
 * which go through a queued call on the menu bar.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <map>

namespace {

// Names are matched after upper-casing, so "{pgup}" works as "{PGUP}"; several keys have two
// names.
const std::map<QString, int>& namedKeys() {
    static const std::map<QString, int> keys = {
        {"HOME", Qt::Key_Home},     {"END", Qt::Key_End},
        {"PGUP", Qt::Key_PageUp},   {"PGDN", Qt::Key_PageDown},
        {"UP", Qt::Key_Up},         {"DOWN", Qt::Key_Down},
        {"LEFT", Qt::Key_Left},     {"RIGHT", Qt::Key_Right},
        {"ENTER", Qt::Key_Return},  {"ESC", Qt::Key_Escape},
        {"ESCAPE", Qt::Key_Escape}, {"TAB", Qt::Key_Tab},
        {"DEL", Qt::Key_Delete},    {"DELETE", Qt::Key_Delete},
        {"BS", Qt::Key_Backspace},  {"BACKSPACE", Qt::Key_Backspace},
        {"INSERT", Qt::Key_Insert}, {"INS", Qt::Key_Insert},
        {"F1", Qt::Key_F1},         {"F2", Qt::Key_F2},
        {"F3", Qt::Key_F3},         {"F4", Qt::Key_F4},
        {"F5", Qt::Key_F5},         {"F6", Qt::Key_F6},
        {"F7", Qt::Key_F7},         {"F8", Qt::Key_F8},
        {"F9", Qt::Key_F9},         {"F10", Qt::Key_F10},
        {"F11", Qt::Key_F11},       {"F12", Qt::Key_F12},
    };
    return keys;
}

KeyStroke charStroke(QChar c, Qt::KeyboardModifiers mods) {
    KeyStroke k;
    k.modifiers = mods;
    // ASCII letters map onto Key_A to Key_Z, an upper-case one adding Shift: 'B' gives Key_A + 1
    // with Shift. Other characters, non-ASCII letters among them, use their Unicode value as the
    // key.
    if (c.isLetter() && c.unicode() < 128) {
        k.key = Qt::Key_A + (c.toUpper().unicode() - 'A');
        if (c.isUpper()) {
            k.modifiers |= Qt::ShiftModifier;
        }
    } else if (c.isDigit()) {
        k.key = Qt::Key_0 + (c.unicode() - '0');
    } else {
        k.key = c.unicode();
    }
    // With Ctrl or Alt the stroke carries no text, so "^c" types nothing but is still a key.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        k.text = c;
    }
    return k;
}

// Alt and a letter opens the menu with that access key in the window's menu bar, as a key from
// the keyboard does. A posted key event would pass by the shortcuts that open menus.
// Returns the menu bar that takes the key, nullptr when none does.
QMenuBar* openMenuByAccessKey(QWidget& window, const KeyStroke& k) {
    // Only Alt alone with A to Z qualifies: "%e" gives Alt+E, which is compared with each menu's
    // mnemonic, such as that of "&Edit".
    if (k.modifiers != Qt::AltModifier || k.key < Qt::Key_A || k.key > Qt::Key_Z) {
        return nullptr;
    }
    QMenuBar* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bar == nullptr) {
        return nullptr;
    }
    const QKeySequence accessKey(k.modifiers | Qt::Key(k.key));
    for (QAction* menu : bar->actions()) {
        if (menu->isVisible() && menu->isEnabled() && menu->menu() != nullptr &&
            QKeySequence::mnemonic(menu->text()) == accessKey) {
            // Once the event that asked for it is over: a menu that is closing would close this.
            QMetaObject::invokeMethod(
                bar,
                [bar = QPointer<QMenuBar>(bar), menu = QPointer<QAction>(menu)] {
                    if (bar != nullptr && menu != nullptr) {
                        bar->setActiveAction(menu);
                    }
                },
                Qt::QueuedConnection);
            // A returned bar tells sendKeys not to post this stroke.
            return bar;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<KeyStroke> parseKeyText(const QString& keys) {
    std::vector<KeyStroke> out;
    Qt::KeyboardModifiers mods;
    bool inGroup = false;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        // Signs add up: "+^a" gives Key_A with Shift and Ctrl.
        if (c == '+' || c == '^' || c == '%') {
            mods |=
                c == '+' ? Qt::ShiftModifier : (c == '^' ? Qt::ControlModifier : Qt::AltModifier);
            continue;
        }
        // A '(' that follows no sign, and a ')' outside a group, fall through as ordinary
        // characters.
        if (c == '(' && mods) {
            inGroup = true;
            continue;
        }
        if (c == ')' && inGroup) {
            inGroup = false;
            mods = {};
            continue;
        }
        if (c == '{') {
            // "{}}" and "{{}" stand for the brace characters themselves.
            qsizetype close = keys.indexOf('}', i + 2);
            if (close < 0) {
                break;
            }
            const QString body = keys.mid(i + 1, close - i - 1);
            i = close;
            if (body.size() == 1) {
                out.push_back(charStroke(body[0], mods));
            } else {
                const QString name = body.section(' ', 0, 0).toUpper();
                // For "{DOWN 3}" the name is DOWN and the repeat 3; a count that is not a number
                // gives 0 and no key.
                const int repeat = body.contains(' ') ? body.section(' ', 1).toInt() : 1;
                const auto it = namedKeys().find(name);
                if (it != namedKeys().end()) {
                    for (int r = 0; r < repeat; ++r) {
                        out.push_back({it->second, mods, {}});
                    }
                }
            }
        } else if (c == '~') {
            out.push_back({Qt::Key_Return, mods, {}});
        } else {
            out.push_back(charStroke(c, mods));
        }
        // Outside a group the signs cover one key only; inside one, they stay until ')'.
        if (!inGroup) {
            mods = {};
        }
    }
    return out;
}

void QtDesktop::beep(int, int) {
    QApplication::beep();
}

void QtDesktop::setWaitPointer(bool on) {
    // Returning on an unchanged state makes each setOverrideCursor meet exactly one restore.
    if (on == waitPointer_) {
        return;
    }
    waitPointer_ = on;
    // Without a GUI application only the flag changes.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    if (on) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

bool QtDesktop::waitPointer() const {
    return waitPointer_;
}

void QtDesktop::endProcess(int exitCode) {
    // Before the main loop runs (during start-up) there is no loop to leave.
    if (QCoreApplication::instance() == nullptr || QThread::currentThread()->loopLevel() == 0) {
        std::exit(exitCode);
    }
    QCoreApplication::exit(exitCode);
}

void QtDesktop::sendKeys(const QString& keys, bool wait) {
    // Keys go to the focused widget, else to the active window; with neither, nothing is sent.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    if (target == nullptr) {
        return;
    }
    QPointer<QMenuBar> menuBar;
    for (const KeyStroke& k : parseKeyText(keys)) {
        if (QMenuBar* bar = openMenuByAccessKey(*target->window(), k)) {
            menuBar = bar;
            continue;
        }
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, k.text));
    }
    if (wait) {
        // Delivers the posted presses and releases now; the second call delivers the menu bar's
        // queued call that opens its menu.
        QCoreApplication::sendPostedEvents(target);
        if (menuBar != nullptr) {
            QCoreApplication::sendPostedEvents(menuBar);
        }
    }
}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
