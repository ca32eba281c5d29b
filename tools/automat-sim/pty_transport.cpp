/*
 * Serves an AutomatSimulator on the master side of a pseudo-terminal from Qt notifiers and a
 * single-shot timer. open() sets the master up raw and non-blocking and keeps the slave open too.
 * Bytes read from the master go to the simulator with a time stamp. serve() then passes the
 * simulator's emissions through the pacer and the chunk delay and writes what has fallen due,
 * keeping any rest in unwritten_. armTimer() schedules the next wake-up, and dropLine() tears the
 * line down and emits lineDropped.
 */
#include "pty_transport.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

namespace automatsim {

namespace {

// Up to 32 bytes are shown whole; a 40-byte answer shows only its first 16 bytes, followed by "...
// (40 bytes)".
QString hexForTrace(const QByteArray& bytes) {
    constexpr qsizetype Shown = 16;
    if (bytes.size() <= 2 * Shown) {
        return QString::fromLatin1(bytes.toHex(' ').toUpper());
    }
    return QStringLiteral("%1 ... (%2 bytes)")
        .arg(QString::fromLatin1(bytes.first(Shown).toHex(' ').toUpper()))
        .arg(bytes.size());
}

// Reads errno, so it must run right after the failing call, before anything else can change errno.
QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// PacingTick is the shortest wait while an answer is still being paced. InjectedClockLook is the
// longest wait while the clock is injected, the 20 ms that Options promises.
constexpr double PacingTick = 0.01;         // [s]
constexpr double InjectedClockLook = 0.02;  // [s]

// Seconds on the monotonic clock since its own epoch; only differences between two calls mean
// anything.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The old descriptor moves into a temporary that closes it when the block ends; the self check
// keeps the object from closing its own descriptor.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        UniqueFd old(fd_);
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Leaves -1 behind, so the destructor closes nothing and the caller owns the descriptor.
int UniqueFd::release() {
    return std::exchange(fd_, -1);
}

PtyTransport::PtyTransport(Scenario scenario, QObject* parent)
    : PtyTransport(std::move(scenario), Options{}, parent) {}

// The pacer and delay are built from options_, so options_ must stay declared before them.
// injectedClock_ is fixed here, before open() fills in the default clock, so it stays true only
// for a clock the caller supplied.
PtyTransport::PtyTransport(Scenario scenario, Options options, QObject* parent)
    : QObject(parent),
      simulator_(std::move(scenario)),
      options_(std::move(options)),
      pacer_(options_.baud, options_.bitsPerByte),
      delay_(options_.delay),
      injectedClock_(static_cast<bool>(options_.clock)) {
    // Simulator notes go to the trace marked "!!", time stamped like the exchanges.
    simulator_.note = [this](const QString& text) {
        log(QStringLiteral("%1 !! %2").arg(now(), 0, 'f', 3).arg(text));
    };
}

PtyTransport::~PtyTransport() {
    // The notifiers must go before the descriptors they watch are closed.
    delete readNotifier_;
    delete writeNotifier_;
}

// On any failure error_ is set and false returned; the local UniqueFds close whatever was already
// opened, and the members are left untouched.
bool PtyTransport::open() {
    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY));
    if (!master.valid()) {
        fail(systemError("posix_openpt"));
        return false;
    }
    if (::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
        fail(systemError("grantpt/unlockpt"));
        return false;
    }
    char name[256] = {};
    if (::ptsname_r(master.get(), name, sizeof name) != 0) {
        fail(systemError("ptsname"));
        return false;
    }
    // Raw both ways: no echo of what we write back to us, no CR/LF translation of the bytes.
    termios tio{};
    if (::tcgetattr(master.get(), &tio) != 0) {
        fail(systemError("tcgetattr"));
        return false;
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(master.get(), TCSANOW, &tio) != 0) {
        fail(systemError("tcsetattr"));
        return false;
    }
    // Non-blocking, so readRequests() stops at EAGAIN instead of blocking, and a write may be
    // partial.
    const int flags = ::fcntl(master.get(), F_GETFL);
    if (flags < 0 || ::fcntl(master.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        fail(systemError("fcntl"));
        return false;
    }
    // Without a slave open the master reads EIO at once, over and over; the program closes its
    // port after every command.
    UniqueFd slave(::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK));
    if (!slave.valid()) {
        fail(systemError("open slave"));
        return false;
    }

    QString path = QString::fromLocal8Bit(name);
    // The QTemporaryDir removes its folder, link included, when nodeFolder_ is destroyed.
    if (options_.ownNode) {
        auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/automat-sim-XXXXXX"));
        const QString node = folder->filePath(QStringLiteral("tty"));
        if (!folder->isValid() || !QFile::link(path, node)) {
            fail(QStringLiteral("cannot make a link to %1 in a temporary folder").arg(path));
            return false;
        }
        nodeFolder_ = std::move(folder);
        path = node;
    }

