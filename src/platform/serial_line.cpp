#include "platform/serial_line.h"

#include "platform/clock.h"
#include "platform/logging.h"

#include <QAbstractEventDispatcher>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStringList>

#include <poll.h>
#include <algorithm>
#include <limits>

std::optional<SerialSettings> parseSerialSettings(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) {
        return std::nullopt;
    }
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0) {
        return std::nullopt;
    }
    const QString parity = parts[1].trimmed().toUpper();
    if (parity.size() != 1 || !QStringLiteral("NOEMS").contains(parity)) {
        return std::nullopt;
    }
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 4 || s.dataBits > 8) {
        return std::nullopt;
    }
    s.stopBits = parts[3].trimmed().toDouble(&ok);
    if (!ok || (s.stopBits != 1 && s.stopBits != 1.5 && s.stopBits != 2)) {
        return std::nullopt;
    }
    return s;
}

QString serialDeviceForPort(int portNumber) {
    if (portNumber <= 0) {
        return {};
    }
    const QByteArray override = qgetenv(QStringLiteral("QRV3_COM%1").arg(portNumber).toLatin1());
    if (!override.isEmpty()) {
        return QString::fromLocal8Bit(override);
    }
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QString SerialLine::setSettings(const QString& settings) {
    settings_ = settings;
    const auto parsed = parseSerialSettings(settings);
    if (!parsed) {
        return QStringLiteral("Nesprávne nastavenie portu: %1").arg(settings);
    }
    if (parsed->dataBits < 5 || parsed->stopBits == 1.5) {
        return QStringLiteral("Nastavenie portu %1 nie je podporované.").arg(settings);
    }
    return {};
}

namespace {

QSerialPort::Parity toQtParity(char p) {
    switch (p) {
        case 'N':
            return QSerialPort::NoParity;
        case 'E':
            return QSerialPort::EvenParity;
        case 'M':
            return QSerialPort::MarkParity;
        case 'S':
            return QSerialPort::SpaceParity;
        default:
            return QSerialPort::OddParity;
    }
}

}  // namespace

QtSerialLine::QtSerialLine(const Clock& clock) : clock_(clock) {
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError error) { noteError(error); });
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { notePulled(); });
    if (auto* loop = QAbstractEventDispatcher::instance()) {
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &port_,
                         [this] { watchWhileWaiting(); });
        QObject::connect(loop, &QAbstractEventDispatcher::awake, &port_,
                         [this] { watched_ = false; });
    }
}

// The port pulls all the device holds into its buffer, unless the buffer is full.
bool QtSerialLine::noteLook(double at) {
    if (port_.readBufferSize() > 0 && port_.bytesAvailable() >= port_.readBufferSize()) {
        return false;
    }
    lastLook_ = at;
    return true;
}

void QtSerialLine::look() {
    {
        const QScopedValueRollback own(ownLook_, true);
        port_.waitForReadyRead(0);
        port_.clearError();
    }
    noteLook(clock_.monotonicSeconds());
}

// Bytes the port has pulled into its buffer. The event loop hands the port's notification on as
// it wakes: what came while it waited on an empty device came now. Anything else (a pause that
// handled no event, a pass that found the bytes there) came after the look before.
void QtSerialLine::notePulled() {
    const double now = clock_.monotonicSeconds();
    const qint64 pulled = port_.bytesAvailable() - arrivedBytes_;
    if (pulled > 0) {
        arrived_.push_back({pulled, watched_ && !ownLook_ ? now : lastLook_});
        arrivedBytes_ += pulled;
    }
    watched_ = false;
    noteLook(now);
}

// The event loop is about to wait, on the device among others: a device with nothing on it is a
// look, and the line is watched until the loop is awake again.
void QtSerialLine::watchWhileWaiting() {
    watched_ = false;
    if (!port_.isOpen() || !lost_.isEmpty()) {
        return;
    }
    pollfd fd{static_cast<int>(port_.handle()), POLLIN, 0};
    watched_ = ::poll(&fd, 1, 0) == 0 && noteLook(clock_.monotonicSeconds());
}

void QtSerialLine::inputCleared() {
    arrived_.clear();
    arrivedBytes_ = 0;
    watched_ = false;
    noteLook(clock_.monotonicSeconds());
}

// The first bytes of the buffer, read: their arrivals go with them.
QByteArray QtSerialLine::handOver(QByteArray bytes) {
    lastRead_.clear();
    qint64 left = bytes.size();
    while (left > 0 && !arrived_.empty()) {
        Arrived& oldest = arrived_.front();
        const qint64 n = std::min(left, oldest.size);
        lastRead_.push_back({n, oldest.earliest});
        oldest.size -= n;
        arrivedBytes_ -= n;
        left -= n;
        if (oldest.size == 0) {
            arrived_.pop_front();
        }
    }
    if (left > 0) {
        // Pulled without the port telling: they may have come at any time.
        lastRead_.push_back({left, -std::numeric_limits<double>::infinity()});
    }
    return bytes;
}

std::vector<double> QtSerialLine::lastReadArrivals() const {
    std::vector<double> arrivals;
    for (const Arrived& piece : lastRead_) {
        arrivals.insert(arrivals.end(), static_cast<std::size_t>(piece.size), piece.earliest);
    }
    return arrivals;
}

