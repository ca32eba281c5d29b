/*
 * GUI tests for Form3, the dialog that edits the ten HV limits in config.HvLimits, and for Form1,
 * the HV settle countdown. The Form3 tests fill the Text1 boxes and click MyButton1 to accept or
 * MyButton2 to close. They then check the dialog result, the messages recorded by the fake
 * dialogs, the stored limits and whether AUTOMAT.CFG was written. The Form1 tests move the
 * TestProgram's fake clock forward and call poll(), checking the label, the frame counter, the
 * counted seconds and when the form closes itself. ShowHvLimitsDialog and ShowHvSettleWait are
 * driven through answerModal callbacks, which act on the dialog while it is shown modally.
 */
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

// Five MIN/MAX pairs; they appear in the boxes in the order alfa 4, alfa 5, beta, secondary, GEAN,
// as the next test expects.
AutomatConfig::HvLimitSet sampleLimits() {
    AutomatConfig::HvLimitSet l;
    l.scintAlfa4 = {400, 1200};
    l.propAlfa5 = {500, 4500};
    l.propBeta = {600, 4000};
    l.secondary = {300, 1500};
    l.scintGean = {300, 900};
    return l;
}

}  // namespace

TEST(Form3, ShowsTheTenLimitsInTheirBoxes) {
    TestProgram t;
    t->config.HvLimits = sampleLimits();
    Form3 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hranice VN"));
    const char* expected[] = {"400",  "1200", "500",  "4500", "600",
                              "4000", "300",  "1500", "300",  "900"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(form.Text1[i]->text(), QString::fromLatin1(expected[i])) << i;
        // Each box takes at most four characters.
        EXPECT_EQ(form.Text1[i]->maxLength(), 4);
    }
}

// Each limit within what the next configuration read keeps as it is, halves to even, a decimal
// comma taken.
TEST(Form3, OkStoresEachLimitAsTypedAndWritesTheFile) {
    // Worked roundings: "1.5" and "2.5" both store 2, "13.5" stores 14, "1000,5" reads as 1000.5
    // and stores 1000, and " 12 " is trimmed to 12.
    TestProgram t;
    t->config.HvLimits = sampleLimits();
    Form3 form;
    const struct {
        int box;
        const char* text;
        qint16 stored;
    } cases[] = {{0, "1.5", 2},   {1, "2.5", 2},      {2, "0", 0},     {3, "5000", 5000},
                 {4, "1", 1},     {5, " 12 ", 12},    {6, "13.5", 14}, {7, "1500", 1500},
                 {8, "999", 999}, {9, "1000,5", 1000}};
    for (const auto& c : cases) {
        form.Text1[c.box]->setText(QString::fromLatin1(c.text));
    }
    form.MyButton1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(t.dialogs.messages().empty());
    const auto& l = t->config.HvLimits;
    // The stored limits are gathered in box order, so values[box] matches each case.
    const qint16 values[] = {l.scintAlfa4.min, l.scintAlfa4.max, l.propAlfa5.min, l.propAlfa5.max,
                             l.propBeta.min,   l.propBeta.max,   l.secondary.min, l.secondary.max,
                             l.scintGean.min,  l.scintGean.max};
    for (const auto& c : cases) {
        EXPECT_EQ(values[c.box], c.stored) << c.text;
    }
    EXPECT_TRUE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG")));
}

