#pragma once

#include "core/mca_copy.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <utility>

class MethodWindow;
class QPagedPaintDevice;

// How a print job went: the empty answer (no window to ask) prints nothing.
enum class PrintOutcome { NotPrinted, Printed, Failed };

// A print's outcome and, when the operator printed to a PDF file, that file.
struct PrintResult {
    PrintResult(PrintOutcome outcome = PrintOutcome::NotPrinted, QString pdfFile = {})
        : outcome(outcome), pdfFile(std::move(pdfFile)) {}
    PrintOutcome outcome;
    QString pdfFile;
};

// What is printed: the job's name, and the folder a PDF file of it is offered in.
struct PrintJob {
    QString document;
    QString pdfFolder;
};

// What the logic asks of the windows, in one place: the logic never calls up into a window. The
// windows install the answers when they come into being (the main window its menus, splash and
// caption; the dialogs their windows; the method tool bars the run-end estimate); a request
// nobody answers does nothing and gives the empty answer, as in a program without windows.
struct WindowRequests {
    std::function<void()> closeSplash;          // closes the splash window when it is shown
    std::function<void()> ShowDetectorCaption;  // main caption and the detector-dependent keys
    // Switches the main window's menus: 0 busy, 1 normal, 2 with the hidden method, 3 no detector.
    std::function<void(qint16 mode)> SetMenuState;
    // SetServiceMenuMode of the main window: 0 full service menu, 1 reduced.
    std::function<void(qint16 mode)> SetServiceMenuMode;
    // The power-failure shutdown's countdown window "Form5", not modal, over
    // Program::powerSupervision.
    std::function<void()> ShowShutdownWindow;
    // The automat configuration dialog "cfgauto" closed without saving, when it is open.
    std::function<void()> UnloadCfgautoWithoutSaving;
    // The run-end estimate of a method window, refreshed after every grid key.
    std::function<void(MethodWindow& window)> ShowRunEndEstimate;
    // The review of a dish's repetition counts ("VSTUP_p") on the window's current row.
    struct RepetitionReview {
        MethodWindow* window = nullptr;
        qint16 repetitions = 0;  // the boxes ticked at first: the row's "N [o]"
        QString caption;
        bool unloadFirst = false;
        bool modal = false;  // the editor waits until the review has closed
    };
    std::function<void(const RepetitionReview& review)> ShowRepetitionReview;
    // The text window "vstupt": the operator's answer (DialogResult), empty when cancelled.
    std::function<QString(const QString& prompt, const QString& title, const QString& preset,
                          int lengthLimit)>
        AskText;
    // The notice window "Správa" over a wait of `seconds` that handles no event.
    std::function<void(const QString& text, float seconds)> ShowNoticeAndWait;
    // The modal HV settling wait of a proportional detector ("Form1").
    std::function<void()> ShowHvSettleWait;
    // The spectrum window "mca01", shown modeless and maximised (the service menu's transfer
    // and "Zobraz spektrum").
    std::function<void()> ShowSpectrumWindow;
    // The spectrum window unloaded, when it is loaded: the next ShowSpectrumWindow makes it
    // afresh, its range, integrals and keys as designed (the repetition review's "&Spektrá" and
    // its close).
    std::function<void()> CloseSpectrumWindow;
    // The texts of mca01's labels beside the spectrum.
    struct SpectrumLabels {
        QString lastChannel;  // Label7, "Posl. kanál :"
        // Label5(0..5): counting time, main HV, secondary HV, Imp-ACO, Imp-HLA, Imp-VED.
        std::array<QString, 6> values;
        QString caption;  // the window's caption; empty leaves it as it is
        bool operator==(const SpectrumLabels&) const = default;
    };
    // mca01 takes `spectrum` as its own copy, draws its curves whose SpectrumVisible flag is 1
    // (DrawSpectrum) and shows the labels.
    std::function<void(const SpectrumCopy& spectrum, const SpectrumLabels& labels)> DrawSpectrum;
    // The plateau measurement window "Form4" ("Meranie VN"), modal: the working-point window's
    // start key waits until it has closed.
    std::function<void()> ShowPlateauMeasurement;
    // The channel-windows dialog "ROI", modal.
    std::function<void()> ShowRoiDialog;
    // One of the main window's hidden menus as a pop-up at a point of the screen: "g" ("Graf")
    // over the plateau chart, "gr" ("Grid") over the Ra-226 grid. The menu's items act there.
    std::function<void(const QString& menu, QPoint globalPosition)> PopupMenu;
    // The print dialog on the program's printer (a printer or a PDF file, offered as the
    // document's name in the job's folder). Once the operator accepts, `draw` fills the job's
    // pages; its false (a job that cannot start, a page that cannot be added, a file that
    // cannot be written) makes the outcome Failed. Cancelled, or refused once the program is
    // ending (RefusedAsProgramEnds, no dialog then): NotPrinted, and nothing is drawn.
    using PageDrawer = std::function<bool(QPagedPaintDevice& pages)>;
    std::function<PrintResult(const PrintJob& job, const PageDrawer& draw)> PrintPages;
};

// Makes a request; one nobody answers does nothing.
template <typename Request, typename... Args>
void Ask(const Request& request, Args&&... args) {
    if (request) {
        request(std::forward<Args>(args)...);
    }
}

// The requests the logic makes most, by their old names.
void CloseSplash();
void ShowDetectorCaption();
// While a series or a start owns the automat only mode 0 acts: the start's end switches the
// menus on.
void SetMenuState(qint16 mode);
void SetServiceMenuMode(qint16 mode);
void ShowHvSettleWait();
