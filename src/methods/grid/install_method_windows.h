#pragma once

// Makes program().methodWindows build the real method windows: get(name) of a method window's
// name creates its MethodForm (grid set up, widgets ready for the MDI area); other names keep
// getting plain windows. The main window calls it once at start-up, before the configuration
// is read, since that read already creates six of the windows.
void InstallMethodWindows();

// The same grids without widgets: plain windows whose grids are set up as the real ones are,
// for work that runs without a display (tests of runs, evaluations and files).
void InstallWidgetFreeMethodWindows();
