#pragma once

#include "controls/my_button.h"

#include <QComboBox>
#include <QDialog>
#include <QString>

// The serial port dialog "Nastavenie komunikácie RS232" (frm_port): the port that leads to the
// automat and, in service mode only, the line settings. Ok applies the choice to the line at
// once and writes the configuration; "&Zavrieť" and Esc change nothing, and so does Ok once the
// program is ending (RefusedAsProgramEnds): the line is the way out's then.

// The pieces of a settings text such as "9600,o,8,1" or "2400,n,8,1.5", cut at the positions
// the old dialog used: the speed is everything before the last three fields.
struct PortSettingsPieces {
    QString speed;
    QChar parity;
    QString dataBits;
    QString stopBits;
};
PortSettingsPieces splitPortSettings(const QString& settings);

class frm_port : public QDialog {
    Q_OBJECT
public:
    explicit frm_port(QWidget* parent = nullptr);

    QComboBox* cboPort;  // item data: the port number (0 for "Com OFF")
    QComboBox* cboSpeed;
    QComboBox* cboDataBits;
    QComboBox* cboParity;
    QComboBox* cboStopBits;
    MyButton* MyButton1;  // "&Ok"
    MyButton* MyButton2;  // "&Zavrieť"

    // Fills the lists and selects the line's present settings and CommPortNumber.
    void LoadPropertySettings();
    // The settings text Ok stores: a list without a selection gives the piece of "9600,o,8,1".
    QString chosenSettings() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyServiceGating();
    void MyButton1_Click();
};