// A box that is no number, or a limit the next read would change (out of its pair's range, a
// MAX below its MIN), is named with its range; it gets the focus with its text selected, and
// nothing is stored or written. The other limits are those of sampleLimits().
TEST(Form3, ALimitThatIsNoNumberOrThatTheReadWouldChangeIsRefusedAndNothingStored) {
    // From the messages: alfa 4 MIN takes 0-1000 and its MAX goes from the MIN up to 1500; a MAX's
    // lower bound follows whatever is typed in its MIN box.
    const struct {
        int box;
        const char* text;
        const char* message;
        // The other box is typed first.
        int otherBox = -1;  // typed first, and taken
        const char* otherText = nullptr;
    } cases[] = {
        // Two numbers, not 34.
        {1, "3 4",
         "SCINTILAČNÝ DETEKTOR, Alfa 4 MAX [V]: „3 4“ nie je číslo; hodnota musí byť od 400 do "
         "1500."},
        {0, "abc",
         "SCINTILAČNÝ DETEKTOR, Alfa 4 MIN [V]: „abc“ nie je číslo; hodnota musí byť od 0 do "
         "1000."},
        {0, "",
         "SCINTILAČNÝ DETEKTOR, Alfa 4 MIN [V]: „“ nie je číslo; hodnota musí byť od 0 do 1000."},
        // What the key filter lets through but is no number.
        {2, "p",
         "PROPORCIONÁLNY DETEKTOR, Alfa 5 MIN [V]: „p“ nie je číslo; hodnota musí byť od 0 do "
         "5000."},
        {2, "5p",
         "PROPORCIONÁLNY DETEKTOR, Alfa 5 MIN [V]: „5p“ nie je číslo; hodnota musí byť od 0 do "
         "5000."},
        {2, "(5)",
         "PROPORCIONÁLNY DETEKTOR, Alfa 5 MIN [V]: „(5)“ nie je číslo; hodnota musí byť od 0 do "
         "5000."},
        {0, "1001", "SCINTILAČNÝ DETEKTOR, Alfa 4 MIN [V]: hodnota 1001 musí byť od 0 do 1000."},
        {1, "1501", "SCINTILAČNÝ DETEKTOR, Alfa 4 MAX [V]: hodnota 1501 musí byť od 400 do 1500."},
        {1, "2000", "SCINTILAČNÝ DETEKTOR, Alfa 4 MAX [V]: hodnota 2000 musí byť od 400 do 1500."},
        {3, "5001",
         "PROPORCIONÁLNY DETEKTOR, Alfa 5 MAX [V]: hodnota 5001 musí byť od 500 do 5000."},
        {3, "1E5", "PROPORCIONÁLNY DETEKTOR, Alfa 5 MAX [V]: hodnota 1E5 musí byť od 500 do 5000."},
        {3, "9E99",
         "PROPORCIONÁLNY DETEKTOR, Alfa 5 MAX [V]: hodnota 9E99 musí byť od 500 do 5000."},
        {4, "0", "PROPORCIONÁLNY DETEKTOR, Beta MIN [V]: hodnota 0 musí byť od 1 do 5000."},
        {6, "-5", "VEDLAJŠÍ, MIN [V]: hodnota -5 musí byť od 0 do 1500."},
        {7, "299", "VEDLAJŠÍ, MAX [V]: hodnota 299 musí byť od 300 do 1500."},
        {7, "1400", "VEDLAJŠÍ, MAX [V]: hodnota 1400 musí byť od 1450 do 1500.", 6, "1450"},
        // "GEAN" as "Alfa 4": no volts below 0, no MAX below its MIN, nothing beyond 1500 V.
        {9, "-1E9", "SCINTILAČNÝ DETEKTOR, GEAN MAX [V]: hodnota -1E9 musí byť od 300 do 1500."},
        {8, "-5", "SCINTILAČNÝ DETEKTOR, GEAN MIN [V]: hodnota -5 musí byť od 0 do 1000."},
        {8, "1001", "SCINTILAČNÝ DETEKTOR, GEAN MIN [V]: hodnota 1001 musí byť od 0 do 1000."},
        {9, "4500", "SCINTILAČNÝ DETEKTOR, GEAN MAX [V]: hodnota 4500 musí byť od 300 do 1500."},
        {9, "100", "SCINTILAČNÝ DETEKTOR, GEAN MAX [V]: hodnota 100 musí byť od 900 do 1500.", 8,
         "900"},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t->config.HvLimits = sampleLimits();
        Form3 form;
        form.show();
        // A MIN typed first raises the lower bound of its MAX, as in the secondary case: MIN 1450
        // makes the MAX range 1450-1500.
        if (c.otherBox >= 0) {
            form.Text1[c.otherBox]->setText(QString::fromLatin1(c.otherText));
        }
        QLineEdit* refused = form.Text1[c.box];
        refused->setText(QString::fromLatin1(c.text));
        form.MyButton1->click();
        EXPECT_NE(form.result(), QDialog::Accepted) << c.text;
        EXPECT_TRUE(form.isVisible()) << c.text;
        ASSERT_EQ(t.dialogs.messages().size(), 1u) << c.text;
        EXPECT_EQ(t.dialogs.messages()[0].text, QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(t.dialogs.messages()[0].title, QStringLiteral("Pozor"));
        // The whole text of the refused box is selected, so the next key replaces it.
        EXPECT_EQ(refused->selectedText(), refused->text()) << c.text;
        // One refused box stores none of the others either, even the typed MIN of the paired
        // cases.
        EXPECT_EQ(t->config.HvLimits, sampleLimits()) << c.text;
        EXPECT_FALSE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG"))) << c.text;
    }
}

TEST(Form3, OkWithoutAChangeKeepsEveryLimit) {
    TestProgram t;
    t->config.HvLimits = sampleLimits();
    Form3 form;
    form.MyButton1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(t.dialogs.messages().empty());
    EXPECT_EQ(t->config.HvLimits, sampleLimits());
    EXPECT_TRUE(QDir(t.dataFolder()).exists(QStringLiteral("AUTOMAT.CFG")));
}

// Each box holds its range's widest value: the highest MIN and MAX of every pair, typed key by
// key, are taken.
TEST(Form3, TheHighestLimitOfEveryBoxCanBeTyped) {
    TestProgram t;
    Form3 form;
    form.show();
    const char* highest[] = {"1000", "1500", "5000", "5000", "5000",
                             "5000", "1500", "1500", "1000", "1500"};
    for (int i = 0; i < 10; ++i) {
        form.Text1[i]->clear();
        // keyClicks goes through the key filter and the four-character limit, so each highest
        // value must pass both.
        QTest::keyClicks(form.Text1[i], QString::fromLatin1(highest[i]));
        EXPECT_EQ(form.Text1[i]->text(), QString::fromLatin1(highest[i])) << i;
    }
    form.MyButton1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(t.dialogs.messages().empty());
    const auto& l = t->config.HvLimits;
    // The GEAN pair takes the same widest values as the alfa 4 pair.
    EXPECT_EQ(l.scintAlfa4, (AutomatConfig::HvRange{1000, 1500}));
    EXPECT_EQ(l.scintGean, (AutomatConfig::HvRange{1000, 1500}));
    EXPECT_EQ(l.propAlfa5, (AutomatConfig::HvRange{5000, 5000}));
    EXPECT_EQ(l.propBeta, (AutomatConfig::HvRange{5000, 5000}));
    EXPECT_EQ(l.secondary, (AutomatConfig::HvRange{1500, 1500}));
}

TEST(Form3, CloseKeepsEverything) {
    TestProgram t;
    t->config.HvLimits = sampleLimits();
    Form3 form;
    form.Text1[0]->setText(QStringLiteral("999"));
    // MyButton2 rejects the dialog and throws away the 999 typed into the first box.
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
    // Of these keys, a, comma and x are dropped; 1, 5, '.' and p fill the four characters, and the
    // length limit cuts the rest.
    QTest::keyClicks(box, QStringLiteral("1a,5x.p=(-)"));
    EXPECT_EQ(box->text(), QStringLiteral("15.p")) << "then the 4-character limit";
    box->clear();
    // With room left, '=' after p is kept as well.
    QTest::keyClicks(box, QStringLiteral("p="));
    EXPECT_EQ(box->text(), QStringLiteral("p="));
}

TEST(Form3, OpensModallyFromTheServiceMenu) {
    TestProgram t;
    // The callback closes the dialog while it is shown modally; only one modal call, named Form3,
    // may be recorded.
    t.dialogs.answerModal([](QDialog& d) { static_cast<Form3&>(d).MyButton2->click(); });
    ShowHvLimitsDialog();
    ASSERT_EQ(t.dialogs.calls.size(), 1u);
    EXPECT_EQ(t.dialogs.calls[0].objectName, QStringLiteral("Form3"));
}

// One poll per tick of 0.143 s; seven ticks make one counted second of 1.001 s.
TEST(Form1, CountsDownAndClosesItselfAt599Point6Seconds) {
    TestProgram t;
    Form1 form;
    form.show();
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Zostáva"));
    // Before the first poll no frame is shown.
    EXPECT_EQ(form.visibleFrame(), -1);

    t.clock.advance(0.143);
    form.poll();
    EXPECT_EQ(form.visibleFrame(), 0);
    EXPECT_EQ(form.frameCounter(), 1);

    // The seventh tick shows frame 6, resets the frame counter to 0, counts second 2 and puts the
    // minutes on the label.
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
        // The advance covers seven ticks for each second still to count, plus 1e-6 so that
        // floating-point error cannot leave the last tick short.
        t.clock.advance(7 * 0.143 * (m.second - form.settleSecondsShown()) + 1e-6);
        form.poll();
        EXPECT_EQ(form.settleSecondsShown(), m.second);
        // The marks fit 10 - floor(second / 60) minutes: 59 gives 10, 60 gives 9, 539 gives 2, 540
        // and 599 give 1.
        EXPECT_EQ(form.Label2->text(), QString::fromUtf8(m.label)) << m.second;
        EXPECT_TRUE(form.isVisible());
    }
    // Second 599 is reached 7 × 598 ticks after the start, at 598 × 1.001 = 598.598 s.
    EXPECT_NEAR(t.clock.elapsed(), 598 * 1.001, 1e-3);
    t.clock.advance(7 * 0.143 - 0.01);
    form.poll();
    // The next seven ticks end at 599.599 s; the form closes there and not sooner.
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
    // Each showing must start again at second 1 with frame counter 0; the callback then lets some
    // seconds pass, presses the key and expects the form closed and rejected.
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
    // The two answers serve the two showings in order: 30 s then 2 s, 32 s in all.
    t.dialogs.answerModal(cancelAfter(30, altZ)).answerModal(cancelAfter(2, space));
    ShowHvSettleWait();
    ShowHvSettleWait();
    EXPECT_EQ(shown, 2);
    EXPECT_DOUBLE_EQ(t.clock.elapsed(), 32) << "neither wait went on after its key";
    // The first recorded call carries the form's heading text.
    EXPECT_EQ(t.dialogs.calls.at(0).text,
              QStringLiteral("Ustalovanie VN na proporcionálnom detektore"));
}
