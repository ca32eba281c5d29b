#pragma once

#include "platform/dialogs.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// Operator dialogs that answer from a script and record every call. A message box with a single
// button needs no script; any other unscripted dialog, a script entry of the wrong kind, or more
// dialogs than any test shows (kDialogBound, against a program that shows boxes in a loop) ends
// the test at once, naming the dialog.
class ScriptedDialogs final : public OperatorDialogs {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Modal };
    struct Call {
        Kind kind;
        QString text;   // message text, input prompt or dialog caption
        QString title;  // title of a message or input box, file dialog title
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        int defaultButton = 1;
        QString preset;
        FileRequest file;
        QString objectName;      // of a modal dialog
        bool dismissed = false;  // closed by dismissAll, or asked after it and not shown
    };
    using ModalAction = std::function<void(QDialog&)>;
    static constexpr std::size_t kDialogBound = 1000;

    ScriptedDialogs& answer(MsgAnswer a);
    ScriptedDialogs& answerInput(const QString& text);
    ScriptedDialogs& answerOpenFile(std::optional<QString> path);
    ScriptedDialogs& answerSaveFile(std::optional<QString> path);
    // Runs `action` on the shown dialog; it must close the dialog (accept, reject, a click).
    ScriptedDialogs& answerModal(ModalAction action);
    // Types into the dialog's line edit "Text1" and presses its Ok ("MyButton1").
    ScriptedDialogs& answerText(const QString& text);
    // Closes the dialog by its window's close box.
    ScriptedDialogs& closeModal();
    // A message box nobody answers: it stays open, the program's events running (pumpWhileOpen),
    // until dismissAll closes it with its cancelling answer.
    ScriptedDialogs& holdOpen();

    std::vector<Call> calls;
    std::vector<Call> messages() const;  // the message boxes only
    // Called as each message box is shown, to look at the program while it stands.
    std::function<void(const Call&)> onMessage;
    std::size_t scriptLeft() const { return script_.size(); }
    // Drops the answers nobody asked for (a run that ended before its questions).
    void forgetScript() { script_.clear(); }
    // One pass of the program's events while a box is held open; the test program points it at
    // its virtual clock, whose wait bound ends a test whose held box is never dismissed.
    std::function<void()> pumpWhileOpen;

    using OperatorDialogs::message;
    MsgAnswer message(const MessageRequest& request) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& preset) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    int showModal(QDialog& dialog) override;
    void dismissAll() override;

private:
    struct Hold {};
    struct Entry {
        Kind kind;
        std::variant<MsgAnswer, QString, std::optional<QString>, ModalAction, Hold> value;
    };
    // Records a call made after dismissAll, answered at once and not shown.
    void recordDismissed(Call call);
    // Records the call; ends the test when the dialogs are past their bound.
    void record(const Call& call);
    // The next entry of the script; ends the test when there is none of this call's kind.
    Entry next(const Call& call);
    std::deque<Entry> script_;
    bool dismissed_ = false;
};

const char* toString(ScriptedDialogs::Kind kind);
