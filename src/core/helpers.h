#pragma once

#include "core/numbers.h"

#include <QString>

// Small procedures the whole program shares. Texts passed by reference are changed in place,
// so callers see the change in their own variables.

// Modal one-line text input (the window "vstupt", a window request); returns DialogResult, empty
// when cancelled or when no window answers. `lengthLimit` > 0 stops typing at that many
// characters (the dish cells' limits).
QString AskText(const QString& prompt, const QString& title, const QString& preset,
                int lengthLimit = 0);

// Left-pads the text with "0" to 4 characters; longer texts stay as they are.
void PadHex4(QString& text);

// Shows the notice window "Správa" (a window request) with the text for `seconds`, handling no
// event meanwhile; the wait ends at once when RunState is 2. Without windows it only waits.
void ShowNoticeAndWait(const QString& text, float seconds);

// Copies `source` onto `target` (both trimmed), replacing an existing target, and reports the
// outcome in a message box. Returns non-zero on success. The target is replaced only once the
// copy is complete.
int CopyFileToPath(const QString& source, const QString& target);

// Every "." becomes "/" in the caller's text; returns the changed text.
QString DotsToSlashes(QString& text);

// Keystrokes in key-text form ("{HOME}", "{PGUP}", "%e") to the active window of the program.
void SendKeysToActive(const QString& keys, qint16 wait);
