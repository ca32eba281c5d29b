#pragma once

#include "controls/view_throttle.h"
#include "core/plateau_view.h"
#include "core/window_requests.h"
#include "mainwindow/frm_about.h"
#include "mainwindow/frm_splash.h"
#include "service/service_menu.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrintDialog;
class QPrinter;
class QProgressBar;
class QTimer;
class QToolBar;

// What the main window asks of the program's end: the exit question on a close request, and on
// every tick of the quit timer the rest of an exit that had to wait for the line. Start-up
// gives the window its exit sequence.
class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    virtual void ConfirmExit() = 0;
    virtual void continuePending() = 0;
};

// The main window: the MDI frame of the method windows, its menus, the hidden tool bar, the
// status bar bound to program().statusBar (panel 1 with the transfer bar laid over it, date,
// time, mains, battery, link up, link down) and the 500 ms quit timer. Creating it installs the
// window requests of the Program (splash, caption, SetMenuState) and the method windows' Arrange;
// destroying it removes them.
//
// The process ends only through the quit timer: a close request runs the exit sequence and
// goes ahead when it set QuitFlag -1; the window is never deleted by its close.
class MDIautomat;

// Offers the frame's menu shortcuts before any control of the frame sees the key (installed on
// the application, owned by the frame): a control's claim on the key is refused, and a key the
// toolkit's shortcuts let through to a control (the frame not its active window) triggers the item.
class MenuShortcutPrecedence final : public QObject {
public:
    explicit MenuShortcutPrecedence(MDIautomat* frame);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MDIautomat* frame_;
};

