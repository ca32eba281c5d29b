#pragma once

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/power_source.h"
#include "platform/serial_line.h"

#include <memory>

// The layers that stand in for the old desktop platform. Production fills it with the Qt and
// system implementations; tests put fakes in its place.
struct Platform {
    std::unique_ptr<SerialLine> serial;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<EventPump> pump;
    std::unique_ptr<OperatorDialogs> dialogs;
    std::unique_ptr<PowerSource> power;
    std::unique_ptr<Desktop> desktop;
};

Platform makeSystemPlatform();
