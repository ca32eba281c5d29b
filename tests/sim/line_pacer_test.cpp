#include "line_pacer.h"

#include <gtest/gtest.h>

namespace automatsim {
namespace {

TEST(LinePacer, BitsOfAByteFromTheLineSettings) {
    const struct {
        const char* settings;
        int baud;
        double bits;  // start + data + parity unless N + stop
    } cases[] = {
        {"9600,O,8,1", 9600, 11}, {"9600,N,8,1", 9600, 10},  {"9600,e,7,2", 9600, 11},
        {"1200,M,8,2", 1200, 12}, {"300,S,5,1.5", 300, 8.5}, {" 19200 , n , 8 , 1 ", 19200, 10},
    };
    for (const auto& c : cases) {
        const auto frame = parseLineFrame(QString::fromLatin1(c.settings));
        ASSERT_TRUE(frame) << c.settings;
        EXPECT_EQ(frame->baud, c.baud) << c.settings;
        EXPECT_EQ(frame->bitsPerByte, c.bits) << c.settings;
    }
    for (const char* bad : {"", "9600,O,8", "9600,X,8,1", "9600,O,4,1", "9600,O,8,3", "x,O,8,1"}) {
        EXPECT_FALSE(parseLineFrame(QString::fromLatin1(bad))) << bad;
    }
    // A 1036-byte record at 9600,O,8,1 and at 9600,N,8,1 [s].
    EXPECT_DOUBLE_EQ(LinePacer(9600, 11).byteSeconds() * 1036, 11396.0 / 9600);
    EXPECT_DOUBLE_EQ(LinePacer(9600, 10).byteSeconds() * 1036, 10360.0 / 9600);
    EXPECT_EQ(LinePacer(0, 11).byteSeconds(), 0.0);
}

TEST(LinePacer, WithoutPacingHoldsBytesUntilTheirTime) {
    LinePacer pacer(0);
    pacer.push(1.0, "abc");
    pacer.push(2.5, "de");
    EXPECT_EQ(pacer.nextTime(), 1.0);
    EXPECT_EQ(pacer.take(0.999), QByteArray());
    EXPECT_EQ(pacer.take(1.0), "abc");
    EXPECT_EQ(pacer.nextTime(), 2.5);
    EXPECT_EQ(pacer.take(3.0), "de");
    EXPECT_TRUE(pacer.empty());
    EXPECT_EQ(pacer.nextTime(), std::nullopt);
}

TEST(LinePacer, At9600BaudARecordTricklesOutByteByByte) {
    LinePacer pacer(9600);
    const double byte = 11.0 / 9600;  // start, 8 data, odd parity, stop
    EXPECT_DOUBLE_EQ(pacer.byteSeconds(), byte);

    pacer.push(0.0, QByteArray(1036, 'x'));
    const struct {
        double now;
        int taken;  // bytes carried whole by then, in all
    } steps[] = {
        {0.0, 0},
        {byte * 0.5, 0},
        {byte * 1.0, 1},
        {0.5, 436},  // floor(0.5 / byte)
        {1036 * byte - 1e-6, 1035},
        {1036 * byte, 1036},  // a short record is over the line after about 1.19 s
    };
    int taken = 0;
    for (const auto& s : steps) {
        taken += pacer.take(s.now).size();
        EXPECT_EQ(taken, s.taken) << "at " << s.now;
        EXPECT_EQ(pacer.midAnswer(), taken > 0 && taken < 1036) << "at " << s.now;
    }
    EXPECT_TRUE(pacer.empty());
}

TEST(LinePacer, ShortAnswersArriveWhole) {
    const double byte = 11.0 / 9600;  // start, 8 data, odd parity, stop
    for (int size : {1, 2, LinePacer::WholeAnswerBytes}) {
        LinePacer pacer(9600);
        pacer.push(1.0, QByteArray(size, 'a'));
        EXPECT_DOUBLE_EQ(*pacer.nextTime(), 1.0 + size * byte) << size;
        EXPECT_EQ(pacer.take(1.0 + (size - 0.5) * byte), QByteArray()) << size;
        EXPECT_EQ(pacer.take(1.0 + size * byte), QByteArray(size, 'a')) << size;
    }
    LinePacer pacer(9600);
    pacer.push(1.0, QByteArray(LinePacer::WholeAnswerBytes + 1, 'a'));
    EXPECT_EQ(pacer.take(1.0 + 2 * byte).size(), 2) << "a longer answer trickles";
}

TEST(LinePacer, AnAnswerWaitsForTheLineToFree) {
    LinePacer pacer(9600);
    const double byte = 11.0 / 9600;  // start, 8 data, odd parity, stop
    pacer.push(0.0, QByteArray(100, 'a'));
    pacer.push(0.001, "b");  // due while the first answer is still on the line
    EXPECT_EQ(pacer.take(10 * byte).size(), 10);
    EXPECT_EQ(pacer.take(100 * byte), QByteArray(90, 'a'));
    EXPECT_DOUBLE_EQ(*pacer.nextTime(), 101 * byte);
    EXPECT_EQ(pacer.take(101 * byte - 1e-6), QByteArray());
    EXPECT_EQ(pacer.take(101 * byte), "b");

    pacer.push(5.0, "c");  // an idle line starts at the due time
    EXPECT_DOUBLE_EQ(*pacer.nextTime(), 5.0 + byte);
    EXPECT_EQ(pacer.take(5.0 + byte), "c");
}

}  // namespace
}  // namespace automatsim
