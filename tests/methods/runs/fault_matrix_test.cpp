// The fault matrix: a whole BETA series from its start key on the simulated automat and the
// virtual clock, its answers carried at 9600 baud, one fault of the line, the instrument or the
// power, or a way out, in each row. Each row checks what the operator is told, where the automat
// is left, that the result file holds every dish finished before the fault with its spectrum
// file, and that a new series then starts and finishes.
#include "app/exit_sequence.h"
#include "methods/evaluation/beta_series.h"
#include "methods/toolbar/new_series.h"
#include "power/power_failure.h"
#include "results/dish_mca_file.h"
#include "run_rig.h"
#include "saved_series.h"
#include "service/service_menu.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

using automatsim::LineFault;
using automatsim::LineFaultKind;
using automatsim::Scenario;

const QString kEvaluated = QStringLiteral("Výsledky sú vyhodnotené");
const char* const kSums[] = {"100", "5000", "300"};  // the dishes' counts, one repetition each

// When the fault comes: before the start key, as the automat is asked to take dish 2 in (dish 1
// counted and saved by then), as dish 2's count is started or its record is asked for (the
// third: the detector check counts first), as dish 3's record is asked for, before the series'
// last move, or as that move (the fourth) is asked for.
enum class When {
    AtStart,
    AtDishTwo,
    AtDishTwosTime,
    AtDishTwosCount,
    AtDishTwosRecord,
    AtLastRecord,
    AtLastMove
};

struct Row {
    const char* fault;
    When when;
    std::function<void(RunRig&)> arm;
    const char* panel;           // panel 1 once the series has ended
    const char* box;             // the last critical box begins so; empty: none
    int dishLeft;                // the dish the automat holds in its measuring place afterwards
    int mainHv;                  // [V] the automat's main HV afterwards
    int dishesSaved;             // dishes 1.. whose counts the result file holds; -1: no file
    std::size_t unanswered = 0;  // the start's answers never asked for (name, HV, settling)
    bool programEnds = false;    // the power-failure shutdown or the exit ends the process
    int channels = 256;          // the automat's and the configuration's
    // The command codes sent in all ("3 5 7"), where the row names them.
    const char* commands = nullptr;
    int baud = 9600;  // the line's and the configuration's
};

constexpr int kSafeHv = 10;  // [V] the exit leaves both supplies at

void silence(RunRig& rig, quint8 request) {
    rig.line.sim.scenario().faults.line = {LineFault{LineFaultKind::Silence, request, -1}};
}

quint8 byteOf(qint16 code) {
    return static_cast<quint8>(SimulatedLine::codeByte(code));
}

