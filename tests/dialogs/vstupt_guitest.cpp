/*
 * Tests the text-entry dialog behind AskText and the helpers it uses: IsAcceptedInputChar decides
 * which characters typing or pasting may add, and CellTextLimit gives a column's length cap. Each
 * test registers an answerModal handler that works the dialog, then calls AskText, which returns
 * the line's text on Ok. The caller's limit caps typing but not the preset. Every other way out
 * returns an empty string.
 */
#include "dialogs/vstupt.h"

#include "core/helpers.h"
#include "test_program.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

// Backspace and tab are accepted, while carriage return, line feed and the no-break space are not.
// A combining caron on its own is refused.
TEST(IsAcceptedInputChar, TakesEveryWindows1250LetterAndTheOldSigns) {
    const std::pair<const char*, QString> accepted[] = {
        {"keys and signs", u"\b\t ()_,-./:"_qs},
        {"digits", u"0123456789"_qs},
        {"ASCII letters", u"AZaz"_qs},
        {"Czech and Slovak letters taken before", u"ŠŽšžÁČÉĚÍŘŮÚÝáčéěířůúý"_qs},
        {"Slovak letters dropped before", u"äôľĺňťďóŕÄÔĽĹŇŤĎÓŔ"_qs},
        {"other Windows-1250 letters", u"ĄąĆćĘęŁłŃńŐőŚśŰűŹźŻżÖöÜüßŞşŢţĂăÂâÎîÇçËëĐđ"_qs},
    };
    for (const auto& [group, characters] : accepted) {
        for (QChar c : characters) {
            EXPECT_TRUE(IsAcceptedInputChar(c)) << group << ": " << QString(c).toStdString();
        }
    }
    const std::pair<const char*, QString> refused[] = {
        {"ASCII signs", u"+*;='\"&%!?<>[]{}#@~$^|\\`"_qs},
        {"Windows-1250 signs", u"€§°×÷¤«»„“”–—ˇ˘˛˝˙´¨¸\u00a0"_qs},
        {"letters Windows-1250 lacks", u"ñøãåжΩ"_qs},
        {"control characters", u"\r\n\u007f\u0000"_qs},
        {"a combining mark alone", u"\u030c"_qs},
    };
    for (const auto& [group, characters] : refused) {
        for (QChar c : characters) {
            // Refused characters are printed as hex code points, since several are controls or
            // invisible.
            EXPECT_FALSE(IsAcceptedInputChar(c)) << group << ": U+" << std::hex << int{c.unicode()};
        }
    }
}

// Columns 1, 6 and 10 give 0, which AskText treats as no cap: the first typing test takes 150
// letters under limit 0.
TEST(CellTextLimit, FollowsTheColumn) {
    const std::pair<int, int> cases[] = {{1, 0}, {2, 10}, {3, 100}, {4, 5},
                                         {5, 1}, {6, 0},  {9, 6},   {10, 0}};
    for (auto [column, limit] : cases) {
        EXPECT_EQ(CellTextLimit(column), limit) << "column " << column;
    }
}

namespace {

// QTest only types ASCII; the keyboard delivers the Slovak letters as key text.
void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

// Types `keys` into the dialog's line and answers Ok; returns what the line then held.
QString typeAndAnswer(TestProgram& p, const QString& preset, int limit, const QString& keys) {
    QString seen;
    p.dialogs.answerModal([&](QDialog& d) {
        auto& dialog = static_cast<vstupt&>(d);
        EXPECT_EQ(dialog.Text1->text(), preset);
        // The preset starts fully selected, so the first typed character replaces it instead of
        // being appended.
        EXPECT_EQ(dialog.Text1->selectedText(), preset) << "the preset is selected";
        typeText(dialog.Text1, keys);
        seen = dialog.Text1->text();
        dialog.MyButton1->click();
    });
    const QString answer = AskText(u"prompt"_qs, u"title"_qs, preset, limit);
    EXPECT_EQ(answer, seen);
    return seen;
}

}  // namespace

