/*
 * Tests for the ROI dialog, which edits eight channel windows, each a lower and an upper level,
 * kept in the program's config as RoiBounds. Each test seeds the config with sampleWindows before
 * it builds the dialog. It then types into the Text1 boxes, finding each pair through
 * kLowerBoxOfPair, and clicks MyButton1 (Ok) or MyButton2 (close). It checks the config, the file
 * StoredConfig reads back, and the messages gathered in t.dialogs. The last test opens the dialog
 * through the ShowRoiDialog request, with answerModal standing in for the operator.
 */
#include "detector/windows/detector_requests.h"
#include "detector/windows/roi.h"

#include "core/program.h"
#include "stored_config.h"
#include "test_program.h"

#include <gtest/gtest.h>

namespace {

using Window = std::array<qint16, 2>;

// The dialog's lower-level box of each channel window (pair 1 to 8), its upper level in the next
// box: pairs 1, 4, 5, 8 in boxes 0 to 7, pairs 2, 3, 6, 7 in boxes 8 to 15.
constexpr std::array<int, 8> kLowerBoxOfPair{0, 8, 10, 2, 4, 12, 14, 6};

// Lower levels rise by 10 a pair, except pair 5, which spans the whole range. The refusal messages
// take their lower bounds from these: box 9, the upper box of pair 2, must be from 20. Each call
// returns a fresh copy, so the tests also use it as the expected value.
std::array<Window, 8> sampleWindows() {
    return {
        {{10, 200}, {20, 300}, {30, 400}, {40, 500}, {1, 1024}, {60, 700}, {70, 800}, {80, 900}}};
}

}  // namespace

TEST(ChannelWindows, ShowsEachWindowInItsBoxes) {
    TestProgram t;
    // The boxes are read right after construction, so the dialog must fill them from the config as
    // it is built; that is why the windows are set first.
    t->config.RoiBounds = sampleWindows();
    ROI dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nastaveníe diskriminácie"));
    for (std::size_t pair = 0; pair < 8; ++pair) {
        // For example, pair index 1 maps to box 8, which should show 20, and box 9, which should
        // show 300.
        const auto box = static_cast<std::size_t>(kLowerBoxOfPair[pair]);
        EXPECT_EQ(dialog.Text1[box]->text(), QString::number(sampleWindows()[pair][0])) << pair;
        EXPECT_EQ(dialog.Text1[box + 1]->text(), QString::number(sampleWindows()[pair][1])) << pair;
        // Four characters fit 1024, the highest level.
        EXPECT_EQ(dialog.Text1[box]->maxLength(), 4);
    }
}

TEST(ChannelWindows, OkTakesEveryWindowAsTypedAndWritesTheFile) {
    // Levels are whole numbers, halves to even, a decimal comma taken.
    const struct {
        const char* lower;
        const char* upper;
        // Pair 4 shows a dot and a comma both read as decimal points, and both 2.5 and 1.5 round
        // to 2; an upper level equal to the lower one is accepted, as in pair 1.
        Window stored;
    } cases[8] = {
        {"300", "300", {300, 300}},     {"1", "2", {1, 2}},
        {" 12 ", "1024", {12, 1024}},   {"2.5", "1,5", {2, 2}},
        {"1024", "1024", {1024, 1024}}, {"3.5", "12", {4, 12}},
        {"1", "1024", {1, 1024}},       {"5", "500", {5, 500}},
    };
    TestProgram t;
    t->config.RoiBounds = sampleWindows();
    ROI dialog;
    for (std::size_t pair = 0; pair < 8; ++pair) {
        const auto box = static_cast<std::size_t>(kLowerBoxOfPair[pair]);
        dialog.Text1[box]->setText(QString::fromLatin1(cases[pair].lower));
        dialog.Text1[box + 1]->setText(QString::fromLatin1(cases[pair].upper));
    }
    // All eight pairs are typed before the single click, so one Ok must take every window.
    dialog.MyButton1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(t.dialogs.messages().empty());
    // An empty optional here means Ok wrote no file.
    const std::optional<AutomatConfig> stored = StoredConfig(t);
    ASSERT_TRUE(stored) << "Ok writes AUTOMAT.CFG";
    for (std::size_t pair = 0; pair < 8; ++pair) {
        EXPECT_EQ(t->config.RoiBounds[pair], cases[pair].stored)
            << "pair " << pair + 1 << ": " << cases[pair].lower << " " << cases[pair].upper;
        EXPECT_EQ(stored->RoiBounds[pair], cases[pair].stored) << "file, pair " << pair + 1;
    }
}

