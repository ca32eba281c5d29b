/*
 * Checks three conversion helpers against fixed expectations: HexToLong and HexToBinaryText
 * through case tables, and WaitSeconds through a TestProgram fixture. The WaitSeconds tests read
 * time only from the fixture's clock, hook each sleep step through onSleep, and watch the
 * desktop's wait pointer. A pending stop is signalled through RunState.
 */
#include "core/conversions.h"

#include "test_program.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Only capital 0-9 and A-F add their digit value; any other character adds 0 but still shifts, so
// "1G" is 1*16+0 = 16 and "-1" is 0*16+1 = 1. Values above 7FFFFFFF stay at 2147483647, while
// leading zeros never push a value there, as "000000000000FF" gives 255.
TEST(HexToLong, ConvertsByTheOldRules) {
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {
        {"FF", 255},
        {"03E8", 1000},
        {"00", 0},
        {"", 0},
        {"1G", 16},  // a non-hex digit counts 0 but keeps its place
        {"ff", 0},   // lower case is not hexadecimal here
        {"1f", 16},
        {"7FFFFFFF", 2147483647},
        {"80000000", 2147483647},
        {"FFFFFFFF", 2147483647},
        {"FFFFFFFFFFFF", 2147483647},
        {"000000000000FF", 255},
        {"01000001", 16777217},
        {"-1", 1},
        {" 1", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexToLong(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
    }
}

// Each capital hex digit becomes its four bits, high bit first; any other character, lower case
// included, is copied through unchanged, so "9G" gives "1001G".
TEST(HexToBinaryText, WritesFourBitsPerCapitalHexDigit) {
    const struct {
        const char* text;
        const char* bits;
    } cases[] = {
        {"4F", "01001111"}, {"0C", "00001100"}, {"A", "1010"}, {"5", "0101"},
        {"a", "a"},         {"9G", "1001G"},    {"", ""},      {"FF", "11111111"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexToBinaryText(QString::fromLatin1(c.text)), QString::fromLatin1(c.bits))
            << c.text;
    }
}

class WaitSecondsTest : public ::testing::Test {
protected:
    TestProgram p;
};

TEST_F(WaitSecondsTest, ReturnsJustAfterTheTimeWithTheWaitPointerShown) {
    bool pointerDuringWait = false;
    // The hook runs on every sleep step, so the flag records whether the pointer was up at any
    // moment of the wait.
    p.clock.onSleep = [&] { pointerDuringWait = pointerDuringWait || p.desktop.waitPointer(); };
    const double start = p.clock.elapsed();
    WaitSeconds(0.25f);
    const double waited = p.clock.elapsed() - start;
    // The wait must pass 0.25 s but overshoot by less than 2.5 ms, and the pointer must be down
    // again once it returns.
    EXPECT_GT(waited, 0.25);
    EXPECT_LT(waited, 0.2525);
    EXPECT_TRUE(pointerDuringWait);
    EXPECT_FALSE(p.desktop.waitPointer());
}

TEST_F(WaitSecondsTest, KeepsAWaitPointerThatWasAlreadyShown) {
    // A pointer already up before the wait must still be up after it, so the wait puts the pointer
    // back as it found it rather than simply turning it off.
    p.desktop.setWaitPointer(true);
    WaitSeconds(0.1f);
    EXPECT_TRUE(p.desktop.waitPointer());
}

TEST_F(WaitSecondsTest, ZeroAndNegativeEndAfterTheFirstTick) {
    for (float s : {0.0f, -1.0f}) {
        const double start = p.clock.elapsed();
        WaitSeconds(s);
        // Zero and negative times still run one tick, which must take under 1 ms.
        EXPECT_LT(p.clock.elapsed() - start, 0.001) << s;
    }
}

TEST_F(WaitSecondsTest, ReturnsAtOnceWhenAStopIsPending) {
    // With RunState at 2 the clock must not move at all, even for a 600 s request; equality, not a
    // bound, is checked.
    p->run.RunState = 2;
    const double start = p.clock.elapsed();
    WaitSeconds(600.0f);
    EXPECT_EQ(p.clock.elapsed(), start);
}

TEST_F(WaitSecondsTest, HandlesNoEventAndRunsNoScheduledAction) {
    bool qtEventRan = false;
    // The timer dies with the test, so a later test's event loop never runs it.
    QObject timerOwner;
    QTimer::singleShot(0, &timerOwner, [&] { qtEventRan = true; });
    bool stopPressed = false;
    // If the wait ran scheduled actions, this one would set RunState to 2 at 0.1 s and cut the
    // wait short; the full second passing shows it never ran.
    p.clock.at(0.1, [&] {
        stopPressed = true;
        p->run.RunState = 2;
    });
    WaitSeconds(1.0f);
    EXPECT_FALSE(qtEventRan);
    EXPECT_FALSE(stopPressed);
    // A pumpPasses of 0 shows the wait never pumped events at all.
    EXPECT_EQ(p.clock.pumpPasses(), 0);
    EXPECT_GT(p.clock.elapsed(), 1.0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(qtEventRan) << "the event was waiting all along";
}

TEST(WaitSecondsMidnight, LastsItsFullTimeAcrossMidnight) {
    // The wait crosses midnight half a second in, yet must still last between 1 and 1.01 s and end
    // on the next date.
    TestProgram p(QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59, 500)));
    WaitSeconds(1.0f);
    EXPECT_GT(p.clock.elapsed(), 1.0);
    EXPECT_LT(p.clock.elapsed(), 1.01);
    EXPECT_EQ(p.clock.now().date(), QDate(2026, 12, 13));
}

TEST_F(WaitSecondsTest, SleepsInsteadOfSpinning) {
    WaitSeconds(0.5f);
    // Each sleep step is at least 0.1 ms, so a 0.5 s wait takes at most a few thousand steps.
    EXPECT_NEAR(p.clock.sleptSeconds(), 0.5, 0.002);
}

}  // namespace
