#pragma once

#include <QObject>
#include <QTimer>

// The long-interval timer: every set of Enabled or Interval restarts it, so the next Timer event
// comes one full interval after the set; then it fires every Interval ms until switched off.
// Nothing runs for an interval of 0 or less.
class LongTimer : public QObject {
    Q_OBJECT
public:
    explicit LongTimer(QObject* parent = nullptr);

    qint32 Interval() const { return interval_; }  // [ms]
    void setInterval(qint32 ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void Timer();

private:
    void restart();

    qint32 interval_ = 1000;
    bool enabled_ = false;
    QTimer timer_;
};
