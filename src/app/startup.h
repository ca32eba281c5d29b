#pragma once

#include <QString>

#include <array>
#include <stdexcept>

class MDIautomat;

// The program's start (StartProgram): splash, configuration, main window, serial line, probe of
// the automat and detector identification, menus by the detector and the method flags, result
// folders, and the window of the last used method.

// A run-time failure of start-up, with the error number the status line shows.
class StartupError : public std::runtime_error {
public:
    StartupError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// A stored MethodId back to a method id: below 1 gives 1, the plateau phase of a method (its id
// plus 10) gives the method's id; 12, 14, 21 and every other value stay.
qint16 FoldMethodId(qint16 methodId);

// Makes each missing result folder under `programFolder`; an existing folder, or a plain file
// of that name, stays as it is. Throws StartupError when a folder cannot be made.
void CreateResultFolders(const QString& programFolder);

// Runs the start with `window` as the main window and returns 0 when the program is ready for
// events. A new program folder gets the starting configuration first (PrepareNewProgramFolder);
// its start, or the next after one that did not complete, names the placeholders in a box.
// A run-time failure closes the splash, shows "Nastala chyba - " and its
// description, leaves "Chyba : " and its number in panel 1, and returns a non-zero exit code for
// main() to end with, so that every window and the Program are released in order.
int RunStartup(MDIautomat& window);
