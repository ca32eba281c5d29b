#pragma once

#include "chunk_delay.h"
#include "sim_scenario.h"

#include <QString>
#include <QStringList>

// The command line of the automat-sim program.
namespace automatsim {

struct SimOptions {
    Scenario scenario;
    int baud = 9600;             // answers paced at this rate; 0: at once
    double bitsPerByte = 11;     // the line's frame of a byte (9600,O,8,1: 11)
    ChunkDelaySettings delay{};  // each chunk of an answer held back on its way
    QString linkPath;  // a symlink to the slave path, made at start and removed at the end
    bool verbose = false;
};

struct ParsedArguments {
    enum class Outcome { Run, Help, Error };
    Outcome outcome = Outcome::Run;
    SimOptions options;
    QString text;  // the help text, or what was wrong
};

// `arguments` as main() gets them, the program name first.
ParsedArguments parseArguments(const QStringList& arguments);

}  // namespace automatsim
