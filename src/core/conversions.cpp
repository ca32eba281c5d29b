#include "core/conversions.h"

#include "core/program.h"

#include <algorithm>
#include <limits>

namespace {
// A pause repaints the window at about a frame's pace [s].
constexpr double kPausePaintStep = 0.02;
}  // namespace

QString HexToBinaryText(QStringView text) {
    QString result;
    result.reserve(text.size() * 4);
    for (QChar c : text) {
        int value = -1;
        if (c >= u'0' && c <= u'9') {
            value = c.unicode() - '0';
        } else if (c >= u'A' && c <= u'F') {
            value = c.unicode() - 'A' + 10;
        }
        if (value < 0) {
            result += c;
            continue;
        }
        for (int bit = 3; bit >= 0; --bit) {
            result += (value >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
        }
    }
    return result;
}

qint32 HexToLong(QStringView text) {
    constexpr qint64 kMax = std::numeric_limits<qint32>::max();
    qint64 value = 0;
    for (QChar c : text) {
        int digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c.unicode() - '0';
        } else if (c >= u'A' && c <= u'F') {
            digit = c.unicode() - 'A' + 10;
        }
        // Digits are never negative, so once past the limit the value stays there.
        value = std::min(value * 16 + digit, kMax + 1);
    }
    return static_cast<qint32>(std::min(value, kMax));
}

void WaitSeconds(float seconds) {
    Program& p = program();
    Clock& c = *p.platform.clock;
    Desktop& d = *p.platform.desktop;
    EventPump& pump = *p.platform.pump;
    const bool hadWaitPointer = d.waitPointer();
    d.setWaitPointer(true);
    const double start = c.monotonicSeconds();
    for (;;) {
        const double elapsed = c.monotonicSeconds() - start;
        if (elapsed > seconds || p.run.RunState == 2) {
            break;
        }
        // The window stays painted; input waits until the pause is over, as it always did.
        pump.processPaintEvents();
        // Steps of a frame: no spinning core, and the wait still ends on time.
        c.sleep(std::clamp(seconds - elapsed, 0.0001, kPausePaintStep));
    }
    d.setWaitPointer(hadWaitPointer);
}
