#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <array>

class PlateauView;
class QCategoryAxis;
class QChart;
class QChartView;
class QLogValueAxis;
class QValueAxis;
class QXYSeries;
class QTimer;
class QToolBar;
class QAction;

// The working-point window: the plateau chart, the table of points, the point selector with its
// label strip. It shows Program::plateau.view and redraws on every change; the plateau
// procedures fill the view, the window only displays and selects. One instance lives for the
// whole process; the main window adds it to its MDI area. Closing it minimises it. A right click
// on the chart pops up the main window's menu "Graf" (print, LOG and LIN vertical axis).
//
// Activation leaves the plateau on screen: the view is cleared by a new series, a new
// measurement or a plateau load, never by merely looking at the window again.
class napeti : public QWidget {
    Q_OBJECT
public:
    explicit napeti(QWidget* parent = nullptr);
    ~napeti() override;

    QTableWidget* Grid1;
    QChartView* MSChart1;
    QScrollBar* HScroll1;
    QWidget* Picture2;  // the label strip above the scroll bar
    QLabel* Label1;     // plateau start HV
    QLabel* Label3;     // "Změna pracovního napětí"
    QLabel* Label2;     // plateau end HV
    QLabel* Footnote;
    class MyButton* Command1;  // "Vedl", never shown: the secondary-channel search
    // The nine keys, in tool bar order: start, stop, novy, uloz, nacti, tisk, anal, nastav,
    // mini. Each action's objectName is its key text.
    QToolBar* Toolbar1;
    std::array<QAction*, 9> Keys{};

    // The tool bar's click: "tisk" prints the chart, the other keys are PlateauToolKey's.
    void Toolbar1_ButtonClick(const QString& key);
    // The keys' enabled state from the program: while a run steps a plateau only "stop"; else
    // "start" and "stop" as the link and the configuration dialog left them.
    void followKeyStates();

    // Redraws from the view.
    void refresh();
    // The designed size: four fifths of the screen's width, two thirds of its height. The MDI
    // frame takes it, also when its first state is minimised and the operator restores it.
    QSize sizeHint() const override { return designedSize_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshChart();
    void refreshGrid();
    void copySelection();
    void activated();

    PlateauView& view_;
    QTimer* keyPoll_ = nullptr;  // the key states' poll while the window is shown
    bool refreshing_ = false;
    // The chart's parts live as long as the window; a refresh replaces their points.
    std::array<QXYSeries*, 3> series_{};
    QCategoryAxis* xAxis_ = nullptr;
    QValueAxis* yLinear_ = nullptr;
    QLogValueAxis* yLog_ = nullptr;
    QStringList xLabels_;
    QSize designedSize_;
    bool followsFrame_ = false;
};
