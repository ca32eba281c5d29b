#include "mainwindow/mdi_automat.h"

#include "core/helpers.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "core/program_end.h"
#include "detector/windows/form3.h"
#include "detector/windows/mca01.h"
#include "detector/windows/napeti.h"
#include "detector/windows/print_chart.h"
#include "dialogs/automat_config_dialog.h"
#include "dialogs/interval_dialogs.h"
#include "dialogs/method_constants_dialog.h"
#include "dialogs/serial_port_dialog.h"
#include "dialogs/statistics_dialog.h"
#include "link/link_probe.h"
#include "mainwindow/detector_caption.h"
#include "mainwindow/form5.h"
#include "mainwindow/frm_about.h"
#include "mainwindow/frm_servis.h"
#include "mainwindow/frm_splash.h"
#include "mainwindow/menu_state.h"
#include "mainwindow/menu_tables.h"
#include "mainwindow/pictures.h"
#include "mainwindow/posun1.h"
#include "methods/grid/grid_keys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace {

constexpr int kToolbarHeightTwips = 600;
constexpr int kStatusBarHeightTwips = 360;
constexpr int kMinuteMs = 60'000;
constexpr int kClockTickMarginMs = 20;  // after the minute has changed
// At most five changes a second of the status line and of the transfer bar's value [s].
constexpr double kStatusRepaintSeconds = 0.2;
constexpr int kTransferGradientStart = 0x0000ff;  // blue, as RGB
constexpr int kTransferGradientEnd = 0x00ff00;    // green
constexpr qint16 kServiceWorkingPoint = 0;
constexpr qint16 kServiceDishMove = 2;
constexpr qint16 kServiceTransfer = 4;
constexpr qint16 kServiceMechanics = 11;
constexpr qint16 kServiceIntervals = 21;
constexpr qint16 kServiceChannelWindows = 22;
constexpr qint16 kServiceMethodConstants = 23;
constexpr qint16 kServiceStatistics = 32;
constexpr qint16 kServiceNotice = 33;
constexpr qint16 kServiceHvLimits = 34;
constexpr qint16 kServiceUps = 35;

// Menu items that carry a picture, in the order the old window bound them.
// "m2_10" keeps its text only: a menu bar shows a top-level menu's picture instead of its
// caption.
constexpr const char* kPictureItems[] = {"m12",  "m13",  "m14",  "m17",  "m2_1",  "m2_3",  "m2_4",
                                         "m2_5", "m2_6", "m2_7", "m2_8", "m2_11", "m2_12", "m2_13"};

int twipsToPixels(int twips, int dpi) {
    return twips * dpi / 1440;
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

template <class Dialog>
void showModal(QWidget* parent) {
    Dialog dialog(parent);
    appDialogs().showModal(dialog);
}

}  // namespace

MDIautomat::MDIautomat(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MDIautomat"));
    setWindowTitle(kDesignCaption);
    setWindowIcon(programIcon());
    // Every window without an icon of its own falls back to the program's, not Qt's.
    QApplication::setWindowIcon(programIcon());
    setContextMenuPolicy(Qt::NoContextMenu);  // no menu of bars: nothing shows the tool bar

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIClient"));
    area_->setBackground(QColor(0x80, 0x80, 0x80));
    area_->viewport()->installEventFilter(this);
    setCentralWidget(area_);

    toolbar1_ = new QToolBar(QStringLiteral("Toolbar1"), this);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1_->setMovable(false);
    toolbar1_->setFixedHeight(twipsToPixels(kToolbarHeightTwips, logicalDpiY()));
    toolbar1_->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, toolbar1_);
    toolbar1_->hide();

    buildMenus();
    buildStatusBar();
    qApp->installEventFilter(new MenuShortcutPrecedence(this));

    quitTimer_ = new QTimer(this);
    quitTimer_->setObjectName(QStringLiteral("MAIN_Timer1"));
    quitTimer_->setInterval(kQuitTimerMs);
    connect(quitTimer_, &QTimer::timeout, this, &MDIautomat::MAIN_Timer1_Timer);
    quitTimer_->start();

    installHooks();

    // Load: top left, the default pointer, pending events served.
    move(0, 0);
    appDesktop().setWaitPointer(false);
    appPump().processEvents();
}

