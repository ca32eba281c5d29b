/*
 * Edits the serial line settings. On construction the port list and the four parameter lists are
 * filled, and the parameter lists are enabled only in service mode. LoadPropertySettings then
 * selects the entries that match the stored port number and the line's current settings text,
 * which splitPortSettings cuts into pieces. On Ok, MyButton1_Click joins the choices back into one
 * comma-separated text through chosenSettings, stores the port and the text in the configuration,
 * reopens the line with them and writes the configuration file. The dialog re-checks service mode
 * whenever it becomes active, and Esc on any watched control rejects it.
 */
#include "dialogs/serial_port_dialog.h"

#include "core/config_file.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/service_mode.h"
#include "dialogs/dialog_keys.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr int kHighestPort = 16;
constexpr const char* kSpeeds[] = {"110",   "300",    "600",    "1200",  "2400",  "4800",
                                   "9600",  "14400",  "19200",  "28800", "38400", "56000",
                                   "57600", "115200", "128000", "256000"};
constexpr const char* kDataBits[] = {"4", "5", "6", "7", "8"};
constexpr const char* kParities[] = {"Even", "Mark", "None", "Odd", "Space"};
constexpr const char* kStopBits[] = {"1", "1.5", "2"};
// chosenSettings uses these pieces one by one when a list has no selection; together they form
// 9600,o,8,1.
const PortSettingsPieces kDefaultPieces{QStringLiteral("9600"), QLatin1Char('o'),
                                        QStringLiteral("8"), QStringLiteral("1")};

template <std::size_t N>
QComboBox* makeList(QWidget* parent, const char* name, const char* const (&entries)[N],
                    const char* toolTip) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    for (const char* e : entries) {
        list->addItem(QLatin1String(e));
    }
    // The tooltips come as UTF-8 bytes because they contain accented letters.
    list->setToolTip(QString::fromUtf8(toolTip));
    return list;
}