    master_ = std::move(master);
    slaveHold_ = std::move(slave);
    slavePath_ = path;
    // The default clock starts at open(), so now() counts from about 0.
    if (!options_.clock) {
        const double origin = steadySeconds();
        options_.clock = [origin] { return steadySeconds() - origin; };
    }

    // The notifiers exist only once master_ is valid. The write notifier stays off until a write
    // leaves bytes behind.
    readNotifier_ = new QSocketNotifier(master_.get(), QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PtyTransport::readRequests);
    writeNotifier_ = new QSocketNotifier(master_.get(), QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, [this] {
        writePending();
        armTimer();
    });
    // Re-armed after each serve; a precise timer keeps paced answers near their time stamps.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &PtyTransport::serve);
    return true;
}

// Gives 0 before open() when no clock was injected.
double PtyTransport::now() const {
    return options_.clock ? options_.clock() : 0.0;
}

void PtyTransport::fail(const QString& what) {
    error_ = what;
}

void PtyTransport::log(const QString& text) const {
    if (trace) {
        trace(text);
    }
}

// A second call returns here, since the first has already closed master_.
void PtyTransport::dropLine() {
    if (!master_.valid()) {
        return;
    }
    log(QStringLiteral("%1 !! line closed").arg(now(), 0, 'f', 3));
    // This may run inside a notifier's own signal: switched off now, deleted later.
    for (QSocketNotifier* notifier : {readNotifier_, writeNotifier_}) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    readNotifier_ = nullptr;
    writeNotifier_ = nullptr;
    timer_->stop();
    unwritten_.clear();
    // The link exists only with ownNode; the program finds no path to open again.
    if (nodeFolder_) {
        QFile::remove(slavePath_);
    }
    slaveHold_ = UniqueFd();
    master_ = UniqueFd();
    Q_EMIT lineDropped();
}

// Reads until read() gives 0 or an error, stamping each chunk with its own now(). It then serves
// at once, so an answer due now goes out without waiting for the timer.
void PtyTransport::readRequests() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_.get(), buffer, sizeof buffer);
        if (n <= 0) {
            // EAGAIN, EWOULDBLOCK and EINTR only end this round; the notifier fires again on new
            // data.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                // Serving on would spin on the same error; the line is dead.
                fail(systemError("read"));
                log(error_);
                readNotifier_->setEnabled(false);
            }
            break;
        }
        const double t = now();
        const QByteArray bytes(buffer, n);
        log(QStringLiteral("%1 -> %2").arg(t, 0, 'f', 3).arg(hexForTrace(bytes)));
        simulator_.receive(t, bytes);
    }
    serve();
}

void PtyTransport::serve() {
    if (!master_.valid()) {
        return;
    }
    // Emissions are handled in order; one that drops the line discards the rest.
    for (Emission& emission : simulator_.advance(now())) {
        if (emission.dropsLine) {
            dropLine();
            return;
        }
        log(QStringLiteral("%1 <- %2")
                .arg(emission.time, 0, 'f', 3)
                .arg(hexForTrace(emission.bytes)));
        pacer_.push(emission.time, std::move(emission.bytes));
    }
    writePending();
    armTimer();
}

// Bytes the pacer releases at t go into the delay, and the delay's due bytes are appended to
// unwritten_. What the pty does not take stays for the next write.
void PtyTransport::writePending() {
    const double t = now();
    delay_.push(t, pacer_.take(t));
    unwritten_ += delay_.take(t);
    if (unwritten_.isEmpty()) {
        return;
    }
    const ssize_t n = ::write(master_.get(), unwritten_.constData(), unwritten_.size());
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        log(systemError("write"));
    }
    if (n > 0) {
        unwritten_.remove(0, n);
    }
    // A full pty (the program reads slowly or has its port closed) says when it takes more.
    writeNotifier_->setEnabled(!unwritten_.isEmpty());
}

// Waits for the earliest of the simulator's, the pacer's and the delay's next times. At now 1.000,
// with the simulator due at 1.200 and the pacer at 1.050, the wait is 50 ms. With an injected
// clock it is cut to 20 ms; mid-answer it is raised to at least 10 ms.
void PtyTransport::armTimer() {
    std::optional<double> next = simulator_.nextDueTime();
    for (const auto later : {pacer_.nextTime(), delay_.nextTime()}) {
        if (later && (!next || *later < *next)) {
            next = later;
        }
    }
    if (!next && !injectedClock_) {
        timer_->stop();
        return;
    }
    double wait = next ? std::max(0.0, *next - now()) : InjectedClockLook;
    if (injectedClock_) {
        wait = std::min(wait, InjectedClockLook);
    }
    if (pacer_.midAnswer()) {
        // A paced answer goes out in ticks of several bytes, not one wake-up per byte.
        wait = std::max(wait, PacingTick);
    }
    // Rounded up to whole milliseconds, so the timer never fires before the due time: 0.0012 s
    // becomes 2 ms.
    timer_->start(static_cast<int>(std::ceil(wait * 1000.0)));
}

}  // namespace automatsim
