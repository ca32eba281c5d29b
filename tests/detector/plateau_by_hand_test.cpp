#include "detector/plateau_by_hand.h"

#include "core/program.h"
#include "detector/plateau_tool_bar.h"
#include "power/power_failure.h"
#include "simulated_line.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <variant>

namespace {

using automatsim::Scenario;

Scenario HandScenario() {
    Scenario s;
    s.timing.handlingSeconds = 0.5;
    s.timing.conveyorStepSeconds = 0.1;
    return s;
}

char code(Command c) {
    return SimulatedLine::codeByte(static_cast<qint16>(c));
}

void Configure(AutomatConfig& c) {
    c.CommPortNumber = 1;
    c.ChannelCount = 256;
    c.DetectorType = 2;
    c.MethodId = 3;
    c.MagazineSize = 16;
    c.HvLimits.propAlfa5 = {400, 4500};
    c.HvLimits.propBeta = {500, 5000};
    c.HvLimits.secondary = {100, 1500};
    for (auto& pair : c.RoiBounds) {
        pair = {1, 256};
    }
}

// The hand plateau's STOP pressed `after` seconds into count number `start`.
void stopInCount(TestProgram& t, SimulatedLine& line, int start, double after) {
    const auto follow = line.onRequest;
    line.onRequest = [&t, follow, start, after, starts = 0](const QByteArray& written) mutable {
        follow(written);
        if (written.at(0) == code(Command::StartCount) && ++starts == start) {
            t.clock.at(t.clock.elapsed() + after, [] { StopPlateauByHand(); });
        }
    };
}

// A read that is `value` or, without one, the refusal `message`.
void expectRead(const std::variant<qint16, QString>& read, std::optional<qint16> value,
                const QString& message, const char* typed) {
    if (value) {
        ASSERT_TRUE(std::holds_alternative<qint16>(read)) << typed;
        EXPECT_EQ(std::get<qint16>(read), *value) << typed;
    } else {
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << typed;
        EXPECT_EQ(std::get<QString>(read), message) << typed;
    }
}

// A proportional detector on the simulated automat, 256 channels; the main count rate is the
// main HV / 10 per second, the secondary rate the secondary HV / 10.
class HandPlateau : public ::testing::Test {
protected:
    TestProgram t;
    SimulatedLine line{t, HandScenario()};
    std::vector<qint16> menuModes;

    void SetUp() override {
        Configure(t->config);
        t->requests.SetMenuState = [this](qint16 mode) { menuModes.push_back(mode); };
        line.ratesFollowHv();
    }
};

}  // namespace

TEST(HandPlateauRange, StepIsAHundredthTruncatedTowardsZero) {
    const struct {
        qint16 start, end, step;
    } cases[] = {{500, 4500, 40}, {200, 1500, 13}, {500, 580, 0},
                 {500, 650, 1},   {600, 500, -1},  {2, 1000, 9}};
    for (const auto& c : cases) {
        const HandPlateauRange r = HandPlateauRangeOf(c.start, c.end);
        EXPECT_EQ(r.start, c.start);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.step, c.step) << c.start << ".." << c.end;
    }
}