MDIautomat::~MDIautomat() {
    Program& p = program();
    p.requests.closeSplash = nullptr;
    p.requests.ShowDetectorCaption = nullptr;
    p.requests.SetMenuState = nullptr;
    p.requests.SetServiceMenuMode = nullptr;
    p.requests.ShowShutdownWindow = nullptr;
    p.requests.PopupMenu = nullptr;
    p.requests.PrintPages = nullptr;
    RemoveSpectrumWindow();
    p.methodWindows.setArrange(nullptr);
}

void MDIautomat::installHooks() {
    Program& p = program();
    p.requests.closeSplash = [this] { closeSplash(); };
    p.requests.ShowDetectorCaption = [this] { ShowDetectorCaption(); };
    p.requests.SetMenuState = [this](qint16 mode) { SetMenuState(mode); };
    p.requests.SetServiceMenuMode = [this](qint16 mode) { SetServiceMenuMode(mode); };
    p.requests.ShowShutdownWindow = [this] { ShowForm5(this); };
    p.requests.PopupMenu = [this](const QString& name, QPoint at) { popupMenu(name, at); };
    p.requests.PrintPages = [this](const PrintJob& job, const WindowRequests::PageDrawer& draw) {
        return printPages(job, draw);
    };
    p.methodWindows.setArrange([this] { Arrange(Arrangement::TileHorizontal); });
    InstallSpectrumWindow(*area_);
    connect(&p.plateau.view, &PlateauView::windowRequested, this,
            &MDIautomat::followWorkingPointWindow);
    // A new caption alone leaves the window as it is, also not yet made.
    connect(&p.plateau.view, &PlateauView::captionChanged, this, [this] {
        if (workingPoint_ != nullptr) {
            workingPoint_->setWindowTitle(program().plateau.view.caption());
        }
    });
}

// --- menus -------------------------------------------------------------------------------

QMenu* MDIautomat::addTopMenu(const char* name, const char* caption) {
    QMenu* menu = menuBar()->addMenu(utf8(caption));
    menu->setObjectName(QLatin1String(name));
    items_[QLatin1String(name)] = menu->menuAction();
    return menu;
}

QAction* MDIautomat::addItem(QMenu* menu, const QString& topName, const char* name,
                             const char* caption, int shortcut, std::function<void()> handler) {
    QAction* action = caption != nullptr ? menu->addAction(utf8(caption)) : menu->addSeparator();
    const QString itemName = QLatin1String(name);
    action->setObjectName(itemName);
    if (shortcut != kNoShortcut) {
        action->setShortcut(QKeySequence(shortcut));
    }
    items_[itemName] = action;
    topOf_[itemName] = topName;
    if (handler) {
        connect(action, &QAction::triggered, this, [this, itemName, handler = std::move(handler)] {
            // A disabled or hidden top-level menu takes its items' shortcuts with it.
            if (isReachable(itemName)) {
                handler();
            }
        });
    }
    return action;
}

