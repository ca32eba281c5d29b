#pragma once

#include "platform/clock.h"
#include "platform/serial_line.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// An in-memory line: records every byte written and answers from a script. Replies arrive at
// virtual times, so a test can make an answer slow, split or late.
// A byte's earliest arrival (lastReadArrivals) is the virtual time it arrived at: the program on
// the virtual clock waits on the line in every pump pass, where the real line dates a byte by
// the port's notification. What the fake leaves out: a byte that comes during a pause without
// events (WaitSeconds) the real line dates back to its look before the pause.
class FakeSerialLine final : public SerialLine {
public:
    struct Reply {
        QByteArray bytes;
        double delay = 0.01;  // [s] after the write
    };

    explicit FakeSerialLine(const Clock& clock) : clock_(clock) {}

    // The next write is answered by these replies; an empty list is silence. Writes beyond
    // the script go to `responder` when set, else are met with silence.
    void queueReplies(std::vector<Reply> replies) { script_.push_back(std::move(replies)); }
    void queueReply(QByteArray bytes, double delay = 0.01) {
        queueReplies({{std::move(bytes), delay}});
    }
    void queueSilence() { queueReplies({}); }
    std::function<std::vector<Reply>(const QByteArray& written)> responder;
    // Bytes that arrive `delay` seconds from now, unasked.
    void deliver(QByteArray bytes, double delay = 0);
    // The device goes away now (the adapter pulled out): an open port is lost with `reason`,
    // what was on its way never arrives, and writes and opens fail from then on.
    void vanish(const QString& reason);
    // The device is back (the adapter plugged in again): the next open succeeds.
    void plugIn() { gone_ = false; }
    QString device = QStringLiteral("/dev/ttyUSB0");

    bool failOpen = false;
    bool failWrite = false;

    std::vector<QByteArray> writes;  // every write, in order
    QByteArray written() const;      // all bytes written
    int opens = 0;
    int closes = 0;
    int parks = 0;
    // Every open, park and close in order ("open", "park", "resume", "close").
    std::vector<QString> portEvents;
    std::size_t scriptLeft() const { return script_.size(); }
    // When the next byte still on its way arrives (seconds on the clock), if any.
    std::optional<double> nextArrival() const;

    bool open() override;
    void close() override;
    // Keeps the device open; the next open() takes it up again with what has arrived dropped.
    void park() override;
    QByteArray readParked() override;
    bool isOpen() const override { return open_; }
    bool write(const QByteArray& bytes) override;
    int bytesWaiting() override;
    QByteArray readAll() override;
    QByteArray read(qsizetype maxBytes) override;
    std::vector<double> lastReadArrivals() const override;
    QString errorString() const override { return error_; }
    QString lostReason() const override { return lost_; }
    QString deviceName() const override { return device; }

private:
    struct Pending {
        double at;
        QByteArray bytes;
    };
    const Clock& clock_;
    void shut(bool park);
    void dropArrived();
    QByteArray takeArrived(qsizetype maxBytes);

    bool open_ = false;
    bool parked_ = false;
    bool gone_ = false;
    QString error_;
    QString lost_;
    std::deque<std::vector<Reply>> script_;
    std::vector<Pending> pending_;
    std::vector<Pending> lastRead_;  // as the last read handed them over
};
