/*
 * Tests the helpers that deal with the operator and the file system: padding and date text edits,
 * the AskText input box, the timed Form2 notice, form lookup by name, file copying with its
 * message box, and key sending. The fixture builds a TestProgram whose dialogs member scripts the
 * next modal dialog and records message boxes, and whose clock and desktop record waits and sent
 * keys. No test therefore blocks on a real window.
 */
#include "core/helpers.h"
#include "dialogs/dialog_requests.h"
#include "dialogs/form2.h"

#include "test_program.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Short texts get leading zeros up to four characters; texts of four or more are left as they are,
// so "12345" stays.
TEST(PadHex4, PadsShortTextsToFourDigits) {
    const struct {
        const char* text;
        const char* after;
    } cases[] = {
        {"A", "000A"}, {"", "0000"}, {"1F40", "1F40"}, {"12345", "12345"}, {"3E8", "03E8"}};
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        PadHex4(text);
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.text;
    }
}

TEST(DotsToSlashes, ChangesTheCallersTextAndReturnsIt) {
    // The argument itself is changed and the same text is returned.
    QString date = QStringLiteral("01.02.2016");
    EXPECT_EQ(DotsToSlashes(date), QStringLiteral("01/02/2016"));
    EXPECT_EQ(date, QStringLiteral("01/02/2016"));
}

class HelpersTest : public ::testing::Test {
protected:
    TestProgram p;
};

TEST_F(HelpersTest, AskTextReturnsTheTypedText) {
    // The script runs when AskText opens its dialog: it checks the title, the popis label and that
    // the Text1 edit starts with the default, then types 7 and accepts.
    p.dialogs.answerModal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Prvá meraná miska"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("popis"))->text(),
                  QStringLiteral("Od misky"));
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
        EXPECT_EQ(edit->text(), QStringLiteral("5"));
        edit->setText(QStringLiteral("7"));
        d.accept();
    });
    EXPECT_EQ(AskText(QStringLiteral("Od misky"), QStringLiteral("Prvá meraná miska"),
                      QStringLiteral("5")),
              QStringLiteral("7"));
}

TEST_F(HelpersTest, AskTextCancelledAnyWayGivesAnEmptyText) {
    const std::vector<std::pair<const char*, ScriptedDialogs::ModalAction>> ways = {
        {"close key",
         [](QDialog& d) { d.findChild<QAbstractButton*>(QStringLiteral("MyButton2"))->click(); }},
        {"close box", [](QDialog& d) { d.close(); }},
        {"Esc", [](QDialog& d) { d.reject(); }},
    };
    for (const auto& [name, action] : ways) {
        // DialogResult is first set to a leftover value, so an empty result shows that a cancel by
        // button, close box or Esc yields an empty text rather than the earlier answer.
        p->DialogResult = QStringLiteral("stale answer");
        p.dialogs.answerModal(action);
        EXPECT_EQ(AskText(QStringLiteral("?"), QStringLiteral("Vstup"), QStringLiteral("x")),
                  QString())
            << name;
    }
}

TEST_F(HelpersTest, TheOkKeyAnswersTheText) {
    // answerText scripts the next dialog to be accepted with this text.
    p.dialogs.answerText(QStringLiteral("12345678"));
    EXPECT_EQ(AskText(QStringLiteral("Názov"), QStringLiteral("Súbor"), QString()),
              QStringLiteral("12345678"));
}

TEST_F(HelpersTest, NoticeShowsItsTextForTheTimeThenCloses) {
    QString seenText;
    QString seenTitle;
    // Every sleep step looks for a visible Form2, so the text and title captured are what showed
    // during the wait.
    p.clock.onSleep = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<Form2*>(w); f && f->isVisible()) {
                seenText = f->Label1->text();
                seenTitle = f->windowTitle();
            }
        }
    };
    const double start = p.clock.elapsed();
    ShowNoticeAndWait(QStringLiteral("Účinnosť = 0,123"), 5.0f);
    // The notice must last past its 5 s and be unloaded afterwards.
    EXPECT_GT(p.clock.elapsed() - start, 5.0);
    EXPECT_EQ(seenText, QStringLiteral("Účinnosť = 0,123"));
    EXPECT_EQ(seenTitle, QStringLiteral("Správa"));
    EXPECT_EQ(IsFormLoaded(QStringLiteral("Form2")), 0);
}

