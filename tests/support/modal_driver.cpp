/*
 * Plays the operator at Qt's real file dialog from a repeating 10 ms timer: each tick looks at the
 * active modal widget and answers it. Message boxes are checked first, so they are recorded and
 * answered even after the deadline. The deadline is checked before the file dialog, so past the
 * limit any open dialog is rejected instead of acted on. The action is queued on the file dialog,
 * so the timer keeps ticking and answering boxes while it runs.
 */
#include "modal_driver.h"

#include "fail_at_once.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

namespace {
constexpr int kTickMilliseconds = 10;
}

ModalDriver::ModalDriver(Action act, QMessageBox::StandardButton boxAnswer)
    : act_(std::move(act)), boxAnswer_(boxAnswer), deadline_(kLimitMilliseconds) {
    timer_.setInterval(kTickMilliseconds);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

void ModalDriver::tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && box->isVisible()) {
        boxes << box->text();
        // The text is appended before the check, so the failure names kBoxBound + 1 boxes: with a
        // bound of 20, "Zmazat 1" through "Zmazat 21".
        if (boxes.size() > kBoxBound) {
            FailTestAtOnce("ModalDriver: more than " + std::to_string(kBoxBound) +
                           " message boxes in one test: \"" +
                           boxes.join(QStringLiteral("\" | \"")).toStdString() + "\"");
        }
        // Clicked, not done(): Qt's static boxes read the button that was clicked.
        if (QAbstractButton* answer = box->button(boxAnswer_)) {
            answer->click();
        } else {
            // A box without the chosen button, such as No on an Ok-only box, is closed by reject()
            // with nothing clicked.
            box->reject();
        }
        return;
    }
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (deadline_.hasExpired()) {
        // Only a dialog actually open at the limit sets it; once set, later ticks keep it true.
        timedOut = timedOut || dialog != nullptr;
        if (dialog != nullptr) {
            dialog->reject();
        }
        return;
    }
    auto* files = qobject_cast<QFileDialog*>(modal);
    if (files == nullptr || !files->isVisible()) {
        return;
    }
    // acted_ is set only after `act` returns, so a file dialog still visible then was not closed
    // by `act`.
    if (acted_) {
        leftOpen = true;
        files->reject();
        return;
    }
    // This flag also ensures `act` is queued only once, because the dialog stays visible for
    // several ticks before the queued call runs.
    if (!fileDialogShown) {
        fileDialogShown = true;
        // Queued, so that this timer goes on ticking while a box stands inside `act`.
        QMetaObject::invokeMethod(
            files,
            [this, files] {
                act_(*files);
                acted_ = true;
            },
            Qt::QueuedConnection);
    }
}

bool TypeFileNameAndAccept(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (edit == nullptr || buttons == nullptr) {
        return false;
    }
    QPushButton* accept =
        buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                       : QDialogButtonBox::Open);
    if (accept == nullptr) {
        return false;
    }
    // Cleared first so that the typed name replaces any name already in the box instead of being
    // appended to it.
    edit->clear();
    QTest::keyClicks(edit, name);
    accept->click();
    return true;
}
