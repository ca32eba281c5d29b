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

TEST(LinePacer, At9600BaudAByteTakesTenBitTimes) {
    LinePacer pacer(9600);
    const double byte = 10.0 / 9600;
    EXPECT_DOUBLE_EQ(pacer.byteSeconds(), byte);

    pacer.push(0.0, QByteArray(1036, 'x'));
    const struct {
        double now;
        int taken;  // bytes let out by then, in all
    } steps[] = {
        {0.0, 1},
        {byte * 0.5, 1},
        {byte * 1.0, 2},
        {0.5, 481},  // floor(0.5 / byte) + 1
        {1035 * byte - 1e-9, 1035},
        {1035 * byte, 1036},  // a short record is on the line after about 1.08 s
    };
    int taken = 0;
    for (const auto& s : steps) {
        taken += pacer.take(s.now).size();
        EXPECT_EQ(taken, s.taken) << "at " << s.now;
    }
    EXPECT_TRUE(pacer.empty());
}

TEST(LinePacer, AnAnswerWaitsForTheLineToFree) {
    LinePacer pacer(9600);
    const double byte = 10.0 / 9600;
    pacer.push(0.0, QByteArray(10, 'a'));
    pacer.push(0.001, "b");  // due while the first answer is still on the line
    EXPECT_EQ(pacer.take(0.0).size(), 1);
    EXPECT_TRUE(pacer.midAnswer());
    EXPECT_EQ(pacer.take(9 * byte), QByteArray(9, 'a'));
    EXPECT_FALSE(pacer.midAnswer());
    EXPECT_DOUBLE_EQ(*pacer.nextTime(), 10 * byte);
    EXPECT_EQ(pacer.take(10 * byte - 1e-9), QByteArray());
    EXPECT_EQ(pacer.take(10 * byte), "b");

    pacer.push(5.0, "c");  // an idle line sends at the due time
    EXPECT_EQ(pacer.nextTime(), 5.0);
    EXPECT_EQ(pacer.take(5.0), "c");
}

}  // namespace
}  // namespace automatsim
