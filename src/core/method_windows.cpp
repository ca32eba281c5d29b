/*
 * Keeps the bookkeeping of the method windows: the button index of a tool key, closing, refusals
 * shown in status panels, the key states and handlers that a window shares with its ToolKeys, the
 * creation of windows at their first use, and the enabling of keys 2 and 4 on the four alpha/beta
 * windows. A refusal goes to panel 1 of the program's status bar and, while a series runs, also to
 * the status text of the series window. Because get creates a missing window, ApplyDetectorKeys
 * and EnableMethodToolbars bring all four alpha/beta windows into existence.
 */
#include "core/method_windows.h"

#include "core/method_layout.h"
#include "core/program.h"
#include "core/program_end.h"

// The position in kToolKeys plus one, so "save" gives 4.
int ToolButtonIndexOfKey(const QString& key) {
    for (std::size_t i = 0; i < kToolKeys.size(); ++i) {
        if (key == QLatin1String(kToolKeys[i])) {
            return static_cast<int>(i) + 1;
        }
    }
    // A drop-down item shares the button of "novy": "opa" gives 3. The recursive call ends in the
    // first loop.
    for (const char* item : kNovyItems) {
        if (key == QLatin1String(item)) {
            return ToolButtonIndexOfKey(QStringLiteral("novy"));
        }
    }
    return 0;
}

void MethodWindow::requestClose() {
    const QString own = name();
    const MethodLayout* layout = FindMethodLayout(own);
    // A name without a layout table unloads like an Unload layout does; a Minimise layout makes
    // this request do nothing.
    if ((layout == nullptr || layout->closing == Closing::Unload) &&
        !SeriesWindowRefusesClose(*this)) {
        // This destroys *this, so no member may be touched after this call.
        program().methodWindows.unload(own);
    }
}

// Panel 1 and the series window first, then this window. When this window is the series window, it
// gets the same text twice.
void ShowRefusal(MethodWindow& window, const QString& reason) {
    ShowRefusal(reason);
    window.setStatusText(reason);
}

void ShowRefusal(const QString& reason) {
    Program& p = program();
    p.statusBar.setText(1, reason);
    // The series window is looked up only when it is loaded, because get would create it.
    if (const QString& series = p.run.SeriesWindow;
        SeriesBeingMeasured() && p.methodWindows.isLoaded(series)) {
        p.methodWindows.get(series).setStatusText(reason);
    }
}

bool RefusedDuringSeries(const QString& reason) {
    if (!SeriesBeingMeasured()) {
        return false;
    }
    ShowRefusal(reason);
    return true;
}

bool SeriesWindowRefusesClose(MethodWindow& window) {
    if (!IsSeriesWindow(window.name())) {
        return false;
    }
    ShowRefusal(window,
                QStringLiteral("Meranie tejto metódy prebieha. Okno nie je možné zatvoriť, kým sa "
                               "meranie neskončí."));
    return true;
}

void ToolKeys::setEnabled(int index, bool enabled) {
    // Indices are 1-based; anything outside 1 to 8 is ignored.
    if (index >= 1 && index <= static_cast<int>(enabled_.size())) {
        enabled_[static_cast<std::size_t>(index - 1)] = enabled;
    }
}

bool ToolKeys::enabled(int index) const {
    return index >= 1 && index <= static_cast<int>(enabled_.size()) &&
           enabled_[static_cast<std::size_t>(index - 1)];
}

void ToolKeys::setHandler(const QString& key, MethodWindow::ToolKeyHandler handler) {
    handlers_[key] = std::move(handler);
}

void ToolKeys::click(MethodWindow& window, const QString& key) const {
    const auto it = handlers_.find(key);
    // An unknown key maps to index 0, which enabled reports as off, so the click does nothing.
    if (it == handlers_.end() || !it->second || !enabled(ToolButtonIndexOfKey(key))) {
        return;
    }
    // Every key but the stop opens a prompt, a file or print dialog or a box, or starts what
    // would take the line: its modal loop would nest inside the way out's waits and hold them.
    if (key != QLatin1String("stop") && RefusedAsProgramEnds(window)) {
        return;
    }
    // A copy: the handler may replace itself or unload the window.
    const MethodWindow::ToolKeyHandler handler = it->second;
    handler();
}

MethodWindow& MethodWindows::get(const QString& name) {
    auto it = windows_.find(name);
    if (it == windows_.end()) {
        std::unique_ptr<MethodWindow> window =
            factory_ ? factory_(name) : std::make_unique<PlainMethodWindow>(name);
        it = windows_.emplace(name, std::move(window)).first;
    }
    return *it->second;
}

void ApplyDetectorKeys(qint16 detectorType) {
    constexpr int kStopKey = 2, kSaveKey = 4;
    // A type below 1 leaves both keys as they are.
    if (detectorType < 1) {
        return;
    }
    // Types 1 and 2 enable the keys; type 3 and above disables them.
    const bool enabled = detectorType <= 2;
    for (const char* name : kAlphaBetaWindows) {
        MethodWindow& w = program().methodWindows.get(QLatin1String(name));
        w.setToolButtonEnabled(kStopKey, enabled);
        w.setToolButtonEnabled(kSaveKey, enabled);
    }
}

void EnableMethodToolbars(qint16 mode) {
    if (mode != 0 && mode != 1) {
        return;
    }
    MethodWindows& windows = program().methodWindows;
    for (const char* name : kAlphaBetaWindows) {
        MethodWindow& w = windows.get(QLatin1String(name));
        // Mode 1 enables keys 2 and 4, mode 0 disables them.
        w.setToolButtonEnabled(2, mode == 1);
        w.setToolButtonEnabled(4, mode == 1);
    }
    // The grid model, which its view follows, so windows without widgets are enabled as well.
    for (const char* name : kAlphaBetaWindows) {
        windows.get(QLatin1String(name)).grid().setEnabled(true);
    }
}
