#pragma once

#include <QString>

#include <optional>

class QDialog;

// The operator dialogs of the program. Production shows Qt's boxes; tests answer from a script
// and record every text and title.

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Values as the old program compared them (6 Yes, 7 No).
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 1;  // 1 to 3, counted from the left
    // Shown and waited for also after dismissAll: a word the operator must still have while the
    // program ends (the exit's word that a high voltage may still be on).
    bool evenWhenDismissed = false;
};

struct FileRequest {
    QString title;
    QString folder;
    QString filter;    // "Popis (*.ext)|*.ext" pairs as the old program wrote them, or Qt's form
    QString fileName;  // preset name
    QString defaultSuffix;
};

class OperatorDialogs {
public:
    virtual ~OperatorDialogs() = default;

    virtual MsgAnswer message(const MessageRequest& request) = 0;
    // A one-line input box; an empty text when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& preset) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    // Asks nothing of a file that exists: the caller asks the overwrite question itself.
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    // Shows one of the program's own dialogs modally and returns its result code.
    virtual int showModal(QDialog& dialog) = 0;
    // Nobody will answer any more (the program is ending): every box and dialog shown through
    // these that is still open closes with its cancelling answer (cancellingAnswer, an empty
    // input, no file, Rejected), each as its exec returns, and every later one gets that answer
    // at once without being shown. So does every other modal window, innermost first: the boxes
    // and dialogs the toolkit's own dialogs open inside them. Dialogs that answer every call at
    // once by themselves (the drivers without an operator) have nothing to close.
    virtual void dismissAll() {}

    MsgAnswer message(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None,
                      MsgButtons buttons = MsgButtons::Ok, int defaultButton = 1) {
        return message(MessageRequest{text, title, icon, buttons, defaultButton});
    }
};

// The answer that gives up: Cancel where the box has one, else No, Abort of Abort/Retry/Ignore,
// Ok of a box with Ok alone.
MsgAnswer cancellingAnswer(MsgButtons buttons);

// "QRV3-SK": the program's own title, also the title of every message box without one.
QString applicationTitle();

// A text of the old program with its line breaks as Qt shows them: the old texts break lines
// with a bare CR (or CR LF), which a Qt label or box shows as no break at all.
QString WithShownLineBreaks(QString text);

// Turns "Text (*.a)|*.a|Other|*.b" into Qt's "Text (*.a);;Other (*.b)".
QString toQtFileFilter(const QString& filter);

class QtOperatorDialogs final : public OperatorDialogs {
public:
    using OperatorDialogs::message;
    MsgAnswer message(const MessageRequest& request) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& preset) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    int showModal(QDialog& dialog) override;
    void dismissAll() override;

private:
    bool dismissed_ = false;
};
