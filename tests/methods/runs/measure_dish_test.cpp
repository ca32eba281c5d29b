#include "methods/runs/measure_dish.h"

#include "run_rig.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// No fixture: a case needs a fresh Program, and only one may live at a time.
struct DishRig : RunRig {
    DishRig() {
        fill({{"VZO", "10", "5"}});
        grid().setRow(1);
        t->run.CurrentDishNo = 1;
        t->run.RowMeasuringTime = 10;
        t->run.RepetitionIndex = 1;
        useResultFile(QStringLiteral("s.BET"));
    }
    QString spectrumPath() { return dishSpectrumPath(resultFile(), 1); }
};

qint32 countAt(const QByteArray& bytes, int repetition, int channel) {
    return qFromLittleEndian<qint32>(bytes.constData() + 2 +
                                     4 * (5 * (channel - 1) + (repetition - 1)));
}

}  // namespace

TEST(SpectrumFile, LayoutRepetitionsOfAChannelSideBySide) {
    std::vector<std::array<qint32, 1024>> m(5);
    m[0][0] = 0x01020304;
    m[4][0] = -2;
    m[1][1023] = 7;
    const QByteArray bytes = spectrumFileBytes(300, m);
    ASSERT_EQ(bytes.size(), 20482);
    EXPECT_EQ(bytes.left(2), QByteArray::fromHex("2c01"));
    EXPECT_EQ(bytes.mid(2, 4), QByteArray::fromHex("04030201"));
    EXPECT_EQ(bytes.mid(2 + 16, 4), QByteArray::fromHex("feffffff"));
    EXPECT_EQ(bytes.mid(2 + 4 * (5 * 1023 + 1), 4), QByteArray::fromHex("07000000"));
    EXPECT_EQ(bytes.count('\0'), 20482 - 2 - 4 - 4 - 1);
}

TEST(SpectrumFile, PathBesideTheResultFile) {
    EXPECT_EQ(dishSpectrumPath(QStringLiteral("/d/BETA/x.BET"), 3),
              QStringLiteral("/d/BETA/x_03.SPK"));
    EXPECT_EQ(dishSpectrumPath(QStringLiteral("/d/AERO_BA/a.AER"), 12, QStringLiteral(".SPA")),
              QStringLiteral("/d/AERO_BA/a_12.SPA"));
}

TEST(MeasureDishTest, FirstRepetitionMovesWaitsCountsAndWritesTheSpectrum) {
    DishRig rig;
    rig.line.sim.scenario().mainCounts = {{1, 500}};
    rig.t->config.SaveSpectraFlag = 1;
    std::vector<QString> waitTexts;
    rig.t.clock.at(1.6, [&] { waitTexts.push_back(rig.t->statusBar.text(1)); });
    EXPECT_EQ(MeasureDish(1, rig.spectrumPath()), DishOutcome::Counted);
    EXPECT_EQ(rig.codes(), QStringLiteral("9 3 5 7"));
    EXPECT_EQ(rig.line.decoded()[0].value, 1 << 8);  // dish 1 in the high byte
    EXPECT_EQ(rig.line.decoded()[1].value, 10);
    EXPECT_EQ(rig.t->counts.Imp_ACO, 500);
    ASSERT_EQ(waitTexts.size(), 1u);
    EXPECT_TRUE(waitTexts[0].startsWith(
        QStringLiteral("Čakejte prosím, ustalujú sa podmienky pre meranie ... ")));
    EXPECT_TRUE(waitTexts[0].endsWith(QStringLiteral("/3 [s]")));
    QFile file(rig.spectrumPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 20482);
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData()), 10);
    qint64 sum = 0;
    for (int c = 1; c <= 1024; ++c) {
        sum += countAt(bytes, 1, c);
        ASSERT_EQ(countAt(bytes, 2, c), 0);
    }
    EXPECT_EQ(sum, 500);
}

