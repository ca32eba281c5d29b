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

std::array<Window, 8> sampleWindows() {
    return {
        {{10, 200}, {20, 300}, {30, 400}, {40, 500}, {1, 1024}, {60, 700}, {70, 800}, {80, 900}}};
}

}  // namespace

TEST(ChannelWindows, ShowsEachWindowInItsBoxes) {
    TestProgram t;
    t->config.RoiBounds = sampleWindows();
    ROI dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nastaveníe diskriminácie"));
    for (std::size_t pair = 0; pair < 8; ++pair) {
        const auto box = static_cast<std::size_t>(kLowerBoxOfPair[pair]);
        EXPECT_EQ(dialog.Text1[box]->text(), QString::number(sampleWindows()[pair][0])) << pair;
        EXPECT_EQ(dialog.Text1[box + 1]->text(), QString::number(sampleWindows()[pair][1])) << pair;
        EXPECT_EQ(dialog.Text1[box]->maxLength(), 4);
    }
}

TEST(ChannelWindows, OkCorrectsEveryWindowIntoTheChannelsAndWritesTheFile) {
    // Worked by the reader's rules: lower below 1 → 1; upper below lower → lower; then upper
    // below 2 or above 1024 → 1 to 1024. Levels are leading numbers, halves to even.
    const struct {
        const char* lower;
        const char* upper;
        Window stored;
    } cases[8] = {
        {"300", "200", {300, 300}},                          // an empty range becomes one channel
        {"", "", {1, 1024}},                                 // 0 and 0
        {"0", "500", {1, 500}},     {"-5", "1", {1, 1024}},  // 1 to 1 is no window
        {"5", "1100", {1, 1024}},                            // beyond the channels
        {"2.5", "1024", {2, 1024}},                          // halves to even
        {"3.5x", "12ab", {4, 12}},  {"1", "2", {1, 2}},
    };
    TestProgram t;
    t->config.RoiBounds = sampleWindows();
    ROI dialog;
    for (std::size_t pair = 0; pair < 8; ++pair) {
        const auto box = static_cast<std::size_t>(kLowerBoxOfPair[pair]);
        dialog.Text1[box]->setText(QString::fromLatin1(cases[pair].lower));
        dialog.Text1[box + 1]->setText(QString::fromLatin1(cases[pair].upper));
    }
    dialog.MyButton1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::optional<AutomatConfig> stored = StoredConfig(t);
    ASSERT_TRUE(stored) << "Ok writes AUTOMAT.CFG";
    for (std::size_t pair = 0; pair < 8; ++pair) {
        EXPECT_EQ(t->config.RoiBounds[pair], cases[pair].stored)
            << "pair " << pair + 1 << ": " << cases[pair].lower << " " << cases[pair].upper;
        EXPECT_EQ(stored->RoiBounds[pair], cases[pair].stored) << "file, pair " << pair + 1;
    }
}

TEST(ChannelWindows, OkWithoutAChangeKeepsTheWindowsAndCloseChangesNothing) {
    TestProgram t;
    t->config.RoiBounds = sampleWindows();
    {
        ROI dialog;
        dialog.MyButton1->click();
        EXPECT_EQ(t->config.RoiBounds, sampleWindows());
    }
    ROI dialog;
    dialog.Text1[0]->setText(QStringLiteral("999"));
    dialog.MyButton2->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(t->config.RoiBounds, sampleWindows());
}

TEST(ChannelWindows, ALevelBeyondSixteenBitsIsRefusedAndNothingStored) {
    TestProgram t;
    t->config.RoiBounds = sampleWindows();
    ROI dialog;
    dialog.Text1[0]->setText(QStringLiteral("50"));
    dialog.Text1[7]->setText(QStringLiteral("9E99"));
    dialog.MyButton1->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(t.dialogs.messages().size(), 1U);
    EXPECT_EQ(t->config.RoiBounds, sampleWindows());
    EXPECT_FALSE(StoredConfig(t));
}

TEST(ChannelWindows, TheServiceRequestOpensTheDialogModally) {
    TestProgram t;
    InstallDetectorWindowRequests(t->requests);
    t.dialogs.answerModal([](QDialog& dialog) {
        auto& roi = dynamic_cast<ROI&>(dialog);
        roi.Text1[2]->setText(QStringLiteral("0"));
        roi.MyButton1->click();
    });
    t->config.RoiBounds = sampleWindows();
    Ask(t->requests.ShowRoiDialog);
    ASSERT_EQ(t.dialogs.calls.size(), 1U);
    EXPECT_EQ(t.dialogs.calls[0].objectName, QStringLiteral("ROI"));
    EXPECT_EQ(t->config.RoiBounds[3], (Window{1, 500})) << "the 7612 measurement window";
}