void upsModeWithBatteryFromNowOn(RunRig& rig) {
    auto& t = rig.t;
    t->config.UpsModeOn = -1;
    t->UPS.setInterval(15'000);
    t->powerSupervision.ShutdownCountdown = 10;
    InstallPowerSupervision();
    t.power.state = PowerSupply::Battery;
}

// The main window's close `after` seconds from now, "Áno" to the exit question, and the main
// window's quit timer: every 0.5 s it finishes a pending exit, and once the exit is through
// (QuitFlag -1) the program ends.
void exitAfter(RunRig& rig, double after) {
    auto& t = rig.t;
    const auto exit = std::make_shared<ExitSequence>();
    const double at = t.clock.elapsed() + after;
    t.clock.at(at, [&t, exit] {
        t.dialogs.answer(MsgAnswer::Yes);
        exit->ConfirmExit();
    });
    for (int tick = 1; tick <= 180; ++tick) {
        t.clock.at(at + 0.5 * tick, [&t, exit] {
            if (!t.desktop.endedWith.empty()) {
                return;
            }
            exit->continuePending();
            if (t->QuitFlag == -1) {
                t->run.RunState = 2;
                appDesktop().endProcess(0);
            }
        });
    }
}

void powerFailsAfter(RunRig& rig, double after) {
    rig.t->powerSupervision.ShutdownCountdown = 10;
    rig.t.clock.at(rig.t.clock.elapsed() + after, [] { PowerFailureShutdown(); });
}

// Servis, "&7-Stop".
void serviceStopAfter(RunRig& rig, double after) {
    rig.t.clock.at(rig.t.clock.elapsed() + after, [] { RunServiceItem(7); });
}

// The window's own stop key.
void stopKeyAfter(RunRig& rig, double after) {
    rig.t.clock.at(rig.t.clock.elapsed() + after,
                   [&rig] { rig.window->clickToolKey(QStringLiteral("stop")); });
}

// The main window's close `after` seconds from now, its question left standing: nobody answers.
void exitQuestionLeftOpenAfter(RunRig& rig, double after) {
    auto& t = rig.t;
    const auto exit = std::make_shared<ExitSequence>();
    t.clock.at(t.clock.elapsed() + after, [&t, exit] {
        t.dialogs.holdOpen();
        exit->ConfirmExit();
    });
}

// The request being sent is lost on the line, once.
void lostOnce(RunRig& rig, qint16 code) {
    rig.line.sim.scenario().faults.line.push_back(
        LineFault{LineFaultKind::Silence, byteOf(code), 1});
}

// The next `probes` probes go unanswered: the automat silent for about as many seconds.
void probesLost(RunRig& rig, int probes) {
    rig.line.sim.scenario().faults.line.push_back(
        LineFault{LineFaultKind::Silence, automatsim::ProbeByte, probes});
}

// Instead of the record being asked for, a byte every `every` seconds for `seconds`; the
// automat answers every other request behind it.
void babbleInPlaceOfTheRecord(RunRig& rig, double every, double seconds) {
    lostOnce(rig, 7);
    for (double at = every; at < seconds; at += every) {
        rig.t.serial.deliver(QByteArray(1, '\x41'), at);
    }
}

// The answer to the request being sent comes `lateBy` seconds late, once.
void answerLate(RunRig& rig, qint16 code, double lateBy) {
    auto& faults = rig.line.sim.scenario().faults;
    faults.line = {LineFault{LineFaultKind::Late, byteOf(code), 1}};
    faults.lateBy = lateBy;
}

// The main window's close 5 s into dish 2's count of 10 s; the question stands while the automat
// ends the count, and "Áno" comes 0.3 s after its end byte, which waits on the line meanwhile.
void exitQuestionOpenAcrossTheCountsEnd(RunRig& rig) {
    auto& t = rig.t;
    exitAfter(rig, 5.0);
    t.dialogs.onMessage = [&rig](const ScriptedDialogs::Call& call) {
        if (call.text != QStringLiteral("Želáte si končiť program QRV3-SK?")) {
            return;
        }
        auto& clock = rig.t.clock;
        while (rig.line.sim.state().counting) {
            clock.processEvents();
        }
        const double answerAt = clock.elapsed() + 0.3;
        while (clock.elapsed() < answerAt) {
            clock.processEvents();
        }
    };
}

// Three dishes of 10 s: background, the KCl standard, a sample; started from the start key
// under `name`, the HV question answered with the configured voltages.
void startSeries(RunRig& rig, const QString& name) {
    ClearSeries(*rig.window, Clearing::NewMeasurement);
    rig.fill({{"POZ", "10", "1"}, {"KCL", "10", "1"}, {"VZO", "10", "1"}});
    rig.grid().setCell(2, 3, QStringLiteral("KCl 1 g"));
    rig.t.dialogs.answerText(name);
    rig.t.dialogs.answer(MsgAnswer::Yes);
    rig.t.dialogs.closeModal();
    rig.window->clickToolKey(QStringLiteral("start"));
}

QString lastCriticalBox(const ScriptedDialogs& dialogs) {
    QString last;
    for (const auto& m : dialogs.messages()) {
        if (m.icon == MsgIcon::Critical) {
            last = m.text;
        }
    }
    return last;
}

}  // namespace

