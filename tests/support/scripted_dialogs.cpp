/*
 * Each entry point builds a Call, records it against kDialogBound, and takes the front script
 * entry through next(), which must be of the call's kind. After dismissAll, a call is recorded as
 * dismissed and answered at once with its cancelling value: an empty text, no file, a rejected
 * dialog. A message request marked evenWhenDismissed is the one exception. An Ok-only message box
 * uses the script only when a message entry is next, and a held box pumps the program's events
 * until dismissAll.
 */
#include "scripted_dialogs.h"

#include "fail_at_once.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

const char* toString(ScriptedDialogs::Kind kind) {
    switch (kind) {
        case ScriptedDialogs::Kind::Message:
            return "message box";
        case ScriptedDialogs::Kind::Input:
            return "input box";
        case ScriptedDialogs::Kind::OpenFile:
            return "open-file dialog";
        case ScriptedDialogs::Kind::SaveFile:
            return "save-file dialog";
        case ScriptedDialogs::Kind::Modal:
            return "modal dialog";
    }
    // Reached only for a value outside the enum.
    return "?";
}

ScriptedDialogs& ScriptedDialogs::answer(MsgAnswer a) {
    script_.push_back({Kind::Message, a});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerInput(const QString& text) {
    script_.push_back({Kind::Input, text});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerOpenFile(std::optional<QString> path) {
    script_.push_back({Kind::OpenFile, std::move(path)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerSaveFile(std::optional<QString> path) {
    script_.push_back({Kind::SaveFile, std::move(path)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerModal(ModalAction action) {
    script_.push_back({Kind::Modal, std::move(action)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerText(const QString& text) {
    // ASSERT_TRUE leaves only this lambda, so a missing child leaves the dialog open, and
    // showModal then reports it and hides it.
    return answerModal([text](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"));
        ASSERT_TRUE(edit && ok) << "dialog has no Text1 / MyButton1";
        edit->setText(text);
        ok->click();
    });
}

ScriptedDialogs& ScriptedDialogs::closeModal() {
    // close() goes through the dialog's close event, so a dialog that ignores that event stays
    // open and showModal reports it.
    return answerModal([](QDialog& d) { d.close(); });
}

ScriptedDialogs& ScriptedDialogs::holdOpen() {
    // Stored under Kind::Message, so next() hands it only to a message box; message() tells it
    // apart from an answer.
    script_.push_back({Kind::Message, Hold{}});
    return *this;
}

void ScriptedDialogs::dismissAll() {
    // Only sets the flag: a held box sees it in its pumping loop, and every later call sees it on
    // entry.
    dismissed_ = true;
}

void ScriptedDialogs::recordDismissed(Call call) {
    // Taken by value so the copy is marked before it is recorded; a dismissed call still counts
    // toward kDialogBound.
    call.dismissed = true;
    record(call);
}

std::vector<ScriptedDialogs::Call> ScriptedDialogs::messages() const {
    std::vector<Call> out;
    for (const auto& c : calls) {
        if (c.kind == Kind::Message) {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

// As a failure names it: kind, title and text.
std::string describe(const ScriptedDialogs::Call& c) {
    // Names a message box as `message box "Otazka": Zmazat?`. Only message and input calls carry a
    // text worth naming, and only modal dialogs fill objectName.
    std::string out = std::string(toString(c.kind)) + " \"" + c.title.toStdString() + "\"";
    if (c.kind == ScriptedDialogs::Kind::Message || c.kind == ScriptedDialogs::Kind::Input) {
        out += ": " + c.text.toStdString();
    }
    if (!c.objectName.isEmpty()) {
        out += " (" + c.objectName.toStdString() + ")";
    }
    return out;
}

}  // namespace

void ScriptedDialogs::record(const Call& call) {
    calls.push_back(call);
    // The call is pushed before the check, so the one that passes the bound, the 1001st, is the
    // one named.
    if (calls.size() > kDialogBound) {
        FailTestAtOnce("more than " + std::to_string(kDialogBound) +
                       " dialogs in one test, the last: " + describe(call));
    }
}

ScriptedDialogs::Entry ScriptedDialogs::next(const Call& call) {
    if (script_.empty()) {
        FailTestAtOnce("unscripted " + describe(call));
    }
    // Entries are taken strictly in order: one of the wrong kind ends the test rather than being
    // skipped.
    if (script_.front().kind != call.kind) {
        FailTestAtOnce(std::string("script expected a ") + toString(script_.front().kind) +
                       ", program showed a " + describe(call));
    }
    Entry e = std::move(script_.front());
    script_.pop_front();
    return e;
}

MsgAnswer ScriptedDialogs::message(const MessageRequest& r) {
    const Call call{Kind::Message, r.text, r.title, r.icon, r.buttons, r.defaultButton, {}, {}, {}};
    // evenWhenDismissed lets a box be shown and scripted even after dismissAll.
    if (dismissed_ && !r.evenWhenDismissed) {
        recordDismissed(call);
        return cancellingAnswer(r.buttons);
    }
    record(call);
    // Kept as an index, not a reference: onMessage or the pumping below may record more calls and
    // move the vector's storage.
    const std::size_t shown = calls.size() - 1;
    if (onMessage) {
        onMessage(calls.back());
    }
    // An Ok-only box leaves a non-message entry at the front for a later call, but consumes a
    // message entry that is next, whether an answer or a hold.
    if (r.buttons == MsgButtons::Ok && (script_.empty() || script_.front().kind != Kind::Message)) {
        return MsgAnswer::Ok;
    }
    const Entry e = next(call);
    if (!std::holds_alternative<Hold>(e.value)) {
        // Any Message entry that is not a Hold holds a MsgAnswer, because only answer() and
        // holdOpen() push Message entries.
        return std::get<MsgAnswer>(e.value);
    }
    // Without a pump the loop below could never see dismissAll and would spin for ever.
    if (!pumpWhileOpen) {
        FailTestAtOnce("a box held open with nothing to run meanwhile: " + describe(call));
    }
    while (!dismissed_) {
        pumpWhileOpen();
    }
    // The held box is marked through its index, because the calls made while it stood may have
    // grown the vector.
    calls[shown].dismissed = true;
    return cancellingAnswer(r.buttons);
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                  const QString& preset) {
    // An input box is recorded as OkCancel with default button 1, with its preset kept in the
    // call.
    const Call call = {Kind::Input, prompt, title, MsgIcon::None, MsgButtons::OkCancel, 1,
                       preset,      {},     {}};
    if (dismissed_) {
        recordDismissed(call);
        return {};
    }
    record(call);
    // next() has checked the kind, and answerInput is the only method that pushes an Input entry,
    // always with a QString.
    return std::get<QString>(next(call).value);
}

std::optional<QString> ScriptedDialogs::openFile(const FileRequest& r) {
    const Call call{Kind::OpenFile, {}, r.title, MsgIcon::None, MsgButtons::OkCancel, 1, {}, r, {}};
    if (dismissed_) {
        recordDismissed(call);
        return std::nullopt;
    }
    record(call);
    // A nullopt entry from answerOpenFile stands for a cancelled dialog.
    return std::get<std::optional<QString>>(next(call).value);
}

std::optional<QString> ScriptedDialogs::saveFile(const FileRequest& r) {
    const Call call{Kind::SaveFile, {}, r.title, MsgIcon::None, MsgButtons::OkCancel, 1, {}, r, {}};
    if (dismissed_) {
        recordDismissed(call);
        return std::nullopt;
    }
    record(call);
    return std::get<std::optional<QString>>(next(call).value);
}

int ScriptedDialogs::showModal(QDialog& dialog) {
    // The window title fills both text and title, and objectName tells modal dialogs apart in
    // failures.
    const Call call{Kind::Modal,
                    dialog.windowTitle(),
                    dialog.windowTitle(),
                    MsgIcon::None,
                    MsgButtons::OkCancel,
                    1,
                    {},
                    {},
                    dialog.objectName()};
    if (dismissed_) {
        recordDismissed(call);
        // Rejected without ever being shown, so its result reads Rejected.
        dialog.reject();
        return QDialog::Rejected;
    }
    record(call);
    const Entry e = next(call);
    // Shown rather than exec'd, so the action runs here, without a nested event loop, and must
    // close the dialog itself.
    dialog.setModal(true);
    dialog.show();
    std::get<ModalAction>(e.value)(dialog);
    if (dialog.isVisible()) {
        ADD_FAILURE() << "script left the dialog open: " << dialog.windowTitle().toStdString();
        // Hidden rather than rejected, so the result stays whatever the action left.
        dialog.hide();
    }
    return dialog.result();
}
