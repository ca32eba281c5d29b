// A program that shows dialogs in a loop: whichever way the script runs out, the test ends at
// once naming the dialog, instead of answering for ever.
#include "scripted_dialogs.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace {

void question(ScriptedDialogs& d) {
    d.message(QStringLiteral("Zmazat?"), QStringLiteral("Otazka"), MsgIcon::Question,
              MsgButtons::YesNo);
}

FileRequest titled(const char* title) {
    FileRequest r;
    r.title = QString::fromLatin1(title);
    return r;
}

TEST(ScriptedDialogsDeathTest, ADialogBeyondTheScriptEndsTheTestNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<void(ScriptedDialogs&)> script;
        std::function<void(ScriptedDialogs&)> show;
        const char* dies;
    } cases[] = {
        {"question", {}, question, R"(unscripted message box "Otazka": Zmazat\?)"},
        {"input box",
         {},
         [](ScriptedDialogs& d) {
             d.inputBox(QStringLiteral("Meno"), QStringLiteral("Vstup"), QString());
         },
         R"(unscripted input box "Vstup": Meno)"},
        {"open file",
         {},
         [](ScriptedDialogs& d) { d.openFile(titled("Otvorit")); },
         R"(unscripted open-file dialog "Otvorit")"},
        {"save file",
         {},
         [](ScriptedDialogs& d) { d.saveFile(titled("Ulozit")); },
         R"(unscripted save-file dialog "Ulozit")"},
        {"modal",
         {},
         [](ScriptedDialogs& d) {
             QDialog dialog;
             dialog.setWindowTitle(QStringLiteral("Port"));
             dialog.setObjectName(QStringLiteral("Form1"));
             d.showModal(dialog);
         },
         R"(unscripted modal dialog "Port" \(Form1\))"},
        {"wrong kind", [](ScriptedDialogs& d) { d.answerInput(QStringLiteral("x")); }, question,
         R"(script expected a input box, program showed a message box "Otazka": Zmazat\?)"},
        {"OK boxes",
         {},
         [](ScriptedDialogs& d) { d.message(QStringLiteral("Hotovo"), QStringLiteral("Info")); },
         R"(more than 1000 dialogs in one test, the last: message box "Info": Hotovo)"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                ScriptedDialogs d;
                if (c.script) {
                    c.script(d);
                }
                // Twice the bound: a bound that does not end the test fails as "failed to die"
                // instead of answering for ever.
                for (std::size_t i = 0; i < 2 * ScriptedDialogs::kDialogBound; ++i) {
                    c.show(d);
                }
            },
            c.dies)
            << c.name;
    }
}

}  // namespace