class MDIautomat : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kQuitTimerMs = 500;
    static inline const QString kDesignCaption = QStringLiteral("ALFA / BETA automat KIRNO   ");

    explicit MDIautomat(QWidget* parent = nullptr);
    ~MDIautomat() override;

    // A menu item by name: "men1" … "men4", "m12" … "m17", "m2_1" … "m2_13", "M2_ODD", "m2_10",
    // "m21(i)", "m3(i)", "g", "g1(i)", "gr", "gr1" … "gr3". Top-level menus are their menu
    // actions. nullptr for an unknown name.
    QAction* menuItem(const QString& name) const;
    // Whether a click or shortcut of the item would act: the item and the top-level menu it
    // belongs to are enabled and shown.
    bool isReachable(const QString& name) const;

    QMdiArea* mdiArea() const { return area_; }
    QToolBar* toolbar1() const { return toolbar1_; }
    QProgressBar* prenos_dat() const { return progress_; }
    QLabel* statusPanel(int panel) const;
    QTimer* MAIN_Timer1() const { return quitTimer_; }
    void setProgramExit(std::unique_ptr<ProgramExit> exit) { exit_ = std::move(exit); }
    // The splash while it is shown; nullptr once it has closed (it is released later).
    frmSplash* splash() const {
        return splash_ != nullptr && splash_->isVisible() ? splash_ : nullptr;
    }
    frmAbout* about() const { return about_; }
    // The printer the set-up dialog chooses and the printouts use.
    QPrinter& printer();
    // The print dialog on that printer, preset to landscape, a PDF file offered in the job's
    // folder, then `draw` on the accepted job (requests.PrintPages). Once the program is ending
    // it is refused (RefusedAsProgramEnds) and nothing is printed.
    PrintResult printPages(const PrintJob& job, const WindowRequests::PageDrawer& draw);

    // The items of "&Systém": 2 printer set-up, 3 automat configuration, 4 serial port dialog,
    // 7 close the window (the close request). Other indices do nothing. Once the program is
    // ending the dialogs are refused (RefusedAsProgramEnds); the close stays.
    void m1_Click(qint16 index);
    // "&Okná": 1 cascade, 2 tile horizontally, 3 tile vertically.
    void m3_Click(qint16 index);
    // "?": the about window, modeless; refused once the program is ending.
    void men4_Click();
    // The method menu: the window of the item alone in front with the item's caption, MethodId
    // set, then the frame tiled.
    void m2_Click(qint16 index);
    // The service menu "S&ervis", every item: its own step (the logic in service/, the dialogs
    // here: 21 intervals, 23 method constants, 32 statistics, 34 HV limits, 35 UPS), then the
    // common close: the menu opened again (not after 0 and 4) and "SERVIS" in panel 1, unless the
    // item left the reason it did not run through there. Once a power failure's shutdown has
    // begun (during the item), and while an operator's stop is held until the command in flight
    // has its answer ("&7-Stop" during a dish move or a record), the common close is left out.
    void m21_Click(qint16 index);
    // The check marks of the method switches (37 to 43) and the enabled state of their method
    // items, from the configuration's flags; a flag other than -1 and 0 leaves both.
    void ShowMethodSwitches();
    // The check mark of "Čakanie ALFA / BETA" (33) from EfficiencyNoticeMode, likewise.
    void ShowEfficiencyNoticeSwitch();
    // The pop-up "Graf" of the plateau chart: 1 prints the chart (panel 1 says so when it cannot
    // be printed), 2 a logarithmic and 3 a linear vertical axis, each scaled to its points.
    // Other indices do nothing.
    void g1_Click(qint16 index);
    // The pop-up "Grid": copy, paste (with the rows coloured again by their codes) and clear on
    // the Ra-226 window's grid, whichever window is active.
    void gr1_Click();
    void gr2_Click();
    void gr3_Click();

    enum class Arrangement { Cascade, TileHorizontal, TileVertical };
    void Arrange(Arrangement arrangement);

    void SetMenuState(qint16 mode);
    void SetServiceMenuMode(qint16 mode);
    // The caption naming DetectorType, and the detector-dependent keys of the method windows.
    void ShowDetectorCaption();

    // The method window's place in the MDI area, made at its first use: the window's own widget,
    // or a plain window with its caption while the method window gives none.
    QMdiSubWindow* methodSubWindow(const QString& name);
    // Normal state, the caption, shown in front.
    void showMethodWindow(const QString& name, const QString& caption);
    // Minimised, then hidden, as the method menu does it.
    void hideMethodWindow(const QString& name);
    // The working-point window's place in the MDI area, made at its first use.
    QMdiSubWindow* workingPointSubWindow();

    frmSplash* showSplash();
    // Closes the splash when it is open; nothing otherwise.
    void closeSplash();

    // The quit timer's tick: finishes a pending exit; once QuitFlag is -1, two beeps and the end
    // of the process. Anything still on the call stack (a wait of the link) sees RunState 2 and
    // sends nothing more.
    void MAIN_Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addItem(QMenu* menu, const QString& topName, const char* name, const char* caption,
                     int shortcut, std::function<void()> handler = {});
    QMenu* addTopMenu(const char* name, const char* caption);
    // The menu item that can act now whose shortcut `key` is; nullptr for none.
    QAction* menuShortcutItem(const QKeyEvent& key) const;
    friend class MenuShortcutPrecedence;
    void buildMenus();
    void buildStatusBar();
    void showPanel(int panel);
    void panelChanged(int panel);
    void updateClockPanels();
    void updateProgress();
    void progressChanged();
    void tile(Qt::Orientation stacking);
    void installHooks();
    void followWorkingPointWindow(PlateauView::WindowState state);
    void showWorkingPointWindow();
    template <class Dialog>
    ServiceOutcome showServiceDialog();
    void closeServiceItem(qint16 index, ServiceOutcome outcome);
    // Opens the hidden top-level menu `name` as a pop-up at `globalPosition`.
    void popupMenu(const QString& name, QPoint globalPosition);

    QMdiArea* area_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::map<int, QLabel*> panels_;
    QWidget* statusLinePlace_ = nullptr;  // where panel 1 lies, at the size the bar gives
    // The status line and the transfer bar change with every second and every piece of a
    // record; the eye reads a few changes a second, and each repaint costs.
    std::unique_ptr<ViewThrottle> statusLine_;
    std::unique_ptr<ViewThrottle> transferValue_;
    QTimer* quitTimer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    std::map<QString, QAction*> items_;
    std::map<QString, QString> topOf_;  // item name -> its top-level menu's name
    std::map<QString, QPointer<QMdiSubWindow>> placeholders_;
    QPointer<QMdiSubWindow> workingPoint_;
    QPointer<frmSplash> splash_;
    QPointer<frmAbout> about_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<ProgramExit> exit_;
    bool ending_ = false;
    bool warmed_ = false;
};

// The print dialog's PDF file line set to `path` (an absolute path), which the dialog offers
// when the operator chooses to print to a file; a file of that name the operator chose before
// for the dialog's printer stays offered.
void OfferPdfFile(QPrintDialog& dialog, const QString& path);