// The end byte with the start answer, or a few milliseconds after it: the dish is counted at
// once, with the counts and the time of its count.
TEST(MeasureDishTest, AnEndByteWithTheStartAnswerCountsTheDishAtOnce) {
    for (const double after : {0.0, 0.003}) {
        DishRig rig;
        rig.line.sim.scenario().mainCounts = {{0, 500}};
        rig.line.sim.scenario().faults.endByteAfterStart = after;
        rig.t->run.RepetitionIndex = 2;  // no move, no condition wait
        EXPECT_EQ(MeasureDish(2, rig.spectrumPath()), DishOutcome::Counted) << after;
        EXPECT_EQ(rig.codes(), QStringLiteral("3 5 7")) << after << ": no STOP";
        EXPECT_EQ(rig.t->counts.Imp_ACO, 500) << after;
        EXPECT_EQ(rig.t->counts.MeasuringTime, 10) << after;
        EXPECT_LT(rig.t.clock.elapsed(), 5.0) << after;
    }
}

// No end byte: the program stops the count 60 s past its time; the dish is counted, but for
// the seconds it really ran, and the run hears of it. The exit 0.1 s into the pause after that
// STOP (acting at the record's probe) finds a count the program ended: its record is fetched and
// the dish keeps its counts, the exit's stop standing.
TEST(MeasureDishTest, ACountWithoutEndByteIsCountedAsOverrun) {
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "the exit in the pause after STOP" : "no way out");
        DishRig rig;
        rig.line.sim.scenario().mainRate = {{0, 2.0}};
        rig.line.sim.scenario().faults.countNeverEnds = true;
        rig.t->run.RepetitionIndex = 2;
        if (exit) {
            rig.line.onRequest = [&rig](const QByteArray& bytes) {
                if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 6) {
                    rig.t.clock.at(rig.t.clock.elapsed() + 0.1,
                                   [&rig] { rig.t->run.RunState = 2; });
                }
            };
        }
        EXPECT_EQ(MeasureDish(2, rig.spectrumPath()), DishOutcome::Overran);
        EXPECT_EQ(rig.codes(), QStringLiteral("3 5 6 7"));
        EXPECT_EQ(rig.t->counts.MeasuringTime, 70);
        EXPECT_NEAR(rig.t->counts.Imp_ACO, 140, 2) << "2/s over 70 s";
        EXPECT_EQ(rig.t->run.RunState == 2, exit);
    }
}

// A long count whose first part overran and whose last ended in time: the seconds of the
// part the program stopped are the ones the run notes.
TEST(MeasureDishTest, AnOverrunPartOfALongCountKeepsItsSeconds) {
    DishRig rig;
    rig.line.sim.scenario().mainRate = {{0, 0.01}};
    rig.line.sim.scenario().faults.countNeverEnds = true;
    rig.line.onRequest = [&rig](const QByteArray& bytes) {
        if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 6) {
            rig.line.sim.scenario().faults.countNeverEnds = false;  // only the first part
        }
    };
    rig.t.clock.setPumpStep(0.5);
    rig.t->config.MeasureInterval = 0;
    rig.t->run.RowMeasuringTime = 15010;
    rig.t->run.RepetitionIndex = 2;
    EXPECT_EQ(MeasureDish(2, rig.spectrumPath()), DishOutcome::Overran);
    EXPECT_EQ(rig.codes(), QStringLiteral("3 5 6 7 3 5 7"));
    EXPECT_EQ(rig.t->counts.MeasuringTime, 15060) << "15000 s and the 60 s past them";
}

