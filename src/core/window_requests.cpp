#include "core/window_requests.h"

#include "core/program.h"

void CloseSplash() {
    Ask(program().requests.closeSplash);
}

void ShowDetectorCaption() {
    Ask(program().requests.ShowDetectorCaption);
}

void SetMenuState(qint16 mode) {
    Ask(program().requests.SetMenuState, mode);
}

void SetServiceMenuMode(qint16 mode) {
    Ask(program().requests.SetServiceMenuMode, mode);
}

void ShowHvSettleWait() {
    Ask(program().requests.ShowHvSettleWait);
}
