#pragma once

#include "core/automat_config.h"
#include "link/command_executor.h"

#include <QString>

#include <array>
#include <optional>
#include <variant>

// The service menu "S&ervis" apart from its window: the service commands, the value entries,
// the transfer into the spectrum window, the efficiency-notice switch and the method switches.
// The main window's handler (MDIautomat::m21_Click) shows the dialogs and closes every item.

// How a service item ended. An item that ran through (a cancelled or refused entry included:
// its message said why) leaves "SERVIS" in panel 1; one refused because the line or a run was
// busy, or whose command failed, leaves panel 1 with the reason.
enum class ServiceOutcome { Done, Refused, Failed };

// Why no service command may go out now: the program is ending (ProgramEndBegun; the reason
// names the power failure or the exit), a series run, a start key or a plateau measurement is
// running, or another command is waiting for its answer (its exchange would interleave with ours
// on the one line). Nothing when one may.
std::optional<QString> ServiceCommandRefusal();

// A service command through SendAutomatCommand. Refused while ServiceCommandRefusal gives a
// reason, which panel 1 then shows (and, during a series, its window's status bar: ShowRefusal),
// and nothing is sent. A stop left standing by an earlier
// command (RunState 2 outside a run) is cleared first: it would keep every later service
// command off the line.
std::optional<CommandEnd> SendServiceCommand(Command command, qint16 valueHigh = 0,
                                             qint16 valueLow = 0);
// Done for a command that ended well (or was stopped by the operator), Failed for the others,
// Refused for one that was not sent.
ServiceOutcome OutcomeOf(std::optional<CommandEnd> end);

// What a value entry sets.
enum class ServiceValue { ScintillationHv, ProportionalHv, SecondaryHv, MeasuringTime };
struct ValueRange {
    qint32 min = 0;
    qint32 max = 0;
};
inline constexpr ValueRange kServiceTimeRange{1, 16382};  // counting time [s]
// The values an entry takes: a high voltage [V] from the lowest MIN to the highest MAX of the
// detector's pairs in "Hranice VN", never below 0 V (a pair with MAX below MIN or not above 0
// counts for nothing; nothing when no pair is usable), a counting time within
// kServiceTimeRange.
std::optional<ValueRange> AllowedRange(ServiceValue value, const AutomatConfig& config);

// The operator's answer as the value to store and send, or the message that refuses it, which
// names the value and its range (or the limits not set). The answer must be one number by the
// settings dialogs' rule (ReadTypedValue), rounded halves to even, within AllowedRange.
std::variant<qint16, QString> ReadServiceValue(const QString& answer, ServiceValue value,
                                               const AutomatConfig& config);

// Runs the logic of the service items that need no window of their own: 1 conveyor
// initialisation, 3, 5, 8, 9 value entries, 4 transfer into the spectrum window, 6 start,
// 7 stop, 30 spectrum of the last dish. Nothing for any other index. An item that sends is
// refused with ServiceCommandRefusal's reason before anything, a value entry again after its
// prompt: a value that would not go out is not stored.
std::optional<ServiceOutcome> RunServiceItem(qint16 index);

// Once the program is ending (ProgramEndBegun) no service item acts but "&7-Stop": the others
// send a command or open a window that would stand over the way out. True, and the reason shown,
// when `index` is refused so.
bool ServiceItemRefusedAsProgramEnds(qint16 index);

// Item 33: the efficiency notices of the runs wait for the operator's answer (true) or show
// for 5 s; written to AUTOMAT.CFG at once.
void SetEfficiencyNoticeWaits(bool waits);

// Items 37 to 43: the optional methods, each with its configuration flag, its item in the
// method menu and its window.
struct MethodSwitch {
    qint16 serviceItem;
    qint16 AutomatConfig::*flag;
    const char* methodItem;
    const char* window;
};
inline constexpr std::array<MethodSwitch, 7> kMethodSwitches{{
    {37, &AutomatConfig::GeamEnabled, "m2_4", "Mereni6"},
    {38, &AutomatConfig::Pb210Enabled, "m2_7", "Mereni7"},
    {39, &AutomatConfig::BetaAlfaEnabled, "m2_8", "Mereni8"},
    {40, &AutomatConfig::Po210Enabled, "m2_5", "Mereni9"},
    {41, &AutomatConfig::AerosolEnabled, "m2_11", "Mereni10"},
    {42, &AutomatConfig::Beta7613Enabled, "m2_12", "Mereni11"},
    {43, &AutomatConfig::Ra226Enabled, "m2_13", "trasa01"},
}};
const MethodSwitch* MethodSwitchOfItem(qint16 serviceItem);

// Offers (flag -1) or withdraws (flag 0) a method and writes AUTOMAT.CFG. Withdrawing asks the
// method's window to close (the first five minimise, the others unload after their own checks)
// and sets MethodId 1. Returns false when nothing changed: during a run (panel 1 says so), or
// when the window would not close (its unsaved series kept).
bool SetMethodOffered(const MethodSwitch& method, bool offered);
