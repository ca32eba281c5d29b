#pragma once

#include <QByteArray>

#include <deque>
#include <optional>

namespace automatsim {

// Holds answers back until their time and, at a baud rate, lets them onto the line no faster
// than a real serial line carries them (10 bits a byte: start, 8 data, stop; the parity bit of
// the program's "9600,O,8,1" is left out, as the old line timings do not need it).
class LinePacer {
public:
    explicit LinePacer(int baud = 9600);  // 0: no pacing, bytes go out at their due time

    void push(double due, QByteArray bytes);
    // The bytes whose time on the line has come by `now` [s].
    QByteArray take(double now);
    // When take() next has something, if anything is waiting.
    std::optional<double> nextTime() const;
    bool empty() const { return queue_.empty(); }
    // Part of an answer is out and the rest waits for the line.
    bool midAnswer() const { return midAnswer_; }
    // Line time of one byte [s]; 0 without pacing.
    double byteSeconds() const { return byteSeconds_; }

private:
    struct Chunk {
        double due;
        QByteArray bytes;
    };
    std::deque<Chunk> queue_;
    double byteSeconds_;
    double lineFree_ = 0;  // when the last byte let out has left the line
    bool midAnswer_ = false;
};

}  // namespace automatsim