TEST(MeasureDishTest, LaterRepetitionNeitherMovesNorWaitsAndFillsItsOwnColumn) {
    DishRig rig;
    rig.line.sim.scenario().mainCounts = {{0, 300}};
    rig.t->config.SaveSpectraFlag = 1;
    ASSERT_EQ(MeasureDish(1, rig.spectrumPath()), DishOutcome::Counted);
    rig.line.requests.clear();
    rig.t->run.RepetitionIndex = 2;
    const double before = rig.t.clock.elapsed();
    ASSERT_EQ(MeasureDish(2, rig.spectrumPath()), DishOutcome::Counted);
    EXPECT_EQ(rig.codes(), QStringLiteral("3 5 7"));
    EXPECT_LT(rig.t.clock.elapsed() - before, 13.0);  // 10 s counted, no 3 s condition wait
    QFile file(rig.spectrumPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    qint64 first = 0, second = 0, third = 0;
    for (int c = 1; c <= 1024; ++c) {
        first += countAt(bytes, 1, c);
        second += countAt(bytes, 2, c);
        third += countAt(bytes, 3, c);
    }
    EXPECT_EQ(first, 300);
    EXPECT_EQ(second, 300);
    EXPECT_EQ(third, 0);
}

// The counts stand without their spectrum file, and the operator hears of the file.
TEST(MeasureDishTest, ASpectrumFileThatCannotBeWrittenIsReported) {
    DishRig rig;
    rig.t->config.SaveSpectraFlag = 1;
    const QString path = QDir(rig.t.dataFolder()).filePath(QStringLiteral("missing/s_01.SPK"));
    EXPECT_EQ(MeasureDish(1, path), DishOutcome::Counted);
    const auto messages = rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Súbor ") + path +
                                            QStringLiteral(" nie je možné zapísať.\n")))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(rig.codes(), QStringLiteral("9 3 5 7"));
}

// A later repetition replaces the file whole: nothing of an older, longer file stays behind.
TEST(MeasureDishTest, TheSpectrumFileIsReplacedWhole) {
    DishRig rig;
    rig.t->config.SaveSpectraFlag = 1;
    {
        QFile old(rig.spectrumPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(30000, '\x55'));
    }
    ASSERT_EQ(MeasureDish(1, rig.spectrumPath()), DishOutcome::Counted);
    QFile file(rig.spectrumPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 20482);
    EXPECT_EQ(countAt(bytes, 5, 1024), 0);
}

TEST(MeasureDishTest, LongCountsAreSplitIntoPartsOf15000Seconds) {
    DishRig rig;
    struct Case {
        qint32 seconds;
        std::vector<int> parts;
        qint16 timeField;
    };
    const Case cases[] = {
        {15000, {15000}, 15000},
        {15001, {15000, 1}, 1},  // its last second a count of its own
        {15100, {15000, 100}, 100},
        {30000, {15000, 15000}, 0},
        {99999, {15000, 15000, 15000, 15000, 15000, 15000, 9999}, 9999},
    };
    // Below the shortest part (1 s), so a part's end byte never comes in one pump step with its
    // start's answer.
    rig.t.clock.setPumpStep(0.5);
    // The five counts on one clock last 175 100 s, beyond a day.
    rig.t.clock.setWaitBound(200'000);
    rig.t->config.SaveSpectraFlag = 1;
    rig.t->config.MeasureInterval = 0;
    for (const Case& c : cases) {
        rig.line.requests.clear();
        rig.line.sim.scenario().mainRate = {{0, 0.01}};
        for (auto& column : rig.t->run.ReceivedMatrix) {
            column.fill(0);
        }
        rig.t->run.RowMeasuringTime = c.seconds;
        rig.t->run.RepetitionIndex = 2;
        ASSERT_EQ(MeasureDish(2, rig.spectrumPath()), DishOutcome::Counted) << c.seconds;
        std::vector<int> times;
        for (const auto& r : rig.line.decoded()) {
            if (r.code == SimulatedLine::codeByte(3)) {
                times.push_back(r.value);
            }
        }
        EXPECT_EQ(times, c.parts) << c.seconds;
        qint64 expected = 0;
        for (int part : c.parts) {
            expected += automatsim::countsFor(rig.line.sim.scenario(), 1, part, part).main;
        }
        EXPECT_EQ(rig.t->counts.Imp_ACO, expected) << c.seconds;
        QFile file(rig.spectrumPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData()), c.timeField) << c.seconds;
        qint64 sum = 0;
        for (int ch = 1; ch <= 1024; ++ch) {
            sum += countAt(bytes, 2, ch);
        }
        EXPECT_EQ(sum, expected) << c.seconds;
    }
}