// Selects the entry whose text equals `text`; none when no entry does.
void selectText(QComboBox* list, const QString& text) {
    // findText gives -1 when nothing matches exactly, which leaves the list with no selection
    // rather than a wrong entry.
    list->setCurrentIndex(list->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

QString selectedOr(const QComboBox* list, const QString& fallback) {
    return list->currentIndex() >= 0 ? list->currentText() : fallback;
}

}  // namespace

PortSettingsPieces splitPortSettings(const QString& s) {
    const qsizetype n = s.size();
    // A '.' is taken as the three-character stop bits 1.5, so every position counted from the end
    // shifts by 2.
    const qsizetype w = s.contains(QLatin1Char('.')) ? 2 : 0;
    // Positions counted from 1, as the old dialog counted them.
    const auto at = [&s](qsizetype position) {
        return position >= 1 && position <= s.size() ? s[position - 1] : QChar();
    };
    PortSettingsPieces pieces;
    // Example: "9600,o,8,1" has n = 10 and w = 0, giving speed as the first 4 characters, parity
    // at position 6 ('o'), data bits at position 8 ('8') and stop bits as the last character
    // ('1'). For "9600,n,8,1.5", n = 12 and w = 2 give the same positions and stop bits "1.5".
    pieces.speed = s.left(std::max<qsizetype>(0, n - w - 6));
    pieces.parity = at(n - w - 4);
    const QChar data = at(n - w - 2);
    // Positions before the start give a null QChar, so a short text yields empty pieces that
    // select nothing.
    pieces.dataBits = data.isNull() ? QString() : QString(data);
    pieces.stopBits = s.right(w + 1);
    return pieces;
}

frm_port::frm_port(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frm_port"));
    setWindowTitle(QStringLiteral("Nastavenie komunikácie RS232"));

    cboPort = new QComboBox(this);
    cboPort->setObjectName(QStringLiteral("cboPort"));
    cboPort->setToolTip(QStringLiteral("volba portu podle pořadí"));
    cboSpeed = makeList(this, "cboSpeed", kSpeeds, "nastavení rychlosti přenosu  v [bit / s]");
    cboDataBits =
        makeList(this, "cboDataBits", kDataBits, "nastaven9 počtu bitů, určených pro přenos dat");
    cboParity = makeList(this, "cboParity", kParities, "nastaveni parity portu");
    cboStopBits = makeList(this, "cboStopBits", kStopBits, "nastavení počtu STOP-bitů");

    const DialogKeys keys(this, &frm_port::MyButton1_Click, &QDialog::reject);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    auto* speedFrame = new QGroupBox(QStringLiteral("Rychlosť"), this);
    (new QHBoxLayout(speedFrame))->addWidget(cboSpeed);
    auto* parameters = new QGroupBox(QStringLiteral("Parametre"), this);
    auto* grid = new QGridLayout(parameters);
    grid->addWidget(new QLabel(QStringLiteral("Počet bitov"), parameters), 0, 0);
    grid->addWidget(cboDataBits, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Parita"), parameters), 1, 0);
    grid->addWidget(cboParity, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stop bit"), parameters), 2, 0);
    grid->addWidget(cboStopBits, 2, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Port:"), this), 0, 0);
    layout->addWidget(cboPort, 0, 1);
    layout->addWidget(speedFrame, 1, 0, 1, 2);
    layout->addWidget(parameters, 2, 0, 1, 2);
    layout->addWidget(MyButton1, 3, 0);
    layout->addWidget(MyButton2, 3, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The window sees every key first: Esc closes it whichever control has the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{cboPort, cboSpeed, cboDataBits, cboParity,
                                                      cboStopBits, MyButton1, MyButton2}) {
        w->installEventFilter(this);
    }

    applyServiceGating();
    LoadPropertySettings();
}

void frm_port::applyServiceGating() {
    const bool service = IsServiceMode();
    for (QComboBox* list : {cboSpeed, cboDataBits, cboParity, cboStopBits}) {
        list->setEnabled(service);
    }
}

void frm_port::LoadPropertySettings() {
    cboPort->clear();
    // Each entry's data holds its port number, with 0 for off, so the choice is read back by data
    // rather than by text.
    cboPort->addItem(QStringLiteral("Com OFF"), 0);
    for (int port = 1; port <= kHighestPort; ++port) {
        cboPort->addItem(QStringLiteral("Com%1").arg(port), port);
    }
    const qint16 configured = program().config.CommPortNumber;
    // A stored port beyond the list keeps an entry of its own, so Ok does not lose it.
    if (configured > kHighestPort) {
        cboPort->addItem(QStringLiteral("Com%1").arg(configured), configured);
    }
    // A stored number that matches no entry, such as a negative one, leaves no port chosen. Ok
    // then reads empty data, which toInt turns into 0.
    cboPort->setCurrentIndex(cboPort->findData(static_cast<int>(configured)));

    const PortSettingsPieces pieces = splitPortSettings(appSerial().settings());
    selectText(cboSpeed, pieces.speed);
    // The parity letter is matched in either case: the default text carries "O", Ok writes "o".
    cboParity->setCurrentIndex(-1);
    for (int i = 0; i < cboParity->count(); ++i) {
        // The first letters E, M, N, O and S all differ, so at most one entry matches.
        if (!pieces.parity.isNull() &&
            cboParity->itemText(i).at(0).toLower() == pieces.parity.toLower()) {
            cboParity->setCurrentIndex(i);
        }
    }
    selectText(cboDataBits, pieces.dataBits);
    selectText(cboStopBits, pieces.stopBits);
}

QString frm_port::chosenSettings() const {
    const QString parity = cboParity->currentIndex() >= 0
                               ? QString(cboParity->currentText().at(0).toLower())
                               : QString(kDefaultPieces.parity);
    return selectedOr(cboSpeed, kDefaultPieces.speed) + QLatin1Char(',') + parity +
           QLatin1Char(',') + selectedOr(cboDataBits, kDefaultPieces.dataBits) + QLatin1Char(',') +
           selectedOr(cboStopBits, kDefaultPieces.stopBits);
}

// Every step runs whatever the one before it did: the choice is stored even when the line
// cannot take it.
void frm_port::MyButton1_Click() {
    // The line is the way out's once the program is ending.
    if (RefusedAsProgramEnds()) {
        reject();
        return;
    }
    Program& p = program();
    const auto port = static_cast<qint16>(cboPort->currentData().toInt());
    // The port is compared before the new number is stored, so only an actual change clears the
    // link state.
    if (port != p.config.CommPortNumber) {
        // Another line, or none: what the link knew of a count, that the automat answered and
        // which supplies it took down, are not of this automat.
        p.link.Count = AutomatCount::None;
        p.link.AnsweredSinceStart = false;
        p.link.MainHvNotKnownDown = true;
        p.link.SecondaryHvNotKnownDown = true;
    }
    p.config.CommPortNumber = port;
    p.config.CommSettings = chosenSettings();
    SerialLine& line = appSerial();
    // The line is closed even when the port is off, so "Com OFF" leaves it closed.
    line.close();
    if (const QString warning = line.setSettings(p.config.CommSettings); !warning.isEmpty()) {
        // A warning from the line goes to status panel 1; the settings stay stored either way.
        p.statusBar.setText(1, warning);
    }
    if (p.config.CommPortNumber > 0) {
        line.setPortNumber(p.config.CommPortNumber);
        line.open();  // a port that cannot be opened is found by the next command's probe
    }
    ConfigFileIO(kConfigWrite);
    accept();
}

void frm_port::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Service mode may change while the dialog is open, so the lists are re-gated each time the
    // dialog becomes the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        applyServiceGating();
    }
}

bool frm_port::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        // Returning true consumes the key, so the focused control does not also handle Esc.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