void MDIautomat::buildMenus() {
    const QString men1 = QStringLiteral("men1");
    QMenu* system = addTopMenu("men1", "&Systém");
    for (const SystemMenuEntry& e : kSystemMenu) {
        std::function<void()> handler;
        if (e.index != 0) {
            handler = [this, index = e.index] { m1_Click(index); };
        }
        addItem(system, men1, e.item, e.caption, e.shortcut, std::move(handler));
    }
    QAction* controlPanel = menuItem(QStringLiteral("m15"));
    controlPanel->setCheckable(true);
    controlPanel->setChecked(true);
    controlPanel->setVisible(false);

    const QString men2 = QStringLiteral("men2");
    QMenu* methods = addTopMenu("men2", "&Metódy merania");
    for (std::size_t i = 0; i < kMethodMenu.size(); ++i) {
        const MethodMenuEntry& e = kMethodMenu[i];
        if (i == kMethodSeparatorBefore) {
            addItem(methods, men2, "M2_ODD", nullptr, kNoShortcut);
        }
        std::function<void()> handler;
        if (!methodMenuWindow(e).isEmpty()) {
            handler = [this, index = e.index] { m2_Click(index); };
        }
        QAction* item = addItem(methods, men2, e.item, e.caption, e.shortcut, std::move(handler));
        if (e.hidden) {
            item->setVisible(false);
            item->setEnabled(false);
        }
    }

    // The service items' actions belong to the service functions; here they are the menu.
    const QString service = QStringLiteral("m2_10");
    QMenu* serviceMenu = addTopMenu("m2_10", "S&ervis");
    for (const ServiceMenuEntry& e : kServiceMenu) {
        const QByteArray name = serviceItemName(e.index).toLatin1();
        QAction* item = addItem(serviceMenu, service, name.constData(), e.caption, e.shortcut,
                                [this, index = e.index] { m21_Click(static_cast<qint16>(index)); });
        if (e.checked) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }

    const QString men3 = QStringLiteral("men3");
    QMenu* windows = addTopMenu("men3", "&Okná");
    for (qint16 i = 1; i <= static_cast<qint16>(kWindowMenu.size()); ++i) {
        const SimpleMenuEntry& e = kWindowMenu[static_cast<std::size_t>(i - 1)];
        addItem(windows, men3, e.item, e.caption, e.shortcut, [this, i] { m3_Click(i); });
    }
    windows->menuAction()->setVisible(false);

    QAction* about = menuBar()->addAction(QStringLiteral("?"));
    about->setObjectName(QStringLiteral("men4"));
    items_[QStringLiteral("men4")] = about;
    connect(about, &QAction::triggered, this, [this] {
        if (isReachable(QStringLiteral("men4"))) {
            men4_Click();
        }
    });

    // The pop-ups of the plateau chart and the Ra-226 grid: hidden in the bar, opened by their
    // windows, so their items act although their menus are never reachable from the bar. The
    // shortcuts of "Grid" are only shown, so that they stay the grid's own keys.
    QMenu* chart = addTopMenu("g", "Graf");
    for (qint16 i = 1; i <= static_cast<qint16>(kChartPopup.size()); ++i) {
        const SimpleMenuEntry& e = kChartPopup[static_cast<std::size_t>(i - 1)];
        QAction* item = addItem(chart, QStringLiteral("g"), e.item, e.caption, kNoShortcut);
        connect(item, &QAction::triggered, this, [this, i] { g1_Click(i); });
    }
    chart->menuAction()->setVisible(false);
    QMenu* grid = addTopMenu("gr", "Grid");
    const std::array<void (MDIautomat::*)(), kGridPopup.size()> gridActions{
        &MDIautomat::gr1_Click, &MDIautomat::gr2_Click, &MDIautomat::gr3_Click};
    for (std::size_t i = 0; i < kGridPopup.size(); ++i) {
        const SimpleMenuEntry& e = kGridPopup[i];
        const QString text = utf8(e.caption) + QLatin1Char('\t') +
                             QKeySequence(e.shortcut).toString(QKeySequence::NativeText);
        QAction* item = addItem(grid, QStringLiteral("gr"), e.item, e.caption, kNoShortcut);
        item->setText(text);
        connect(item, &QAction::triggered, this, gridActions[i]);
    }
    grid->menuAction()->setVisible(false);

    for (const char* name : kPictureItems) {
        if (QAction* item = menuItem(QLatin1String(name))) {
            item->setIcon(menuPicture(QString::fromLatin1(name)));
        }
    }
}

QAction* MDIautomat::menuItem(const QString& name) const {
    const auto found = items_.find(name);
    return found != items_.end() ? found->second : nullptr;
}

bool MDIautomat::isReachable(const QString& name) const {
    const QAction* item = menuItem(name);
    if (item == nullptr || !item->isEnabled() || !item->isVisible()) {
        return false;
    }
    const auto top = topOf_.find(name);
    if (top == topOf_.end()) {
        return true;  // a top-level item itself
    }
    const QAction* menu = menuItem(top->second);
    return menu != nullptr && menu->isEnabled() && menu->isVisible();
}

void MDIautomat::SetMenuState(qint16 mode) {
    ApplyMenuState([this](const QString& name) { return menuItem(name); }, mode, program().config);
}

void MDIautomat::SetServiceMenuMode(qint16 mode) {
    ApplyServiceMenuMode([this](const QString& name) { return menuItem(name); }, mode);
}

// --- status bar --------------------------------------------------------------------------

