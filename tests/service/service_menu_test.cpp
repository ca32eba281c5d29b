// The service items without their window, on the simulated automat: the bytes each sends, what
// the value entries store and refuse, the start and stop of a count, the refusals while the
// line or a run is busy, the transfer into the spectrum window and the last dish's spectrum.
#include "service/service_menu.h"

#include "core/config_file.h"
#include "core/program.h"
#include "detector/simulated_line.h"
#include "power/power_failure.h"
#include "service/mechanics_service.h"
#include "test_program.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <utility>

namespace {

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

automatsim::Scenario quickScenario() {
    automatsim::Scenario s;
    s.timing.initSeconds = 2;
    s.timing.handlingSeconds = 1;
    return s;
}

// A program on the simulated automat with the HV limits of a laboratory: scintillation 0-1500
// and 200-1200 V, proportional 500-2500 and 900-3000 V, secondary 300-1500 V.
struct ServiceRig {
    ServiceRig() : line(t, quickScenario()) {
        AutomatConfig& c = t->config;
        c.CommPortNumber = 1;
        c.DetectorType = 1;
        c.MagazineSize = 16;
        c.ChannelCount = 256;
        c.MethodId = 5;
        c.HvLimits.scintAlfa4 = {0, 1500};
        c.HvLimits.scintGean = {200, 1200};
        c.HvLimits.propAlfa5 = {500, 2500};
        c.HvLimits.propBeta = {900, 3000};
        c.HvLimits.secondary = {300, 1500};
        QObject::connect(&t->statusBar, &StatusBarModel::changed, [this](int panel) {
            if (panel == 1) {
                panel1 << t->statusBar.text(1);
            }
        });
    }

    // The text window answers `text`; what it showed is kept.
    struct Shown {
        QString title, prompt, preset;
    };
    void answer(const QString& text, Shown* shown = nullptr) {
        t.dialogs.answerModal([text, shown](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
            auto* prompt = d.findChild<QLabel*>(QStringLiteral("popis"));
            ASSERT_TRUE(edit && prompt);
            if (shown != nullptr) {
                *shown = {d.windowTitle(), prompt->text(), edit->text()};
            }
            edit->setText(text);
            d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"))->click();
        });
    }

