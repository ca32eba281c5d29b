#include "core/window_requests.h"

#include "core/program.h"

void CloseSplash() {
    Ask(program().requests.closeSplash);
}

void ShowDetectorCaption() {
    Ask(program().requests.ShowDetectorCaption);
}

void SetMenuState(qint16 mode) {
    // The menus lead to what a running series counts with (the method, the channel count, the
    // port): while a series or its start owns the automat they stay off, and only the start's
    // end switches them on again.
    if (mode != 0 && SeriesBeingMeasured()) {
        return;
    }
    Ask(program().requests.SetMenuState, mode);
}

void SetServiceMenuMode(qint16 mode) {
    Ask(program().requests.SetServiceMenuMode, mode);
}

void ShowHvSettleWait() {
    Ask(program().requests.ShowHvSettleWait);
}