TEST_F(HelpersTest, NoticeEndsAtOnceWhenAStopIsPending) {
    // With RunState at 2 the notice returns within 0.1 s, and it is unloaded in that case too.
    p->run.RunState = 2;
    const double start = p.clock.elapsed();
    ShowNoticeAndWait(QStringLiteral("x"), 5.0f);
    EXPECT_LT(p.clock.elapsed() - start, 0.1);
    EXPECT_EQ(IsFormLoaded(QStringLiteral("Form2")), 0);
}

TEST_F(HelpersTest, IsFormLoadedIgnoresLetterCase) {
    QWidget window;
    // The widget is never shown; its object name alone makes IsFormLoaded report -1 for each
    // letter case, while a name with no widget gives 0.
    window.setObjectName(QStringLiteral("cfgauto"));
    for (const char* name : {"Cfgauto", "cfgauto", "CFGAUTO"}) {
        EXPECT_EQ(IsFormLoaded(QString::fromLatin1(name)), -1) << name;
    }
    EXPECT_EQ(IsFormLoaded(QStringLiteral("napeti")), 0);
}

TEST_F(HelpersTest, CopyReplacesTheTargetAndReports) {
    const QString source = p.dataFolder() + "/src.cfg";
    const QString target = p.dataFolder() + "/AUTOMAT.CFG";
    for (const auto& [path, bytes] :
         {std::pair{source, QByteArray("new")}, {target, QByteArray("old")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Spaces around the source path do not stop the copy; a non-zero result marks success, and the
    // target's old bytes are replaced.
    EXPECT_NE(CopyFileToPath(" " + source + " ", target), 0);
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("new"));
    // Exactly one information box, titled Oznámenie, reports the copy.
    const auto messages = p.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto& m = messages.front();
    EXPECT_EQ(m.text, "Súbor  " + source + "  bol prekopírovaný do " + target);
    EXPECT_EQ(m.title, QStringLiteral("Oznámenie"));
    EXPECT_EQ(m.icon, MsgIcon::Information);
}

TEST_F(HelpersTest, AFailedCopyKeepsTheTargetAndSaysSo) {
    const QString target = p.dataFolder() + "/AUTOMAT.CFG";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A missing source returns 0, leaves the target's bytes alone and shows one critical box
    // titled Chyba.
    EXPECT_EQ(CopyFileToPath(p.dataFolder() + "/missing.cfg", target), 0);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    ASSERT_EQ(p.dialogs.messages().size(), 1u);
    EXPECT_EQ(p.dialogs.messages().front().text,
              "Súbor" + p.dataFolder() + "/missing.cfg nie je možné kopírovať.");
    EXPECT_EQ(p.dialogs.messages().front().title, QStringLiteral("Chyba"));
    EXPECT_EQ(p.dialogs.messages().front().icon, MsgIcon::Critical);
}

TEST_F(HelpersTest, KeysGoToTheDesktopLayer) {
    // The keys reach the desktop's record unchanged as a single entry, and a second argument of 0
    // is stored as wait false.
    SendKeysToActive(QStringLiteral("{HOME}{PGUP}"), 0);
    ASSERT_EQ(p.desktop.sentKeys.size(), 1u);
    EXPECT_EQ(p.desktop.sentKeys[0].keys, QStringLiteral("{HOME}{PGUP}"));
    EXPECT_FALSE(p.desktop.sentKeys[0].wait);
}

}  // namespace
