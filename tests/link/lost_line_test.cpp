// The device behind the port goes away during a command (a USB adapter pulled out): every wait of
// the executor notices it at its next poll and ends the command through the failure exit naming
// the device; on the in-memory line and the virtual clock.
#include "link/command_executor.h"

#include "link/link_probe.h"
#include "link_fixture.h"

namespace {

using Answer = LinkRig::Answer;

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

const QString kReason = QStringLiteral("zariadenie zmizlo zo systému");
const QString kMessage = QStringLiteral(
    "Nastala chyba v procedúre komunikácie s automatom QRV3 !\r"
    "Spojenie s automatom cez /dev/ttyUSB0 bolo prerušené: zariadenie zmizlo zo systému.");
const QString kPanel = QStringLiteral("Spojenie s automatom cez /dev/ttyUSB0 bolo prerušené !");

// A count of 100 s set, dish 3 in the measuring position, the Mereni4 grid on the dish's row.
struct LostRig : LinkRig {
    LostRig() {
        p->counts.MeasuringTime = 100;
        p->run.CurrentDishNo = 3;
        p->run.RepetitionIndex = 1;
        DishGrid& grid = p->methodWindows.get(QStringLiteral("Mereni4")).grid();
        grid.setRows(5);
        grid.setCols(20);
        grid.setRow(3);
    }
    void vanishAt(double t) {
        p.clock.at(t, [this] { p.serial.vanish(kReason); });
    }
    int stopsSent() const {
        return static_cast<int>(
            std::count(p.serial.writes.begin(), p.serial.writes.end(), QByteArray(1, '\x06')));
    }
};

TEST(LostLine, EveryWaitEndsAtItsNextPollThroughTheFailureExit) {
    const struct Case {
        const char* wait;
        qint16 code;
        qint16 valueHigh;
        std::optional<QByteArray> probeEcho;  // nullopt: the probe gets no echo
        Answer answer;
        double lostAt;  // [s]
        qint16 measuringTime;
        const char* gridText;
    } cases[] = {
        {"probe", 3, 0, std::nullopt, {}, 0.5, 100, "PC-QRV 3 (komunikácia - príkaz č.:3)"},
        {"answer", 3, 0, "U", LinkRig::silence(), 1.2, 100, "PC-QRV 3 (komunikácia - príkaz č.:3)"},
        {"record", 7, 0, "U", LinkRig::bytes(QByteArray(300, '\x01')), 1.2, 100,
         "PC-QRV 3 (prenos)"},
        // 7.3 s after the start sent at 0.01 s and read at 0.03 s: 7.27 s counted.
        {"counting", 5, 0, "U", LinkRig::bytes(hex("05")), 7.3, 7, "PC-QRV 3 (štart)"},
        {"status byte", 9, 3, "U", LinkRig::bytes("q"), 2.0, 100,
         "PC-QRV 3 (komunikácia - príkaz č.:9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        LostRig r;
        r.probeAnswers({c.probeEcho});
        r.answers({c.answer});
        r.vanishAt(c.lostAt);

        EXPECT_EQ(SendAutomatCommand(c.code, c.valueHigh, 0), CommandEnd::LineLost);

        EXPECT_LT(r.p.clock.elapsed(), c.lostAt + 0.05) << "ends at the next poll";
        EXPECT_EQ(r.p->run.RunState, 2);
        EXPECT_EQ(r.p->link.LinkUp, 0);
        EXPECT_TRUE(r.linkPicturesDown());
        const auto boxes = r.p.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kMessage);
        EXPECT_EQ(boxes[0].title, QStringLiteral("QRV3"));
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
        EXPECT_EQ(r.p->statusBar.text(1), kPanel);
        EXPECT_EQ(r.p->link.FailureCause, kPanel);
        EXPECT_EQ(r.p->counts.MeasuringTime, c.measuringTime) << "the seconds counted";
        EXPECT_EQ(r.p->methodWindows.get(QStringLiteral("Mereni4")).grid().cell(3, 3),
                  QString::fromUtf8(c.gridText));
        EXPECT_EQ(r.stopsSent(), 0) << "nothing is stopped over a line that is gone";
        EXPECT_FALSE(r.p.serial.isOpen());
        EXPECT_FALSE(r.p.desktop.waitPointer());
        EXPECT_FALSE(r.p->progressBar.isVisible());
    }
}

TEST(LostLine, LaterCommandsFailAtOnceWithoutAnotherBox) {
    LostRig r;
    r.answers({LinkRig::bytes(hex("05"))});
    r.vanishAt(3.0);
    ASSERT_EQ(SendAutomatCommand(5), CommandEnd::LineLost);
    const double lostAt = r.p.clock.elapsed();

    // The run's end puts the dish back; the exit's probe looks for the automat.
    r.p->run.RunState = 0;
    EXPECT_EQ(SendAutomatCommand(9, 0, 0), CommandEnd::ProbeFailed);
    r.p->run.RunState = 0;
    EXPECT_FALSE(CheckAutomatLink());

    EXPECT_LT(r.p.clock.elapsed() - lostAt, 0.05) << "no wait on a device that is gone";
    EXPECT_EQ(r.p.dialogs.messages().size(), 1u);
    EXPECT_EQ(r.p->run.RunState, 0);
    EXPECT_EQ(r.p->link.LinkUp, 0);
}

TEST(LostLine, AStopOverALostLineEndsAtOnceAndTheNextCommandNamesTheLine) {
    LostRig r;
    r.p.serial.open();
    r.p.serial.vanish(kReason);
    StopMeasurement();
    EXPECT_LT(r.p.clock.elapsed(), 0.05) << "STOP does not wait 3 s for an answer";
    EXPECT_EQ(r.p->run.RunState, 2);
    EXPECT_TRUE(r.p.dialogs.messages().empty());

    r.p->run.RunState = 0;
    EXPECT_EQ(SendAutomatCommand(3, 0, 10), CommandEnd::LineLost);
    const auto boxes = r.p.dialogs.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kMessage);
    EXPECT_LT(r.p.clock.elapsed(), 0.05);
}

}  // namespace
