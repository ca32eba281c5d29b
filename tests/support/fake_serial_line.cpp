/*
 * Simulates a serial line on a virtual clock for tests. Each write is recorded and answered from a
 * queue of scripted replies, or by responder once the script is used up. Each reply becomes a
 * pending chunk due at clock time plus its delay. Reads hand over only chunks whose time has come,
 * oldest first, and remember each byte's arrival time. open, park and close move the port between
 * open, parked and closed. Shutting drops what has arrived but keeps what is still on its way, and
 * vanish keeps the device gone until plugIn.
 */
#include "fake_serial_line.h"

#include <algorithm>
#include <limits>

void FakeSerialLine::deliver(QByteArray bytes, double delay) {
    // While the device is gone nothing is queued, so no delivery from that time reaches a later
    // open.
    if (gone_) {
        return;
    }
    // Chunks may be added out of time order; takeArrived sorts them before reading.
    pending_.push_back({clock_.monotonicSeconds() + delay, std::move(bytes)});
}

void FakeSerialLine::vanish(const QString& reason) {
    gone_ = true;
    pending_.clear();
    if (open_) {
        // Only a port that is open at that moment records a loss. A closed port just fails its
        // next open.
        lost_ = reason;
    }
}

std::optional<double> FakeSerialLine::nextArrival() const {
    const double now = clock_.monotonicSeconds();
    std::optional<double> next;
    for (const Pending& p : pending_) {
        // Chunks already due are skipped, so the result is empty when nothing is still on its way.
        if (p.at > now && (!next || p.at < *next)) {
            next = p.at;
        }
    }
    return next;
}

QByteArray FakeSerialLine::written() const {
    QByteArray all;
    for (const auto& w : writes) {
        all += w;
    }
    return all;
}

bool FakeSerialLine::open() {
    if (failOpen || gone_) {
        // A parked port that cannot resume is closed fully, which counts as a close.
        if (parked_) {
            close();
        }
        error_ = QStringLiteral("Port COM%1 nie je k dispozícii.").arg(portNumber());
        return false;
    }
    error_.clear();
    if (parked_) {
        parked_ = false;
        open_ = true;
        // Resuming does not add to opens. What arrived while parked is dropped, and only later
        // arrivals remain.
        dropArrived();
        portEvents.emplace_back(QStringLiteral("resume"));
        return true;
    }
    ++opens;
    open_ = true;
    portEvents.emplace_back(QStringLiteral("open"));
    return true;
}

void FakeSerialLine::close() {
    if (open_ || parked_) {
        shut(false);
    }
}

void FakeSerialLine::park() {
    if (open_) {
        shut(true);
    }
}

void FakeSerialLine::shut(bool park) {
    ++(park ? parks : closes);
    portEvents.emplace_back(park ? QStringLiteral("park") : QStringLiteral("close"));
    open_ = false;
    parked_ = park;
    // Shutting the port clears any loss reason, so lostReason is empty after a close or park.
    lost_.clear();
    dropArrived();
}

// What has arrived is dropped with the port; what is still on its way arrives later.
void FakeSerialLine::dropArrived() {
    const double now = clock_.monotonicSeconds();
    // "Arrived" means due at or before now, the same test that bytesWaiting and takeArrived use.
    std::erase_if(pending_, [now](const Pending& p) { return p.at <= now; });
}

bool FakeSerialLine::write(const QByteArray& bytes) {
    // With failWrite, the port reports the not-open message. A vanished but open port reports the
    // loss reason instead.
    if (!open_ || failWrite) {
        error_ = QStringLiteral("Port nie je otvorený.");
        return false;
    }
    if (gone_) {
        error_ = lost_;
        return false;
    }
    // The write is recorded before a reply is chosen, so silent writes appear in writes and
    // refused ones do not.
    writes.push_back(bytes);
    std::vector<Reply> replies;
    if (!script_.empty()) {
        // Every write uses up one script entry, even an empty one that means silence. The
        // responder is asked only once the script is empty.
        replies = std::move(script_.front());
        script_.pop_front();
    } else if (responder) {
        replies = responder(bytes);
    }
    for (auto& r : replies) {
        deliver(std::move(r.bytes), r.delay);
    }
    return true;
}

int FakeSerialLine::bytesWaiting() {
    if (!open_) {
        return 0;
    }
    const double now = clock_.monotonicSeconds();
    int n = 0;
    for (const auto& p : pending_) {
        if (p.at <= now) {
            n += static_cast<int>(p.bytes.size());
        }
    }
    return n;
}

QByteArray FakeSerialLine::read(qsizetype maxBytes) {
    // Clearing lastRead_ first keeps lastReadArrivals from reporting an earlier read when this one
    // returns nothing.
    lastRead_.clear();
    if (!open_) {
        return {};
    }
    return takeArrived(maxBytes);
}

QByteArray FakeSerialLine::readAll() {
    return read(std::numeric_limits<qsizetype>::max());
}

QByteArray FakeSerialLine::readParked() {
    lastRead_.clear();
    if (!parked_) {
        return {};
    }
    return takeArrived(std::numeric_limits<qsizetype>::max());
}

std::vector<double> FakeSerialLine::lastReadArrivals() const {
    std::vector<double> arrivals;
    for (const Pending& p : lastRead_) {
        // Each byte gets one timestamp: a 3-byte chunk due at 1.0 gives {1.0, 1.0, 1.0}.
        arrivals.insert(arrivals.end(), static_cast<std::size_t>(p.bytes.size()), p.at);
    }
    return arrivals;
}

// What has arrived, oldest first, up to `maxBytes`; the rest waits at the front, each byte with
// the time it arrived.
QByteArray FakeSerialLine::takeArrived(qsizetype maxBytes) {
    const double now = clock_.monotonicSeconds();
    // A stable sort keeps chunks due at the same time in the order they were delivered.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.at < b.at; });
    QByteArray out;
    auto it = pending_.begin();
    // Example: with maxBytes 5 and "abc" at 1 s and "defg" at 2 s both due, all of "abc" is taken,
    // then "de"; "fg" stays at the front with time 2 s.
    for (; it != pending_.end() && it->at <= now && out.size() < maxBytes; ++it) {
        const qsizetype n = std::min(it->bytes.size(), maxBytes - out.size());
        out += it->bytes.first(n);
        lastRead_.push_back({it->at, it->bytes.first(n)});
        if (n < it->bytes.size()) {
            it->bytes.remove(0, n);
            // Breaking out without advancing leaves the partly read chunk out of the erase below.
            break;
        }
    }
    pending_.erase(pending_.begin(), it);
    return out;
}
