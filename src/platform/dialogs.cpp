#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

QString applicationTitle() {
    return QStringLiteral("QRV3-SK");
}

QString toQtFileFilter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) {
        return filter;
    }
    // Qt takes the patterns from the parentheses, so the old pattern column goes there.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].section(QLatin1Char('('), 0, 0).trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(label, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

QWidget* dialogParent() {
    return QApplication::activeWindow();
}

struct ButtonChoice {
    QMessageBox::StandardButton qt;
    MsgAnswer answer;
};

std::vector<ButtonChoice> buttonsFor(MsgButtons buttons) {
    using B = QMessageBox;
    switch (buttons) {
        case MsgButtons::Ok:
            return {{B::Ok, MsgAnswer::Ok}};
        case MsgButtons::OkCancel:
            return {{B::Ok, MsgAnswer::Ok}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::AbortRetryIgnore:
            return {{B::Abort, MsgAnswer::Abort},
                    {B::Retry, MsgAnswer::Retry},
                    {B::Ignore, MsgAnswer::Ignore}};
        case MsgButtons::YesNoCancel:
            return {
                {B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::YesNo:
            return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}};
        case MsgButtons::RetryCancel:
            return {{B::Retry, MsgAnswer::Retry}, {B::Cancel, MsgAnswer::Cancel}};
    }
    return {{B::Ok, MsgAnswer::Ok}};
}

QMessageBox::Icon toQtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer QtOperatorDialogs::message(const MessageRequest& request) {
    // A box without a title of its own shows the application title, as the old boxes did.
    const QString title = request.title.isEmpty() ? applicationTitle() : request.title;
    // The old texts break lines with a bare CR, which Qt does not show as a line break.
    QString text = request.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(toQtIcon(request.icon), title, text, QMessageBox::NoButton, dialogParent());
    const auto choices = buttonsFor(request.buttons);
    for (const auto& def : choices) {
        box.addButton(def.qt);
    }
    const auto defaultIndex = static_cast<std::size_t>(std::max(1, request.defaultButton) - 1);
    if (defaultIndex < choices.size()) {
        box.setDefaultButton(choices[defaultIndex].qt);
    }
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& def : choices) {
        if (def.qt == clicked) {
            return def.answer;
        }
    }
    // Closed by Esc or the close box: the cancelling answer of the box.
    return choices.size() == 1 ? choices.front().answer : choices.back().answer;
}

QString QtOperatorDialogs::inputBox(const QString& prompt, const QString& title,
                                    const QString& preset) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), title, prompt, QLineEdit::Normal, preset, &ok);
    return ok ? text : QString();
}

std::optional<QString> QtOperatorDialogs::openFile(const FileRequest& request) {
    const QString path = QFileDialog::getOpenFileName(
        dialogParent(), request.title,
        request.fileName.isEmpty() ? request.folder : request.folder + '/' + request.fileName,
        toQtFileFilter(request.filter));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> QtOperatorDialogs::saveFile(const FileRequest& request) {
    QFileDialog dialog(dialogParent(), request.title, request.folder,
                       toQtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

int QtOperatorDialogs::showModal(QDialog& dialog) {
    return dialog.exec();
}
