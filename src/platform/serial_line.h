#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

class Clock;

// Line settings in the old program's text form "9600,O,8,1": baud, parity (N, O, E, M, S),
// data bits, stop bits (1, 1.5 or 2).
struct SerialSettings {
    int baud = 9600;
    char parity = 'O';
    int dataBits = 8;
    double stopBits = 1;
};
std::optional<SerialSettings> parseSerialSettings(const QString& text);

// The device behind port number N ("Com N"): $QRV3_COM<N> when set, else /dev/ttyS<N-1>.
// Port 0 is demonstration mode and has no device.
QString serialDeviceForPort(int portNumber);

// The one serial line to the automat. Port number and settings are kept while the line is
// closed and apply at the next open, as the old serial control did.
class SerialLine {
public:
    virtual ~SerialLine() = default;

    void setPortNumber(int portNumber) { portNumber_ = portNumber; }
    int portNumber() const { return portNumber_; }
    // Keeps the text; returns a warning when the line cannot use it as it stands.
    QString setSettings(const QString& settings);
    QString settings() const { return settings_; }
    void setInputBufferSize(int bytes) { inputBufferSize_ = bytes; }
    int inputBufferSize() const { return inputBufferSize_; }

    // False with errorString() set when the port cannot be opened.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Ends an exchange where the old program closed the port between two commands of a
    // sequence. The line then behaves as closed (isOpen() false, nothing read or sent, what has
    // arrived and whatever arrives until the next open() is discarded), but a line may keep the
    // device open, so that the next open() costs no system open, lock file or settings; close()
    // really closes it. By default the same as close().
    virtual void park() { close(); }
    // While parked: what has arrived since park(), which the next open() would discard, read now
    // (a count's end byte may be among it). Empty on a line that is open or closed.
    virtual QByteArray readParked() { return {}; }
    virtual bool isOpen() const = 0;
    // False with errorString() set when the bytes could not all be handed to the port.
    virtual bool write(const QByteArray& bytes) = 0;
    // Bytes received and not yet read.
    virtual int bytesWaiting() = 0;
    virtual QByteArray readAll() = 0;
    // At most `maxBytes` of them, the first; the rest stays waiting.
    virtual QByteArray read(qsizetype maxBytes) = 0;
    // For each byte the last read (read, readAll, readParked) handed over, in order: the earliest
    // moment it can have come [s, the program's monotonic clock], the line's last look at the
    // device that did not find it yet. Empty when the line cannot tell: then any byte may have
    // come at any time.
    virtual std::vector<double> lastReadArrivals() const { return {}; }
    virtual QString errorString() const = 0;

    // Why the device went away under the open port (a USB adapter pulled out, the far end of the
    // line closed), in words for the operator; empty while the line is sound. Noticed while the
    // line is polled (bytesWaiting, the event loop, write). Nothing more arrives on a lost port
    // and nothing can be sent; close() clears it, and an open fails while the device is gone.
    virtual QString lostReason() const = 0;
    bool isLost() const { return !lostReason().isEmpty(); }
    // The device the port number stands for, for the operator's messages.
    virtual QString deviceName() const { return serialDeviceForPort(portNumber_); }

private:
    int portNumber_ = 0;
    QString settings_ = QStringLiteral("9600,O,8,1");
    int inputBufferSize_ = 21000;
};

// Looks at the device whenever the program does (bytesWaiting, readParked) and whenever the
// event loop is about to wait, open or parked alike: bytes the port's notification brings while
// the loop waited on an empty device came at that notification, others (after a pause that
// handled no event) no earlier than the look before them. Times on `clock`'s monotonic seconds.
class QtSerialLine final : public SerialLine {
public:
    explicit QtSerialLine(const Clock& clock);
    bool open() override;
    void close() override;
    void park() override;
    QByteArray readParked() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    int bytesWaiting() override;
    QByteArray readAll() override;
    QByteArray read(qsizetype maxBytes) override;
    std::vector<double> lastReadArrivals() const override;
    QString errorString() const override;
    QString lostReason() const override { return parked_ ? QString() : lost_; }
    QString deviceName() const override;

private:
    // Bytes in the port's buffer that came after the same look, oldest first.
    struct Arrived {
        qint64 size;
        double earliest;  // [s]
    };
    void look();
    bool noteLook(double at);
    void notePulled();
    void watchWhileWaiting();
    void inputCleared();
    QByteArray handOver(QByteArray bytes);

    void noteError(QSerialPort::SerialPortError error);
    QString hangUpReason() const;
    // What the port was opened with: a parked port is taken up again only for the same.
    QString openedWith() const;
    bool resumeParked();

    QSerialPort port_;
    QString device_;  // as opened
    QString error_;
    QString lost_;
    bool parked_ = false;
    QString openedWith_;

    const Clock& clock_;
    std::deque<Arrived> arrived_;
    qint64 arrivedBytes_ = 0;
    double lastLook_ = 0;  // [s] the device held nothing that is not in the buffer
    // The event loop waits on the device, which held nothing when it began to.
    bool watched_ = false;
    bool ownLook_ = false;  // the line pulls the bytes itself
    std::vector<Arrived> lastRead_;
};