// MIN and MAX are each one number within the HV the detector may take: here the proportional
// pairs' 400 to 5000 V for the main detector, the secondary pair's 100 to 1500 V. A refusal
// opens with the window's text for wrong limits and names the box and its range.
TEST(HandPlateauBoxes, EachHvBoxIsOneNumberWithinTheHvTheDetectorMayTake) {
    const char* const wrong = "Sú zle zadané hranice merania VN !\r";  // CR, then the box
    const struct {
        PlateauChannel channel;
        HandPlateauLimit limit;
        const char* typed;
        std::optional<qint16> value;
        const char* message = nullptr;  // after the line of wrong limits
    } cases[] = {
        {PlateauChannel::Main, HandPlateauLimit::Min, " 500 ", 500},
        {PlateauChannel::Main, HandPlateauLimit::Min, "400", 400},
        {PlateauChannel::Main, HandPlateauLimit::Max, "5000", 5000},
        {PlateauChannel::Main, HandPlateauLimit::Max, "499,5", 500},
        {PlateauChannel::Secondary, HandPlateauLimit::Max, "1500", 1500},
        // Two numbers, not 34.
        {PlateauChannel::Main, HandPlateauLimit::Min, "3 4", std::nullopt,
         "VN hlavného detektora, MIN [V]: „3 4“ nie je číslo; hodnota musí byť od 400 do 5000."},
        {PlateauChannel::Main, HandPlateauLimit::Max, "abc", std::nullopt,
         "VN hlavného detektora, MAX [V]: „abc“ nie je číslo; hodnota musí byť od 400 do 5000."},
        {PlateauChannel::Main, HandPlateauLimit::Min, "", std::nullopt,
         "VN hlavného detektora, MIN [V]: „“ nie je číslo; hodnota musí byť od 400 do 5000."},
        {PlateauChannel::Main, HandPlateauLimit::Min, "p", std::nullopt,
         "VN hlavného detektora, MIN [V]: „p“ nie je číslo; hodnota musí byť od 400 do 5000."},
        {PlateauChannel::Main, HandPlateauLimit::Max, "5001", std::nullopt,
         "VN hlavného detektora, MAX [V]: hodnota 5001 musí byť od 400 do 5000."},
        {PlateauChannel::Main, HandPlateauLimit::Min, "399", std::nullopt,
         "VN hlavného detektora, MIN [V]: hodnota 399 musí byť od 400 do 5000."},
        {PlateauChannel::Secondary, HandPlateauLimit::Max, "1501", std::nullopt,
         "VN vedlajšieho detektora, MAX [V]: hodnota 1501 musí byť od 100 do 1500."},
        {PlateauChannel::Secondary, HandPlateauLimit::Min, "-5", std::nullopt,
         "VN vedlajšieho detektora, MIN [V]: hodnota -5 musí byť od 100 do 1500."},
    };
    TestProgram t;
    Configure(t->config);
    for (const auto& c : cases) {
        const auto read = ReadHandPlateauHv(c.channel, c.limit, QString::fromUtf8(c.typed));
        expectRead(read, c.value, QString::fromUtf8(wrong) + QString::fromUtf8(c.message), c.typed);
    }
}

// Without a usable pair in "Hranice VN" (or without a detector to name one) a box takes what
// the supply delivers: the main HV up to 4500 V, the secondary up to 1500 V, never below 0 V.
TEST(HandPlateauBoxes, WithoutLimitsAnHvBoxTakesWhatTheSupplyDelivers) {
    const struct {
        qint16 detector;
        PlateauChannel channel;
        const char* typed;
        std::optional<qint16> value;
        const char* message = nullptr;
    } cases[] = {
        {0, PlateauChannel::Main, "4500", 4500},
        {1, PlateauChannel::Main, "0", 0},
        {1, PlateauChannel::Main, "4501", std::nullopt,
         "VN hlavného detektora, MAX [V]: hodnota 4501 musí byť od 0 do 4500."},
        {0, PlateauChannel::Main, "32767", std::nullopt,
         "VN hlavného detektora, MAX [V]: hodnota 32767 musí byť od 0 do 4500."},
        {2, PlateauChannel::Secondary, "1500", 1500},
        {2, PlateauChannel::Secondary, "1501", std::nullopt,
         "VN vedlajšieho detektora, MAX [V]: hodnota 1501 musí byť od 0 do 1500."},
        {2, PlateauChannel::Main, "-1", std::nullopt,
         "VN hlavného detektora, MAX [V]: hodnota -1 musí byť od 0 do 4500."},
    };
    TestProgram t;
    auto& limits = t->config.HvLimits;
    limits.scintAlfa4 = {0, 0};
    limits.scintGean = {900, 800};
    limits.propAlfa5 = {0, 0};
    limits.propBeta = {600, 500};
    limits.secondary = {0, 0};
    for (const auto& c : cases) {
        t->config.DetectorType = c.detector;
        const auto read =
            ReadHandPlateauHv(c.channel, HandPlateauLimit::Max, QString::fromUtf8(c.typed));
        expectRead(
            read, c.value,
            QStringLiteral("Sú zle zadané hranice merania VN !\r") + QString::fromUtf8(c.message),
            c.typed);
    }
}

