#pragma once

#include "methods/grid/dish_grid.h"

#include <QString>

class QWidget;

#include <array>
#include <functional>
#include <map>
#include <memory>

// What the rest of the program uses of a method window ("Mereni1" … "Mereni11", "trasa01"):
// its dish grid and the enabled state of its tool bar keys (1 "start", 2 "stop", 3 "novy",
// 4 "save", 5 "load", 6 "tisk", 7 "anal", 8 "exel").
class MethodWindow {
public:
    virtual ~MethodWindow() = default;
    virtual QString name() const = 0;
    virtual DishGrid& grid() = 0;
    virtual void setToolButtonEnabled(int index, bool enabled) = 0;
    virtual bool toolButtonEnabled(int index) const = 0;
    // The window to place in the main window's MDI area; none for a window without widgets.
    virtual QWidget* widget() { return nullptr; }
};

// A method window without widgets: a grid and the key states.
class PlainMethodWindow final : public MethodWindow {
public:
    explicit PlainMethodWindow(QString name) : name_(std::move(name)) {}
    QString name() const override { return name_; }
    DishGrid& grid() override { return grid_; }
    void setToolButtonEnabled(int index, bool enabled) override;
    bool toolButtonEnabled(int index) const override;

private:
    QString name_;
    DishGrid grid_;
    std::array<bool, 8> buttons_{true, true, true, true, true, true, true, true};
};

// The method windows by name. A window comes into existence at its first use, as the old
// program's forms did; the real windows install their factory, until then plain ones serve.
class MethodWindows {
public:
    using Factory = std::function<std::unique_ptr<MethodWindow>(const QString& name)>;

    MethodWindow& get(const QString& name);
    bool isLoaded(const QString& name) const { return windows_.count(name) != 0; }
    void unload(const QString& name) { windows_.erase(name); }
    void setFactory(Factory factory) { factory_ = std::move(factory); }

private:
    Factory factory_;
    std::map<QString, std::unique_ptr<MethodWindow>> windows_;
};
