// The text input dialog answered through its skinned keys by real key and mouse input.
#include "core/helpers.h"
#include "dialogs/vstupt.h"

#include "test_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case drives the vstupt dialog that AskText shows. An answer of "typed" means the line's
// text was accepted; an empty answer means the dialog closed without it.
TEST(DialogKeys, TheTextInputAnswersThroughItsSkinnedKeys) {
    const struct {
        const char* name;
        std::function<void(vstupt&)> input;
        const char* answer;
    } cases[] = {
        {"Enter in the line", [](vstupt& d) { QTest::keyClick(d.Text1, Qt::Key_Return); }, "typed"},
        {"Ok clicked", [](vstupt& d) { QTest::mouseClick(d.MyButton1, Qt::LeftButton); }, "typed"},
        {"Enter on Ok",
         [](vstupt& d) {
             d.MyButton1->setFocus();
             QTest::keyClick(d.MyButton1, Qt::Key_Return);
         },
         "typed"},
        {"Space on Zavrieť",
         [](vstupt& d) {
             d.MyButton2->setFocus();
             QTest::keyClick(d.MyButton2, Qt::Key_Space);
         },
         ""},
        {"Esc on Ok",
         [](vstupt& d) {
             d.MyButton1->setFocus();
             QTest::keyClick(d.MyButton1, Qt::Key_Escape);
         },
         ""},
        {"Alt+Z only moves the focus, Enter there closes",
         [](vstupt& d) {
             // Alt+Z is MyButton2's access key. The dialog is still visible afterwards, so the key
             // only moved the focus and did not click.
             QTest::keyClick(d.Text1, Qt::Key_Z, Qt::AltModifier);
             EXPECT_TRUE(d.isVisible());
             EXPECT_TRUE(d.MyButton2->hasFocus());
             QTest::keyClick(d.MyButton2, Qt::Key_Return);
         },
         ""},
    };
    for (const auto& c : cases) {
        TestProgram p;
        // Presets a non-empty result, so the empty answers expected for the closing cases cannot
        // come from a leftover value.
        p->DialogResult = QStringLiteral("stale");
        // The handler runs while the modal dialog is up. Keys go to the focused widget of the
        // active window, so the dialog must be active before any input.
        p.dialogs.answerModal([&](QDialog& dialog) {
            auto& d = static_cast<vstupt&>(dialog);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << c.name;
            d.Text1->setFocus();
            d.Text1->setText(QStringLiteral("typed"));
            c.input(d);
        });
        EXPECT_EQ(AskText(QStringLiteral("?"), QStringLiteral("Vstup"), QString()),
                  QString::fromUtf8(c.answer))
            << c.name;
    }
}

}  // namespace
