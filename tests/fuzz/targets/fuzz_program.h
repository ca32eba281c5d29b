#pragma once

#include "core/program.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class VirtualClock;
class FakeSerialLine;

// A fresh Program on fakes for one fuzz input, as the tests' TestProgram makes one but without
// GoogleTest: virtual clock, in-memory line, and dialogs that take every box's default button,
// accept an input box's preset and cancel file dialogs and the program's own dialogs, so any
// input runs to its end without an operator. The program folder is one per process; every
// input starts from an empty one.
class FuzzProgram {
public:
    FuzzProgram();
    ~FuzzProgram();
    FuzzProgram(const FuzzProgram&) = delete;
    FuzzProgram& operator=(const FuzzProgram&) = delete;

    Program& operator*() { return *program_; }
    Program* operator->() { return program_.get(); }

    QString path(const QString& name) const;
    // Writes `bytes` as the file `name` in the program folder; returns its path.
    QString writeFile(const QString& name, QByteArrayView bytes) const;
    VirtualClock& clock() { return *clock_; }
    FakeSerialLine& serial() { return *serial_; }
    // Message boxes shown so far.
    int messages() const;

private:
    VirtualClock* clock_ = nullptr;
    FakeSerialLine* serial_ = nullptr;
    const int* messages_ = nullptr;
    std::unique_ptr<Program> program_;
};

// The process's QApplication on the offscreen platform with the C locale, made once; the fuzz
// entry calls it before the first input, the replay test has its own.
void EnsureFuzzApplication();
