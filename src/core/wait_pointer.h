#pragma once

#include "core/program.h"

// The hourglass over the screen for as long as the object lives, also when the work ends by an
// early return.
class WaitPointer {
public:
    WaitPointer() { appDesktop().setWaitPointer(true); }
    ~WaitPointer() { appDesktop().setWaitPointer(false); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};