TEST(MeasureDishTest, ADishMarkedErIsNotCounted) {
    DishRig rig;
    const struct {
        const char* code;
        DishOutcome outcome;
    } cases[] = {
        {"Er", DishOutcome::Skipped}, {"ER", DishOutcome::Counted}, {"Er ", DishOutcome::Counted}};
    for (const auto& c : cases) {
        rig.line.requests.clear();
        rig.grid().setCell(1, 1, QString::fromUtf8(c.code));
        rig.grid().setCol(4);
        EXPECT_EQ(MeasureDish(1, rig.spectrumPath()), c.outcome) << c.code;
        EXPECT_EQ(rig.grid().col(), 1) << c.code;
        if (c.outcome == DishOutcome::Skipped) {
            EXPECT_EQ(rig.codes(), QStringLiteral("9")) << c.code;
            EXPECT_EQ(rig.t->counts.Imp_ACO, 0);
        }
    }
}

TEST(MeasureDishTest, WithoutADetectorNothingIsCountedOrTransferred) {
    DishRig rig;
    rig.t->config.DetectorType = 0;
    EXPECT_EQ(MeasureDish(1, rig.spectrumPath()), DishOutcome::Skipped);
    EXPECT_EQ(rig.codes(), QStringLiteral("9"));
    EXPECT_EQ(rig.t->counts.Imp_ACO, 0);
    EXPECT_FALSE(QFile::exists(rig.spectrumPath()));
}

TEST(MeasureDishTest, AStopAtEveryWaitEndsTheRepetition) {
    struct Case {
        const char* where;
        double at;  // [s] virtual time of the stop
        const char* codes;
        bool menusRestored;
    };
    // Dish move ~1.1 s, condition wait 3 s, count 10 s.
    const Case cases[] = {
        {"dish move", 0.5, "9", true},
        {"condition wait", 2.5, "9", false},
        {"count", 8.0, "9 3 5 6", true},
    };
    for (const Case& c : cases) {
        RunRig rig;
        rig.fill({{"VZO", "10", "1"}});
        rig.t->run.CurrentDishNo = 1;
        rig.t->run.RowMeasuringTime = 10;
        rig.t->run.RepetitionIndex = 1;
        rig.t->config.SaveSpectraFlag = 1;
        const QString path = QDir(rig.t.dataFolder()).filePath(QStringLiteral("x_01.SPK"));
        rig.t.clock.at(c.at, [&] { rig.t->run.RunState = 2; });
        EXPECT_EQ(MeasureDish(1, path), DishOutcome::Stopped) << c.where;
        EXPECT_EQ(rig.codes(), QString::fromLatin1(c.codes)) << c.where;
        EXPECT_EQ(rig.t->run.RunState, 2) << c.where;
        EXPECT_EQ(!rig.menuStates.empty(), c.menusRestored) << c.where;
        EXPECT_FALSE(QFile::exists(path)) << c.where;
    }
}

TEST(MeasureDishTest, AStopInTheLastPassOfTheConditionWaitIsKept) {
    DishRig rig;
    // The stop comes with the events of the wait's last pass, whose test then ends the wait.
    bool scheduled = false;
    rig.t.clock.onSleep = [&] {
        if (!scheduled && rig.t->statusBar.text(1).endsWith(QStringLiteral("2/3 [s]"))) {
            scheduled = true;
            rig.t.clock.at(rig.t.clock.elapsed(), [&] { rig.t->run.RunState = 2; });
        }
    };
    EXPECT_EQ(MeasureDish(1, rig.spectrumPath()), DishOutcome::Stopped);
    EXPECT_TRUE(scheduled);
    EXPECT_TRUE(rig.t->statusBar.text(1).endsWith(QStringLiteral("3/3 [s]")));
    EXPECT_EQ(rig.codes(), QStringLiteral("9"));
}
