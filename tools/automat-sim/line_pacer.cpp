#include "line_pacer.h"

#include <algorithm>
#include <cmath>

namespace automatsim {

LinePacer::LinePacer(int baud) : byteSeconds_(baud > 0 ? 10.0 / baud : 0.0) {}

void LinePacer::push(double due, QByteArray bytes) {
    if (!bytes.isEmpty()) {
        queue_.push_back({due, std::move(bytes)});
    }
}

QByteArray LinePacer::take(double now) {
    QByteArray out;
    midAnswer_ = false;
    while (!queue_.empty()) {
        Chunk& chunk = queue_.front();
        const double start = std::max(chunk.due, lineFree_);
        if (start > now) {
            break;
        }
        qsizetype count = chunk.bytes.size();
        if (byteSeconds_ > 0) {
            // Byte i of the chunk starts at start + i * byteSeconds.
            const auto started =
                static_cast<qsizetype>(std::floor((now - start) / byteSeconds_)) + 1;
            count = std::min(count, started);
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
    return std::max(queue_.front().due, lineFree_);
}

}  // namespace automatsim