// The counting time is one number of 1 to 16382 s, the automat's range.
TEST(HandPlateauBoxes, TheTimeIsOneNumberOf1To16382Seconds) {
    const struct {
        const char* typed;
        std::optional<qint16> value;
        const char* message = nullptr;
    } cases[] = {
        {" 12 ", 12},
        {"1,5", 2},
        {"16382", 16382},
        {"1", 1},
        // Two numbers, not 34.
        {"3 4", std::nullopt,
         "Čas měření, T [s]: „3 4“ nie je číslo; hodnota musí byť od 1 do 16382."},
        {"abc", std::nullopt,
         "Čas měření, T [s]: „abc“ nie je číslo; hodnota musí byť od 1 do 16382."},
        {"", std::nullopt, "Čas měření, T [s]: „“ nie je číslo; hodnota musí byť od 1 do 16382."},
        {"16383", std::nullopt, "Čas měření, T [s]: hodnota 16383 musí byť od 1 do 16382."},
        {"0", std::nullopt, "Čas měření, T [s]: hodnota 0 musí byť od 1 do 16382."},
        {"-5", std::nullopt, "Čas měření, T [s]: hodnota -5 musí byť od 1 do 16382."},
    };
    for (const auto& c : cases) {
        const auto read = ReadHandPlateauTime(QString::fromUtf8(c.typed));
        expectRead(read, c.value, QString::fromUtf8(c.message), c.typed);
    }
}

TEST_F(HandPlateau, MainDetectorFillsTheMainColumnsPointByPoint) {
    t->plateau.PlateauData.at(1, 3) = 77;  // a secondary curve of earlier work
    MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 1);

    EXPECT_EQ(t->run.RunState, 2);
    EXPECT_EQ(t->counts.MeasuringTime, 1);
    EXPECT_EQ(t->plateau.PlateauCountTime, 1);
    EXPECT_EQ(t->plateau.HvStep, 5);
    const auto& data = t->plateau.PlateauData;
    EXPECT_EQ(data.at(1, 1), 500.0F);
    EXPECT_NEAR(data.at(1, 2), 50.0F, 1.0F) << "500 V: 50 per second";
    EXPECT_EQ(data.at(101, 1), 1000.0F);
    EXPECT_NEAR(data.at(101, 2), 100.0F, 1.0F);
    EXPECT_EQ(data.at(1, 3), 0.0F) << "the reset clears every column";
    const PlateauView& view = t->plateau.view;
    EXPECT_EQ(view.rowCount(), 102);
    EXPECT_EQ(view.pointCount(), 101);
    EXPECT_EQ(view.cell(101, 0), "101");
    EXPECT_EQ(view.cell(101, 1), "1000");
    EXPECT_EQ(view.cell(101, 2), QString::number(data.at(101, 2)));
    EXPECT_EQ(view.point(2).label, "505");
    EXPECT_EQ(view.point(2).series[0], data.at(2, 2));
    EXPECT_TRUE(menuModes.empty()) << "a measurement that ends leaves the menus alone";

    // The first point: HV by the proportional command, then time, start and transfer.
    const auto sent = line.decoded();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0].code, code(Command::SetHvProportional));
    EXPECT_EQ(sent[0].value, 500);
    EXPECT_EQ(sent[1].code, code(Command::SetMeasuringTime));
    EXPECT_EQ(sent[1].value, 1);
    EXPECT_EQ(sent[2].code, code(Command::StartCount));
    EXPECT_EQ(sent[3].code, code(Command::TransferData));
    EXPECT_EQ(sent.size(), 4u * 101);
    EXPECT_EQ(t->plateau.MainHv, 1000) << "the HV stays at the last point";
}

TEST_F(HandPlateau, SecondaryChannelGoesIntoTheSecondaryColumns) {
    MeasurePlateauByHand(PlateauChannel::Secondary, HandPlateauRangeOf(200, 300), 1);

    const auto& data = t->plateau.PlateauData;
    EXPECT_EQ(data.at(1, 3), 200.0F);
    EXPECT_NEAR(data.at(1, 4), 20.0F, 1.0F);
    EXPECT_EQ(data.at(101, 3), 300.0F);
    EXPECT_NEAR(data.at(101, 4), 30.0F, 1.0F);
    EXPECT_EQ(data.at(1, 1), 0.0F) << "the main curve stays empty";
    EXPECT_EQ(data.at(1, 2), 0.0F);
    EXPECT_EQ(t->plateau.view.cell(1, 3), "200");
    EXPECT_EQ(t->plateau.view.cell(1, 4), QString::number(data.at(1, 4)));
    EXPECT_EQ(t->plateau.view.cell(1, 1), "");
    EXPECT_EQ(t->plateau.AcoHv, 300);
    EXPECT_EQ(line.decoded().front().code, code(Command::SetHvSecondary));
}

