/*
 * Builds the fakes, keeps typed references to them, and moves their owning pointers into the
 * Platform the Program takes. It then wires them together: the dialog requests, the clock's view
 * of bytes on the line, and the pump a held box uses. whileTextAsked wraps the current text-prompt
 * handler so that a test can act while a prompt stands.
 */
#include "test_program.h"

#include "dialogs/dialog_requests.h"

namespace {

// The raw pointers are taken before the moves below leave the unique_ptrs empty; the objects
// themselves stay put, owned by the Platform.
TestProgram::Fakes makeFakes(QDateTime start) {
    TestProgram::Fakes f;
    auto clock = std::make_unique<VirtualClock>(std::move(start));
    auto serial = std::make_unique<FakeSerialLine>(*clock);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    auto power = std::make_unique<FakePowerSource>();
    auto desktop = std::make_unique<FakeDesktop>();
    f.clock = clock.get();
    f.serial = serial.get();
    f.dialogs = dialogs.get();
    f.power = power.get();
    f.desktop = desktop.get();
    // The pump is built on *clock before the clock is moved, and the moved pointer still points to
    // the same clock.
    f.platform.pump = std::make_unique<VirtualPump>(*clock);
    f.platform.clock = std::move(clock);
    f.platform.serial = std::move(serial);
    f.platform.dialogs = std::move(dialogs);
    f.platform.power = std::move(power);
    f.platform.desktop = std::move(desktop);
    return f;
}

}  // namespace

TestProgram::TestProgram(QDateTime start) : TestProgram(makeFakes(std::move(start))) {}

// The delegating constructor lets makeFakes run once and feed both the reference members and the
// Program.
TestProgram::TestProgram(Fakes f)
    : clock(*f.clock),
      serial(*f.serial),
      dialogs(*f.dialogs),
      power(*f.power),
      desktop(*f.desktop),
      program_(std::make_unique<Program>(std::move(f.platform), dataDir_.path())) {
    // The dialogs answer AskText and the notices as in the program.
    InstallDialogRequests(program_->requests);
    // A byte on its way wakes a waiting pass, as the port's notification does.
    clock.nextArrival = [line = &serial] { return line->nextArrival(); };
    // Each pass of a held box is one virtual pump pass, so time advances and the clock's wait
    // bound applies.
    dialogs.pumpWhileOpen = [c = &clock] { c->processEvents(); };
    clock.describeWait = [p = program_.get()] {
        return QStringLiteral("panel 1: ") + p->statusBar.text(1);
    };
}

void TestProgram::whileTextAsked(std::function<void()> meanwhile) {
    // Each call wraps the handler already installed: after two calls the later `meanwhile` runs
    // first, then the earlier one, then the prompt.
    auto& ask = program_->requests.AskText;
    ask = [previous = ask, meanwhile = std::move(meanwhile)](
              const QString& prompt, const QString& title, const QString& preset, int limit) {
        meanwhile();
        return previous(prompt, title, preset, limit);
    };
}