void MDIautomat::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(twipsToPixels(kStatusBarHeightTwips, logicalDpiY()) + 4);
    const int pictureSize = bar->height() - 8;
    // Panel 1 lies in a place of its own that the bar's layout sizes; the label fills it at a
    // fixed size, so a new status text repaints the label and lays out nothing (the line
    // changes every second during a count).
    statusLinePlace_ = new QWidget(bar);
    statusLinePlace_->setObjectName(QStringLiteral("Panel1Place"));
    statusLinePlace_->installEventFilter(this);
    bar->addWidget(statusLinePlace_, 1);
    for (int panel = 1; panel <= StatusBarModel::kPanels; ++panel) {
        auto* label = new QLabel(panel == 1 ? statusLinePlace_ : bar);
        label->setObjectName(QStringLiteral("Panel%1").arg(panel));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        panels_[panel] = label;
        if (panel != 1) {
            bar->addPermanentWidget(label);
        }
    }
    panels_[6]->setPixmap(linkUpPicture(pictureSize));
    panels_[6]->setToolTip(QStringLiteral("Komunikácia s automatom"));
    panels_[7]->setPixmap(linkDownPicture(pictureSize));
    panels_[7]->setToolTip(QStringLiteral("Bez komunikácie s automatom"));

    // The transfer bar lies over panel 1 while a record comes in.
    progress_ = new QProgressBar(panels_[1]);
    progress_->setObjectName(QStringLiteral("prenos_dat"));
    progress_->setTextVisible(false);
    progress_->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, "
                       "y2:0, stop:0 #%1, stop:1 #%2); }")
            .arg(kTransferGradientStart, 6, 16, QLatin1Char('0'))
            .arg(kTransferGradientEnd, 6, 16, QLatin1Char('0')));
    panels_[1]->installEventFilter(this);

    StatusBarModel& model = program().statusBar;
    model.setText(1, QStringLiteral("Stav QRV3"));
    model.setText(4, QStringLiteral("Systém je napájaný zo siete."));
    model.setText(5, QStringLiteral("Pozor, napájanie zo záložného zdroje"));
    statusLine_ =
        std::make_unique<ViewThrottle>(appClock(), kStatusRepaintSeconds, [this] { showPanel(1); });
    transferValue_ = std::make_unique<ViewThrottle>(appClock(), kStatusRepaintSeconds,
                                                    [this] { updateProgress(); });
    connect(&model, &StatusBarModel::changed, this, &MDIautomat::panelChanged);
    for (int panel = 1; panel <= StatusBarModel::kPanels; ++panel) {
        showPanel(panel);
    }
    // The other panels as wide as the longest text they show: a new date or time lays out
    // nothing either.
    const QFontMetrics metrics = panels_[2]->fontMetrics();
    const auto fixWidth = [&](int panel, const QString& longest) {
        const QMargins margins = panels_[panel]->contentsMargins();
        panels_[panel]->setFixedWidth(metrics.horizontalAdvance(longest) + margins.left() +
                                      margins.right() + 2 * panels_[panel]->frameWidth() + 2);
    };
    fixWidth(2, QStringLiteral("00.00.0000"));
    fixWidth(3, QStringLiteral("00:00"));
    fixWidth(4, model.text(4));
    fixWidth(5, model.text(5));
    connect(&program().progressBar, &ProgressBarModel::changed, this, &MDIautomat::progressChanged);
    updateProgress();

    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("StatusClock"));
    clockTimer_->setSingleShot(true);
    clockTimer_->setTimerType(Qt::PreciseTimer);
    connect(clockTimer_, &QTimer::timeout, this, &MDIautomat::updateClockPanels);
    updateClockPanels();
}

QLabel* MDIautomat::statusPanel(int panel) const {
    const auto found = panels_.find(panel);
    return found != panels_.end() ? found->second : nullptr;
}

void MDIautomat::showPanel(int panel) {
    QLabel* label = statusPanel(panel);
    if (label == nullptr) {
        return;
    }
    const StatusBarModel& model = program().statusBar;
    if (panel != 2 && panel != 3 && panel != 6 && panel != 7) {
        label->setText(model.text(panel));
    }
    label->setVisible(model.isVisible(panel));
}

void MDIautomat::panelChanged(int panel) {
    if (panel != 1) {
        showPanel(panel);
        return;
    }
    panels_[1]->setVisible(program().statusBar.isVisible(1));
    statusLine_->request();
}

void MDIautomat::updateClockPanels() {
    // The laboratory's own forms, as its files and captions write them; the system locale's
    // short forms differ from one machine to the next ("12 Dec 2026" under C or English).
    const QDateTime now = appClock().now();
    panels_[2]->setText(now.toString(QStringLiteral("dd.MM.yyyy")));
    panels_[3]->setText(now.toString(QStringLiteral("HH:mm")));
    // The panels show minutes: the next look is when the minute changes, not every second.
    const int intoMinuteMs = now.time().second() * 1000 + now.time().msec();
    clockTimer_->start(kMinuteMs - intoMinuteMs + kClockTickMarginMs);
}

