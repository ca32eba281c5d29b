#include "methods/grid/method_windows.h"

void PlainMethodWindow::setToolButtonEnabled(int index, bool enabled) {
    if (index >= 1 && index <= static_cast<int>(buttons_.size())) {
        buttons_[static_cast<std::size_t>(index - 1)] = enabled;
    }
}

bool PlainMethodWindow::toolButtonEnabled(int index) const {
    return index >= 1 && index <= static_cast<int>(buttons_.size()) &&
           buttons_[static_cast<std::size_t>(index - 1)];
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
