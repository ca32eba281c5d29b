#pragma once

#include "core/window_requests.h"
#include "detector/mca_drawing.h"

#include <QImage>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The plot box `graf_sp(0)`: the drawing persists (an image) until the next DrawSpectrum, the
// cursor `kur` is laid over it, the scale text `log_LIN` sits in its top-left corner.
class SpectrumBox : public QWidget {
    Q_OBJECT
public:
    explicit SpectrumBox(QWidget* parent = nullptr);

    QLabel* log_LIN;

    // Paints the program's curves at the box's size; the scale drawn.
    SpectrumScale draw(const SpectrumPlot& plot);
    void setCursorChannel(int channel);
    const QImage& image() const { return image_; }
    const SpectrumGeometry& plotGeometry() const { return geometry_; }

Q_SIGNALS:
    // The mouse over the box, in channel units.
    void pointed(double channel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage image_;
    SpectrumGeometry geometry_;
    int cursor_ = 0;
};

// The spectrum window "Spektrum": up to five curves, linear or logarithmic, the channel cursor
// (mouse, arrow keys, scroll bar), the integral over a channel range, the .DAT export and the
// print. It works on its own copy of what its loader drew (curves, channel count, counting time,
// the values beside them), which the program's next record does not touch; the view (LogScale,
// SpectrumVisible, CursorChannel) is the Program's, and the controls show it whenever the window
// draws.
class mca01 : public QWidget {
    Q_OBJECT
public:
    explicit mca01(QWidget* parent = nullptr);

    QWidget* graf;
    SpectrumBox* graf_sp;
    QScrollBar* HScroll1;
    std::array<QLabel*, 6> Label_x{};
    QWidget* Picture1;
    std::array<QCheckBox*, 5> Check1{};
    std::array<QRadioButton*, 2> Option1{};
    QLineEdit* Text3;       // "Od:"
    QLineEdit* Text4;       // "Do:"
    QPushButton* Command2;  // "Integrál"
    std::array<QLabel*, 5> Label6{};
    std::array<QLabel*, 6> Label5{};  // the callers' values
    QLabel* Label7;
    QPushButton* Command3;  // "Export"
    QPushButton* Command1;  // "Tlač"
    QPushButton* Command4;  // "Zavrieť"

    // The copy the window shows from now on (drawn by the next DrawSpectrum).
    void setSpectrum(SpectrumCopy spectrum);
    const SpectrumCopy& spectrum() const { return spectrum_; }

    // DrawSpectrum and ShowSpectrumCursor on this window.
    void DrawSpectrum();
    void ShowSpectrumCursor();
    // A loader's caption (the review names the dish's file): it stands over the cursor's caption,
    // also through a resize, until the cursor moves. Empty: the cursor's caption.
    void holdCaption(const QString& caption);
    void showLabels(const WindowRequests::SpectrumLabels& labels);

    // Prints the window's image on one landscape page; false when the page cannot be drawn.
    bool printOn(class QPagedPaintDevice& page);

    // Its designed size, and the least that still holds the panel's controls.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutPlot();
    void setChannelLabels();
    void showViewState();
    void cursorKey(int keyCode, Qt::KeyboardModifiers modifiers);
    void Command2_Click();
    void Command1_Click();
    int channels() const;
    SpectrumPlot plot() const;

    SpectrumCopy spectrum_;
    QString heldCaption_;
    qint16 heldAt_ = 0;  // the cursor's channel when the caption was set
};

// Makes the spectrum window the answer to requests.ShowSpectrumWindow (shown maximised in
// `area`, created at first use and again after "Zavrieť"; restored, it stands at the area's top
// left at its designed size, within the area) and requests.DrawSpectrum.
void InstallSpectrumWindow(QMdiArea& area);
void RemoveSpectrumWindow();
