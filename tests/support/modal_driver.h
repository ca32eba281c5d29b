#pragma once

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileDialog;

// Plays the operator at Qt's real file dialog without ever hanging the test. From a short timer
// it waits for the file dialog to stand (at most kLimitMilliseconds), runs `act` on it once, and
// records and answers every message box that stands meanwhile. A file dialog still open after
// `act`, and any dialog still open at the limit, is rejected, so the call that showed it returns.
// More message boxes than any test sees (kBoxBound) end the test at once naming them: a program
// that shows boxes in a loop would otherwise be answered until ctest's time-out.
class ModalDriver {
public:
    using Action = std::function<void(QFileDialog&)>;
    static constexpr int kLimitMilliseconds = 5000;
    static constexpr qsizetype kBoxBound = 20;

    explicit ModalDriver(Action act, QMessageBox::StandardButton boxAnswer = QMessageBox::No);
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    QStringList boxes;  // the texts of the message boxes, in the order they stood
    bool fileDialogShown = false;
    bool leftOpen = false;  // the file dialog was still open after `act`
    bool timedOut = false;  // a dialog was still open at the limit

private:
    void tick();

    Action act_;
    QMessageBox::StandardButton boxAnswer_;
    bool acted_ = false;
    QDeadlineTimer deadline_;
    QTimer timer_;
};

// Types `name` into the file dialog's name box as the operator would and presses its accept
// key ("Uložiť" or "Otvoriť"); false, with nothing pressed, when the dialog lacks either.
bool TypeFileNameAndAccept(QFileDialog& dialog, const QString& name);
