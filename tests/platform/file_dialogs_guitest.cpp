// Qt's file dialogs as the program shows them: the list's dates in the laboratory's form, and no
// overwrite question of Qt's own; and every dialog of the program closed when nobody is left to
// answer.
#include "platform/dialogs.h"

#include "modal_driver.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The "modified" text of `name` in the detail list of the file dialog open at the moment.
QString shownDate(const QString& name) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
        return QStringLiteral("no file dialog");
    }
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list == nullptr || list->model() == nullptr) {
        return QStringLiteral("no detail list");
    }
    // The folder is read on a thread of Qt's own; wait for the file to appear.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const QAbstractItemModel* model = list->model();
        const QModelIndex folder = list->rootIndex();
        for (int row = 0; row < model->rowCount(folder); ++row) {
            if (model->index(row, 0, folder).data().toString() == name) {
                const QString date = model->index(row, 3, folder).data().toString();
                // The whole date shows, not "12.12.2...6 10:05".
                if (list->header()->sectionSize(3) <
                    list->fontMetrics().horizontalAdvance(date) + 8) {
                    return QStringLiteral("column too narrow for ") + date;
                }
                return date;
            }
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return QStringLiteral("file not listed");
}

}  // namespace

TEST(QtFileDialogs, ListTheModificationDateAsTheLaboratoryWritesIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("seria1.bet")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("3\r\n");
    ASSERT_TRUE(file.flush());  // no later write may touch the time set next
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(10, 5)),
                                 QFileDevice::FileModificationTime));
    file.close();

    QtOperatorDialogs dialogs;
    FileRequest request;
    request.folder = folder.path();
    request.filter = QStringLiteral("Data (*.bet)|*.bet|Všetky súbory (*.*)|*.*");
    using Show = std::function<std::optional<QString>(const FileRequest&)>;
    const std::pair<const char*, Show> kinds[] = {
        {"open", [&](const FileRequest& r) { return dialogs.openFile(r); }},
        {"save", [&](const FileRequest& r) { return dialogs.saveFile(r); }},
    };
    for (const auto& [kind, show] : kinds) {
        QString date;
        QSize size;
        ModalDriver driver([&](QFileDialog& dialog) {
            date = shownDate(QStringLiteral("seria1.bet"));
            size = dialog.size();
            dialog.reject();
        });
        EXPECT_EQ(show(request), std::nullopt) << kind;
        EXPECT_TRUE(driver.fileDialogShown) << kind;
        EXPECT_EQ(date, QStringLiteral("12.12.2026 10:05")) << kind;
        // Names, sizes, types and dates side by side without cutting them.
        EXPECT_GE(size.width(), 760) << kind;
        EXPECT_GE(size.height(), 480) << kind;
    }
}

// Saving over a file asks the operator once: the caller's own question follows the dialog, so
// the dialog takes the name of a file that exists without a question of its own. The name is
// typed and the dialog's "Uložiť" pressed, as the operator does; a question of the dialog's own
// is answered No, which keeps the dialog open and the name unchosen.
TEST(QtFileDialogs, SaveAcceptsAnExistingFileWithoutAskingItself) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("seria1.bet"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QtOperatorDialogs dialogs;
    FileRequest request;
    request.folder = folder.path();
    request.filter = QStringLiteral("Data (*.bet)|*.bet|Všetky súbory (*.*)|*.*");
    bool typed = false;
    ModalDriver driver([&](QFileDialog& dialog) {
        typed = TypeFileNameAndAccept(dialog, QStringLiteral("seria1.bet"));
    });
    const std::optional<QString> chosen = dialogs.saveFile(request);
    ASSERT_TRUE(driver.fileDialogShown) << "no file dialog within 5 s";
    ASSERT_TRUE(typed) << "the dialog has no name box or no Save key";
    EXPECT_EQ(driver.boxes.join(u'|').toStdString(), "") << "asked by the dialog";
    EXPECT_FALSE(driver.leftOpen);
    EXPECT_FALSE(driver.timedOut);
    EXPECT_EQ(chosen.value_or(QStringLiteral("cancelled")).toStdString(), path.toStdString());
}

// The program is ending inside a box that stands inside a dialog: both close with their
// cancelling answers, and what is asked later is answered so at once, unshown; but for a box
// the operator must still have (the exit's word on the high voltage), shown and waited for.
TEST(QtOperatorDialogs, DismissAllClosesWhatIsOpenAndAnswersWhatComesLater) {
    QtOperatorDialogs dialogs;
    QDialog outer;
    // Should the dismissal fail, the test ends instead of waiting for an operator.
    bool timedOut = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            modal->done(QDialog::Rejected);
        }
    });
    guard.start(ModalDriver::kLimitMilliseconds);
    MsgAnswer inner = MsgAnswer::Yes;
    bool innerShown = false;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, [&] {
            innerShown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
            dialogs.dismissAll();
        });
        inner = dialogs.message(QStringLiteral("Želáte si končiť program QRV3-SK?"),
                                QStringLiteral("Dotaz"), MsgIcon::Question, MsgButtons::YesNo);
    });
    EXPECT_EQ(dialogs.showModal(outer), QDialog::Rejected);
    EXPECT_TRUE(innerShown);
    EXPECT_EQ(inner, MsgAnswer::No);
    EXPECT_FALSE(timedOut);

    EXPECT_EQ(dialogs.message(QStringLiteral("Uložiť?"), QString(), MsgIcon::Question,
                              MsgButtons::YesNoCancel),
              MsgAnswer::Cancel);
    EXPECT_EQ(
        dialogs.inputBox(QStringLiteral("Meno"), QStringLiteral("Vstup"), QStringLiteral("seria1")),
        QString());
    EXPECT_EQ(dialogs.openFile(FileRequest{}), std::nullopt);
    QDialog later;
    EXPECT_EQ(dialogs.showModal(later), QDialog::Rejected);
    EXPECT_FALSE(later.isVisible());

    MessageRequest word{QStringLiteral("VN zostalo zapnuté."), QStringLiteral("Pozor..."),
                        MsgIcon::Critical, MsgButtons::YesNo, 2};
    word.evenWhenDismissed = true;
    QString shown;
    QTimer::singleShot(0, &guard, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    EXPECT_EQ(dialogs.message(word), MsgAnswer::Yes) << "the operator's answer, not the default";
    EXPECT_EQ(shown, word.text);
    EXPECT_FALSE(timedOut);
}
