#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <map>
#include <optional>
#include <vector>

// What the simulated automat is and how it misbehaves. Everything here may be changed between
// exchanges (through AutomatSimulator::scenario()); the next request sees the change.
namespace automatsim {

// Detector types as the automat reports them in its start answers and data records.
enum DetectorType : int { NoDetector = 0, Scintillation = 1, Proportional = 2 };

// The first byte of a request, by which line faults pick the requests they spoil.
inline constexpr quint8 ProbeByte = 0x55;  // "U"
inline constexpr quint8 StopByte = 0x06;

// Channels of the program's channel windows: 1 to 256 with the short record, 1 to 1024 with
// the long one (where one window channel stands for four channels of the record).
struct ChannelWindow {
    int low = 20;
    int high = 120;
    bool operator==(const ChannelWindow&) const = default;
};

// A fault of the line itself: the automat hears the request but its answer goes wrong.
enum class LineFaultKind {
    Silence,      // the request is lost: no effect, no answer
    WrongEcho,    // effect as usual; the answer's first byte has bit 5 flipped ("U" -> "u"),
                  // a data record comes one byte too long
    SplitAnswer,  // an answer of two bytes or more comes in two halves, splitPause apart
    Late,         // effect as usual; the answer is held up on the line for lateBy
};

struct LineFault {
    LineFaultKind kind = LineFaultKind::Silence;
    std::optional<quint8> request;  // first byte of the requests it spoils; none: every request
    int times = -1;                 // requests still to spoil; -1: every one
    bool operator==(const LineFault&) const = default;
};

// Faults of the instrument, kept until cleared unless noted.
struct Faults {
    std::vector<LineFault> line;        // the first one that matches a request applies
    double splitPause = 0.5;            // [s] between the halves of a split answer
    double lateBy = 3.05;               // [s] a late answer comes after its usual time
    bool lidOpen = false;               // start refused: 05, then detector type + 4
    bool detectorRemoved = false;       // start refused: 05 03; records report no detector
    std::optional<int> detectorChange;  // at the next start: 05 and this type, once; then the
                                        // automat has that detector
    bool chamberNotEvacuated = false;   // start refused: 05 04
    quint8 mechanicsErrorBits = 0;      // ORed into every mechanics status byte
    bool mechanicsStuck = false;        // mechanics acknowledge but never send a status byte
    bool countNeverEnds = false;        // no end byte; only STOP ends the count
    // What ends a count, in one write: 0F ended normally, 0E aborted by the automat; more bytes
    // for a line that brings them in one read.
    QByteArray endBytes = QByteArray(1, '\x0F');
    // [s, the line's clock, not sped up] a count ends this long after its start answer,
    // whatever its set time (its record counts the set time); 0: the end byte goes out with the
    // start answer in one write, as a program that reads late finds them.
    std::optional<double> endByteAfterStart;
    bool secondaryHvRefused = false;  // command 02 is echoed wrong and its voltage not taken
    // [s, the line's clock, not sped up] after the next count begins, the line goes dead as if
    // its cable were pulled out: the transport closes the pseudo-terminal. Once.
    std::optional<double> dropLineInCount;
};

// Durations of the instrument. Mechanics and counting run `speed` times faster than real.
struct Timing {
    double answerDelay = 0.005;        // [s] from a request's last byte to its answer
    double frameTimeout = 0.5;         // [s] a command's three bytes follow each other within this
    double initSeconds = 12.0;         // [s] mechanics initialisation
    double handlingSeconds = 6.0;      // [s] lifting a dish between conveyor and measuring place
    double conveyorStepSeconds = 0.8;  // [s] conveyor travel per position
    double speed = 1.0;
};

struct Scenario {
    int detectorType = Scintillation;
    int channelCount = 256;  // 256: short record; 1024 or 4096: long record
    int magazineSize = 16;   // dishes 1 to magazineSize exist

    // Counts per dish. Dish 0 holds the defaults: for a dish without an entry of its own and
    // for a count with no dish in the measuring position.
    std::map<int, double> mainRate{{0, 1.0}};       // main detector [1/s]
    std::map<int, quint32> mainCounts;              // main counts of a complete count; wins over
                                                    // mainRate; a stopped count gets its share
    std::map<int, double> secondaryRate{{0, 0.2}};  // secondary channel [1/s]
    std::map<int, quint8> moveStatus;               // status byte after moving the dish into
                                                    // position (0x40: not in its position)
    ChannelWindow peak;  // window channels the main detector's pulses fall into

    // A detector with a plateau, for trying the working-point measurement: the main rates above
    // are reached from kneeEnd on, rising 1 % per 100 V beyond it; below kneeStart the main
    // detector counts nothing, between the two a straight share. The secondary channel counts
    // only from secondaryThreshold on. Without it the counts do not depend on the HV.
    struct Plateau {
        int kneeStart = 0;           // [V]
        int kneeEnd = 0;             // [V]
        int secondaryThreshold = 0;  // [V]
        bool operator==(const Plateau&) const = default;
    };
    std::optional<Plateau> plateau;

    Faults faults;
    Timing timing;
};

// Counts a dish gives for `counted` seconds of a count set to `set` seconds at the main and
// secondary HVs [V].
struct DishCounts {
    quint32 main = 0;
    quint32 secondary = 0;
};
DishCounts countsFor(const Scenario& scenario, int dish, double counted, int set, int mainHv = 0,
                     int secondaryHv = 0);

}  // namespace automatsim