void MDIautomat::updateProgress() {
    const ProgressBarModel& model = program().progressBar;
    progress_->setRange(model.minimum(), model.maximum());
    progress_->setValue(std::clamp(model.value(), model.minimum(), model.maximum()));
    progress_->setGeometry(panels_[1]->rect());
    progress_->setVisible(model.isVisible());
}

void MDIautomat::progressChanged() {
    const ProgressBarModel& model = program().progressBar;
    const bool valueOnly = progress_->minimum() == model.minimum() &&
                           progress_->maximum() == model.maximum() &&
                           progress_->isHidden() != model.isVisible();
    if (valueOnly) {
        transferValue_->request();
    } else {
        transferValue_->showNow();
    }
}

// --- the System, Windows and "?" menus ----------------------------------------------------

QPrinter& MDIautomat::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>();
    }
    return *printer_;
}

PrintResult MDIautomat::printPages(const PrintJob& job, const WindowRequests::PageDrawer& draw) {
    // Every printout of the windows comes here: once the program is ending no print dialog
    // opens over the way out.
    if (RefusedAsProgramEnds()) {
        return PrintOutcome::NotPrinted;
    }
    QPrinter& pages = printer();
    pages.setPageOrientation(QPageLayout::Landscape);
    pages.setDocName(job.document);
    QPrintDialog dialog(&pages, this);
    OfferPdfFile(dialog, QDir(job.pdfFolder).filePath(job.document + QStringLiteral(".pdf")));
    if (appDialogs().showModal(dialog) != QDialog::Accepted) {
        return PrintOutcome::NotPrinted;
    }
    const QString pdfFile =
        pages.outputFormat() == QPrinter::PdfFormat ? pages.outputFileName() : QString();
    return {draw(pages) ? PrintOutcome::Printed : PrintOutcome::Failed, pdfFile};
}

void OfferPdfFile(QPrintDialog& dialog, const QString& path) {
    // The operator's own file for this document stays (printed again where it went before);
    // else Qt's dialog would offer its own place, the home folder. Its file line is the one
    // QLineEdit named "filename".
    const QString chosen = dialog.printer()->outputFileName();
    if (!chosen.isEmpty() && QFileInfo(chosen).fileName() == QFileInfo(path).fileName()) {
        return;
    }
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        file->setText(QDir::toNativeSeparators(path));
    }
}

void MDIautomat::m1_Click(qint16 index) {
    // Items 2 to 4 open a dialog, whose modal loop would nest inside the way out's waits and
    // hold its last commands; 3 and 4 also change what it uses (the detector's supplies, the
    // line). The close stays: a second one asks nothing.
    if (index >= 2 && index <= 4 && RefusedAsProgramEnds()) {
        return;
    }
    switch (index) {
        case 2: {
            QPrintDialog dialog(&printer(), this);
            appDialogs().showModal(dialog);
            break;
        }
        case 3:
            showModal<cfgauto>(this);
            break;
        case 4:
            showModal<frm_port>(this);
            break;
        case 7:
            close();
            break;
        default:
            break;
    }
}

void MDIautomat::m3_Click(qint16 index) {
    switch (index) {
        case 1:
            Arrange(Arrangement::Cascade);
            break;
        case 2:
            Arrange(Arrangement::TileHorizontal);
            break;
        case 3:
            Arrange(Arrangement::TileVertical);
            break;
        default:
            break;
    }
}

