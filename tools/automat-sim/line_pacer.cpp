/*
 * Paces queued answers over a simulated serial line. Each chunk starts at its due time or when the
 * line is free, whichever is later, and takes byteSeconds_ per byte. A chunk of up to
 * WholeAnswerBytes leaves whole once it has been fully carried. A longer chunk leaves byte by byte
 * as each byte is carried, with midAnswer_ set while a remainder waits.
 */
#include "line_pacer.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace automatsim {

namespace {
// Keeps a byte that ends exactly at `now` from being lost to rounding.
constexpr double Tolerance = 1e-9;
}  // namespace

// Example: 7 data bits, parity, 2 stop bits give 1 + 7 + 1 + 2 = 11.
double bitsPerByte(int dataBits, bool parity, double stopBits) {
    return 1 + dataBits + (parity ? 1 : 0) + stopBits;
}

std::optional<LineFrame> parseLineFrame(const QString& settings) {
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4) {
        return std::nullopt;
    }
    bool baudOk = false, dataOk = false, stopOk = false;
    const int baud = parts[0].trimmed().toInt(&baudOk);
    const QString parity = parts[1].trimmed().toUpper();
    const int data = parts[2].trimmed().toInt(&dataOk);
    const double stop = parts[3].trimmed().toDouble(&stopOk);
    // Any parity other than N adds one bit.
    if (!baudOk || baud <= 0 || parity.size() != 1 || !QStringLiteral("NOEMS").contains(parity) ||
        !dataOk || data < 5 || data > 8 || !stopOk || (stop != 1 && stop != 1.5 && stop != 2)) {
        return std::nullopt;
    }
    return LineFrame{baud, bitsPerByte(data, parity != QStringLiteral("N"), stop)};
}

// At 9600 baud and 11 bits, one byte takes about 1.15 ms.
LinePacer::LinePacer(int baud, double bitsPerByte)
    : byteSeconds_(baud > 0 ? bitsPerByte / baud : 0.0) {}

void LinePacer::push(double due, QByteArray bytes) {
    if (!bytes.isEmpty()) {
        queue_.push_back({due, std::move(bytes)});
    }
}

double LinePacer::startOf(const Chunk& chunk) const {
    return std::max(chunk.due, lineFree_);
}

double LinePacer::nextReleaseOf(const Chunk& chunk) const {
    // A long chunk's next release comes after one more byte has been carried.
    const qsizetype bytes = chunk.bytes.size() <= WholeAnswerBytes ? chunk.bytes.size() : 1;
    return startOf(chunk) + static_cast<double>(bytes) * byteSeconds_;
}

QByteArray LinePacer::take(double now) {
    QByteArray out;
    midAnswer_ = false;
    while (!queue_.empty()) {
        Chunk& chunk = queue_.front();
        const double start = startOf(chunk);
        if (nextReleaseOf(chunk) > now + Tolerance) {
            break;
        }
        qsizetype count = chunk.bytes.size();
        if (byteSeconds_ > 0 && count > WholeAnswerBytes) {
            // Counts the bytes carried since the start: 20 ms at 1 ms a byte gives 20, capped at
            // the chunk's size.
            const auto carried =
                static_cast<qsizetype>(std::floor((now - start) / byteSeconds_ + Tolerance));
            count = std::min(count, carried);
        }
        out += chunk.bytes.first(count);
        // Advances only by the bytes let out, so the remainder resumes where they stopped.
        lineFree_ = start + static_cast<double>(count) * byteSeconds_;
        if (count < chunk.bytes.size()) {
            chunk.bytes.remove(0, count);
            midAnswer_ = true;
            break;
        }
        queue_.pop_front();
    }
    return out;
}

std::optional<double> LinePacer::nextTime() const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return nextReleaseOf(queue_.front());
}

}  // namespace automatsim
