#pragma once

#include <QString>
#include <QtGlobal>

struct WindowRequests;

// The dialogs' answers to the window requests of the logic: the text window "vstupt" (AskText),
// the notice window "Správa" (ShowNoticeAndWait) and the HV settling wait "Form1"
// (ShowHvSettleWait). Start-up installs them; so does every test's Program.
void InstallDialogRequests(WindowRequests& requests);

// -1 when a window of that name exists (letter case ignored), else 0.
qint16 IsFormLoaded(const QString& name);