TEST_F(HandPlateau, StopDuringACountStopsTheAutomatAndEndsAtTheNextCheck) {
    // STOP pressed 0.3 s into the third count.
    int starts = 0;
    bool countingAtStop = false;
    const auto follow = line.onRequest;
    line.onRequest = [&, follow](const QByteArray& written) {
        follow(written);
        if (written.at(0) == code(Command::StartCount) && ++starts == 3) {
            t.clock.at(t.clock.elapsed() + 0.3, [&] {
                countingAtStop = t->run.RunState == 1;
                StopPlateauByHand();
            });
        }
    };
    MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 1);

    EXPECT_EQ(t->run.RunState, 2);
    ASSERT_FALSE(line.requests.empty());
    EXPECT_TRUE(std::any_of(line.requests.begin(), line.requests.end(), [](const QByteArray& r) {
        return r.size() == 1;
    })) << "the STOP byte went out";
    EXPECT_TRUE(countingAtStop);
    EXPECT_EQ(t->plateau.PlateauData.at(2, 1), 505.0F);
    EXPECT_EQ(t->plateau.PlateauData.at(3, 2), 0.0F) << "the stopped point is not taken";
    EXPECT_EQ(t->plateau.view.cell(3, 2), "");
    ASSERT_FALSE(menuModes.empty());
    EXPECT_EQ(menuModes.back(), 1);
}

// STOP 3 s into the third of the 10 s counts, then "Ulož": the file's counting time (I2 at
// offset 2064) is the points' 10 s, not the seconds the stopped count left in MeasuringTime.
TEST_F(HandPlateau, AStoppedPlateauIsSavedWithItsPointsCountingTime) {
    stopInCount(t, line, 3, 3);
    MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 10);
    ASSERT_EQ(t->run.RunState, 2);
    ASSERT_NE(t->counts.MeasuringTime, 10) << "the stopped count's seconds";

    const QString file = QDir(t.dataFolder()).filePath(QStringLiteral("stopped.pla"));
    t.dialogs.answerSaveFile(file);
    PlateauToolKey("uloz");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    ASSERT_EQ(bytes.size(), 2089);
    EXPECT_EQ(bytes.mid(2064, 2).toHex(), QByteArray("0a00"));
}

