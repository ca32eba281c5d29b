// QtSerialLine on a pseudo-terminal whose far end goes away, as a USB adapter pulled out does:
// the port notices at its next poll and names what happened.
#include "platform/serial_line.h"

#include "pty_transport.h"

#include <gtest/gtest.h>

namespace {

TEST(QtSerialLine, APortWhoseDeviceGoesAwayIsLostUntilClosed) {
    automatsim::PtyTransport transport(automatsim::Scenario{},
                                       automatsim::PtyTransport::Options{0, {}});
    ASSERT_TRUE(transport.open()) << transport.errorString().toStdString();
    qputenv("QRV3_COM7", transport.slavePath().toLocal8Bit());
    QtSerialLine line;
    line.setPortNumber(7);
    ASSERT_TRUE(line.open()) << line.errorString().toStdString();
    EXPECT_EQ(line.deviceName(), transport.slavePath());
    EXPECT_EQ(line.bytesWaiting(), 0);
    EXPECT_FALSE(line.isLost()) << "a quiet line is not a lost one";

    transport.dropLine();
    EXPECT_EQ(line.bytesWaiting(), 0);
    EXPECT_EQ(line.lostReason(), QStringLiteral("zariadenie zmizlo zo systému"));
    EXPECT_FALSE(line.write("U"));

    line.close();
    EXPECT_FALSE(line.isLost());
    EXPECT_FALSE(line.open()) << "the device is gone";
    EXPECT_FALSE(line.isLost());
    qunsetenv("QRV3_COM7");
}

}  // namespace