void MDIautomat::men4_Click() {
    if (RefusedAsProgramEnds()) {
        return;
    }
    if (about_ == nullptr) {
        about_ = new frmAbout(this);
        about_->setAttribute(Qt::WA_DeleteOnClose);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

// --- method windows ------------------------------------------------------------------------

QMdiSubWindow* MDIautomat::methodSubWindow(const QString& name) {
    MethodWindow& window = program().methodWindows.get(name);
    if (QWidget* widget = window.widget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) {
            if (sub->mdiArea() != area_) {
                area_->addSubWindow(sub);
                sub->hide();
            }
            return sub;
        }
        if (auto* holder = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) {
            return holder;
        }
        QMdiSubWindow* sub = area_->addSubWindow(widget);
        sub->hide();
        return sub;
    }
    QPointer<QMdiSubWindow>& placeholder = placeholders_[name];
    if (placeholder == nullptr) {
        placeholder = new QMdiSubWindow;
        placeholder->setObjectName(name);
        placeholder->setWidget(new QWidget);
        placeholder->setWindowTitle(window.caption().isEmpty() ? name : window.caption());
        area_->addSubWindow(placeholder);
        placeholder->hide();
    }
    return placeholder;
}

void MDIautomat::showMethodWindow(const QString& name, const QString& caption) {
    MethodWindow& window = program().methodWindows.get(name);
    window.setCaption(caption);
    QMdiSubWindow* sub = methodSubWindow(name);
    sub->setWindowTitle(window.caption());
    sub->showNormal();
    area_->setActiveSubWindow(sub);
}

void MDIautomat::hideMethodWindow(const QString& name) {
    QMdiSubWindow* sub = methodSubWindow(name);
    sub->showMinimized();
    sub->hide();
}

QMdiSubWindow* MDIautomat::workingPointSubWindow() {
    if (workingPoint_ == nullptr) {
        workingPoint_ = area_->addSubWindow(new napeti);
        workingPoint_->setObjectName(QStringLiteral("napetiFrame"));
        // Minimised, its icon takes the bottom edge: the method windows are tiled above it,
        // once the area has placed the icon, so the tiling sees where it lies.
        connect(
            workingPoint_, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if (now.testFlag(Qt::WindowMinimized) && !before.testFlag(Qt::WindowMinimized)) {
                    QMetaObject::invokeMethod(
                        this, [this] { Arrange(Arrangement::TileHorizontal); },
                        Qt::QueuedConnection);
                }
            });
    }
    return workingPoint_;
}

void MDIautomat::followWorkingPointWindow(PlateauView::WindowState state) {
    QMdiSubWindow* sub = workingPointSubWindow();
    sub->setWindowTitle(program().plateau.view.caption());
    switch (state) {
        case PlateauView::WindowState::Normal:
            sub->showNormal();
            area_->setActiveSubWindow(sub);
            break;
        case PlateauView::WindowState::Minimised:
            sub->showMinimized();
            break;
    }
}

// --- the pop-ups of the plateau chart and the Ra-226 grid -------------------------------------

void MDIautomat::popupMenu(const QString& name, QPoint globalPosition) {
    if (const QAction* top = menuItem(name); top != nullptr && top->menu() != nullptr) {
        top->menu()->popup(globalPosition);
    }
}

void MDIautomat::g1_Click(qint16 index) {
    PlateauView& view = program().plateau.view;
    switch (index) {
        case 1:
            if (auto* chart = qobject_cast<napeti*>(workingPointSubWindow()->widget())) {
                PrintPlateauChart(*chart);
            }
            break;
        case 2:
        case 3:
            // The chart chooses the axis range itself from its points.
            view.logarithmic = index == 2;
            view.notify();
            break;
        default:
            break;
    }
}

namespace {

DishGrid& ra226Grid() {
    return program().methodWindows.get(QStringLiteral("trasa01")).grid();
}

}  // namespace

void MDIautomat::gr1_Click() {
    GridMenuCopy(ra226Grid());
}

void MDIautomat::gr2_Click() {
    GridMenuPaste(ra226Grid());
}

void MDIautomat::gr3_Click() {
    GridMenuClear(ra226Grid());
}

void MDIautomat::m21_Click(qint16 index) {
    // Nothing to close: no menu opens again once the program is ending.
    if (ServiceItemRefusedAsProgramEnds(index)) {
        return;
    }
    Program& p = program();
    ServiceOutcome outcome = ServiceOutcome::Done;
    const int unansweredStops = UnansweredStopMark();
    try {
        switch (index) {
            case kServiceWorkingPoint:
                showWorkingPointWindow();
                break;
            case kServiceDishMove:
                outcome = showServiceDialog<Posun1>();
                break;
            case kServiceMechanics:
                outcome = showServiceDialog<frm_servis>();
                break;
            case kServiceChannelWindows:
                Ask(p.requests.ShowRoiDialog);
                break;
            case kServiceNotice:
                SetEfficiencyNoticeWaits(p.config.EfficiencyNoticeMode == 0);
                ShowEfficiencyNoticeSwitch();
                break;
            case kServiceIntervals:
                showModal<ZnS>(this);
                break;
            case kServiceMethodConstants:
                showModal<Kon_m>(this);
                break;
            case kServiceStatistics:
                showModal<Stati>(this);
                break;
            case kServiceHvLimits:
                ShowHvLimitsDialog();
                break;
            case kServiceUps:
                showModal<UPS_p>(this);
                break;
            default:
                if (const MethodSwitch* method = MethodSwitchOfItem(index)) {
                    // A flag counts as off only when it is 0, as the method menu reads it.
                    if (!SetMethodOffered(*method, p.config.*method->flag == 0)) {
                        outcome = ServiceOutcome::Refused;
                    }
                    ShowMethodSwitches();
                } else if (const auto done = RunServiceItem(index)) {
                    outcome = *done;
                }
                break;
        }
    } catch (const std::exception& e) {
        p.statusBar.setText(1, QString::fromLocal8Bit(e.what()));
        outcome = ServiceOutcome::Failed;
    }
    closeServiceItem(index, outcome);
    // The automat may still count after a STOP this item sent: "SERVIS" must not hide that.
    ShowUnansweredStop(unansweredStops);
}