// A plateau evaluated earlier has its strip (1680 V to 2190 V) above a live selector on its
// working row 19 (1845 V); a plateau started by hand is none of theirs, and from its first count
// on neither is left to put the marker on a row the new plateau has not reached. Nor is the
// row: "Nastav" offers neither 1845 V beside the new row 19's counts (590 V) nor anything else.
TEST_F(HandPlateau, ANewPlateauLeavesNoStripOrSelectorOfTheLast) {
    PlateauView& view = t->plateau.view;
    view.strip = {true, QStringLiteral(" 1680 V"), QStringLiteral("Změna pracovního napětí"),
                  QStringLiteral("2190 V  ")};
    view.selector = {8, 42, 19, true};
    t->plateau.PlateauSelectedRow = 19;
    t->config.ProposedHv = 1845;
    t->config.StandardActivity[0] = 10;
    t->config.StandardRefDate[0] = QStringLiteral("12.12.2026");
    std::optional<bool> liveAtFirstCount;
    const auto follow = line.onRequest;
    line.onRequest = [&, follow](const QByteArray& written) {
        follow(written);
        if (written.at(0) == code(Command::StartCount) && !liveAtFirstCount) {
            liveAtFirstCount = view.strip.visible || view.selector.enabled;
        }
    };
    MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 1);
    EXPECT_EQ(liveAtFirstCount, false);
    EXPECT_FALSE(view.strip.visible);
    EXPECT_FALSE(view.selector.enabled);

    ASSERT_EQ(view.cell(19, 1), "590") << "the new plateau holds row 19";
    t.dialogs.calls.clear();
    line.requests.clear();
    PlateauToolKey("nastav");
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0].text,
              "Na zvolenom riadku nie je nameraný bod plata, VN nie je možné nastaviť.");
    EXPECT_FALSE(QFile::exists(QDir(t.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG"))));
    EXPECT_TRUE(line.requests.empty());
}

// A range refused leaves the plateau held, its view, its range, its time and RunState as they
// were. Once the program is ending (the power-failure shutdown begun, the exit answered "Áno") a
// good range is not measured either, and no box is shown: the line and the screen are the way
// out's. Panel 1 names the exit or the power failure.
TEST(HandPlateauLimits, BadLimitsAreRefusedBeforeAnythingIsSent) {
    const QString limits = QStringLiteral("Sú zle zadané hranice merania VN !");
    const auto powerFails = [] { PowerFailureShutdown(); };
    const auto exitConfirmed = [] { program().ExitConfirmed = true; };
    const char* const power = "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí.";
    const struct {
        PlateauChannel channel;
        qint16 min;
        qint16 max;
        bool rangeShown;
        void (*end)() = nullptr;  // the program's end begun before
        const char* panel = "";
    } cases[] = {
        {PlateauChannel::Main, 500, 580, false},       // step 0
        {PlateauChannel::Main, 900, 500, false},       // MAX below MIN
        {PlateauChannel::Main, -999, 4000, true},      // below 0 V
        {PlateauChannel::Main, 500, 9999, true},       // beyond the proportional pairs
        {PlateauChannel::Secondary, 50, 1500, true},   // below the secondary MIN
        {PlateauChannel::Secondary, 200, 4500, true},  // the main range on the secondary
        {PlateauChannel::Main, 500, 4000, false, powerFails, power},
        {PlateauChannel::Secondary, 200, 1500, false, powerFails, power},
        {PlateauChannel::Main, 500, 4000, false, exitConfirmed,
         "Program sa ukončuje, nič nové sa už nespustí."},
    };
    for (const auto& c : cases) {
        TestProgram fresh;
        SimulatedLine freshLine{fresh, HandScenario()};
        Configure(fresh->config);
        // A plateau of earlier work, on screen.
        PlateauState& held = fresh->plateau;
        held.HvStart = 1000;
        held.HvEnd = 2000;
        held.HvStep = 10;
        held.PlateauData.at(1, 1) = 1000;
        held.PlateauData.at(1, 2) = 345;
        held.view.setCell(1, 2, QStringLiteral("345"));
        held.view.point(1).series[0] = 345.0F;
        fresh->counts.MeasuringTime = 7;
        fresh->run.RunState = 2;  // a stop left standing by an earlier plateau
        if (c.end != nullptr) {
            c.end();
        }
        MeasurePlateauByHand(c.channel, HandPlateauRangeOf(c.min, c.max), 10);
        EXPECT_TRUE(freshLine.requests.empty()) << c.min << ".." << c.max;
        EXPECT_EQ(held.PlateauData.at(1, 2), 345.0F) << c.min << ".." << c.max << ": kept";
        EXPECT_EQ(held.view.cell(1, 2), QStringLiteral("345")) << c.min << ".." << c.max;
        EXPECT_EQ(held.view.point(1).series[0], 345.0F) << c.min << ".." << c.max;
        EXPECT_EQ(held.HvStart, 1000) << c.min << ".." << c.max;
        EXPECT_EQ(held.HvStep, 10) << c.min << ".." << c.max;
        EXPECT_EQ(fresh->counts.MeasuringTime, 7) << "the held plateau's time stays";
        EXPECT_EQ(fresh->run.RunState, 2) << c.min << ".." << c.max;
        const auto messages = fresh.dialogs.messages();
        if (c.end != nullptr) {
            EXPECT_TRUE(messages.empty()) << c.min << ".." << c.max;
            EXPECT_EQ(fresh->statusBar.text(1), QString::fromUtf8(c.panel));
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << c.min << ".." << c.max;
        EXPECT_TRUE(messages[0].text.startsWith(limits)) << c.min << ".." << c.max;
        EXPECT_EQ(messages[0].text.contains(QStringLiteral(" V.")), c.rangeShown)
            << c.min << ".." << c.max;
        EXPECT_EQ(messages[0].title, "Pozor");
        EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    }
}

TEST_F(HandPlateau, EveryPointIsCountedTheTimeGiven) {
    line.onRequest = [this](const QByteArray& written) {
        if (written.at(0) == code(Command::StartCount)) {
            t.clock.at(t.clock.elapsed() + 0.3, [] { StopPlateauByHand(); });
        }
    };
    MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 12);
    EXPECT_EQ(t->plateau.PlateauCountTime, 12);
    ASSERT_GE(line.decoded().size(), 2u);
    EXPECT_EQ(line.decoded()[1].code, code(Command::SetMeasuringTime));
    EXPECT_EQ(line.decoded()[1].value, 12);
}

// The end byte with the start answer, or a few milliseconds after it: every point ends at
// once with its own counts, none runs on to its time + 60 s.
TEST(HandPlateauEndByte, AnEndByteWithTheStartAnswerEndsEachPointAtOnce) {
    for (const double after : {0.0, 0.003}) {
        TestProgram t;
        Scenario s = HandScenario();
        s.faults.endByteAfterStart = after;
        SimulatedLine line{t, s};
        Configure(t->config);
        line.ratesFollowHv();
        MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 1);
        EXPECT_EQ(line.decoded().size(), 4u * 101) << after << ": no STOP";
        const auto& data = t->plateau.PlateauData;
        EXPECT_NEAR(data.at(1, 2), 50.0F, 1.0F) << after;
        EXPECT_NEAR(data.at(101, 2), 100.0F, 1.0F) << after;
        for (int k = 1; k <= 101; ++k) {
            EXPECT_FALSE(t->plateau.view.cell(k, 2).contains(u'(')) << after << " point " << k;
        }
        EXPECT_LT(t.clock.elapsed(), 101 * 4.0) << after << ": about 3 s a point";
    }
}

// The third point gets no end byte and the program stops its count 60 s past its 1 s: the
// point is marked, and every later point is still counted 1 s.
TEST_F(HandPlateau, APointThatRanOverIsMarkedAndTheNextKeepsItsTime) {
    const auto follow = line.onRequest;
    int starts = 0;
    line.onRequest = [&, follow](const QByteArray& written) {
        follow(written);
        if (written.at(0) == code(Command::StartCount)) {
            line.sim.scenario().faults.countNeverEnds = ++starts == 3;
        }
    };
    QStringList panel1;
    QObject::connect(&t->statusBar, &StatusBarModel::changed, [&](int panel) {
        if (panel == 1) {
            panel1 << t->statusBar.text(1);
        }
    });
    MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 1);

    for (const auto& request : line.decoded()) {
        if (request.code == code(Command::SetMeasuringTime)) {
            ASSERT_EQ(request.value, 1) << "every point counts 1 s";
        }
    }
    const PlateauView& view = t->plateau.view;
    const QString counts = QString::number(t->plateau.PlateauData.at(3, 2));
    EXPECT_EQ(view.cell(3, 2), counts + QStringLiteral(" (t=61 s)"));
    EXPECT_EQ(view.cell(4, 2), QString::number(t->plateau.PlateauData.at(4, 2)));
    EXPECT_TRUE(panel1.contains(
        QStringLiteral("Meranie bodu č.3 bolo ukončené z PC po 61 s (čas merania 1 s).")));
    EXPECT_EQ(t->counts.MeasuringTime, 1) << "the plateau's time, for a file saved from it";
    EXPECT_EQ(t->plateau.PlateauCountTime, 1);
    EXPECT_EQ(t->run.RunState, 2);
    EXPECT_EQ(t->plateau.view.pointCount(), 101);
    EXPECT_EQ(t->plateau.PlateauData.at(101, 1), 1000.0F);
}

