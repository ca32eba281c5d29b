#pragma once

#include <QLabel>
#include <QWidget>

// "Ukončení programu": the power-failure countdown. It shows Program::powerSupervision (Label1,
// and why the log line is missing when it is) and cannot be closed: the program ends at the
// end of the countdown. It takes the input of the program's windows meanwhile, so that nothing
// new starts in the last seconds; the waits and timers go on.
class Form5 : public QWidget {
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* logFault;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow();
};

// Shows the countdown window, made at the first call, raised to the top once.
void ShowForm5(QWidget* parent);
