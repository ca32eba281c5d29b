/*
 * Answers the logic's window requests with dialogs and finds open windows by name. askText runs
 * the modal "vstupt" text window, and showNoticeAndWait keeps the Form2 notice up for a fixed
 * time. InstallDialogRequests stores these two and ShowForm1 into a WindowRequests.
 */
#include "dialogs/dialog_requests.h"

#include "core/conversions.h"
#include "core/program.h"
#include "dialogs/form1.h"
#include "dialogs/form2.h"
#include "dialogs/vstupt.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

QString askText(const QString& prompt, const QString& title, const QString& preset,
                int lengthLimit) {
    vstupt dialog(QApplication::activeWindow());
    dialog.setLengthLimit(lengthLimit);
    dialog.setWindowTitle(title);
    dialog.setPrompt(prompt);
    dialog.Text1->setText(preset);
    appDialogs().showModal(dialog);
    // The answer is read from program().DialogResult after the modal run returns, not from the
    // dialog's Text1.
    return program().DialogResult;
}

void showNoticeAndWait(const QString& text, float seconds) {
    auto notice = std::make_unique<Form2>();
    notice->show();
    notice->raise();
    notice->Label1->setText(text);
    // The wait below handles no event, so the window must be on the screen before it starts;
    // a window manager may take a few passes to map it.
    const double shownAt = appClock().monotonicSeconds();
    do {
        appPump().processEvents();
    } while (!(notice->windowHandle() && notice->windowHandle()->isExposed()) &&
             appClock().monotonicSeconds() - shownAt < 0.5);
    notice->repaint();
    WaitSeconds(seconds);
}

}  // namespace

void InstallDialogRequests(WindowRequests& requests) {
    requests.AskText = askText;
    requests.ShowNoticeAndWait = showNoticeAndWait;
    requests.ShowHvSettleWait = ShowForm1;
}

qint16 IsFormLoaded(const QString& name) {
    const auto widgets = QApplication::allWidgets();
    for (const QWidget* w : widgets) {
        // A top-level window, or the widget inside an MDI subwindow, counts as a form; other
        // children with that name do not.
        const bool isForm =
            w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        if (isForm && w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return -1;
        }
    }
    return 0;
}