// The dialogs of the mechanics exist only to send commands: none opens while the line or a run
// is busy, since its modal loop would also hold up the waiting run.
template <class Dialog>
ServiceOutcome MDIautomat::showServiceDialog() {
    if (const auto refusal = ServiceCommandRefusal()) {
        ShowRefusal(*refusal);
        return ServiceOutcome::Refused;
    }
    Dialog dialog(this);
    appDialogs().showModal(dialog);
    return ServiceOutcome::Done;
}

void MDIautomat::closeServiceItem(qint16 index, ServiceOutcome outcome) {
    Program& p = program();
    // Once the program is ending no menu opens over the countdown or the exit. A stop held until
    // the command in flight has its answer keeps its notice in panel 1, and no menu stands over
    // it: the operator is to read that the stop was taken.
    if (ProgramEndBegun() || !p.link.HeldStops.empty()) {
        return;
    }
    if (index != kServiceWorkingPoint && index != kServiceTransfer) {
        // At once, not when the window manager gets round to it: the keys go to the active
        // window, which after a closed dialog would otherwise be none yet.
        activateWindow();
        QApplication::setActiveWindow(this);
        setFocus();
        SendKeysToActive(QStringLiteral("%e"), 0);
    }
    if (outcome == ServiceOutcome::Done) {
        p.statusBar.setText(1, QStringLiteral("SERVIS"));
    }
}

void MDIautomat::ShowMethodSwitches() {
    const AutomatConfig& config = program().config;
    for (const MethodSwitch& method : kMethodSwitches) {
        const qint16 flag = config.*method.flag;
        if (flag != -1 && flag != 0) {
            continue;
        }
        if (QAction* check = menuItem(serviceItemName(method.serviceItem))) {
            check->setChecked(flag == -1);
        }
        if (QAction* item = menuItem(QLatin1String(method.methodItem))) {
            item->setEnabled(flag == -1);
        }
    }
}

void MDIautomat::ShowEfficiencyNoticeSwitch() {
    const qint16 mode = program().config.EfficiencyNoticeMode;
    if (mode == -1 || mode == 0) {
        menuItem(serviceItemName(kServiceNotice))->setChecked(mode == -1);
    }
}

// Asked to unload, the working-point window minimises itself; either way it comes back at its
// normal size in front.
void MDIautomat::showWorkingPointWindow() {
    QMdiSubWindow* sub = workingPointSubWindow();
    if (sub->isMaximized()) {
        sub->showMinimized();
    }
    program().plateau.view.requestWindow(PlateauView::WindowState::Normal);
    sub->setFocus();
}

void MDIautomat::m2_Click(qint16 index) {
    if (index >= 1 && index <= 12 && index != 2 && index != 5) {
        for (const char* name : kMethodWindowOrder) {
            hideMethodWindow(QLatin1String(name));
        }
    }
    if (const MethodMenuEntry* e = methodMenuEntryByIndex(index);
        e != nullptr && !methodMenuWindow(*e).isEmpty()) {
        showMethodWindow(methodMenuWindow(*e), menuItem(QLatin1String(e->item))->text());
        program().config.MethodId = e->methodId;
    }
    Arrange(Arrangement::TileHorizontal);
}

void MDIautomat::Arrange(Arrangement arrangement) {
    switch (arrangement) {
        case Arrangement::Cascade:
            area_->cascadeSubWindows();
            break;
        case Arrangement::TileHorizontal:
            tile(Qt::Vertical);
            break;
        case Arrangement::TileVertical:
            tile(Qt::Horizontal);
            break;
    }
}

