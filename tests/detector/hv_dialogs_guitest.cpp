#include "detector/windows/form3.h"
#include "dialogs/form1.h"

#include "core/config_file.h"
#include "core/program.h"
#include "test_program.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

AutomatConfig::HvLimitSet sampleLimits() {
    AutomatConfig::HvLimitSet l;
    l.scintAlfa4 = {400, 1200};
    l.propAlfa5 = {500, 4500};
    l.propBeta = {600, 4000};
    l.secondary = {300, 1500};
    l.scintGean = {900, 100};
    return l;
}

}  // namespace

TEST(Form3, ShowsTheTenLimitsInTheirBoxes) {
    TestProgram t;
    t->config.HvLimits = sampleLimits();
    Form3 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hranice VN"));
    const char* expected[] = {"400",  "1200", "500",  "4500", "600",
                              "4000", "300",  "1500", "900",  "100"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(form.Text1[i]->text(), QString::fromLatin1(expected[i])) << i;
        EXPECT_EQ(form.Text1[i]->maxLength(), 4);
    }
}

TEST(Form3, OkStoresLeadingNumbersHalvesToEvenAndWritesTheFile) {
    TestProgram t;
    t->config.HvLimits = sampleLimits();
    Form3 form;
    const struct {
        int box;
        const char* text;
        qint16 stored;
    } cases[] = {{0, "1.5", 2}, {1, "2.5", 2}, {2, "p", 0},     {3, "(5)", 0},
                 {4, "5p", 5},  {5, "-5", -5}, {6, "13.5", 14}, {9, "", 0}};
    for (const auto& c : cases) {
        form.Text1[c.box]->setText(QString::fromLatin1(c.text));
    }
    form.MyButton1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const auto& l = t->config.HvLimits;
    const qint16 values[] = {l.scintAlfa4.min, l.scintAlfa4.max, l.propAlfa5.min, l.propAlfa5.max,
                             l.propBeta.min,   l.propBeta.max,   l.secondary.min, l.secondary.max,
                             l.scintGean.min,  l.scintGean.max};
    for (const auto& c : cases) {
        EXPECT_EQ(values[c.box], c.stored) << c.text;
    }
    EXPECT_EQ(l.secondary.max, 1500) << "untouched box keeps its value";
    EXPECT_EQ(l.scintGean.min, 900);
    EXPECT_TRUE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG")));
}

TEST(Form3, AValueBeyondSixteenBitsIsReportedAndNothingStored) {
    for (const char* text : {"9E99", "1E5", "-1E9"}) {
        TestProgram t;
        t->config.HvLimits = sampleLimits();
        Form3 form;
        form.Text1[0]->setText(QStringLiteral("700"));
        form.Text1[3]->setText(QString::fromLatin1(text));
        form.MyButton1->click();
        EXPECT_NE(form.result(), QDialog::Accepted) << text;
        ASSERT_EQ(t.dialogs.messages().size(), 1u) << text;
        EXPECT_EQ(t.dialogs.messages()[0].text,
                  QStringLiteral("Hodnota ") + text +
                      QStringLiteral(" je mimo rozsahu -32768 až 32767."));
        EXPECT_EQ(t->config.HvLimits, sampleLimits()) << text;
        EXPECT_FALSE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG"))) << text;
    }
}

TEST(Form3, CloseKeepsEverything) {
    TestProgram t;
    t->config.HvLimits = sampleLimits();
    Form3 form;
    form.Text1[0]->setText(QStringLiteral("999"));
    form.MyButton2->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(t->config.HvLimits, sampleLimits());
    EXPECT_FALSE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG")));
}

TEST(Form3, KeyFilterLetsThroughOnlyTheOldCharacters) {
    TestProgram t;
    Form3 form;
    form.show();
    QLineEdit* box = form.Text1[0];
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("1a,5x.p=(-)"));
    EXPECT_EQ(box->text(), QStringLiteral("15.p")) << "then the 4-character limit";
    box->clear();
    QTest::keyClicks(box, QStringLiteral("p="));
    EXPECT_EQ(box->text(), QStringLiteral("p="));
}

