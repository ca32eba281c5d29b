/*
 * Builds the production Platform from the Qt and system implementations.
 */
#include "platform/platform.h"

Platform makeSystemPlatform() {
    Platform p;
    p.clock = std::make_unique<SystemClock>();
    // The serial line keeps a reference to this clock for its arrival times.
    p.serial = std::make_unique<QtSerialLine>(*p.clock);
    p.pump = std::make_unique<QtEventPump>();
    p.dialogs = std::make_unique<QtOperatorDialogs>();
    p.power = std::make_unique<SystemPowerSource>();
    p.desktop = std::make_unique<QtDesktop>();
    return p;
}
