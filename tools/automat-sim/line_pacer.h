#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>

namespace automatsim {

// The frame of one byte on the line: a start bit, the data bits, a parity bit unless the
// parity is none, the stop bits (11 at 8 data bits, odd parity and 1 stop bit).
double bitsPerByte(int dataBits, bool parity, double stopBits);

struct LineFrame {
    int baud = 9600;
    double bitsPerByte = 11;
};
// The settings in the program's text form "9600,O,8,1" (baud, parity N/O/E/M/S, data bits
// 5 to 8, stop bits 1, 1.5 or 2); nothing for any other text.
std::optional<LineFrame> parseLineFrame(const QString& settings);

// Holds answers back until their time and, at a baud rate, lets them out no faster than a
// serial line carries them, `bitsPerByte` bits a byte. A byte is let out once it has been
// carried whole. A short answer is let out in one piece when its last byte has arrived, so that
// only the split fault ever splits one; a data record trickles out.
class LinePacer {
public:
    static constexpr int WholeAnswerBytes = 16;

    // baud 0: no pacing, bytes go out at their due time.
    explicit LinePacer(int baud = 9600, double bitsPerByte = 11);

    void push(double due, QByteArray bytes);
    // The bytes that have arrived by `now` [s].
    QByteArray take(double now);
    // When take() next has something, if anything is waiting.
    std::optional<double> nextTime() const;
    bool empty() const { return queue_.empty(); }
    // Part of an answer is out and the rest is still on the line.
    bool midAnswer() const { return midAnswer_; }
    // Line time of one byte [s]; 0 without pacing.
    double byteSeconds() const { return byteSeconds_; }

private:
    struct Chunk {
        double due;
        QByteArray bytes;
    };
    // When the first byte of the chunk at the front may go out, and when the next release
    // of it is possible.
    double startOf(const Chunk& chunk) const;
    double nextReleaseOf(const Chunk& chunk) const;

    std::deque<Chunk> queue_;
    double byteSeconds_;
    double lineFree_ = 0;  // when the last byte let out has left the line
    bool midAnswer_ = false;
};

}  // namespace automatsim
