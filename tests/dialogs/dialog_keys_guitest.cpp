// The Ok/Zavrieť keys of the dialogs, and the text input answered through them by real key and
// mouse input.
#include "core/helpers.h"
#include "detector/windows/form3.h"
#include "dialogs/form2.h"
#include "dialogs/interval_dialogs.h"
#include "dialogs/method_constants_dialog.h"
#include "dialogs/serial_port_dialog.h"
#include "dialogs/vstup.h"
#include "dialogs/vstupe.h"
#include "dialogs/vstupt.h"
#include "mainwindow/frm_about.h"
#include "methods/grid/dish_grid_view.h"

#include "test_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks the shared MyButton keys of the program's dialogs. The text input vstupt, shown modally
// by AskText, must return the typed text on Enter or Ok. It must return an empty answer on
// Zavrieť, on Esc, or on Enter after Alt+Z. Each listed dialog must carry an Ok key with the tick
// picture and a pointing-hand cursor, and where it has a second key, Zavrieť with the cross. The
// dish dialogs' keys keep their geometry in twips and their font, and the notice Form2 keeps its
// Ok out of sight. Every test creates a TestProgram before any dialog.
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
             // Escape cancels even while the focus is on Ok.
             QTest::keyClick(d.MyButton1, Qt::Key_Escape);
         },
         ""},
        {"Alt+Z only moves the focus, Enter there closes",
         [](vstupt& d) {
             // Alt+Z moves the focus to Zavrieť without clicking it.
             QTest::keyClick(d.Text1, Qt::Key_Z, Qt::AltModifier);
             EXPECT_TRUE(d.isVisible());
             EXPECT_TRUE(d.MyButton2->hasFocus());
             QTest::keyClick(d.MyButton2, Qt::Key_Return);
         },
         ""},
    };
    for (const auto& c : cases) {
        TestProgram p;
        // The stale result makes sure a cancelled input yields an empty answer, not the previous
        // one.
        p->DialogResult = QStringLiteral("stale");
        // The handler runs on the modal dialog that AskText opens and gives it the input.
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

TEST(DialogKeys, EveryDialogShowsTheSharedKeys) {
    TestProgram p;
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        const char* okName;
        bool hasClose;
    } cases[] = {
        {"vstup", [] { return std::make_unique<vstup>(QString(), 5); }, "MyButton1", true},
        {"vstupe", [] { return std::make_unique<vstupe>(5); }, "MyButton1", true},
        {"vstupt", [] { return std::make_unique<vstupt>(); }, "MyButton1", true},
        {"frm_port", [] { return std::make_unique<frm_port>(); }, "MyButton1", true},
        {"Form3", [] { return std::make_unique<Form3>(); }, "MyButton1", true},
        {"Kon_m", [] { return std::make_unique<Kon_m>(); }, "MyButton1", true},
        {"UPS_p", [] { return std::make_unique<UPS_p>(); }, "MyButton1", false},
        {"frmAbout", [] { return std::make_unique<frmAbout>(); }, "MyButton2", false},
        {"Form2", [] { return std::make_unique<Form2>(); }, "MyButton2", false},
    };
    for (const auto& c : cases) {
        const auto window = c.make();
        // The Ok key of frmAbout and Form2 is MyButton2.
        const auto* ok = window->findChild<MyButton*>(QLatin1String(c.okName));
        ASSERT_NE(ok, nullptr) << c.name;
        EXPECT_EQ(ok->Text(), u"&Ok"_qs) << c.name;
        EXPECT_TRUE(ok->Picture() == MyButton::tickPicture()) << c.name << ": the tick";
        EXPECT_EQ(ok->cursor().shape(), Qt::PointingHandCursor) << c.name;
        const auto keys = window->findChildren<MyButton*>();
        // UPS_p, frmAbout and Form2 have only the Ok key.
        EXPECT_EQ(keys.size(), c.hasClose ? 2 : 1) << c.name;
        if (c.hasClose) {
            const auto* close = window->findChild<MyButton*>(u"MyButton2"_qs);
            ASSERT_NE(close, nullptr) << c.name;
            EXPECT_EQ(close->Text(), u"&Zavrieť"_qs) << c.name;
            EXPECT_TRUE(close->Picture() == MyButton::crossPicture()) << c.name << ": the cross";
            EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor) << c.name;
        }
    }
}

TEST(DialogKeys, TheDishDialogsKeysStandWhereTheyWereDrawn) {
    TestProgram p;
    // The expected rectangles use the program's own TwipsToPixels, so they match the dialogs'
    // scaling.
    const auto px = [](int twips) { return TwipsToPixels(twips); };
    vstupt text;
    vstup code(QString(), 5);
    vstupe standard(5);
    const struct {
        const char* name;
        QDialog* dialog;
        MyButton* ok;
        MyButton* close;
        int left;  // [twips]
    } cases[] = {
        {"vstupt", &text, text.MyButton1, text.MyButton2, 5640},
        {"vstup", &code, code.MyButton1, code.MyButton2, 2880},
        {"vstupe", &standard, standard.MyButton1, standard.MyButton2, 6240},
    };
    for (const auto& c : cases) {
        // Both keys are 1215 by 375 twips and share one left edge, Ok at top 120 and Zavrieť at
        // 600.
        EXPECT_EQ(c.ok->geometry(), QRect(px(c.left), px(120), px(1215), px(375))) << c.name;
        EXPECT_EQ(c.close->geometry(), QRect(px(c.left), px(600), px(1215), px(375))) << c.name;
        EXPECT_EQ(c.ok->font().family(), u"Arial"_qs) << c.name;
        EXPECT_EQ(c.ok->font().pointSizeF(), 8.25) << c.name;
        // The key font is Arial 8.25, but its weight follows the dialog's.
        EXPECT_EQ(c.ok->font().bold(), c.dialog->font().bold())
            << c.name << ": the dialog's weight";
    }
}

TEST(DialogKeys, TheNoticeOffersNoKey) {
    TestProgram p;
    Form2 notice;
    notice.show();
    // Ok lies at or below the dialog's height, so it exists but cannot be seen.
    EXPECT_GE(notice.MyButton2->y(), notice.height()) << "the Ok lies below the visible area";
}

}  // namespace
