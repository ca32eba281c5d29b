#pragma once

#include "controls/long_timer.h"
#include "platform/clock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <limits>

// Mains or battery: the status panels, the UPS timer and the power-failure shutdown's state.
// The waits of the link poll the power; between commands the power poll timer does.

// True on mains power or when the power source cannot tell, false on battery; shows the
// matching one of status panels 4 (mains) and 5 (battery).
bool IsOnMainsPower();

// The UPS timer follows the power source: armed on battery while UPS mode is on, off on mains,
// on a source that cannot tell, and with UPS mode off. It is set only when that changes, so an
// armed timer keeps counting from the moment the battery was first seen.
void SwitchUpsTimerByPowerSource();

// The power check of a running count while UPS mode is on: on battery, once the UPS timer runs
// and RunState is above 0, the running dish row (in the grid of the window MethodId names, the
// row its run handles, whatever row the operator has moved the cursor to; without a run the
// current row) turns RGB(255, 155, 155) from column 1 on and stays so; the current cell does
// not move. Then the UPS timer follows the power source.
void CheckUpsDuringRun();

// When a wait of the link polls the power: at its first pass, then at the power poll's own
// interval (PowerSupervision::kPollMs), not on every pass. A wait bounds its passes by next(),
// so a long wait with nothing on the line still polls on time.
class PowerPollSchedule {
public:
    // True when a poll is due at `now` [s, monotonic]; the next one is then an interval later.
    bool due(double now);
    // When the next poll is due [s, monotonic]; long past before the first.
    double next() const { return next_; }

private:
    double next_ = -std::numeric_limits<double>::infinity();
};

// The power-failure shutdown's state and the model of its countdown window Form5.
class PowerSupervision : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 kPollMs = 2000;       // the power poll between commands
    static constexpr qint32 kCountdownMs = 1000;  // Form5's tick
    // Form5's tick once the countdown has run out, until the line is free for its last steps.
    static constexpr qint32 kLineFreePollMs = 50;

    explicit PowerSupervision(Clock& clock);

    qint16 ShutdownCountdown = 0;  // [s] left; start-up sets 10 and nothing else resets it
    LongTimer PowerPoll;           // polls the power while no command does
    LongTimer Timer1;              // the countdown's tick, running from the shutdown on
    bool shutdownStarted = false;  // the shutdown runs once in a process
    // The countdown's end: Ending from the moment it has run out (the boxes are closed, and a
    // command that stood in one returns), LastSteps while its own STOP and dish move go out,
    // Ended once the process end is asked for.
    enum class End { No, Ending, LastSteps, Ended };
    End end = End::No;
    double endingSince = 0;  // [s, monotonic clock] when the countdown ran out
    // [s] the end's deadline once the countdown has run out: the exchange in flight may still
    // take a record's line time at the line's settings and its silence, after a probe for the
    // record a completed count owes; then the last steps (a STOP, the dish move) have these
    // seconds, and the process ends. About 30 s at 9600,O,8,1.
    static constexpr double kOwedRecordProbeSeconds = 2.0;
    static constexpr double kLastStepsSeconds = 8.0;
    // Writes the series of the run that has not yet written it as it stands, to the file the
    // series started with (whatever file its window shows by then): set by a series run once it
    // has begun and cleared by its end, unless the program was ending then and its writes were
    // refused. The countdown's last steps call it once, before their STOP.
    std::function<void()> unsavedSeries;
    // Calls unsavedSeries once, if a run left one: the way out's last write of what was counted.
    void writeUnsavedSeries();

    // Label1 of Form5; the design text until the first tick.
    QString Label1() const { return label1_; }
    void setLabel1(const QString& text);
    // Why the power-failure line is missing from the log; empty when it was written.
    QString logFault() const { return logFault_; }
    void setLogFault(const QString& fault);

Q_SIGNALS:
    void changed();

private:
    QString label1_ = QStringLiteral("Systém bude vypnutý o 10 sekúnd .");
    QString logFault_;
};
