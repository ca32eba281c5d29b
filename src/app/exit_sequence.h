#pragma once

#include "mainwindow/mdi_automat.h"

#include <QtGlobal>

// The end of the program: the exit question, the configuration written, the automat left safe
// (a running count stopped, the secondary and then the main high voltage at 10 V), then
// QuitFlag -1, which the main window's quit timer turns into the end of the process. Each supply
// is sent its 10 V whatever became of the other's command; only once both have gone out do the
// commands' failure boxes come up, and every supply not known to be at 10 V (one that did not
// take it, or whose state the program never learnt) is named in panel 1 and in a box
// ("Pozor...") before the end.
class ExitSequence final : public ProgramExit {
public:
    // ConfirmExit. "Yes" leaves QuitFlag at -1 (or the exit pending, below); any other answer
    // changes nothing. A request while the sequence runs, or after it finished, asks nothing
    // and writes nothing again.
    //
    // Asked while an instrument command waits for its answer (the close box pressed inside a
    // wait) or while a series or its start owns the automat (SeriesBeingMeasured), the
    // configuration is written at once and the command and the series are stopped (RunState 2);
    // the link part of the sequence then waits for the command's and the series' end: the line
    // belongs to them until then. continuePending() finishes it.
    void ConfirmExit() override;

    // Finishes a pending exit once no command is in progress and no series owns the automat;
    // the quit timer calls it. Once the line is to be free (EndDeadline::lineFreeBy) it closes
    // every box and window that stands, also over the exit's own steps.
    void continuePending() override;

    bool running() const { return running_; }
    bool pending() const { return pending_; }

private:
    void finish();
    void holdNoLonger();
    void closeWhatStands();

    bool running_ = false;
    bool pending_ = false;
    bool boxesClosed_ = false;
};

// Probes the automat again and shows the outcome: LinkUp, the link pictures (panels 6 and 7)
// and, when probed, "Komunikace navázána !" or "Komunikace nenavázána !" in panel 1. Without a
// port (CommPortNumber 0) only the link-down picture and LinkUp 0.
void UpdateLinkStatus();
