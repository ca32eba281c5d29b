#pragma once

#include "automat_simulator.h"
#include "chunk_delay.h"
#include "line_pacer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTemporaryDir;
class QTimer;

namespace automatsim {

// A file descriptor closed when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();

private:
    int fd_ = -1;
};

// Runs an AutomatSimulator at the master side of a pseudo-terminal in the caller's event loop:
// the program opens the slave path as its serial port. Answers go out at their time stamps,
// paced at the baud rate.
class PtyTransport : public QObject {
    Q_OBJECT

public:
    struct Options {
        int baud = 9600;  // 0: no pacing
        // [s]; default: a monotonic clock started by open(). An injected clock may jump: the
        // transport looks at it at least every 20 ms, and poll() serves it at once.
        std::function<double()> clock;
        double bitsPerByte = 11;     // a byte's frame on the line: start, 8 data, parity, stop
        ChunkDelaySettings delay{};  // what the paced bytes meet on their way to the program
        // slavePath() a link of the line's own in a temporary folder, gone with the line: a
        // program that opens its port again after a drop cannot reach the pseudo-terminal that
        // took over the freed number meanwhile, so lines of parallel tests never meet. A
        // process that is killed leaves the folder behind.
        bool ownNode = true;
    };

    explicit PtyTransport(Scenario scenario, QObject* parent = nullptr);
    PtyTransport(Scenario scenario, Options options, QObject* parent = nullptr);
    ~PtyTransport() override;

    // Opens the pseudo-terminal in raw mode and starts serving it; false with errorString().
    bool open();
    // What the program opens as its serial port: Options::ownNode's link, else the slave side.
    QString slavePath() const { return slavePath_; }
    QString errorString() const { return error_; }

    AutomatSimulator& simulator() { return simulator_; }
    // Sends whatever has fallen due by the clock's present time.
    void poll() { serve(); }
    // Closes the pseudo-terminal as if the cable were pulled out: the program's port hangs up
    // and the slave path is gone. Also done by the scenario's Faults::dropLineInCount.
    void dropLine();

    // Told of every exchange: "<time> -> bytes" from the program, "<time> <- bytes" to it.
    std::function<void(const QString&)> trace;

Q_SIGNALS:
    void lineDropped();

private:
    void readRequests();
    void serve();
    void writePending();
    void armTimer();
    double now() const;
    void fail(const QString& what);
    void log(const QString& text) const;

    AutomatSimulator simulator_;
    Options options_;
    LinePacer pacer_;
    ChunkDelay delay_;
    UniqueFd master_;
    UniqueFd slaveHold_;  // keeps the line up while the program has its port closed
    std::unique_ptr<QTemporaryDir> nodeFolder_;  // of Options::ownNode's link
    QString slavePath_;
    QString error_;
    QByteArray unwritten_;  // taken from the pacer but not yet accepted by the pty
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QTimer* timer_ = nullptr;
    bool injectedClock_ = false;
};

}  // namespace automatsim