// Tiling "horizontally" stacks full-width windows from top to bottom; "vertically" puts
// full-height windows side by side. Minimised windows keep their icons, which the area lines up
// along its bottom edge; the tiles end above that row, so an icon covers no window's status
// line.
void MDIautomat::tile(Qt::Orientation stacking) {
    QList<QMdiSubWindow*> tiles;
    int iconRow = 0;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isVisible()) {
            continue;
        }
        if (sub->isMinimized()) {
            iconRow = std::max(iconRow, sub->height());
        } else {
            tiles << sub;
        }
    }
    QRect area = area_->viewport()->rect();
    area.setHeight(area.height() - iconRow);
    if (tiles.isEmpty() || area.height() <= 0) {
        return;
    }
    const int count = static_cast<int>(tiles.size());
    const int extent = stacking == Qt::Vertical ? area.height() : area.width();
    for (int i = 0; i < count; ++i) {
        const int from = extent * i / count;
        const int to = extent * (i + 1) / count;
        QMdiSubWindow* sub = tiles[i];
        if (sub->isMaximized()) {
            sub->showNormal();
        }
        sub->setGeometry(stacking == Qt::Vertical ? QRect(0, from, area.width(), to - from)
                                                  : QRect(from, 0, to - from, area.height()));
    }
}

void MDIautomat::ShowDetectorCaption() {
    const qint16 type = program().config.DetectorType;
    ApplyDetectorKeys(type);
    setWindowTitle(DetectorCaption(type));
}

// --- splash, close request and quit timer -------------------------------------------------

frmSplash* MDIautomat::showSplash() {
    if (splash_ == nullptr) {
        splash_ = new frmSplash(this);
    }
    splash_->show();
    return splash_;
}

void MDIautomat::closeSplash() {
    if (splash_ != nullptr) {
        splash_->close();
    }
}

// Once the window is on the screen, what the operator's first save, load or pause would load
// from the disk is loaded now: the wait pointer's picture (the system's cursor theme).
void MDIautomat::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (warmed_) {
        return;
    }
    warmed_ = true;
    QMetaObject::invokeMethod(
        this,
        [] {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            QGuiApplication::restoreOverrideCursor();
        },
        Qt::QueuedConnection);
}

void MDIautomat::closeEvent(QCloseEvent* event) {
    if (program().QuitFlag != -1 && exit_ != nullptr) {
        exit_->ConfirmExit();
    }
    if (program().QuitFlag == -1) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MDIautomat::MAIN_Timer1_Timer() {
    if (exit_ != nullptr) {
        exit_->continuePending();
    }
    Program& p = program();
    if (p.QuitFlag != -1) {
        return;
    }
    if (!ending_) {
        ending_ = true;
        appDesktop().beep(500, 200);
        appDesktop().beep(300, 200);
    }
    p.run.RunState = 2;
    appDesktop().endProcess(0);
}

QAction* MDIautomat::menuShortcutItem(const QKeyEvent& key) const {
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    const auto item = std::find_if(items_.begin(), items_.end(), [this, &pressed](const auto& i) {
        return !i.second->shortcut().isEmpty() && i.second->shortcut() == pressed &&
               isReachable(i.first);
    });
    return item != items_.end() ? item->second : nullptr;
}

MenuShortcutPrecedence::MenuShortcutPrecedence(MDIautomat* frame) : QObject(frame), frame_(frame) {}

bool MenuShortcutPrecedence::eventFilter(QObject* watched, QEvent* event) {
    // A control in the frame that claims a menu item's key for itself (a line edit's Ctrl+A or
    // Ctrl+X) is not asked: the item's shortcut wins everywhere, as the old menu accelerators
    // did before any control saw the key. An item that cannot act leaves the key to the
    // control; dialogs are windows of their own and keep their keys.
    const bool shortcutOverride = event->type() == QEvent::ShortcutOverride;
    if (!shortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != frame_) {
        return false;
    }
    QAction* item = frame_->menuShortcutItem(*static_cast<QKeyEvent*>(event));
    if (item == nullptr) {
        return false;
    }
    if (shortcutOverride) {
        event->ignore();
        return true;
    }
    // The toolkit offers shortcuts only in its active window, which the frame is not after a
    // dialog closed without a window manager giving it the focus back; the key still reaches
    // the control that has the focus (a grid would select all cells on Ctrl+A).
    item->trigger();
    return true;
}

bool MDIautomat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == area_->viewport()) {
            Arrange(Arrangement::TileHorizontal);
        } else if (watched == statusLinePlace_) {
            panels_[1]->setFixedSize(statusLinePlace_->size());
        } else if (watched == panels_[1]) {
            progress_->setGeometry(panels_[1]->rect());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