// A level must be one number within the channels the decoder sums and the reader keeps: a lower
// level of 1 to 1024, an upper one from the lower (at least 2: the reader makes a window ending
// at channel 1 the whole 1 to 1024) to 1024. Otherwise the box is named with its range, it gets the
// focus with its text selected, and no window is stored or written.
TEST(ChannelWindows, ALevelThatIsNoNumberOrOutsideTheChannelsIsRefusedAndNothingStored) {
    const struct {
        std::size_t box;
        const char* typed;
        const char* message;
        // When set, the range in the message follows this typed lower level, not the stored one.
        const char* lowerTyped = nullptr;  // into the pair's lower box first
    } cases[] = {
        // Two numbers, not 34.
        {0, "3 4",
         "7611 (4), měření, Spodná hladina: „3 4“ nie je číslo; hodnota musí byť od 1 do 1024."},
        {9, "abc",
         "GEAM, měření, Horná hladina: „abc“ nie je číslo; hodnota musí byť od 20 do 1024."},
        {14, "",
         "7611 (5), plato, Spodná hladina: „“ nie je číslo; hodnota musí byť od 1 do 1024."},
        {3, "12ab",
         "7612, měření, Horná hladina: „12ab“ nie je číslo; hodnota musí byť od 40 do 1024."},
        {4, "0", "7611 (4), plato, Spodná hladina: hodnota 0 musí byť od 1 do 1024."},
        {6, "-5", "7612, plato, Spodná hladina: hodnota -5 musí byť od 1 do 1024."},
        {10, "1025", "7611 (5), měření, Spodná hladina: hodnota 1025 musí byť od 1 do 1024."},
        {13, "1025", "GEAM, plato, Horná hladina: hodnota 1025 musí byť od 60 do 1024."},
        {15, "9E99", "7611 (5), plato, Horná hladina: hodnota 9E99 musí byť od 70 do 1024."},
        {1, "200", "7611 (4), měření, Horná hladina: hodnota 200 musí byť od 300 do 1024.", "300"},
        {1, "1", "7611 (4), měření, Horná hladina: hodnota 1 musí byť od 2 do 1024.", "1"},
    };
    // A fresh program for each case, so no file or message from one case reaches the next.
    for (const auto& c : cases) {
        TestProgram t;
        t->config.RoiBounds = sampleWindows();
        ROI dialog;
        // Shown, so that isVisible after the click proves the refusal kept the dialog open.
        dialog.show();
        if (c.lowerTyped != nullptr) {
            // Every upper box directly follows its pair's lower box, so box - 1 is the lower one.
            dialog.Text1[c.box - 1]->setText(QLatin1String(c.lowerTyped));
        }
        QLineEdit* refused = dialog.Text1[c.box];
        refused->setText(QLatin1String(c.typed));
        dialog.MyButton1->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        ASSERT_EQ(t.dialogs.messages().size(), 1U) << c.typed;
        EXPECT_EQ(t.dialogs.messages()[0].text, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(t.dialogs.messages()[0].title, QStringLiteral("Pozor"));
        // The whole text counts as selected when the selection equals the text.
        EXPECT_EQ(refused->selectedText(), refused->text()) << c.typed;
        EXPECT_EQ(t->config.RoiBounds, sampleWindows()) << c.typed;
        EXPECT_FALSE(StoredConfig(t)) << c.typed;
    }
}

TEST(ChannelWindows, OkWithoutAChangeKeepsTheWindowsAndCloseChangesNothing) {
    TestProgram t;
    t->config.RoiBounds = sampleWindows();
    {
        // Scoped, so this first dialog is destroyed before the second one is built.
        ROI dialog;
        dialog.MyButton1->click();
        EXPECT_EQ(t->config.RoiBounds, sampleWindows());
    }
    ROI dialog;
    dialog.Text1[0]->setText(QStringLiteral("999"));
    // The 999 typed into box 0 must be thrown away by the close key.
    dialog.MyButton2->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(t->config.RoiBounds, sampleWindows());
}

TEST(ChannelWindows, TheServiceRequestOpensTheDialogModally) {
    TestProgram t;
    InstallDetectorWindowRequests(t->requests);
    // The callback runs when the dialog is opened modally. Text1[2] is the lower box of pair 4
    // (kLowerBoxOfPair[3]), so pair 4 becomes {5, 500}.
    t.dialogs.answerModal([](QDialog& dialog) {
        auto& roi = dynamic_cast<ROI&>(dialog);
        roi.Text1[2]->setText(QStringLiteral("5"));
        roi.MyButton1->click();
    });
    // Set after the requests are installed but before Ask, so the dialog reads these windows when
    // it opens.
    t->config.RoiBounds = sampleWindows();
    Ask(t->requests.ShowRoiDialog);
    ASSERT_EQ(t.dialogs.calls.size(), 1U);
    EXPECT_EQ(t.dialogs.calls[0].objectName, QStringLiteral("ROI"));
    EXPECT_EQ(t->config.RoiBounds[3], (Window{5, 500})) << "the 7612 measurement window";
}