    TestProgram t;
    SimulatedLine line;
    QStringList panel1;
};

TEST(ServiceValueEntry, TheAnswerIsStoredAndSentAsTwoBytes) {
    const struct {
        qint16 item;
        const char* answer;
        const char* preset;  // from the fields set below
        const char* title;
        const char* prompt;
        const char* sent;
        int stored;
        int probesLost = 0;  // before the command
    } cases[] = {
        {3, "1200,5", "700", "VN hlavného SCINT. detektora", "Vysoké napätie [V]", "0404b0", 1200},
        {3, " 1000 ", "700", "VN hlavného SCINT. detektora", "Vysoké napätie [V]", "0403e8", 1000},
        {3, "0", "700", "VN hlavného SCINT. detektora", "Vysoké napätie [V]", "040000", 0},
        {8, "2999.5", "1750", "VN hlavného PROPOR. detektora", "Vysoké napätie [V]", "010bb8",
         3000},
        {9, "450", "620", "VN ACO-sondy", "Vysoké napětí [V]", "0201c2", 450},
        {5, "16382", "100", "Čas měření", "čas merania [s]", "033ffe", 16382},
        {5, "12.5", "100", "Čas měření", "čas merania [s]", "03000c", 12},
        {5, " 12 ", "100", "Čas měření", "čas merania [s]", "03000c", 12},
        {5, "1,5", "100", "Čas měření", "čas merania [s]", "030002", 2},
        {5, "20", "100", "Čas měření", "čas merania [s]", "030014", 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ServiceRig r;
        Program& p = *r.t;
        r.line.sim.scenario().faults.line = {
            {automatsim::LineFaultKind::Silence, automatsim::ProbeByte, c.probesLost}};
        p.config.SlotHvScintillation = 700;
        p.config.SlotHvProportional = 1750;
        p.plateau.AcoHv = 620;
        p.config.ServiceMeasuringTime = 100;
        ServiceRig::Shown shown;
        r.answer(QString::fromUtf8(c.answer), &shown);

        EXPECT_EQ(RunServiceItem(c.item), ServiceOutcome::Done);
        EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
        EXPECT_EQ(shown.prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(shown.preset, QLatin1String(c.preset));
        ASSERT_EQ(r.line.requests.size(), 1u);
        EXPECT_EQ(r.line.requests[0], hex(c.sent));
        switch (c.item) {
            case 3:
            case 8:
                EXPECT_EQ(p.plateau.MainHv, c.stored);
                EXPECT_EQ(p.config.ProposedHv, c.stored);
                EXPECT_EQ(c.item == 3 ? p.config.SlotHvScintillation : p.config.SlotHvProportional,
                          c.stored);
                EXPECT_EQ(r.line.sim.state().mainHv, c.stored);
                break;
            case 9:
                EXPECT_EQ(p.plateau.AcoHv, c.stored);
                EXPECT_EQ(p.config.SecondaryHv, c.stored);
                EXPECT_EQ(r.line.sim.state().acoHv, c.stored);
                break;
            case 5:
                EXPECT_EQ(p.counts.MeasuringTime, c.stored);
                EXPECT_EQ(p.config.ServiceMeasuringTime, c.stored);
                EXPECT_EQ(r.line.sim.state().countingTime, c.stored);
                break;
        }
        EXPECT_TRUE(r.t.dialogs.messages().empty());
        // A probe's retry marks no count running: the editor, the working-point window and the
        // exit would take it for one.
        EXPECT_EQ(p.run.RunState, 0);
    }
}

TEST(ServiceValueEntry, AnAnswerOutsideItsLimitsOrNoNumberIsRefusedAndNothingSent) {
    const struct {
        qint16 item;
        const char* answer;
        const char* message;
    } cases[] = {
        {3, "1600",
         "VN hlavného SCINT. detektora [V]: hodnota 1600 musí byť od 0 do 1500. Príkaz nebol "
         "vyslaný."},
        {3, "-5",
         "VN hlavného SCINT. detektora [V]: hodnota -5 musí byť od 0 do 1500. Príkaz nebol "
         "vyslaný."},
        {3, "1E9",
         "VN hlavného SCINT. detektora [V]: hodnota 1E9 musí byť od 0 do 1500. Príkaz nebol "
         "vyslaný."},
        {8, "499.4",
         "VN hlavného PROPOR. detektora [V]: hodnota 499.4 musí byť od 500 do 3000. Príkaz nebol "
         "vyslaný."},
        {9, "1501",
         "VN ACO-sondy [V]: hodnota 1501 musí byť od 300 do 1500. Príkaz nebol vyslaný."},
        {3, "abc",
         "VN hlavného SCINT. detektora [V]: „abc“ nie je číslo; hodnota musí byť od 0 do 1500. "
         "Príkaz nebol vyslaný."},
        {8, "12OO",
         "VN hlavného PROPOR. detektora [V]: „12OO“ nie je číslo; hodnota musí byť od 500 do "
         "3000. Príkaz nebol vyslaný."},
        {9, "1,2,3",
         "VN ACO-sondy [V]: „1,2,3“ nie je číslo; hodnota musí byť od 300 do 1500. Príkaz nebol "
         "vyslaný."},
        // A blank between digits parts two numbers; they are not run together into 1000, 34 or 15.
        {3, " 1 000 ",
         "VN hlavného SCINT. detektora [V]: „1 000“ nie je číslo; hodnota musí byť od 0 do 1500. "
         "Príkaz nebol vyslaný."},
        {9, "3 4",
         "VN ACO-sondy [V]: „3 4“ nie je číslo; hodnota musí byť od 300 do 1500. Príkaz nebol "
         "vyslaný."},
        {5, "1 5",
         "Čas měření [s]: „1 5“ nie je číslo; hodnota musí byť od 1 do 16382. Príkaz nebol "
         "vyslaný."},
        {5, "16383", "Čas měření [s]: hodnota 16383 musí byť od 1 do 16382. Príkaz nebol vyslaný."},
        {5, "20000", "Čas měření [s]: hodnota 20000 musí byť od 1 do 16382. Príkaz nebol vyslaný."},
        {5, "0", "Čas měření [s]: hodnota 0 musí byť od 1 do 16382. Príkaz nebol vyslaný."},
        {5, "-5", "Čas měření [s]: hodnota -5 musí byť od 1 do 16382. Príkaz nebol vyslaný."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ServiceRig r;
        Program& p = *r.t;
        p.plateau.MainHv = 11;
        p.plateau.AcoHv = 22;
        p.config.ProposedHv = 33;
        p.config.SlotHvScintillation = 44;
        p.config.SlotHvProportional = 55;
        p.config.SecondaryHv = 66;
        p.counts.MeasuringTime = 77;
        p.config.ServiceMeasuringTime = 88;
        const AutomatConfig before = p.config;
        r.answer(QString::fromUtf8(c.answer));

        EXPECT_EQ(RunServiceItem(c.item), ServiceOutcome::Done);
        EXPECT_TRUE(r.line.requests.empty());
        EXPECT_TRUE(r.t.serial.writes.empty()) << "not even the probe";
        ASSERT_EQ(r.t.dialogs.messages().size(), 1u);
        EXPECT_EQ(r.t.dialogs.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(r.t.dialogs.messages()[0].title, QStringLiteral("Pozor"));
        EXPECT_TRUE(p.config == before);
        EXPECT_EQ(p.plateau.MainHv, 11);
        EXPECT_EQ(p.plateau.AcoHv, 22);
        EXPECT_EQ(p.counts.MeasuringTime, 77);
    }
}

// A pair with MAX below MIN, or never filled in (0 and 0), bounds nothing.
TEST(ServiceValueEntry, WithoutUsableLimitsNoVoltageGoesOut) {
    const struct {
        qint16 item;
        const char* message;
    } cases[] = {
        {3,
         "Hranice VN pre scintilačný detektor nie sú nastavené (Servis - Hranice VN), príkaz "
         "nebol vyslaný."},
        {8,
         "Hranice VN pre proporcionálny detektor nie sú nastavené (Servis - Hranice VN), "
         "príkaz nebol vyslaný."},
        {9,
         "Hranice VN pre vedľajší kanál nie sú nastavené (Servis - Hranice VN), príkaz nebol "
         "vyslaný."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ServiceRig r;
        auto& limits = r.t->config.HvLimits;
        limits.scintAlfa4 = {900, 800};
        limits.scintGean = {0, 0};
        limits.propAlfa5 = {0, 0};
        limits.propBeta = {600, 500};
        limits.secondary = {0, 0};
        r.answer(QStringLiteral("850"));
        EXPECT_EQ(RunServiceItem(c.item), ServiceOutcome::Done);
        EXPECT_TRUE(r.line.requests.empty());
        ASSERT_EQ(r.t.dialogs.messages().size(), 1u);
        EXPECT_EQ(r.t.dialogs.messages()[0].text, QString::fromUtf8(c.message));
    }
}

// The scintillation prompt spans "Alfa 4" and "GEAN" as a read of AUTOMAT.CFG keeps them: a
// GEAN pair of -5 to 4500 V from a file widens it to neither; no prompt goes below 0 V, even
// for a pair in memory that no read has repaired.
TEST(ServiceValueEntry, TheHvRangeSpansTheDetectorsPairsAsReadAndNeverBelow0V) {
    using Range = AutomatConfig::HvRange;
    const struct {
        const char* what;
        Range alfa4, gean;
        bool read;
        std::optional<ValueRange> range;
    } cases[] = {
        {"both pairs", {400, 1000}, {200, 1200}, true, ValueRange{200, 1200}},
        {"GEAN from a file beyond every limit", {0, 1500}, {-5, 4500}, true, ValueRange{0, 1500}},
        {"GEAN with MAX below MIN from a file", {400, 1000}, {900, 100}, true, ValueRange{0, 1000}},
        {"a negative MIN in memory", {0, 0}, {-50, 50}, false, ValueRange{0, 50}},
        {"no usable pair", {900, 800}, {0, 0}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AutomatConfig config;
        config.HvLimits.scintAlfa4 = c.alfa4;
        config.HvLimits.scintGean = c.gean;
        if (c.read) {
            applyReadRules(config);
        }
        const auto range = AllowedRange(ServiceValue::ScintillationHv, config);
        ASSERT_EQ(range.has_value(), c.range.has_value());
        if (range) {
            EXPECT_EQ(range->min, c.range->min);
            EXPECT_EQ(range->max, c.range->max);
        }
    }
}

TEST(ServiceValueEntry, CancellingStoresAndSendsNothing) {
    for (const qint16 item : {3, 5, 8, 9}) {
        SCOPED_TRACE(item);
        ServiceRig r;
        Program& p = *r.t;
        p.plateau.MainHv = 11;
        p.config.ProposedHv = 33;
        const AutomatConfig before = p.config;
        r.t.dialogs.closeModal();
        EXPECT_EQ(RunServiceItem(item), ServiceOutcome::Done);
        EXPECT_TRUE(r.t.serial.writes.empty());
        EXPECT_TRUE(p.config == before);
        EXPECT_EQ(p.plateau.MainHv, 11);
        EXPECT_TRUE(r.t.dialogs.messages().empty());
    }
}

TEST(ServiceCommands, InitialisationStartStopAndAVoltageAfterTheStop) {
    ServiceRig r;
    Program& p = *r.t;
    EXPECT_EQ(RunServiceItem(1), ServiceOutcome::Done);
    r.answer(QStringLiteral("2"));
    EXPECT_EQ(RunServiceItem(5), ServiceOutcome::Done);
    EXPECT_EQ(RunServiceItem(6), ServiceOutcome::Done);
    EXPECT_FALSE(r.line.sim.state().counting) << "the call returns when the count has ended";
    EXPECT_EQ(p.run.RunState, 1) << "whatever the count's outcome";
    EXPECT_EQ(RunServiceItem(7), ServiceOutcome::Done);
    EXPECT_EQ(p.run.RunState, 2);
    // The stop left standing does not shut the line to the next service command.
    r.answer(QStringLiteral("1000"));
    EXPECT_EQ(RunServiceItem(3), ServiceOutcome::Done);

    const std::vector<QByteArray> expected{hex("700000"), hex("030002"), hex("050000"), hex("06"),
                                           hex("0403e8")};
    EXPECT_EQ(r.line.requests, expected);
    EXPECT_EQ(r.line.sim.state().mainHv, 1000);
}

TEST(ServiceCommands, StopSendsOnlyWhileACountRuns) {
    for (const qint16 state : {0, 2, 4}) {
        SCOPED_TRACE(state);
        ServiceRig r;
        r.t->run.RunState = state;
        EXPECT_EQ(RunServiceItem(7), ServiceOutcome::Done);
        EXPECT_TRUE(r.t.serial.writes.empty());
        EXPECT_EQ(r.t->run.RunState, state);
    }
}

// Inside the counting wait of "Štart" the operator asks for a voltage, which is refused, and
// then for "Stop", which ends the count.
TEST(ServiceCommands, InsideACountOnlyStopGoesOut) {
    ServiceRig r;
    Program& p = *r.t;
    r.answer(QStringLiteral("30"));
    ASSERT_EQ(RunServiceItem(5), ServiceOutcome::Done);
    std::optional<ServiceOutcome> voltage, stop;
    QObject context;
    r.t.clock.at(r.t.clock.elapsed() + 5.0, [&] {
        voltage = RunServiceItem(3);
        stop = RunServiceItem(7);
    });
    EXPECT_EQ(RunServiceItem(6), ServiceOutcome::Done);

    EXPECT_EQ(voltage, ServiceOutcome::Refused);
    EXPECT_TRUE(r.panel1.contains(QStringLiteral(
        "Servisný príkaz nebol vyslaný: automat ešte neodpovedal na predchádzajúci príkaz.")));
    EXPECT_EQ(stop, ServiceOutcome::Done);
    // The stop item's STOP ends the count; the counting wait sends none of its own.
    const std::vector<QByteArray> expected{hex("03001e"), hex("050000"), hex("06")};
    EXPECT_EQ(r.line.requests, expected);
    EXPECT_LT(r.t.clock.elapsed(), 10.0) << "the count ended at the stop, not after 30 s";
    EXPECT_EQ(p.run.RunState, 1);
}

// "&7-Stop" chosen while another exchange waits for the automat, over a line that brings every
// answer 0.3 s late: held until that exchange has its answer, so no 06 goes out inside it and
// each exchange reads its own answer; it then stops a count that still runs, and only that.
TEST(ServiceCommands, StopInsideAnotherExchangeActsOnceItHasItsAnswer) {
    const struct {
        const char* name;
        const char* time;  // "čas merania [s]" typed first, if any
        bool countBefore;  // a count ran before, which leaves RunState 1
        qint16 item;       // chosen next; "Stop" 0.1 s later
        std::vector<QByteArray> requests;
        qint16 runState;
    } cases[] = {
        // STOP ends the count at the first poll of its wait.
        {"Štart, through its probe", "100", false, 6, {hex("030064"), hex("050000"), hex("06")}, 1},
        // The record comes whole, and no count runs for the stop to end.
        {"Prenos, during the record", nullptr, false, 4, {hex("070000")}, 0},
        {"Prenos after a count, during the record",
         "1",
         true,
         4,
         {hex("030001"), hex("050000"), hex("070000")},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceRig r;
        Program& p = *r.t;
        r.line.sim.scenario().timing.answerDelay = 0.3;
        if (c.time != nullptr) {
            r.answer(QString::fromLatin1(c.time));
            ASSERT_EQ(RunServiceItem(5), ServiceOutcome::Done);
        }
        if (c.countBefore) {
            ASSERT_EQ(RunServiceItem(6), ServiceOutcome::Done);
        }
        std::optional<ServiceOutcome> stop;
        r.t.clock.at(r.t.clock.elapsed() + 0.1, [&stop] { stop = RunServiceItem(7); });
        EXPECT_NE(RunServiceItem(c.item), ServiceOutcome::Failed);
        EXPECT_EQ(stop, ServiceOutcome::Done);
        EXPECT_EQ(r.line.requests, c.requests);
        EXPECT_EQ(p.run.RunState, c.runState);
        EXPECT_FALSE(r.line.sim.state().counting);
        if (c.item == 6) {
            EXPECT_LT(r.t.clock.elapsed(), 2.0) << "stopped, not counted out";
            EXPECT_EQ(p.link.AnswerBuffer, hex("06")) << "STOP read its own answer";
        } else {
            EXPECT_EQ(p.link.AnswerBuffer, QByteArray()) << "emptied after the transfer";
            EXPECT_FALSE(r.panel1.join(u'|').contains(QStringLiteral("Prenos dát zlyhal")));
        }
        EXPECT_EQ(r.t.serial.bytesWaiting(), 0) << "nothing left for the next exchange";
    }
}

// "&7-Stop" chosen again while the STOP of the first waits for its answer: one STOP, which reads
// its own answer, and the count stopped 5 s in counted 5 s.
TEST(ServiceCommands, AStopChosenWhileStopWaitsIsHeld) {
    ServiceRig r;
    Program& p = *r.t;
    r.line.sim.scenario().timing.answerDelay = 0.3;
    r.answer(QStringLiteral("30"));
    ASSERT_EQ(RunServiceItem(5), ServiceOutcome::Done);
    r.line.onRequest = [&r, stops = 0](const QByteArray& written) mutable {
        if (written == hex("050000")) {
            // 5 s after the start's answer, which comes 0.3 s after the start.
            r.t.clock.at(r.t.clock.elapsed() + 5.3, [] { RunServiceItem(7); });
        }
        if (written != hex("06")) {
            return;
        }
        // A STOP for the press while the first waits would bring another press with it, for
        // ever: pressed again once only.
        if (++stops > 1) {
            ADD_FAILURE() << "STOP number " << stops << " went out: the press while the first "
                          << "waited for its answer sent one of its own";
            return;
        }
        r.t.clock.at(r.t.clock.elapsed() + 0.1, [] { RunServiceItem(7); });
    };
    EXPECT_EQ(RunServiceItem(6), ServiceOutcome::Done);
    const std::vector<QByteArray> expected{hex("03001e"), hex("050000"), hex("06")};
    EXPECT_EQ(r.line.requests, expected);
    EXPECT_TRUE(r.panel1.contains(QStringLiteral("Prišla odpoveď - stav STOP.")));
    EXPECT_EQ(p.counts.MeasuringTime, 5);
    EXPECT_EQ(r.t.serial.bytesWaiting(), 0);
}

// "Čas" 100 s, "Štart", "Stop" 2.6 s into the count, "Štart" again: the second count is the
// automat's 100 s, not the 3 s the stopped one counted, so no STOP cuts it at 63 s. The transfer
// after each count shows the seconds that count counted: 3 after the stop, its set time after
// its end byte.
TEST(ServiceCommands, ACountAfterAStoppedOneRunsOnTheTimeLastSet) {
    ServiceRig r;
    Program& p = *r.t;
    std::vector<QString> shownTimes;
    p.requests.DrawSpectrum = [&](const SpectrumCopy&,
                                  const WindowRequests::SpectrumLabels& labels) {
        shownTimes.push_back(labels.values[0]);
    };
    r.answer(QStringLiteral("100"));
    ASSERT_EQ(RunServiceItem(5), ServiceOutcome::Done);
    r.line.onRequest = [&r, first = true](const QByteArray& written) mutable {
        if (written == hex("050000") && std::exchange(first, false)) {
            r.t.clock.at(r.t.clock.elapsed() + 2.6, [] { RunServiceItem(7); });
        }
    };
    ASSERT_EQ(RunServiceItem(6), ServiceOutcome::Done);
    EXPECT_EQ(p.counts.MeasuringTime, 3) << "the stopped count's seconds";
    ASSERT_EQ(RunServiceItem(4), ServiceOutcome::Done);

    const double secondStart = r.t.clock.elapsed();
    ASSERT_EQ(RunServiceItem(6), ServiceOutcome::Done);
    EXPECT_GT(r.t.clock.elapsed() - secondStart, 100.0) << "counted out";
    EXPECT_FALSE(r.panel1.contains(QStringLiteral("Meranie bolo ukončené z PC.")));
    EXPECT_EQ(p.counts.MeasuringTime, 100);
    ASSERT_EQ(RunServiceItem(4), ServiceOutcome::Done);

    const std::vector<QByteArray> expected{hex("030064"), hex("050000"), hex("06"),
                                           hex("070000"), hex("050000"), hex("070000")};
    EXPECT_EQ(r.line.requests, expected);
    EXPECT_EQ(shownTimes, (std::vector<QString>{QStringLiteral("3"), QStringLiteral("100")}));
}

// Refused while a run or a command is busy, and once the program is ending (whatever else is
// busy then): the reason in panel 1 and, while a series or its start owns the automat, in the
// series window's status bar too, where the run does not rewrite it every second.
TEST(ServiceCommands, NothingGoesOutWhileARunOrACommandIsBusy) {
    const struct {
        const char* busy;
        std::function<void(Program&)> make;
        const char* panel;
        const char* seriesWindow = "";  // whose status bar also shows the refusal
    } cases[] = {
        {"series run",
         [](Program& p) {
             p.run.RunActive = true;
             p.run.SeriesWindow = QStringLiteral("Mereni4");
         },
         "Servisný príkaz nebol vyslaný: prebieha meranie.", "Mereni4"},
        {"start key",
         [](Program& p) {
             p.run.StartActive = true;
             p.run.SeriesWindow = QStringLiteral("Mereni1");
         },
         "Servisný príkaz nebol vyslaný: prebieha meranie.", "Mereni1"},
        {"plateau", [](Program& p) { p.plateau.PlateauRunActive = -1; },
         "Servisný príkaz nebol vyslaný: prebieha meranie."},
        {"command", [](Program& p) { p.link.CommandInProgress = true; },
         "Servisný príkaz nebol vyslaný: automat ešte neodpovedal na predchádzajúci príkaz."},
        {"the exit's Áno", [](Program& p) { p.ExitConfirmed = true; },
         "Servisný príkaz nebol vyslaný: program sa ukončuje."},
        {"the exit's Áno while a series ends",
         [](Program& p) {
             p.ExitConfirmed = true;
             p.run.RunActive = true;
             p.run.SeriesWindow = QStringLiteral("Mereni4");
         },
         "Servisný príkaz nebol vyslaný: program sa ukončuje.", "Mereni4"},
        {"the power failure", [](Program& p) { p.powerSupervision.shutdownStarted = true; },
         "Servisný príkaz nebol vyslaný: po výpadku napájania sa program ukončuje."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.busy);
        ServiceRig r;
        Program& p = *r.t;
        for (const char* name : {"Mereni1", "Mereni4"}) {
            p.methodWindows.get(QLatin1String(name)).setStatusText(QStringLiteral("odhad"));
        }
        c.make(p);
        p.run.RunState = 2;
        p.run.CurrentDishNo = 7;
        p.config.ChannelCount = 4096;
        p.counts.CountsMatrix[0][10] = 99;
        for (const qint16 item : {1, 3, 4, 5, 6, 8, 9}) {
            SCOPED_TRACE(item);
            r.panel1.clear();
            EXPECT_EQ(RunServiceItem(item), ServiceOutcome::Refused);
            EXPECT_EQ(r.panel1, QStringList{QString::fromUtf8(c.panel)});
        }
        EXPECT_EQ(MoveDishFromService(3), ServiceOutcome::Refused);
        MechanicsService mechanics;
        mechanics.switchOn();
        EXPECT_FALSE(mechanics.serviceModeOn());
        for (const char* name : {"Mereni1", "Mereni4"}) {
            EXPECT_EQ(p.methodWindows.get(QLatin1String(name)).statusText(),
                      std::string_view(name) == c.seriesWindow ? QString::fromUtf8(c.panel)
                                                               : QStringLiteral("odhad"))
                << name;
        }

        EXPECT_TRUE(r.t.serial.writes.empty());
        EXPECT_TRUE(r.t.dialogs.calls.empty()) << "no value is asked for";
        EXPECT_EQ(p.run.RunState, 2) << "a run's stop is not cleared";
        EXPECT_EQ(p.run.CurrentDishNo, 7);
        EXPECT_EQ(p.config.ChannelCount, 4096);
        EXPECT_EQ(p.counts.CountsMatrix[0][10], 99);
    }
}

// Once the program is ending (the power-failure shutdown begun, or the exit answered "Áno") no
// item sends: chosen after it, the item asks nothing and sends nothing; a value typed as the
// program begins to end is neither stored nor sent. The line is the way out's, for its own STOP,
// dish move or 10 V.
TEST(ServiceCommands, NothingGoesOutOnceTheProgramIsEnding) {
    struct End {
        void (*begin)();
        const char* panel;
        qint16 runState;  // the shutdown's stop stands; the exit's "Áno" alone sets none
    };
    const End power{[] { PowerFailureShutdown(); },
                    "Servisný príkaz nebol vyslaný: po výpadku napájania sa program ukončuje.", 2};
    const End exit{[] { program().ExitConfirmed = true; },
                   "Servisný príkaz nebol vyslaný: program sa ukončuje.", 0};
    const struct {
        const char* what;
        qint16 item;
        const End& end;
        bool whileAsked;
    } cases[] = {
        {"the time chosen after the failure", 5, power, false},
        {"the time typed as the power fails", 5, power, true},
        {"the start chosen after the failure", 6, power, false},
        {"the time chosen after Áno", 5, exit, false},
        {"the start chosen after Áno", 6, exit, false},
        {"a voltage typed as Áno is given", 3, exit, true},
        {"the secondary voltage typed as the power fails", 9, power, true},
        {"the transfer chosen after Áno", 4, exit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceRig r;
        Program& p = *r.t;
        p.powerSupervision.ShutdownCountdown = 10;
        p.config.ServiceMeasuringTime = 100;
        p.counts.MeasuringTime = 77;
        p.config.SlotHvScintillation = 700;
        p.plateau.AcoHv = 400;
        int spectrumShown = 0;
        p.requests.ShowSpectrumWindow = [&spectrumShown] { ++spectrumShown; };
        if (c.whileAsked) {
            r.t.dialogs.answerModal([begin = c.end.begin](QDialog& d) {
                begin();
                d.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("800"));
                d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"))->click();
            });
        } else {
            c.end.begin();
        }
        EXPECT_EQ(RunServiceItem(c.item), ServiceOutcome::Refused);
        EXPECT_TRUE(r.t.serial.writes.empty()) << "not even the probe";
        EXPECT_EQ(r.t.dialogs.calls.size(), c.whileAsked ? 1u : 0u);
        EXPECT_EQ(spectrumShown, 0);
        EXPECT_EQ(p.config.ServiceMeasuringTime, 100);
        EXPECT_EQ(p.counts.MeasuringTime, 77);
        EXPECT_EQ(p.config.SlotHvScintillation, 700);
        EXPECT_EQ(p.plateau.AcoHv, 400);
        EXPECT_EQ(p.statusBar.text(1), QString::fromUtf8(c.end.panel));
        EXPECT_EQ(p.run.RunState, c.end.runState) << "the way out's stop is not cleared";
    }
}

TEST(ServiceCommands, TheDishMoveSendsTheChosenDish) {
    const struct {
        int dish;
        const char* sent;
        int probesLost = 0;  // before the move
    } cases[] = {{5, "710500"}, {16, "711000"}, {0, "710000"}, {3, "710300", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dish);
        ServiceRig r;
        r.line.sim.scenario().faults.line = {
            {automatsim::LineFaultKind::Silence, automatsim::ProbeByte, c.probesLost}};
        r.t.desktop.setWaitPointer(true);
        EXPECT_EQ(MoveDishFromService(c.dish), ServiceOutcome::Done);
        ASSERT_EQ(r.line.requests.size(), 1u);
        EXPECT_EQ(r.line.requests[0], hex(c.sent));
        EXPECT_EQ(r.t->run.CurrentDishNo, c.dish);
        EXPECT_EQ(r.line.sim.state().dishInPosition, c.dish);
        EXPECT_FALSE(r.t.desktop.waitPointer());
        EXPECT_EQ(r.t->run.RunState, 0) << "no count runs for a probe's retry";
    }
    ServiceRig r;
    EXPECT_EQ(MoveDishFromService(17), ServiceOutcome::Refused) << "no 17th dish in 16";
    EXPECT_TRUE(r.t.serial.writes.empty());
}

TEST(ServiceCommands, AFailedCommandIsReported) {
    ServiceRig r;
    r.line.sim.scenario().faults.line.push_back({automatsim::LineFaultKind::Silence, 0x70, -1});
    EXPECT_EQ(RunServiceItem(1), ServiceOutcome::Failed);
    EXPECT_EQ(r.t->statusBar.text(1), QStringLiteral("Nepřišla žiadna odpoveď !"));
}

// "Prenos dát do PC" after a count of 10 s: 5000 main and 15 secondary counts.
TEST(ServiceSpectrum, TheTransferDrawsTheRecordInTheSpectrumWindow) {
    ServiceRig r;
    Program& p = *r.t;
    auto& scenario = r.line.sim.scenario();
    scenario.channelCount = 4096;
    scenario.mainCounts = {{0, 5000}};
    scenario.secondaryRate = {{0, 1.5}};
    p.config.ChannelCount = 4096;
    for (auto& window : p.config.RoiBounds) {
        window = {1, 1024};
    }
    p.config.ProposedHv = 850;
    p.config.SecondaryHv = 600;
    p.counts.CountsMatrix[3][500] = 7;
    std::vector<std::size_t> shownAfter;
    std::vector<WindowRequests::SpectrumLabels> drawn;
    std::vector<std::array<qint16, 5>> visible;
    p.requests.ShowSpectrumWindow = [&] { shownAfter.push_back(r.line.requests.size()); };
    p.requests.DrawSpectrum = [&](const SpectrumCopy&,
                                  const WindowRequests::SpectrumLabels& labels) {
        drawn.push_back(labels);
        visible.push_back(p.spectrum.SpectrumVisible);
    };
    r.answer(QStringLiteral("10"));
    ASSERT_EQ(RunServiceItem(5), ServiceOutcome::Done);
    ASSERT_EQ(RunServiceItem(6), ServiceOutcome::Done);

    EXPECT_EQ(RunServiceItem(4), ServiceOutcome::Done);
    EXPECT_EQ(r.line.requests.back(), hex("070000"));
    EXPECT_EQ(shownAfter, std::vector<std::size_t>{2}) << "shown before the transfer";
    ASSERT_EQ(drawn.size(), 1u);
    const WindowRequests::SpectrumLabels expected{
        QStringLiteral("0"),
        {QStringLiteral("10"), QStringLiteral("850"), QStringLiteral("600"), QStringLiteral("5000"),
         QStringLiteral("5000"), QStringLiteral("15")},
        QString()};
    EXPECT_EQ(drawn[0], expected);
    EXPECT_EQ(visible[0], (std::array<qint16, 5>{1, 0, 0, 0, 0}));
    EXPECT_EQ(p.config.ChannelCount, 1024) << "and it stays so";
    EXPECT_EQ(p.counts.CountsMatrix[3][500], 0) << "cleared before the transfer";
    EXPECT_TRUE(p.link.AnswerBuffer.isEmpty());
}

TEST(ServiceSpectrum, TheLastDishShowsItsFiveRepetitions) {
    const struct {
        qint16 channelCount;
        int lastChannel;  // the label's channel, counted from 1
    } cases[] = {{256, 256}, {1024, 1024}, {4096, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channelCount);
        ServiceRig r;
        Program& p = *r.t;
        p.config.ChannelCount = c.channelCount;
        for (int k = 0; k < 5; ++k) {
            for (int ch = 0; ch < 1024; ++ch) {
                p.run.ReceivedMatrix[k][ch] = (k + 1) * 10000 + ch + 1;
            }
        }
        p.counts.CountsMatrix[2][c.lastChannel] = -1;  // beyond the channels: kept
        std::vector<WindowRequests::SpectrumLabels> drawn;
        int shown = 0;
        p.requests.ShowSpectrumWindow = [&] { ++shown; };
        p.requests.DrawSpectrum = [&](const SpectrumCopy&, const auto& labels) {
            drawn.push_back(labels);
        };

        EXPECT_EQ(RunServiceItem(30), ServiceOutcome::Done);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(p.counts.CountsMatrix[0][0], 10001);
        EXPECT_EQ(p.counts.CountsMatrix[4][c.lastChannel - 1], 50000 + c.lastChannel);
        if (c.lastChannel < 1024) {
            EXPECT_EQ(p.counts.CountsMatrix[2][c.lastChannel], -1);
        }
        EXPECT_EQ(p.spectrum.SpectrumVisible, (std::array<qint16, 5>{1, 1, 1, 1, 1}));
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].lastChannel, QString::number(10000 + c.lastChannel));
        EXPECT_TRUE(r.t.serial.writes.empty());
    }
}

}  // namespace
