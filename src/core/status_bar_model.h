#pragma once

#include <QObject>
#include <QString>

#include <array>

// The main window's status bar as the rest of the program sees it: panel 1 the status line,
// 2 date, 3 time, 4 mains, 5 battery, 6 link up picture, 7 link down picture. Panels count
// from 1. The main window shows it; everything else writes here.
class StatusBarModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kPanels = 7;

    // Mains (4) and battery (5) start hidden: neither is known before the first power check,
    // which shows the one that applies.
    StatusBarModel();

    QString text(int panel) const;
    void setText(int panel, const QString& text);
    bool isVisible(int panel) const;
    void setVisible(int panel, bool visible);

Q_SIGNALS:
    void changed(int panel);

private:
    struct Panel {
        QString text;
        bool visible = true;
    };
    std::array<Panel, kPanels> panels_{};
};

// The gradient progress bar that the link places over panel 1 of the status bar.
class ProgressBarModel : public QObject {
    Q_OBJECT
public:
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int value() const { return value_; }
    bool isVisible() const { return visible_; }
    void setRange(int minimum, int maximum);
    void setMaximum(int maximum) { setRange(minimum_, maximum); }
    void setValue(int value);
    void setVisible(bool visible);

Q_SIGNALS:
    void changed();

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    bool visible_ = false;
};
