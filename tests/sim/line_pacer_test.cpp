#include "line_pacer.h"

#include <gtest/gtest.h>

namespace automatsim {
namespace {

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
    const double byte = 10.0 / 9600;
    EXPECT_DOUBLE_EQ(pacer.byteSeconds(), byte);

    pacer.push(0.0, QByteArray(1036, 'x'));
    const struct {
        double now;
        int taken;  // bytes carried whole by then, in all
    } steps[] = {
        {0.0, 0},
        {byte * 0.5, 0},
        {byte * 1.0, 1},
        {0.5, 480},  // floor(0.5 / byte)
        {1036 * byte - 1e-6, 1035},
        {1036 * byte, 1036},  // a short record is over the line after about 1.08 s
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
    const double byte = 10.0 / 9600;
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
    const double byte = 10.0 / 9600;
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
