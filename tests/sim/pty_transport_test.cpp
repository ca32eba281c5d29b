/*
 * Runs PtyTransport against its slave side, opened with plain POSIX calls. The tests check that
 * the probe is echoed, that every byte value passes unchanged, that the line survives the program
 * reopening its port, that answers are paced at the baud rate on an injected clock, and that a
 * dropped line's device path disappears. Each test opens a transport, opens the slave path through
 * SlaveSide, and then writes requests and reads answers while pumping the Qt event loop, since the
 * simulator runs there. Options take a baud rate, 0 in most tests, and a clock function or none.
 */
#include "pty_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace automatsim {
namespace {

// The program's end of the line: the slave side opened with plain POSIX calls.
class SlaveSide {
public:
    // O_NONBLOCK lets read() return at once when nothing is waiting, and O_NOCTTY keeps the
    // terminal from becoming the test process's controlling terminal.
    explicit SlaveSide(const QString& path)
        : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }

    bool write(const QByteArray& bytes) {
        return ::write(fd_.get(), bytes.constData(), bytes.size()) == bytes.size();
    }
    // Serves the event loop (where the automat runs) and collects what arrives, until `count`
    // bytes are in or `limitMs` of real time have gone.
    QByteArray read(int count, int limitMs = 2000) {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < count && !timer.hasExpired(limitMs)) {
            // Nothing else runs the event loop here, so without this the transport would never see
            // the written request.
            QCoreApplication::processEvents();
            pollfd p{fd_.get(), POLLIN, 0};
            if (::poll(&p, 1, 2) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(fd_.get(), buffer, sizeof buffer);
                if (n > 0) {
                    got.append(buffer, n);
                }
            }
        }
        return got;
    }

private:
    UniqueFd fd_;
};

// The slave path is a link into /dev/pts, opens as a terminal, and echoes the probe U.
TEST(PtyTransport, AnswersTheProbeOnTheSlaveSide) {
    PtyTransport transport(Scenario{}, PtyTransport::Options{0, {}});
    ASSERT_TRUE(transport.open()) << transport.errorString().toStdString();
    EXPECT_TRUE(
        QFileInfo(transport.slavePath()).symLinkTarget().startsWith(QStringLiteral("/dev/pts/")));

    SlaveSide line(transport.slavePath());
    ASSERT_TRUE(line.valid());
    EXPECT_TRUE(::isatty(line.fd()));
    ASSERT_TRUE(line.write("U"));
    EXPECT_EQ(line.read(1), "U");
}

// The kernel gives a freed pseudo-terminal's number to the next line opened, here or in a test
// running beside: a program that opens its port again after the drop must not reach that line.
TEST(PtyTransport, ADroppedLinesPathDoesNotReachTheLineOpenedAfterIt) {
    // After dropLine the old path is removed and cannot be opened, and a new transport gets a
    // different path.
    PtyTransport dropped(Scenario{}, PtyTransport::Options{0, {}});
    ASSERT_TRUE(dropped.open()) << dropped.errorString().toStdString();
    const QString path = dropped.slavePath();
    dropped.dropLine();
    PtyTransport next(Scenario{}, PtyTransport::Options{0, {}});
    ASSERT_TRUE(next.open()) << next.errorString().toStdString();
    EXPECT_NE(next.slavePath(), path);
    EXPECT_FALSE(QFileInfo::exists(path)) << "the dropped line's path is gone";
    EXPECT_FALSE(SlaveSide(path).valid());
}

// 0A and 0D must reach the simulator intact as value bytes: 0x000A gives 10 s, and 0x0D0A becomes
// acoHv.
TEST(PtyTransport, CarriesEveryByteValueUnchanged) {
    PtyTransport transport(Scenario{}, PtyTransport::Options{0, {}});
    ASSERT_TRUE(transport.open()) << transport.errorString().toStdString();
    SlaveSide line(transport.slavePath());
    ASSERT_TRUE(line.valid());

    // Line feed and carriage return as value bytes: a cooked terminal would change them.
    ASSERT_TRUE(line.write(QByteArray::fromHex("03000A")));
    EXPECT_EQ(line.read(1), QByteArray::fromHex("03"));
    EXPECT_EQ(transport.simulator().state().countingTime, 10);
    ASSERT_TRUE(line.write(QByteArray::fromHex("020D0A")));
    EXPECT_EQ(line.read(1), QByteArray::fromHex("02"));
    EXPECT_EQ(transport.simulator().state().acoHv, 0x0D0A);
}

TEST(PtyTransport, LineStaysUpWhileTheProgramHasItsPortClosed) {
    PtyTransport transport(Scenario{}, PtyTransport::Options{0, {}});
    ASSERT_TRUE(transport.open()) << transport.errorString().toStdString();
    // The slave side is opened anew in each of three rounds, and the probe is answered every time.
    for (int round = 0; round < 3; ++round) {
        SlaveSide line(transport.slavePath());
        ASSERT_TRUE(line.valid()) << round;
        ASSERT_TRUE(line.write("U"));
        EXPECT_EQ(line.read(1), "U") << round;
    }
}

