/*
 * Maps tool bar key names to 1-based button indexes, runs a key's handler only while its button is
 * enabled, and creates method windows by name on first use. ToolKeys::click looks up the key's
 * handler and checks the button index that ToolButtonIndexOfKey gives the key. MethodWindows::get
 * builds a missing window through the factory, or as a PlainMethodWindow when no factory is set,
 * and owns it until unload.
 */
#include "methods/grid/method_windows.h"

int ToolButtonIndexOfKey(const QString& key) {
    for (std::size_t i = 0; i < kToolKeys.size(); ++i) {
        if (key == QLatin1String(kToolKeys[i])) {
            // Indexes count from 1, so 0 stays free to mean no button. For example, the first key
            // in kToolKeys gives 1.
            return static_cast<int>(i) + 1;
        }
    }
    for (const char* item : kNovyItems) {
        if (key == QLatin1String(item)) {
            // Every name in kNovyItems shares the button of the "novy" key, so it is enabled and
            // disabled along with it.
            return ToolButtonIndexOfKey(QStringLiteral("novy"));
        }
    }
    // For an unknown key, setEnabled ignores the 0 and enabled reports false, so click never calls
    // that key's handler.
    return 0;
}

void ToolKeys::setEnabled(int index, bool enabled) {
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

void ToolKeys::click(const QString& key) const {
    const auto it = handlers_.find(key);
    if (it != handlers_.end() && it->second && enabled(ToolButtonIndexOfKey(key))) {
        // A copy: the handler may replace itself or unload the window.
        const MethodWindow::ToolKeyHandler handler = it->second;
        handler();
    }
}

MethodWindow& MethodWindows::get(const QString& name) {
    auto it = windows_.find(name);
    if (it == windows_.end()) {
        std::unique_ptr<MethodWindow> window =
            factory_ ? factory_(name) : std::make_unique<PlainMethodWindow>(name);
        // The map owns the window, so a reference returned by get dangles after unload(name).
        it = windows_.emplace(name, std::move(window)).first;
    }
    return *it->second;
}