TEST(FaultMatrix, EveryFaultEndsClearlyKeepsTheFinishedDishesAndLeavesTheProgramUsable) {
    const char* noAnswer = "Nepřišla žiadna odpoveď !";
    const char* refused = "Nastala chyba v procedúre komunikácie s automatom QRV3 !";
    const char* ended = "Meranie je ukončené";
    const char* evaluated = "Výsledky sú vyhodnotené";
    const Row rows[] = {
        {"silence at 8 (mechanics initialisation)", When::AtStart,
         [](RunRig& r) { silence(r, byteOf(8)); }, noAnswer, "", 0, 0, -1, 2},
        {"silence at 1 (main HV)", When::AtStart, [](RunRig& r) { silence(r, byteOf(1)); },
         noAnswer, "", 0, 0, -1, 1},
        {"silence at 2 (secondary HV)", When::AtStart, [](RunRig& r) { silence(r, byteOf(2)); },
         noAnswer, "", 0, 1650, -1, 1},
        // The automat hears no move: dish 1 stays where it was counted.
        {"silence at 9 (dish move)", When::AtDishTwo, [](RunRig& r) { silence(r, byteOf(9)); },
         noAnswer, "", 1, 1650, 1},
        {"silence at 3 (counting time)", When::AtDishTwo, [](RunRig& r) { silence(r, byteOf(3)); },
         noAnswer, "", 0, 1650, 1},
        {"silence at 5 (start)", When::AtDishTwo, [](RunRig& r) { silence(r, byteOf(5)); },
         noAnswer, "", 0, 1650, 1},
        {"silence at 7 (data record)", When::AtDishTwo, [](RunRig& r) { silence(r, byteOf(7)); },
         noAnswer, "", 0, 1650, 1},
        // No probe gets through, so neither does the dish's way back.
        {"silence at the probe", When::AtDishTwo,
         [](RunRig& r) { silence(r, automatsim::ProbeByte); }, "Neprišla odpoveď !", "", 2, 1650,
         1},
        {"a wrong echo at 3", When::AtDishTwo,
         [](RunRig& r) {
             r.line.sim.scenario().faults.line = {
                 LineFault{LineFaultKind::WrongEcho, byteOf(3), -1}};
         },
         refused, refused, 0, 1650, 1},
        {"an answer split with a pause, every answer", When::AtDishTwo,
         [](RunRig& r) {
             r.line.sim.scenario().faults.line = {LineFault{LineFaultKind::SplitAnswer, {}, -1}};
         },
         evaluated, "", 0, 1650, 3},
        {"lid open", When::AtDishTwo,
         [](RunRig& r) { r.line.sim.scenario().faults.lidOpen = true; }, ended,
         "Je otvorené víko, meranie nebolo naštartované!", 0, 1650, 1},
        {"detector removed", When::AtDishTwo,
         [](RunRig& r) { r.line.sim.scenario().faults.detectorRemoved = true; }, ended,
         "Bol odobratý detektor, meranie bude ukončené.", 0, 1650, 1},
        {"detector changed", When::AtDishTwo,
         [](RunRig& r) { r.line.sim.scenario().faults.detectorChange = automatsim::Scintillation; },
         ended, "Bol zmenený detektor, štart musí byť opakovaný.", 0, 1650, 1},
        // Only the row is marked "Er"; the series goes on.
        {"dish 2 not in its position", When::AtStart,
         [](RunRig& r) {
             r.line.sim.scenario().moveStatus = {{2, 0x40}};
         },
         evaluated, "", 0, 1650, 3},
        {"a mechanics error (air pressure) at dish 2", When::AtDishTwo,
         [](RunRig& r) { r.line.sim.scenario().faults.mechanicsErrorBits = 0x10; }, ended,
         "Nastala chyba mechaniky :E4 nedostatočný tlak vzduchu,", 0, 1650, 1},
        // The program stops each count 60 s after its set time and takes its counts.
        {"a count that never ends", When::AtDishTwo,
         [](RunRig& r) { r.line.sim.scenario().faults.countNeverEnds = true; }, evaluated, "", 0,
         1650, 3},
        // The line is gone: the dish stays in the measuring place, still counting.
        {"the line closed 3 s into the count", When::AtDishTwo,
         [](RunRig& r) { r.line.sim.scenario().faults.dropLineInCount = 3.0; },
         "Spojenie s automatom cez /dev/ttyUSB0 bolo prerušené !",
         "Nastala chyba v procedúre komunikácie s automatom QRV3 !\rSpojenie s automatom cez "
         "/dev/ttyUSB0 bolo prerušené: zariadenie zmizlo zo systému.",
         2, 1650, 1},
        // The probe of the series' last move is retried: the series ends as without it.
        {"one probe lost before the last move", When::AtLastRecord,
         [](RunRig& r) {
             r.line.sim.scenario().faults.line = {
                 LineFault{LineFaultKind::Silence, automatsim::ProbeByte, 1}};
         },
         evaluated, "", 0, 1650, 3},
        // Held till the move is answered, the stop finds the series ended: it stops nothing.
        {"the service stop during the last move", When::AtLastMove,
         [](RunRig& r) { r.t.clock.at(r.t.clock.elapsed() + 0.05, [] { RunServiceItem(7); }); },
         evaluated, "", 0, 1650, 3},
        // The move's status byte is its own, not read into the exit's first 10-V answer.
        {"the exit during the last move", When::AtLastMove, [](RunRig& r) { exitAfter(r, 0.05); },
         "VN nastavené.", "", 0, kSafeHv, 3, 0, true, 256,
         "3 5 7 8 1 2 9 3 5 7 9 3 5 7 9 3 5 7 9 2 1"},
        // On battery from dish 2 on, 15 s allowed: the shutdown stops dish 3's count.
        {"a power failure in UPS mode", When::AtDishTwo, upsModeWithBatteryFromNowOn, nullptr, "",
         0, 1650, 2, 0, true},
        // A way out during a record (1.2 s for 256 channels, 19 s for 4096) lets it come whole:
        // the count had completed, and the dish keeps it. The series ends before the next dish,
        // the dish goes back, and the line is quiet for the exit's probe and its 10 V.
        {"the exit 0.5 s into dish 2's record", When::AtDishTwosRecord,
         [](RunRig& r) { exitAfter(r, 0.5); }, "VN nastavené.", "", 0, kSafeHv, 2, 0, true},
        {"the exit 2 s into dish 2's record of 4096 channels", When::AtDishTwosRecord,
         [](RunRig& r) { exitAfter(r, 2.0); }, "VN nastavené.", "", 0, kSafeHv, 2, 0, true, 4096},
        // The countdown ends while the record still comes: its dish move waits for it.
        {"a power failure 1.9 s into dish 2's record of 4096 channels", When::AtDishTwosRecord,
         [](RunRig& r) { powerFailsAfter(r, 1.9); }, nullptr, "", 0, 1650, 2, 0, true, 4096},
        // At 4800 baud the record takes 37.6 s: the end's deadline goes by the line's speed, and
        // the record still comes whole after the countdown has run out.
        {"a power failure 1.9 s into dish 2's record of 4096 channels at 4800 baud",
         When::AtDishTwosRecord, [](RunRig& r) { powerFailsAfter(r, 1.9); }, nullptr, "", 0, 1650,
         2, 0, true, 4096, nullptr, 4800},
        // Held until the record has come; the window's own stop key is grey meanwhile.
        {"the service stop 0.5 s into dish 2's record", When::AtDishTwosRecord,
         [](RunRig& r) { serviceStopAfter(r, 0.5); }, ended, "", 0, 1650, 2},
        // A count that ended with its end byte is complete, whatever way out comes after it: in
        // the pause before its record is asked for (10.1 s after its start; on the virtual clock
        // the way out acts at the record's probe), or with the exit's question open across the
        // end byte. The record is fetched, the dish kept, and the series ends before the next
        // dish.
        {"the exit in the pause after dish 2's end byte", When::AtDishTwosCount,
         [](RunRig& r) { exitAfter(r, 10.1); }, "VN nastavené.", "", 0, kSafeHv, 2, 0, true},
        {"the exit's question open across dish 2's end byte", When::AtDishTwosCount,
         exitQuestionOpenAcrossTheCountsEnd, "VN nastavené.", "", 0, kSafeHv, 2, 0, true},
        {"the window's stop key in the pause after dish 2's end byte", When::AtDishTwosCount,
         [](RunRig& r) { stopKeyAfter(r, 10.1); }, ended, "", 0, 1650, 2},
        {"a power failure in the pause after dish 2's end byte", When::AtDishTwosCount,
         [](RunRig& r) { powerFailsAfter(r, 10.1); }, nullptr, "", 0, 1650, 2, 0, true},
        // A power failure under the exit's question, left open 5 s into dish 2's count: the
        // count ends meanwhile, and once the countdown has closed the question its record is
        // fetched and the dish kept before the countdown's dish move.
        {"a power failure under the exit's question open across dish 2's end byte",
         When::AtDishTwosCount,
         [](RunRig& r) {
             exitQuestionLeftOpenAfter(r, 5.0);
             powerFailsAfter(r, 6.0);
         },
         nullptr, "", 0, 1650, 2, 0, true},
        // A way out 0.1 s into a command whose answer comes 0.3 s late: the answer is the
        // command's, and none is read as a later one's (the dish's way back, its status byte, a
        // 10-V command): no mechanics error, the dish back on the conveyor.
        {"the exit during dish 2's time, its echo 0.3 s late", When::AtDishTwosTime,
         [](RunRig& r) {
             answerLate(r, 3, 0.3);
             exitAfter(r, 0.1);
         },
         "VN nastavené.", "", 0, kSafeHv, 1, 0, true},
        {"a power failure during dish 2's start, its answer 0.3 s late", When::AtDishTwosCount,
         [](RunRig& r) {
             answerLate(r, 5, 0.3);
             powerFailsAfter(r, 0.1);
         },
         nullptr, "", 0, 1650, 1, 0, true},
        {"the exit during dish 2's move, its echo 0.3 s late", When::AtDishTwo,
         [](RunRig& r) {
             answerLate(r, 9, 0.3);
             exitAfter(r, 0.1);
         },
         "VN nastavené.", "", 0, kSafeHv, 1, 0, true},
        {"a power failure during dish 2's move, its echo 0.3 s late", When::AtDishTwo,
         [](RunRig& r) {
             answerLate(r, 9, 0.3);
             powerFailsAfter(r, 0.1);
         },
         nullptr, "", 0, 1650, 1, 0, true},
        // A mechanics error read while the exit unwinds (the way back's status byte) is told in
        // no box, which would hold the end: the exit goes on, the dish where it stuck.
        {"the exit in dish 2's count, a mechanics error on the way back", When::AtDishTwosCount,
         [](RunRig& r) {
             exitAfter(r, 4.0);
             r.t.clock.at(r.t.clock.elapsed() + 4.0,
                          [&r] { r.line.sim.scenario().faults.mechanicsErrorBits = 0x04; });
         },
         "VN nastavené.", "", 2, kSafeHv, 1, 0, true},
        // Once "Áno" is given nothing new starts: neither the window's start key (no name is
        // asked, no series follows) nor the service menu's "&6-Štart", pressed 2 s after it while
        // the stopped series unwinds; the exit goes on.
        {"the start key 2 s after the exit in dish 2's count", When::AtDishTwosCount,
         [](RunRig& r) {
             exitAfter(r, 4.0);
             r.t.clock.at(r.t.clock.elapsed() + 6.0,
                          [&r] { r.window->clickToolKey(QStringLiteral("start")); });
         },
         "VN nastavené.", "", 0, kSafeHv, 1, 0, true, 256, "3 5 7 8 1 2 9 3 5 7 9 3 5 6 9 2 1"},
        {"the service start 2 s after the exit in dish 2's count", When::AtDishTwosCount,
         [](RunRig& r) {
             exitAfter(r, 4.0);
             r.t.clock.at(r.t.clock.elapsed() + 6.0, [] { RunServiceItem(6); });
         },
         "VN nastavené.", "", 0, kSafeHv, 1, 0, true, 256, "3 5 7 8 1 2 9 3 5 7 9 3 5 6 9 2 1"},
        // The name comes during the countdown: the start touches nothing, the countdown puts
        // the dish back and ends the program.
        {"a power failure while the start asks the file name", When::AtStart,
         [](RunRig& r) {
             r.t->powerSupervision.ShutdownCountdown = 10;
             r.t.whileTextAsked(PowerFailureShutdown);
         },
         nullptr, "", 0, 0, -1, 2, true, 256, "9"},
        // The record of a count that completed is the dish's whatever way out comes: its request
        // lost on the line, it is asked for again through a stop key, the exit or a power
        // failure 1 s into its wait.
        {"dish 2's record request lost, the service stop 1 s into its wait",
         When::AtDishTwosRecord,
         [](RunRig& r) {
             lostOnce(r, 7);
             serviceStopAfter(r, 1.0);
         },
         ended, "", 0, 1650, 2},
        {"dish 2's record request lost, the service stop 1 s into its wait, 4096 channels",
         When::AtDishTwosRecord,
         [](RunRig& r) {
             lostOnce(r, 7);
             serviceStopAfter(r, 1.0);
         },
         ended, "", 0, 1650, 2, 0, false, 4096},
        {"dish 2's record request lost, the exit 1 s into its wait", When::AtDishTwosRecord,
         [](RunRig& r) {
             lostOnce(r, 7);
             exitAfter(r, 1.0);
         },
         "VN nastavené.", "", 0, kSafeHv, 2, 0, true},
        {"dish 2's record request lost, a power failure 1 s into its wait", When::AtDishTwosRecord,
         [](RunRig& r) {
             lostOnce(r, 7);
             powerFailsAfter(r, 1.0);
         },
         nullptr, "", 0, 1650, 2, 0, true},
        // Silent for six probes in the pause after the end byte: once the program is ending, the
        // owed record's probe keeps trying while the deadline leaves the record its time.
        {"the exit in the pause after dish 2's end byte, the automat silent 6 s",
         When::AtDishTwosCount,
         [](RunRig& r) {
             probesLost(r, 6);
             exitAfter(r, 10.1);
         },
         "VN nastavené.", "", 0, kSafeHv, 2, 0, true},
        {"a power failure in the pause after dish 2's end byte, the automat silent 6 s",
         When::AtDishTwosCount,
         [](RunRig& r) {
             probesLost(r, 6);
             powerFailsAfter(r, 10.1);
         },
         nullptr, "", 0, 1650, 2, 0, true},
        // A record late on the line is not read as the next command's answer (a dish move's
        // status byte): its wait ends on its silence, and it is drained before the record is
        // asked for again.
        {"the service stop 0.1 s into dish 2's record wait, the record 3.05 s late",
         When::AtDishTwosRecord,
         [](RunRig& r) {
             answerLate(r, 7, 3.05);
             serviceStopAfter(r, 0.1);
         },
         ended, "", 0, 1650, 2},
        {"the exit 0.1 s into dish 2's record wait, the record 4 s late", When::AtDishTwosRecord,
         [](RunRig& r) {
             answerLate(r, 7, 4.0);
             exitAfter(r, 0.1);
         },
         "VN nastavené.", "", 0, kSafeHv, 2, 0, true},
        {"dish 2's record 4.9 s late", When::AtDishTwosRecord,
         [](RunRig& r) { answerLate(r, 7, 4.9); }, evaluated, "", 0, 1650, 3},
        // The way back's status byte after the end's first bound ("Áno" 3 s into dish 2's count,
        // the deadline 41.8 s later) is drained before the exit's probe, and both 10-V commands
        // go out once each; at 25 s it comes within the unwinding.
        {"the exit in dish 2's count, the way back's status byte 42 s after the move",
         When::AtDishTwosCount,
         [](RunRig& r) {
             exitAfter(r, 3.0);
             r.t.clock.at(r.t.clock.elapsed() + 3.0,
                          [&r] { r.line.sim.scenario().timing.handlingSeconds = 42; });
         },
         "VN nastavené.", "", 0, kSafeHv, 1, 0, true, 256, "3 5 7 8 1 2 9 3 5 7 9 3 5 6 9 2 1"},
        {"the exit in dish 2's count, the way back's status byte 25 s after the move",
         When::AtDishTwosCount,
         [](RunRig& r) {
             exitAfter(r, 3.0);
             r.t.clock.at(r.t.clock.elapsed() + 3.0,
                          [&r] { r.line.sim.scenario().timing.handlingSeconds = 25; });
         },
         "VN nastavené.", "", 0, kSafeHv, 1, 0, true, 256, "3 5 7 8 1 2 9 3 5 7 9 3 5 6 9 2 1"},
        // Answers paced well below the line's rate (a slow adapter): a 4096-channel record at
        // 0.6 of 9600 baud takes 31 s, and comes whole.
        {"every answer at 0.6 of the line's rate, 4096 channels", When::AtStart,
         [](RunRig& r) { r.line.pacedBaud = 5760; }, evaluated, "", 0, 1650, 3, 0, false, 4096},
        // Once the program is ending, the run's way back keeps probing an automat silent for
        // 8 s, and then the exit's own steps have their time.
        {"the exit 1.5 s into dish 2's move, the automat then silent 8 s", When::AtDishTwo,
         [](RunRig& r) {
             probesLost(r, 8);
             exitAfter(r, 1.5);
         },
         "VN nastavené.", "", 0, kSafeHv, 1, 0, true},
        // A babble in place of the record holds its wait until twice its line time and its
        // silence (40.6 s); drains take what is owed and wait for no quiet, so that the exit's
        // probe and its 10-V commands still have their time.
        {"the exit 0.5 s into dish 2's record of 4096 channels, a byte every 100 ms in its place",
         When::AtDishTwosRecord,
         [](RunRig& r) {
             babbleInPlaceOfTheRecord(r, 0.1, 200);
             exitAfter(r, 0.5);
         },
         "VN nastavené.", "", 2, kSafeHv, 1, 0, true, 4096},
        // The program's own STOP 60 s past the set time, its answer 1 s late: a way out that
        // comes meanwhile ends the series, nothing of it follows.
        {"a count that never ends, the exit while the program's STOP waits", When::AtDishTwosCount,
         [](RunRig& r) {
             r.line.sim.scenario().faults.countNeverEnds = true;
             answerLate(r, 6, 1.0);
             exitAfter(r, 70.5);
         },
         "VN nastavené.", "", 0, kSafeHv, 1, 0, true, 256, "3 5 7 8 1 2 9 3 5 7 9 3 5 6 9 2 1"},
        {"a count that never ends, a power failure while the program's STOP waits",
         When::AtDishTwosCount,
         [](RunRig& r) {
             r.line.sim.scenario().faults.countNeverEnds = true;
             answerLate(r, 6, 1.0);
             powerFailsAfter(r, 70.5);
         },
         nullptr, "", 0, 1650, 1, 0, true, 256, "3 5 7 8 1 2 9 3 5 7 9 3 5 6 9 9"},
        // Pressed once the shutdown has begun, the start asks no name and sends nothing: the
        // countdown's dish move alone goes out.
        {"the start key after the power failure", When::AtStart,
         [](RunRig& r) {
             r.t->powerSupervision.ShutdownCountdown = 10;
             PowerFailureShutdown();
         },
         nullptr, "", 0, 0, -1, 3, true, 256, "9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        RunRig rig;
        auto& t = rig.t;
        SetBetaSettings(t->config);
        t->config.MainHvTable[2] = 1650;
        t->config.SecondaryHvTable[2] = 800;
        t->config.MeasureInterval = 0;
        t->config.SaveSpectraFlag = 1;
        t->config.ChannelCount = static_cast<qint16>(row.channels);
        rig.line.sim.scenario().channelCount = row.channels;
        rig.line.pacedBaud = row.baud;
        const QString settings = QStringLiteral("%1,O,8,1").arg(row.baud);
        t->config.CommSettings = settings;
        t.serial.setSettings(settings);
        rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 5000}, {3, 300}};
        if (row.when == When::AtStart) {
            row.arm(rig);
        } else {
            const bool move = row.when == When::AtDishTwo || row.when == When::AtLastMove;
            const int code = move                                ? 9
                             : row.when == When::AtDishTwosCount ? 5
                             : row.when == When::AtDishTwosTime  ? 3
                                                                 : 7;
            const int nth = row.when == When::AtDishTwo                                    ? 2
                            : row.when == When::AtDishTwosRecord || code == 5 || code == 3 ? 3
                                                                                           : 4;
            rig.line.onRequest = [&rig, &row, code, nth,
                                  seen = 0](const QByteArray& bytes) mutable {
                if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == code && ++seen == nth) {
                    row.arm(rig);
                }
            };
        }
        startSeries(rig, QStringLiteral("fault"));
        const double ended = t.clock.elapsed();
        while (t.clock.elapsed() < ended + 120) {  // the shutdown's countdown, where there is one
            t.clock.processEvents();
        }

        const auto& automat = rig.line.sim.state();
        if (row.panel != nullptr) {
            EXPECT_EQ(t->statusBar.text(1), QString::fromUtf8(row.panel));
        }
        const QString box = lastCriticalBox(t.dialogs);
        EXPECT_TRUE(QString::fromUtf8(row.box).isEmpty()
                        ? box.isEmpty()
                        : box.startsWith(QString::fromUtf8(row.box)))
            << box.toStdString();
        EXPECT_EQ(automat.dishInPosition, row.dishLeft);
        EXPECT_EQ(automat.mainHv, row.mainHv);
        if (row.mainHv == kSafeHv) {
            EXPECT_EQ(automat.acoHv, kSafeHv) << "the secondary supply before the main one";
        }
        EXPECT_FALSE(t->run.RunActive);
        // The editor, the review and the exit's STOP read 1 as a count that runs; a series that
        // counted every dish leaves no stop standing either, which the probe would not send under.
        EXPECT_NE(t->run.RunState, 1);
        if (row.dishesSaved == 3 && !row.programEnds) {
            EXPECT_EQ(t->run.RunState, 0);
        }
        EXPECT_EQ(t.desktop.endedWith, row.programEnds ? std::vector<int>{0} : std::vector<int>{});
        if (row.commands != nullptr) {
            EXPECT_EQ(rig.codes(), QString::fromLatin1(row.commands));
        }
        const auto saved = savedSeries(t->run.ResultFilePath);
        ASSERT_EQ(saved.has_value(), row.dishesSaved >= 0);
        for (int d = 1; saved && d <= 3; ++d) {
            const QString sum = saved->rowCells.at(static_cast<std::size_t>(d - 1)).value(10);
            const bool spectrum = QFile::exists(dishSpectrumPath(t->run.ResultFilePath, d));
            if (d == 2 && row.fault == std::string_view("dish 2 not in its position")) {
                EXPECT_EQ(sum, "0") << "the dish marked Er";
                EXPECT_FALSE(spectrum) << "the dish marked Er";
            } else if (d <= row.dishesSaved) {
                EXPECT_EQ(sum, kSums[d - 1]) << "dish " << d;
                EXPECT_TRUE(spectrum) << "dish " << d;
            } else {
                EXPECT_TRUE(sum.isEmpty()) << "dish " << d;
                EXPECT_FALSE(spectrum) << "dish " << d;
            }
        }
        EXPECT_EQ(t.dialogs.scriptLeft(), row.unanswered);
        t.dialogs.forgetScript();
        if (row.programEnds) {
            continue;
        }
        // The automat is mended and the adapter plugged in again: a new series runs through.
        rig.line.sim.scenario().faults = {};
        rig.line.sim.scenario().moveStatus.clear();
        rig.line.sim.scenario().detectorType = automatsim::Proportional;
        rig.line.onRequest = {};
        t.serial.plugIn();
        t.dialogs.calls.clear();
        startSeries(rig, QStringLiteral("again"));
        EXPECT_EQ(t->statusBar.text(1), kEvaluated);
        EXPECT_EQ(t.dialogs.scriptLeft(), 0u);
    }
}
