#pragma once

#include <QString>
#include <QUrl>

#include <Qt>
#include <vector>

// Beep, the wait pointer, ending the process, keystrokes to the active window and opening a
// link: the small desktop services the program calls.
class Desktop {
public:
    virtual ~Desktop() = default;
    // The frequency [Hz] and duration [ms] are what the old program asked for; a desktop beep
    // may ignore them.
    virtual void beep(int frequencyHz, int durationMs) = 0;
    // The hourglass over the whole screen while the program is busy.
    virtual void setWaitPointer(bool on) = 0;
    virtual bool waitPointer() const = 0;
    // Ends the process with the exit code; the caller returns right after.
    virtual void endProcess(int exitCode) = 0;
    // Keystrokes in the old key-text form ("{HOME}", "{PGUP}", "%e") to the active window of
    // this program; `wait` delivers them before returning.
    virtual void sendKeys(const QString& keys, bool wait) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
};

struct KeyStroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};
// "+" Shift, "^" Ctrl and "%" Alt apply to the next key or "( )" group; "{NAME}" names a key,
// "{NAME n}" repeats it; "~" is Enter. An unknown name gives nothing.
std::vector<KeyStroke> parseKeyText(const QString& keys);

class QtDesktop final : public Desktop {
public:
    void beep(int frequencyHz, int durationMs) override;
    void setWaitPointer(bool on) override;
    bool waitPointer() const override;
    void endProcess(int exitCode) override;
    void sendKeys(const QString& keys, bool wait) override;
    bool openUrl(const QUrl& url) override;

private:
    bool waitPointer_ = false;
};
