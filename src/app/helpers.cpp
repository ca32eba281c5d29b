/*
 * Small helpers shared across the application's windows: a modal text prompt, hex padding, a timed
 * notice window, a file copy that keeps the target intact on failure, a case-insensitive lookup of
 * open forms, and key sending. Each is independent; none keeps state of its own between calls.
 */
#include "app/helpers.h"

#include "app/form2.h"
#include "app/program.h"
#include "link/conversions.h"
#include "methods/grid/vstupt.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <memory>

QString AskText(const QString& prompt, const QString& title, const QString& preset,
                int lengthLimit) {
    vstupt dialog(QApplication::activeWindow());
    dialog.setLengthLimit(lengthLimit);
    dialog.setWindowTitle(title);
    dialog.popis->setText(prompt);
    dialog.Text1->setText(preset);
    appDialogs().showModal(dialog);
    // The answer is read from program().DialogResult after the modal dialog closes, not from the
    // dialog's own text field.
    return program().DialogResult;
}

void PadHex4(QString& text) {
    if (text.size() < 4) {
        // Zero-fills on the left up to four characters, e.g. "A3" becomes "00A3"; text of four or
        // more characters is left unchanged.
        text.prepend(QString(4 - text.size(), QLatin1Char('0')));
    }
}

void ShowNoticeAndWait(const QString& text, float seconds) {
    auto notice = std::make_unique<Form2>();
    notice->show();
    notice->raise();
    notice->Label1->setText(text);
    // The wait below handles no event, so the window must be on the screen before it starts;
    // a window manager may take a few passes to map it.
    const double shownAt = appClock().monotonicSeconds();
    // Events are processed at least once, then until the window is exposed or 0.5 s have passed.
    do {
        appPump().processEvents();
    } while (!(notice->windowHandle() && notice->windowHandle()->isExposed()) &&
             appClock().monotonicSeconds() - shownAt < 0.5);
    notice->repaint();
    WaitSeconds(seconds);
}

int CopyFileToPath(const QString& source, const QString& target) {
    const QString from = source.trimmed();
    const QString to = target.trimmed();
    bool ok = false;
    if (QFileInfo(from).isFile()) {
        // Copy beside the target first, so a failed copy never destroys the file it replaces.
        const QString partial = to + QStringLiteral(".copy-partial");
        QFile::remove(partial);
        if (QFile::copy(from, partial)) {
            std::error_code ec;
            // The rename replaces the target in one step; on error the partial copy is removed, so
            // the old target survives.
            std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                                    QFile::encodeName(to).toStdString(), ec);
            ok = !ec;
            if (!ok) {
                QFile::remove(partial);
            }
        }
    }
    if (ok) {
        appDialogs().message(
            QStringLiteral("Súbor ") + source + QStringLiteral(" bol prekopírovaný do ") + target,
            QStringLiteral("Oznámenie"), MsgIcon::Information);
        // Returns 1 on success and 0 on any failure; a message box is shown in both cases.
        return 1;
    }
    appDialogs().message(
        QStringLiteral("Súbor") + source + QStringLiteral(" nie je možné kopírovať."),
        QStringLiteral("Chyba"), MsgIcon::Critical);
    return 0;
}

qint16 IsFormLoaded(const QString& name) {
    const auto widgets = QApplication::allWidgets();
    for (const QWidget* w : widgets) {
        // A form is a top-level window or the content widget of an MDI subwindow; -1 means found,
        // 0 not found.
        const bool isForm =
            w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        if (isForm && w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return -1;
        }
    }
    return 0;
}

QString DotsToSlashes(QString& text) {
    // Changes the caller's string in place and also returns it.
    text.replace(QLatin1Char('.'), QLatin1Char('/'));
    return text;
}

void SendKeysToActive(const QString& keys, qint16 wait) {
    appDesktop().sendKeys(keys, wait != 0);
}
