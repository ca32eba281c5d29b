#include "scripted_dialogs.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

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
    return answerModal([text](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"));
        ASSERT_TRUE(edit && ok) << "dialog has no Text1 / MyButton1";
        edit->setText(text);
        ok->click();
    });
}

ScriptedDialogs& ScriptedDialogs::closeModal() {
    return answerModal([](QDialog& d) { d.close(); });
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

std::optional<ScriptedDialogs::Entry> ScriptedDialogs::next(Kind kind, const QString& what) {
    if (script_.empty()) {
        return std::nullopt;
    }
    if (script_.front().kind != kind) {
        ADD_FAILURE() << "script expected a " << toString(script_.front().kind)
                      << ", program showed a " << toString(kind) << ": " << what.toStdString();
        return std::nullopt;
    }
    Entry e = std::move(script_.front());
    script_.pop_front();
    return e;
}

MsgAnswer ScriptedDialogs::message(const MessageRequest& r) {
    calls.push_back(
        {Kind::Message, r.text, r.title, r.icon, r.buttons, r.defaultButton, {}, {}, {}});
    if (onMessage) {
        onMessage(calls.back());
    }
    if (r.buttons == MsgButtons::Ok && (script_.empty() || script_.front().kind != Kind::Message)) {
        return MsgAnswer::Ok;
    }
    if (auto e = next(Kind::Message, r.text)) {
        return std::get<MsgAnswer>(e->value);
    }
    ADD_FAILURE() << "unscripted question: " << r.title.toStdString() << ": "
                  << r.text.toStdString();
    return MsgAnswer::Cancel;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                  const QString& preset) {
    calls.push_back(
        {Kind::Input, prompt, title, MsgIcon::None, MsgButtons::OkCancel, 1, preset, {}, {}});
    if (auto e = next(Kind::Input, prompt)) {
        return std::get<QString>(e->value);
    }
    ADD_FAILURE() << "unscripted input box: " << prompt.toStdString();
    return {};
}

std::optional<QString> ScriptedDialogs::openFile(const FileRequest& r) {
    calls.push_back(
        {Kind::OpenFile, {}, r.title, MsgIcon::None, MsgButtons::OkCancel, 1, {}, r, {}});
    if (auto e = next(Kind::OpenFile, r.title)) {
        return std::get<std::optional<QString>>(e->value);
    }
    ADD_FAILURE() << "unscripted open-file dialog: " << r.title.toStdString();
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::saveFile(const FileRequest& r) {
    calls.push_back(
        {Kind::SaveFile, {}, r.title, MsgIcon::None, MsgButtons::OkCancel, 1, {}, r, {}});
    if (auto e = next(Kind::SaveFile, r.title)) {
        return std::get<std::optional<QString>>(e->value);
    }
    ADD_FAILURE() << "unscripted save-file dialog: " << r.title.toStdString();
    return std::nullopt;
}

int ScriptedDialogs::showModal(QDialog& dialog) {
    calls.push_back({Kind::Modal,
                     dialog.windowTitle(),
                     dialog.windowTitle(),
                     MsgIcon::None,
                     MsgButtons::OkCancel,
                     1,
                     {},
                     {},
                     dialog.objectName()});
    auto e = next(Kind::Modal, dialog.windowTitle());
    if (!e) {
        ADD_FAILURE() << "unscripted modal dialog: " << dialog.windowTitle().toStdString();
        dialog.reject();
        return dialog.result();
    }
    dialog.setModal(true);
    dialog.show();
    std::get<ModalAction>(e->value)(dialog);
    if (dialog.isVisible()) {
        ADD_FAILURE() << "script left the dialog open: " << dialog.windowTitle().toStdString();
        dialog.hide();
    }
    return dialog.result();
}
