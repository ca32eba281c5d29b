/*
 * Tests the sample-code choice of the vstup dialog: which codes each method offers, and which
 * option starts selected for a preset. Also how ChooseSampleCode runs the modal dialog and returns
 * the chosen code, or an empty string when cancelled. answerModal registers a callback that drives
 * the dialog once it is shown modally.
 */
#include "dialogs/vstup.h"

#include "test_program.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Joins the codes of the options offered for a method, in option order and separated by spaces,
// e.g. "VZO POZ" for method 8.
QString offeredText(int methodId) {
    const auto offered = OfferedSampleCodes(methodId);
    QStringList codes;
    for (int i = 0; i < kSampleCodeCount; ++i) {
        if (offered.test(static_cast<std::size_t>(i))) {
            codes << SampleCodeOfOption(i);
        }
    }
    return codes.join(u' ');
}

}  // namespace

// Methods 0 and 15 are not among the numbered methods and get eight codes, without UCA. Of the
// listed methods only 10 offers UCA.
TEST(SampleCodeChoice, OfferedCodesPerMethod) {
    const std::pair<int, QString> cases[] = {
        {1, u"STA VZO VZP POZ"_qs},
        {2, u"VZO POZ URA"_qs},
        {3, u"STA VZO POZ URA"_qs},
        {4, u"STA VZO VZP POZ"_qs},
        {5, u"STB VZO POZ KCL"_qs},
        {6, u"STA VZO POZ"_qs},
        {7, u"STB VZO POZ PBB"_qs},
        {8, u"VZO POZ"_qs},
        {9, u"STA VZO VZP POZ"_qs},
        {10, u"STA VZO POZ UCA"_qs},
        {12, u"VZO POZ"_qs},
        {0, u"STA STB VZO VZP POZ KCL URA PBB"_qs},
        {15, u"STA STB VZO VZP POZ KCL URA PBB"_qs},
    };
    for (const auto& [methodId, codes] : cases) {
        EXPECT_EQ(offeredText(methodId), codes) << "method " << methodId;
    }
}

TEST(SampleCodeChoice, PreselectionNeverFallsOnADisabledCode) {
    struct Case {
        QString preset;
        int methodId;
        QString selected;
    };
    // The preset is matched regardless of case (vzo gives VZO). A preset that is unknown or not
    // offered falls to an offered default that differs by method: STA for method 1, but VZO for
    // method 4 although 4 also offers STA.
    const Case cases[] = {
        {u"vzo"_qs, 5, u"VZO"_qs}, {u"POZ"_qs, 1, u"POZ"_qs},  {u""_qs, 1, u"STA"_qs},
        {u"?"_qs, 3, u"STA"_qs},   {u"SER"_qs, 6, u"STA"_qs},  {u"Er"_qs, 9, u"STA"_qs},
        {u""_qs, 4, u"VZO"_qs},    {u""_qs, 5, u"STB"_qs},     {u""_qs, 7, u"STB"_qs},
        {u""_qs, 10, u"STA"_qs},   {u""_qs, 2, u"VZO"_qs},     {u""_qs, 8, u"VZO"_qs},
        {u""_qs, 12, u"VZO"_qs},   {u"KCL"_qs, 3, u"STA"_qs},  {u"UCB"_qs, 5, u"STB"_qs},
        {u"ura"_qs, 2, u"URA"_qs}, {u"UCA"_qs, 10, u"UCA"_qs}, {u"STB"_qs, 7, u"STB"_qs},
    };
    for (const Case& c : cases) {
        const int option = PreselectedSampleCode(c.preset, c.methodId);
        EXPECT_EQ(SampleCodeOfOption(option), c.selected)
            << c.preset.toStdString() << " in method " << c.methodId;
        EXPECT_TRUE(OfferedSampleCodes(c.methodId).test(static_cast<std::size_t>(option)));
    }
}

TEST(SampleCodeDialog, ShowsTheTitleTheEnabledOptionsAndAnswersTheChoice) {
    TestProgram p;
    // The callback runs on the modal dialog. The title is passed through, only the options method
    // 10 offers are enabled, and an empty preset leaves STA checked.
    p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstup&>(d);
        EXPECT_EQ(dialog.windowTitle(), u"Miska č.:3"_qs);
        for (int i = 0; i < kSampleCodeCount; ++i) {
            const bool offered = OfferedSampleCodes(10).test(static_cast<std::size_t>(i));
            EXPECT_EQ(dialog.Option1[static_cast<std::size_t>(i)]->isEnabled(), offered) << i;
        }
        EXPECT_TRUE(dialog.Option1[0]->isChecked()) << "STA";
        EXPECT_EQ(dialog.Option1[8]->text(), u"UCA -štandard"_qs);
        dialog.Option1[8]->click();
        dialog.MyButton1->click();
    });
    EXPECT_EQ(ChooseSampleCode(u"Miska č.:3"_qs, u""_qs, 10), u"UCA"_qs);
    // The answer is both returned and left in DialogResult.
    EXPECT_EQ(p->DialogResult, u"UCA"_qs);
}

