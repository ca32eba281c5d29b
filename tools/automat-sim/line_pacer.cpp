#include "line_pacer.h"

#include <algorithm>
#include <cmath>

namespace automatsim {

namespace {
// Keeps a byte that ends exactly at `now` from being lost to rounding.
constexpr double Tolerance = 1e-9;
}  // namespace

LinePacer::LinePacer(int baud) : byteSeconds_(baud > 0 ? 10.0 / baud : 0.0) {}

void LinePacer::push(double due, QByteArray bytes) {
    if (!bytes.isEmpty()) {
        queue_.push_back({due, std::move(bytes)});
    }
}

double LinePacer::startOf(const Chunk& chunk) const {
    return std::max(chunk.due, lineFree_);
}

double LinePacer::nextReleaseOf(const Chunk& chunk) const {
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
            const auto carried =
                static_cast<qsizetype>(std::floor((now - start) / byteSeconds_ + Tolerance));
            count = std::min(count, carried);
        }
        out += chunk.bytes.first(count);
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