TEST(Form3, OpensModallyFromTheServiceMenu) {
    TestProgram t;
    t.dialogs.answerModal([](QDialog& d) { static_cast<Form3&>(d).MyButton2->click(); });
    ShowHvLimitsDialog();
    ASSERT_EQ(t.dialogs.calls.size(), 1u);
    EXPECT_EQ(t.dialogs.calls[0].objectName, QStringLiteral("Form3"));
}

TEST(Form1, CountsDownAndClosesItselfAt599Point6Seconds) {
    TestProgram t;
    Form1 form;
    form.show();
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Zostáva"));
    EXPECT_EQ(form.visibleFrame(), -1);

    t.clock.advance(0.143);
    form.poll();
    EXPECT_EQ(form.visibleFrame(), 0);
    EXPECT_EQ(form.frameCounter(), 1);

    t.clock.advance(5 * 0.143);
    form.poll();
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Zostáva")) << "six ticks: no second yet";
    t.clock.advance(0.143);
    form.poll();
    EXPECT_EQ(form.visibleFrame(), 6);
    EXPECT_EQ(form.settleSecondsShown(), 2);
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Zostáva 10 minút"));
    EXPECT_EQ(form.frameCounter(), 0);

    // Counted second s is reached after 7 (s - 1) ticks.
    const struct {
        int second;
        const char* label;
    } marks[] = {{59, "Zostáva 10 minút"},
                 {60, "Zostáva 9 minút"},
                 {539, "Zostáva 2 minút"},
                 {540, "Zostáva 1 minút"},
                 {599, "Zostáva 1 minút"}};
    for (const auto& m : marks) {
        t.clock.advance(7 * 0.143 * (m.second - form.settleSecondsShown()) + 1e-6);
        form.poll();
        EXPECT_EQ(form.settleSecondsShown(), m.second);
        EXPECT_EQ(form.Label2->text(), QString::fromUtf8(m.label)) << m.second;
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_NEAR(t.clock.elapsed(), 598 * 1.001, 1e-3);
    t.clock.advance(7 * 0.143 - 0.01);
    form.poll();
    EXPECT_TRUE(form.isVisible()) << "just before 599.6 s";
    t.clock.advance(0.02);
    form.poll();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Zostáva 1 minút")) << "no further change";
}

TEST(Form1, CancelClosesAtOnceAndEachShowingStartsAfresh) {
    TestProgram t;
    int shown = 0;
    // The key is pressed by its access key alone (the focus elsewhere), or by Space once it has
    // the focus.
    const auto altZ = [](Form1& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.Label1->setFocus();
        QTest::keyClick(&form, Qt::Key_Z, Qt::AltModifier);
    };
    const auto space = [](Form1& form) {
        form.MyButton1->setFocus();
        QTest::keyClick(form.MyButton1, Qt::Key_Space);
    };
    const auto cancelAfter = [&](double seconds, std::function<void(Form1&)> press) {
        return [&, seconds, press](QDialog& d) {
            auto& form = static_cast<Form1&>(d);
            ++shown;
            EXPECT_EQ(form.settleSecondsShown(), 1);
            EXPECT_EQ(form.frameCounter(), 0);
            t.clock.advance(seconds);
            form.poll();
            press(form);
            EXPECT_FALSE(form.isVisible()) << "showing " << shown;
            EXPECT_EQ(form.result(), QDialog::Rejected) << "showing " << shown;
        };
    };
    t.dialogs.answerModal(cancelAfter(30, altZ)).answerModal(cancelAfter(2, space));
    ShowHvSettleWait();
    ShowHvSettleWait();
    EXPECT_EQ(shown, 2);
    EXPECT_DOUBLE_EQ(t.clock.elapsed(), 32) << "neither wait went on after its key";
    EXPECT_EQ(t.dialogs.calls.at(0).text,
              QStringLiteral("Ustalovanie VN na proporcionálnom detektore"));
}