// The operator stops 3 s into the second point's count of 100 s, and the line loses STOP: lost
// three times, the automat may be counting on, which panel 1 says at the plateau's end; lost
// once, the STOP sent again is answered and the count's own text stays. A STOP an earlier run
// left unanswered is not this plateau's end: that count is stopped first, and a probe without an
// echo then says its own.
TEST(HandPlateauStop, PanelOneSaysAtTheEndWhenStopGotNoAnswer) {
    using automatsim::LineFault;
    using automatsim::LineFaultKind;
    const struct {
        const char* name;
        LineFault fault;
        int stopsSent;
        const char* panel;
        bool earlierStopUnanswered = false;
    } cases[] = {
        {"STOP lost three times", LineFault{LineFaultKind::Silence, automatsim::StopByte, 3}, 3,
         "Neprišla odpoveď na príkaz STOP."},
        {"STOP lost once", LineFault{LineFaultKind::Silence, automatsim::StopByte, 1}, 2,
         "Meranie bolo ukončené príkazom STOP !"},
        {"no echo to the probe, after an earlier run's STOP went unanswered",
         LineFault{LineFaultKind::Silence, automatsim::ProbeByte, -1}, 1, "Neprišla odpoveď !",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        SimulatedLine line{t, HandScenario()};
        Configure(t->config);
        line.ratesFollowHv();
        line.sim.scenario().faults.line = {c.fault};
        if (c.earlierStopUnanswered) {
            t->link.Count = AutomatCount::StopUnanswered;
            t->link.UnansweredStops = 1;
        }
        stopInCount(t, line, 2, 3);
        MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 100);
        EXPECT_EQ(std::count(line.requests.begin(), line.requests.end(), QByteArray(1, '\x06')),
                  c.stopsSent);
        EXPECT_EQ(t->run.RunState, 2);
        EXPECT_EQ(t->statusBar.text(1), QString::fromUtf8(c.panel));
    }
}