TEST(SampleCodeDialog, EnterOnAnOptionTakesItAndEveryCancelAnswersEmpty) {
    TestProgram p;
    p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstup&>(d);
        dialog.Option1[4]->setFocus();
        // Option 4 is POZ, and Return on a focused option accepts it.
        QTest::keyClick(dialog.Option1[4], Qt::Key_Return);
    });
    EXPECT_EQ(ChooseSampleCode(u"t"_qs, u"poz"_qs, 5), u"POZ"_qs);

    struct Close {
        const char* name;
        std::function<void(vstup&)> close;
    };
    const Close closes[] = {
        {"Zavrieť", [](vstup& d) { d.MyButton2->click(); }},
        {"Esc on an option",
         [](vstup& d) {
             d.Option1[2]->setFocus();
             QTest::keyClick(d.Option1[2], Qt::Key_Escape);
         }},
        {"close box", [](vstup& d) { d.close(); }},
    };
    // Each way of cancelling answers an empty string, although the preset VZO is offered.
    for (const Close& c : closes) {
        p.dialogs.answerModal([&](QDialog& d) { c.close(static_cast<vstup&>(d)); });
        EXPECT_EQ(ChooseSampleCode(u"t"_qs, u"VZO"_qs, 5), QString()) << c.name;
    }
}

TEST(SampleCodeDialog, TheKeyboardMovesTheSelectionAndEnterAnswersIt) {
    struct Case {
        QString preset;
        int methodId;
        std::vector<Qt::Key> keys;
        QString focusedFirst;
        QString answer;
    };
    // Method 5 offers STB VZO POZ KCL, method 1 STA VZO VZP POZ.
    const Case cases[] = {
        {u""_qs, 5, {}, u"STB"_qs, u"STB"_qs},
        {u""_qs, 5, {Qt::Key_Down}, u"STB"_qs, u"VZO"_qs},
        {u""_qs, 5, {Qt::Key_Down, Qt::Key_Down}, u"STB"_qs, u"POZ"_qs},
        {u""_qs, 5, {Qt::Key_Up}, u"STB"_qs, u"KCL"_qs},
        {u"poz"_qs, 5, {Qt::Key_Right, Qt::Key_Right}, u"POZ"_qs, u"STB"_qs},
        {u"VZP"_qs, 1, {Qt::Key_Left, Qt::Key_Left}, u"VZP"_qs, u"STA"_qs},
        {u"VZO"_qs, 1, {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, u"VZO"_qs, u"STA"_qs},
    };
    for (const Case& c : cases) {
        TestProgram p;
        const std::string name = c.preset.toStdString() + " in method " +
                                 std::to_string(c.methodId) + ", " + std::to_string(c.keys.size()) +
                                 " arrow keys";
        p.dialogs.answerModal([&](QDialog& d) {
            auto& dialog = static_cast<vstup&>(d);
            const auto focusedCode = [&] {
                for (int i = 0; i < kSampleCodeCount; ++i) {
                    if (dialog.focusWidget() == dialog.Option1[static_cast<std::size_t>(i)]) {
                        return SampleCodeOfOption(i);
                    }
                }
                return u"no option"_qs;
            };
            EXPECT_EQ(focusedCode(), c.focusedFirst) << name;
            for (Qt::Key key : c.keys) {
                // Keys go to the focused widget, or to the dialog when nothing has focus.
                QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
                const int checked = OptionOfSampleCode(focusedCode());
                EXPECT_TRUE(checked >= 0 &&
                            dialog.Option1[static_cast<std::size_t>(checked)]->isChecked())
                    << name << ": the focused option is the selected one";
            }
            QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Return);
            // Rejecting a dialog that Return left open ends the modal run, so a failing case
            // reports a wrong answer instead of hanging.
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        EXPECT_EQ(ChooseSampleCode(u"t"_qs, c.preset, c.methodId), c.answer) << name;
    }
}