QString QtSerialLine::openedWith() const {
    return QStringLiteral("%1|%2|%3")
        .arg(serialDeviceForPort(portNumber()), settings())
        .arg(inputBufferSize());
}

// A parked port whose device is still there, sound and asked for with the same settings is
// taken up again with an empty input buffer, as a fresh open would find it.
bool QtSerialLine::resumeParked() {
    parked_ = false;
    if (!lost_.isEmpty() || openedWith_ != openedWith() || !hangUpReason().isEmpty()) {
        close();
        return false;
    }
    port_.clear(QSerialPort::Input);
    inputCleared();
    return true;
}

bool QtSerialLine::open() {
    error_.clear();
    if (parked_ && resumeParked()) {
        return true;
    }
    if (port_.isOpen()) {
        return true;
    }
    const QString device = serialDeviceForPort(portNumber());
    device_ = device;
    if (device.isEmpty()) {
        error_ = QStringLiteral("Port nie je nastavený.");
        return false;
    }
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite)) {
        error_ = QStringLiteral("%1: %2").arg(device, port_.errorString());
        qCInfo(lcSerial) << "open failed:" << error_;
        return false;
    }
    // Settings the port cannot take are reported by SerialLine::setSettings; the line then
    // keeps what it can apply rather than refusing to talk to the automat.
    const SerialSettings s = parseSerialSettings(settings()).value_or(SerialSettings{});
    port_.setBaudRate(s.baud);
    port_.setParity(toQtParity(s.parity));
    port_.setDataBits(static_cast<QSerialPort::DataBits>(std::clamp(s.dataBits, 5, 8)));
    port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setReadBufferSize(inputBufferSize());
    port_.clear();
    inputCleared();
    lost_.clear();
    openedWith_ = openedWith();
    return true;
}

void QtSerialLine::close() {
    if (port_.isOpen()) {
        port_.close();
    }
    inputCleared();
    parked_ = false;
    lost_.clear();
}

void QtSerialLine::park() {
    if (!isOpen()) {
        return;
    }
    if (!lost_.isEmpty()) {
        close();
        return;
    }
    port_.clear(QSerialPort::Input);
    inputCleared();
    parked_ = true;
}

QByteArray QtSerialLine::readParked() {
    lastRead_.clear();
    if (!parked_ || !port_.isOpen()) {
        return {};
    }
    look();
    const QByteArray bytes = handOver(port_.readAll());
    if (!bytes.isEmpty()) {
        qCDebug(lcSerial) << "in while parked" << bytes.toHex(' ');
    }
    return bytes;
}

bool QtSerialLine::isOpen() const {
    return port_.isOpen() && !parked_;
}

bool QtSerialLine::write(const QByteArray& bytes) {
    if (!isOpen()) {
        error_ = QStringLiteral("Port nie je otvorený.");
        return false;
    }
    if (!lost_.isEmpty()) {
        error_ = lost_;
        return false;
    }
    qCDebug(lcSerial) << "out" << bytes.toHex(' ');
    if (port_.write(bytes) != bytes.size()) {
        error_ = port_.errorString();
        return false;
    }
    port_.flush();
    return true;
}

int QtSerialLine::bytesWaiting() {
    if (!isOpen()) {
        return 0;
    }
    // Reads what the driver holds without waiting, so the count is current even between
    // two passes of the event loop.
    look();
    return static_cast<int>(port_.bytesAvailable());
}

QByteArray QtSerialLine::readAll() {
    lastRead_.clear();
    if (!isOpen()) {
        return {};
    }
    const QByteArray bytes = handOver(port_.readAll());
    if (!bytes.isEmpty()) {
        qCDebug(lcSerial) << "in" << bytes.toHex(' ');
    }
    return bytes;
}

QByteArray QtSerialLine::read(qsizetype maxBytes) {
    lastRead_.clear();
    if (!isOpen() || maxBytes <= 0) {
        return {};
    }
    const QByteArray bytes = handOver(port_.read(maxBytes));
    if (!bytes.isEmpty()) {
        qCDebug(lcSerial) << "in" << bytes.toHex(' ');
    }
    return bytes;
}

QString QtSerialLine::errorString() const {
    return error_;
}

QString QtSerialLine::deviceName() const {
    return device_.isEmpty() ? SerialLine::deviceName() : device_;
}

void QtSerialLine::noteError(QSerialPort::SerialPortError error) {
    if (!lost_.isEmpty() || !port_.isOpen()) {
        return;
    }
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError &&
        error != QSerialPort::ResourceError) {
        return;
    }
    lost_ = hangUpReason();
    if (!lost_.isEmpty()) {
        qCInfo(lcSerial).noquote()
            << "line lost:" << device_ << lost_ << "(Qt:" << port_.errorString() << ")";
    }
}

// Qt reports a hang-up as a read error whose text comes from a stale errno, and a read or
// resource error alone may pass; a device that has left the system or hung up does not.
QString QtSerialLine::hangUpReason() const {
    if (!QFileInfo::exists(device_)) {
        return QStringLiteral("zariadenie zmizlo zo systému");
    }
    pollfd fd{static_cast<int>(port_.handle()), POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return QStringLiteral("linka bola zavesená");
    }
    return {};
}
