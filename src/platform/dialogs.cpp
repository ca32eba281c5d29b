#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>
#include <vector>

MsgAnswer cancellingAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel:
            break;
    }
    return MsgAnswer::Cancel;
}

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

constexpr int kModifiedColumn = 3;  // of the file dialog's detail list

// The file list's "modified" column in the laboratory's form; Qt's own dialog writes it by the
// system locale ("12 Dec 2026 10:05" under C or English).
class LaboratoryDates final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == kModifiedColumn) {
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QDateTime modified = files->lastModified(mapToSource(index));
                if (modified.isValid()) {
                    return modified.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
                }
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own dialog on every desktop: it speaks Slovak through Qt's translation and takes the
// laboratory's dates, which a desktop's native dialog would not.
void prepareFileDialog(QFileDialog& dialog, const FileRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new LaboratoryDates(&dialog));
    // Wide enough for the whole date, which the operator reads to pick the latest series.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        constexpr int kPadding = 16;  // [px] the view's margins around an item's text
        const int dateWidth =
            list->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + kPadding;
        QHeaderView* header = list->header();
        header->resizeSection(kModifiedColumn,
                              std::max(header->sectionSize(kModifiedColumn), dateWidth));
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    // Qt's own size cuts the names, sizes and types of the list.
    constexpr QSize kRoomy(760, 480);
    dialog.resize(dialog.size().expandedTo(kRoomy));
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

QString WithShownLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

namespace {

// More modal windows than the program ever has open at once: a window that opens another as it
// closes cannot keep the sweep below going for ever.
constexpr int kMostModalWindows = 64;

int parentCount(const QWidget& window) {
    int count = 0;
    for (const QWidget* w = window.parentWidget(); w != nullptr; w = w->parentWidget()) {
        ++count;
    }
    return count;
}

// The innermost modal window still open, passing over those that refused to close: the one Qt
// keeps in front, else the one with the longest line of parents (a dialog's own box is its
// child, and each of the program's dialogs is made over the window active when it opened).
QWidget* innermostModalWindow(const std::vector<QPointer<QWidget>>& refused) {
    const auto open = [&refused](QWidget* window) {
        return window != nullptr && window->isVisible() && window->isModal() &&
               std::find(refused.begin(), refused.end(), window) == refused.end();
    };
    if (QWidget* front = QApplication::activeModalWidget(); open(front)) {
        return front;
    }
    QWidget* innermost = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (open(window) &&
            (innermost == nullptr || parentCount(*window) > parentCount(*innermost))) {
            innermost = window;
        }
    }
    return innermost;
}

// Every modal window, the program's and those Qt's own dialogs open inside them (a file
// dialog's "file not found", the print dialog's printer properties), innermost first; each
// exec returns once the events in front of it have been handled. A window that refuses every
// close (the countdown itself) stays.
void closeModalWindows() {
    std::vector<QPointer<QWidget>> refused;
    for (int closed = 0; closed < kMostModalWindows; ++closed) {
        const QPointer<QWidget> window = innermostModalWindow(refused);
        if (window == nullptr) {
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
            // The dialog's own cancel first (it may clear what the caller reads), then the
            // close that a dialog refusing its cancel at this moment cannot refuse.
            dialog->reject();
            if (window != nullptr && dialog->isVisible()) {
                dialog->done(QDialog::Rejected);
            }
        } else {
            window->close();
        }
        if (window != nullptr && window->isVisible()) {
            refused.push_back(window);
        }
    }
}

}  // namespace

void QtOperatorDialogs::dismissAll() {
    dismissed_ = true;
    closeModalWindows();
}

MsgAnswer QtOperatorDialogs::message(const MessageRequest& request) {
    const bool dismissed = dismissed_ && !request.evenWhenDismissed;
    if (dismissed) {
        return cancellingAnswer(request.buttons);
    }
    // A box without a title of its own shows the application title, as the old boxes did.
    const QString title = request.title.isEmpty() ? applicationTitle() : request.title;
    const QString text = WithShownLineBreaks(request.text);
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
    if (!dismissed_ || request.evenWhenDismissed) {
        for (const auto& def : choices) {
            if (def.qt == clicked) {
                return def.answer;
            }
        }
    }
    // Closed by Esc or the close box, or dismissed: the cancelling answer of the box.
    return cancellingAnswer(request.buttons);
}

QString QtOperatorDialogs::inputBox(const QString& prompt, const QString& title,
                                    const QString& preset) {
    if (dismissed_) {
        return {};
    }
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(preset);
    dialog.setTextEchoMode(QLineEdit::Normal);
    const bool ok = dialog.exec() == QDialog::Accepted && !dismissed_;
    return ok ? dialog.textValue() : QString();
}

std::optional<QString> QtOperatorDialogs::openFile(const FileRequest& request) {
    if (dismissed_) {
        return std::nullopt;
    }
    QFileDialog dialog(dialogParent(), request.title, request.folder,
                       toQtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dismissed_ || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

std::optional<QString> QtOperatorDialogs::saveFile(const FileRequest& request) {
    if (dismissed_) {
        return std::nullopt;
    }
    QFileDialog dialog(dialogParent(), request.title, request.folder,
                       toQtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Every caller asks the program's own overwrite question once it has the path (and may
    // refuse the name first); Qt's would make the operator answer twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(request.defaultSuffix);
    prepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dismissed_ || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

int QtOperatorDialogs::showModal(QDialog& dialog) {
    if (dismissed_) {
        // Unshown, but cancelled as its own cancel does it (the answer it leaves cleared).
        dialog.reject();
        return QDialog::Rejected;
    }
    return dialog.exec();
}
