// QtSerialLine on a pseudo-terminal whose far end goes away, as a USB adapter pulled out does:
// the port notices at its next poll and names what happened.
#include "platform/serial_line.h"

#include "platform/clock.h"
#include "pty_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// The simulated automat, unpaced, on a pseudo-terminal that port 7 names.
class QtSerialLineOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(transport.open()) << transport.errorString().toStdString();
        qputenv("QRV3_COM7", transport.slavePath().toLocal8Bit());
        line.setPortNumber(7);
        ASSERT_TRUE(line.open()) << line.errorString().toStdString();
    }
    void TearDown() override { qunsetenv("QRV3_COM7"); }

    automatsim::PtyTransport transport{automatsim::Scenario{},
                                       automatsim::PtyTransport::Options{0, {}}};
    SystemClock clock;
    QtSerialLine line{clock};
};

TEST_F(QtSerialLineOnPty, APortWhoseDeviceGoesAwayIsLostUntilClosed) {
    // The port opens a device node of the test's own, as udev names a USB adapter: the pty's
    // number is free for other tests the moment its far end closes, so its own node could come
    // back meanwhile as another test's line.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString node = dir.filePath(QStringLiteral("ttyUSB0"));
    ASSERT_TRUE(QFile::link(transport.slavePath(), node));
    line.close();
    qputenv("QRV3_COM7", node.toLocal8Bit());
    ASSERT_TRUE(line.open()) << line.errorString().toStdString();
    EXPECT_EQ(line.deviceName(), node);
    EXPECT_EQ(line.bytesWaiting(), 0);
    EXPECT_FALSE(line.isLost()) << "a quiet line is not a lost one";

    transport.dropLine();
    ASSERT_TRUE(QFile::remove(node));
    EXPECT_EQ(line.bytesWaiting(), 0);
    EXPECT_EQ(line.lostReason(), QStringLiteral("zariadenie zmizlo zo systému"));
    EXPECT_FALSE(line.write("U"));

    line.close();
    EXPECT_FALSE(line.isLost());
    EXPECT_FALSE(line.open()) << "the device is gone";
    EXPECT_FALSE(line.isLost());
}

// Lets the event loop wait, as the program's waits do, until `done` holds (the simulator answers
// meanwhile); false when it still does not after `ms`.
template <typename F>
bool serve(int ms, F done) {
    QtEventPump pump;
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.hasExpired(ms)) {
            return false;
        }
        pump.processEventsWaiting(0.005);
    }
    return true;
}

constexpr int kByteCap = 5000;  // [ms] for a byte the simulator sends at once

TEST_F(QtSerialLineOnPty, AParkedPortIsClosedToItsCallersAndTakenUpAgainEmpty) {
    int answers = 0;
    transport.trace = [&answers](const QString& text) {
        answers += text.contains(QStringLiteral(" <- ")) ? 1 : 0;
    };
    // The echo of "U" arrives while the port is parked: nobody reads it, the open drops it.
    ASSERT_TRUE(line.write("U"));
    line.park();
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.write("U")) << "a parked port sends nothing";
    // Written to the pty, it waits for the port; the open's flush drops it all the same.
    ASSERT_TRUE(serve(kByteCap, [&answers] { return answers == 1; }));
    EXPECT_EQ(line.bytesWaiting(), 0);
    EXPECT_TRUE(line.readAll().isEmpty());
    ASSERT_TRUE(line.open());
    // STOP's echo is the first byte after the open: nothing of the echo before it is left.
    ASSERT_TRUE(line.write("\x06"));
    ASSERT_TRUE(serve(kByteCap, [this] { return line.bytesWaiting() > 0; }));
    EXPECT_EQ(line.readAll(), QByteArray("\x06"));

    // Read while still parked, what came is there, once. Nobody reads the line while its echo
    // comes, but the line looks at the device as the event loop waits: the echo came after the
    // park, and no later than it was read.
    ASSERT_TRUE(line.write("U"));
    line.park();
    const double parkedAt = clock.monotonicSeconds();
    ASSERT_TRUE(serve(kByteCap, [&answers] { return answers == 3; }));
    QByteArray parked;
    ASSERT_TRUE(serve(kByteCap, [&] {
        parked += line.readParked();
        return !parked.isEmpty();
    }));
    const double readAt = clock.monotonicSeconds();
    EXPECT_EQ(parked, QByteArray("U"));
    const std::vector<double> arrivals = line.lastReadArrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_GT(arrivals[0], parkedAt);
    EXPECT_LE(arrivals[0], readAt);
    EXPECT_TRUE(line.readParked().isEmpty());
    ASSERT_TRUE(line.open());
    EXPECT_TRUE(line.readParked().isEmpty()) << "an open port has nothing parked";

    ASSERT_TRUE(line.write("U"));
    ASSERT_TRUE(serve(kByteCap, [this] { return line.bytesWaiting() > 0; }));
    EXPECT_EQ(line.readAll(), QByteArray("U"));

    // Other settings: the parked port is really opened again with them, and works.
    line.park();
    line.setSettings(QStringLiteral("1200,O,8,1"));
    ASSERT_TRUE(line.open());
    ASSERT_TRUE(line.write("U"));
    ASSERT_TRUE(serve(kByteCap, [this] { return line.bytesWaiting() > 0; }));
    EXPECT_EQ(line.readAll(), QByteArray("U"));

    // The device goes away while parked: the next open closes it and fails.
    line.park();
    transport.dropLine();
    EXPECT_FALSE(line.open()) << "the device is gone";
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.isLost());
}

// A byte that comes while the program blocks without an event loop (a pause that handles no
// event) may have come any time after the line's last look: its earliest arrival is that look,
// not the read after the block. The byte is written 0.1 s into a block of 0.5 s by a second
// thread, at the far end of a pseudo-terminal of the test's own.
TEST_F(QtSerialLineOnPty, AByteThatCameDuringABlockCameNoLaterThanTheLookBeforeIt) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    line.close();
    qputenv("QRV3_COM7", QByteArray(::ptsname(master)));
    ASSERT_TRUE(line.open()) << line.errorString().toStdString();
    EXPECT_EQ(line.bytesWaiting(), 0);
    const double lookedAt = clock.monotonicSeconds();
    std::thread farEnd([master] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(::write(master, "U", 1), 1);
    });
    clock.sleep(0.5);
    farEnd.join();
    const double blockEnded = clock.monotonicSeconds();
    ASSERT_EQ(line.bytesWaiting(), 1);
    EXPECT_EQ(line.readAll(), QByteArray("U"));
    const std::vector<double> arrivals = line.lastReadArrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_LE(arrivals[0], lookedAt);
    EXPECT_LT(arrivals[0], blockEnded - 0.4);
    line.close();
    ::close(master);
}

}  // namespace