TEST(Vstupt, TypingIsFilteredAndStopsAtTheCallersLimit) {
    TestProgram p;
    // '+' and ';' are dropped and the rest is kept, so "ř+Ú;ä:x" becomes "řÚä:x".
    EXPECT_EQ(typeAndAnswer(p, u""_qs, 0, u"ř+Ú;ä:x"_qs), u"řÚä:x"_qs);
    EXPECT_EQ(typeAndAnswer(p, u""_qs, 0, u"studňa, ľad; kôň"_qs), u"studňa, ľad kôň"_qs);
    EXPECT_EQ(typeAndAnswer(p, u"12345678"_qs, 5, u"abcdefg"_qs), u"abcde"_qs)
        << "typing replaces the preset and stops after five";
    EXPECT_EQ(typeAndAnswer(p, u""_qs, 1, u"78"_qs), u"7"_qs);
    EXPECT_EQ(typeAndAnswer(p, u""_qs, 0, QString(150, u'a')), QString(150, u'a'));
}

// The cap applies to typing only: an eight-character preset under limit 5 comes back whole when Ok
// is clicked without typing.
TEST(Vstupt, ALongerPresetStaysWholeUnderTheLimit) {
    TestProgram p;
    p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstupt&>(d);
        EXPECT_EQ(dialog.Text1->text(), u"12345678"_qs);
        dialog.MyButton1->click();
    });
    EXPECT_EQ(AskText(u""_qs, u"t"_qs, u"12345678"_qs, 5), u"12345678"_qs);
}

// Ctrl+V and paste() both pass through the filter. "a+b;\tc" comes back as "abc", and with the
// line selected the paste replaces the preset "old".
TEST(Vstupt, APasteIsFilteredToo) {
    TestProgram p;
    QApplication::clipboard()->setText(u"a+b;\tc"_qs);
    p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstupt&>(d);
        QTest::keyClick(dialog.Text1, Qt::Key_V, Qt::ControlModifier);
        dialog.MyButton1->click();
    });
    EXPECT_EQ(AskText(u""_qs, u"t"_qs, u""_qs), u"abc"_qs);

    p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstupt&>(d);
        dialog.Text1->selectAll();
        dialog.Text1->paste();  // as the line's context menu does
        dialog.MyButton1->click();
    });
    EXPECT_EQ(AskText(u""_qs, u"t"_qs, u"old"_qs), u"abc"_qs);
}

// Letters written as a base letter plus a combining mark come out as the composed letters. Both
// pastes therefore give the same text, with ';' dropped.
TEST(Vstupt, APastedSlovakTextKeepsItsLetters) {
    TestProgram p;
    const std::pair<const char*, QString> pastes[] = {
        {"composed letters", u"Ťažká vôdza; studňa"_qs},
        {"letters with combining marks", u"T\u030Caz\u030Cka\u0301 vo\u0302dza; studn\u030Ca"_qs},
    };
    for (const auto& [name, text] : pastes) {
        QApplication::clipboard()->setText(text);
        p.dialogs.answerModal([](QDialog& d) {
            auto& dialog = static_cast<vstupt&>(d);
            QTest::keyClick(dialog.Text1, Qt::Key_V, Qt::ControlModifier);
            dialog.MyButton1->click();
        });
        EXPECT_EQ(AskText(u""_qs, u"t"_qs, u""_qs), u"Ťažká vôdza studňa"_qs) << name;
    }
}

// DialogResult holds a stale answer before each close, so the empty result shows it is not left
// over. Return in the line accepts like Ok and returns the untouched preset.
TEST(Vstupt, EveryWayOutButOkAnswersEmpty) {
    TestProgram p;
    struct Close {
        const char* name;
        std::function<void(vstupt&)> close;
    };
    const Close closes[] = {
        {"Zavrieť", [](vstupt& d) { d.MyButton2->click(); }},
        {"Esc in the line", [](vstupt& d) { QTest::keyClick(d.Text1, Qt::Key_Escape); }},
        {"Esc on a button",
         [](vstupt& d) {
             d.MyButton1->setFocus();
             QTest::keyClick(d.MyButton1, Qt::Key_Escape);
         }},
        {"close box", [](vstupt& d) { d.close(); }},
        {"Ok on an empty line",
         [](vstupt& d) {
             d.Text1->clear();
             d.MyButton1->click();
         }},
    };
    for (const Close& c : closes) {
        p->DialogResult = u"previous answer"_qs;
        p.dialogs.answerModal([&](QDialog& d) { c.close(static_cast<vstupt&>(d)); });
        EXPECT_EQ(AskText(u""_qs, u"t"_qs, u"preset"_qs), QString()) << c.name;
    }
    p.dialogs.answerModal(
        [](QDialog& d) { QTest::keyClick(static_cast<vstupt&>(d).Text1, Qt::Key_Return); });
    EXPECT_EQ(AskText(u""_qs, u"t"_qs, u"Enter"_qs), u"Enter"_qs);
}