TEST(PtyTransport, PacesARecordAtTheBaudRateOnItsClock) {
    // Time stands still at now until the test moves it, so a read shows exactly how many bytes the
    // pacer has let out by then.
    double now = 0;
    PtyTransport transport(Scenario{}, PtyTransport::Options{9600, [&now] { return now; }});
    bool requestSeen = false;
    // A trace line containing "->" marks that the transport has taken the request. Waiting for it
    // keeps the clock from moving before the answer is scheduled.
    transport.trace = [&requestSeen](const QString& line) {
        requestSeen = requestSeen || line.contains(QLatin1String("->"));
    };
    ASSERT_TRUE(transport.open()) << transport.errorString().toStdString();
    SlaveSide line(transport.slavePath());
    ASSERT_TRUE(line.valid());

    ASSERT_TRUE(line.write(QByteArray::fromHex("070000")));
    QElapsedTimer limit;
    limit.start();
    while (!requestSeen && !limit.hasExpired(2000)) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(requestSeen);

    // Half a second after the answer is due, 436 bytes of 11 bit times each (9600,O,8,1) are
    // over: floor(0.5 * 9600 / 11).
    now = Timing{}.answerDelay + 0.5;
    // The 100 ms real-time limit shows that no further bytes come while the clock holds this
    // value.
    EXPECT_EQ(line.read(1036, 100).size(), 436);
    // At 10 s the whole 1036-byte record, about 1.19 s of line time, is due.
    now = 10;
    EXPECT_EQ(line.read(1036 - 436).size(), 1036 - 436);
}

TEST(PtyTransport, FollowsAnInjectedClockThatJumps) {
    // Creeps 1 ms per reading, so that answers due a few ms later come; jumps when set.
    double now = 0;
    // Each call to the clock advances it by 1 ms, so the answer delay passes while read() polls.
    PtyTransport transport(Scenario{}, PtyTransport::Options{0, [&now] { return now += 0.001; }});
    ASSERT_TRUE(transport.open()) << transport.errorString().toStdString();
    SlaveSide line(transport.slavePath());
    ASSERT_TRUE(line.valid());

    ASSERT_TRUE(line.write(QByteArray::fromHex("030064")));  // 100 s
    EXPECT_EQ(line.read(1), QByteArray::fromHex("03"));
    ASSERT_TRUE(line.write(QByteArray::fromHex("050000")));
    EXPECT_EQ(line.read(1), QByteArray::fromHex("05"));
    // 90 s is before the 100 s count ends, and the short read shows that no end byte comes.
    now = 90;
    EXPECT_EQ(line.read(1, 100), QByteArray()) << "the count is still on";
    now = 101;
    EXPECT_EQ(line.read(1), QByteArray::fromHex("0F"));
}

TEST(PtyTransport, TheDropFaultHangsUpTheProgramsSideInTheCount) {
    Scenario scenario;
    // dropLineInCount = 30 hangs up 30 s into the count: at 25 s there is no POLLHUP, while at 31
    // s the slave sees it, lineDropped fires once and the slave path is gone.
    scenario.faults.dropLineInCount = 30;
    double now = 0;
    PtyTransport transport(std::move(scenario),
                           PtyTransport::Options{0, [&now] { return now += 0.001; }});
    ASSERT_TRUE(transport.open()) << transport.errorString().toStdString();
    int drops = 0;
    QObject::connect(&transport, &PtyTransport::lineDropped, [&drops] { ++drops; });
    SlaveSide line(transport.slavePath());
    ASSERT_TRUE(line.valid());
    // Waits for POLLHUP on the slave while pumping events, for up to limitMs of real time.
    const auto hungUp = [&line](int limitMs) {
        pollfd p{line.fd(), POLLIN, 0};
        QElapsedTimer limit;
        limit.start();
        while (!limit.hasExpired(limitMs) && (p.revents & POLLHUP) == 0) {
            QCoreApplication::processEvents();
            ::poll(&p, 1, 2);
        }
        return (p.revents & POLLHUP) != 0;
    };

    ASSERT_TRUE(line.write(QByteArray::fromHex("030064")));  // 100 s
    EXPECT_EQ(line.read(1), QByteArray::fromHex("03"));
    ASSERT_TRUE(line.write(QByteArray::fromHex("050000")));
    EXPECT_EQ(line.read(1), QByteArray::fromHex("05"));
    now = 25;
    EXPECT_FALSE(hungUp(100)) << "the count is still on";
    now = 31;
    EXPECT_TRUE(hungUp(2000)) << "the program's side sees the hang-up";
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(QFileInfo::exists(transport.slavePath())) << "the device is gone";
}

}  // namespace
}  // namespace automatsim
