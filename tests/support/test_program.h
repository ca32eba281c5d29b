#pragma once

#include "core/program.h"
#include "fake_desktop.h"
#include "fake_serial_line.h"
#include "scripted_dialogs.h"
#include "virtual_clock.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// A fresh Program on fakes for one test: virtual clock and pump, in-memory serial line,
// scripted dialogs, a settable power source and a recording desktop, and an empty temporary
// program folder.
class TestProgram {
public:
    explicit TestProgram(QDateTime start = QDateTime(QDate(2026, 12, 12), QTime(10, 0)));

    VirtualClock& clock;
    FakeSerialLine& serial;
    ScriptedDialogs& dialogs;
    FakePowerSource& power;
    FakeDesktop& desktop;

    Program& operator*() { return *program_; }
    Program* operator->() { return program_.get(); }
    QString dataFolder() const { return dataDir_.path(); }

    // Runs `meanwhile` each time a text is asked, before the prompt is answered: what happens
    // while a prompt stands (the exit confirmed, the power failing).
    void whileTextAsked(std::function<void()> meanwhile);

    // The fakes, typed, before they move into the Program.
    struct Fakes {
        Platform platform;
        VirtualClock* clock;
        FakeSerialLine* serial;
        ScriptedDialogs* dialogs;
        FakePowerSource* power;
        FakeDesktop* desktop;
    };

private:
    explicit TestProgram(Fakes fakes);
    QTemporaryDir dataDir_;
    std::unique_ptr<Program> program_;
};
