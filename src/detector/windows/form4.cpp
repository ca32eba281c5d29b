/*
 * Builds the by-hand plateau measurement dialog: a choice of main or secondary detector, MIN, MAX
 * and step boxes for each detector, and a counting time. ŠTART, or Enter, reads the chosen
 * detector's MIN and MAX and the time through the plateau-by-hand readers. It then shows the
 * resulting step in the read-only dU box and calls MeasurePlateauByHand; STOP asks that
 * measurement to stop. measuring_ turns away a second start. Closing while a measurement runs asks
 * it to stop, and the dialog closes once start regains control.
 */
#include "detector/windows/form4.h"

#include "core/program.h"
#include "core/program_end.h"
#include "detector/plateau_by_hand.h"
#include "detector/windows/form3.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/settings_boxes.h"
#include "service/service_menu.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>
#include <variant>

namespace {

// Counts the decimal digits of a non-negative value at compile time: 3600 goes to 360, 36 and 3,
// which gives 4.
constexpr int digitsOf(qint32 value) {
    int digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

// The widest value a box takes: an HV of four digits (the limits end at 5000 V at most), a
// counting time up to the end of the service range.
constexpr int kHvLength = 4;
// The time box's length follows the service range's maximum, so changing that range changes how
// many characters can be typed.
constexpr int kTimeLength = digitsOf(kServiceTimeRange.max);

// Every box shares the width, select-all on focus and the typed-character filter; only text, name
// and length differ.
QLineEdit* makeBox(QWidget* parent, const QString& text, const QString& name, int length) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    box->setFixedWidth(60);
    SelectAllOnFocus(*box);
    // The same keys as the HV limits' boxes: digits, Backspace, "(", ")", "-", ".", "=", "p".
    KeepTypedCharacters(*box, &Form3::acceptsTypedCharacter);
    return box;
}

}  // namespace

Form4::Form4(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Meranie VN"));

    // Index 0 to 2 is the main detector's MIN, MAX and step; index 3 to 5 is the secondary
    // detector's.
    const char* defaults[] = {"500", "4500", "40", "200", "1500", "13"};
    for (int i = 0; i < 6; ++i) {
        Text1[i] =
            makeBox(this, QLatin1String(defaults[i]), QStringLiteral("Text1_%1").arg(i), kHvLength);
    }
    // The step boxes only show the step that start computes; start never reads them.
    Text1[2]->setReadOnly(true);
    Text1[5]->setReadOnly(true);
    Text2 = makeBox(this, QStringLiteral("10"), QStringLiteral("Text2"), kTimeLength);

    auto* detectors = new QGroupBox(QStringLiteral("Detektory"), this);
    auto* detectorRows = new QVBoxLayout(detectors);
    const char* options[] = {"Hlavný detektor", "Vedlajší detektor"};
    for (int i = 0; i < 2; ++i) {
        SSOption1[i] = new QRadioButton(QString::fromUtf8(options[i]), detectors);
        SSOption1[i]->setObjectName(QStringLiteral("SSOption1_%1").arg(i));
        detectorRows->addWidget(SSOption1[i]);
        // toggled also fires false for the option that goes off; only the newly checked one calls
        // selectDetector.
        connect(SSOption1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                selectDetector(i);
            }
        });
    }

    const auto hvFrame = [this](const QString& title, int first) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("MIN"), group), 0, 0);
        grid->addWidget(Text1[first], 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("MAX"), group), 1, 0);
        grid->addWidget(Text1[first + 1], 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("dU"), group), 2, 0);
        grid->addWidget(Text1[first + 2], 2, 1);
        return group;
    };
    auto* time = new QGroupBox(QStringLiteral("Čas měření"), this);
    auto* timeRow = new QHBoxLayout(time);
    timeRow->addWidget(new QLabel(QStringLiteral("T="), time));
    timeRow->addWidget(Text2);
    timeRow->addWidget(new QLabel(QStringLiteral("[s]"), time));

    // Index 0 starts, 1 closes and 2 stops.
    const char* keys[] = {"&ŠTART", "&Zavrieť", "S&TOP"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = MakeDialogKey(*this, QString::fromUtf8(keys[i]),
                                    QStringLiteral("Command1_%1").arg(i), std::nullopt);
    }
    connect(Command1[0], &MyButton::Click, this, &Form4::start);
    connect(Command1[1], &MyButton::Click, this, &Form4::reject);
    // STOP goes straight to StopPlateauByHand, without start's measuring_ check.
    connect(Command1[2], &MyButton::Click, this, [] { StopPlateauByHand(); });
    ConfirmOnEnter(*this, [this] { start(); });

    auto* frames = new QHBoxLayout;
    frames->addWidget(detectors);
    frames->addWidget(hvFrame(QStringLiteral("VN hlavného detektora"), 0));
    frames->addWidget(hvFrame(QStringLiteral("VN vedlajšieho detektora"), 3));
    frames->addWidget(time);
    auto* keyRow = new QHBoxLayout;
    for (MyButton* key : Command1) {
        keyRow->addWidget(key);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(keyRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Checking the main option fires its handler, which enables boxes 0 to 2 and disables 3 to 5;
    // Text1 must already exist by then.
    SSOption1[0]->setChecked(true);
}

// With index 1, boxes 0 to 2 are disabled and boxes 3 to 5 enabled.
void Form4::selectDetector(int index) {
    for (int i = 0; i < 3; ++i) {
        Text1[i]->setEnabled(index == 0);
        Text1[i + 3]->setEnabled(index == 1);
    }
}

void Form4::start() {
    // Before the boxes are read: their refusals would come first otherwise.
    if (measuring_ || RefusedAsProgramEnds() || RefusedHvDuringSeries()) {
        return;
    }
    // The checked option decides both the channel the readers check against and which triple of
    // boxes is read.
    const bool main = SSOption1[0]->isChecked();
    const PlateauChannel channel = main ? PlateauChannel::Main : PlateauChannel::Secondary;
    const int first = main ? 0 : 3;
    // A box refused is named, gets the focus, and nothing is measured.
    const auto taken = [](QLineEdit& box,
                          std::variant<qint16, QString> read) -> std::optional<qint16> {
        if (const QString* refusal = std::get_if<QString>(&read)) {
            appDialogs().message(*refusal, QStringLiteral("Pozor"), MsgIcon::Critical);
            box.setFocus();
            box.selectAll();
            return std::nullopt;
        }
        return std::get<qint16>(read);
    };
    // MIN, MAX, then time are read in that order; the first refusal stops there, and the later
    // boxes stay unread.
    const auto start = taken(
        *Text1[first], ReadHandPlateauHv(channel, HandPlateauLimit::Min, Text1[first]->text()));
    if (!start) {
        return;
    }
    const auto end = taken(*Text1[first + 1], ReadHandPlateauHv(channel, HandPlateauLimit::Max,
                                                                Text1[first + 1]->text()));
    if (!end) {
        return;
    }
    const auto seconds = taken(*Text2, ReadHandPlateauTime(Text2->text()));
    if (!seconds) {
        return;
    }
    // HandPlateauRangeOf derives the step from start and end; only the step is shown back.
    const HandPlateauRange range = HandPlateauRangeOf(*start, *end);
    Text1[first + 2]->setText(QString::number(range.step));
    // Both flags span the whole call. reject's measuring_ branch expects Zavrieť to be handled
    // while it runs, and measuring_ then turns away a second ŠTART or Enter.
    measuring_ = true;
    Command1[0]->setEnabled(false);
    MeasurePlateauByHand(channel, range, *seconds);
    measuring_ = false;
    Command1[0]->setEnabled(true);
    // A close asked for during the measurement takes effect only here, after the flags are reset.
    if (closeWhenEnded_) {
        QDialog::reject();
    }
}

void Form4::reject() {
    // While measuring, reject stops the measurement rather than closing, so start can finish
    // before the dialog goes.
    if (measuring_) {
        closeWhenEnded_ = true;
        StopPlateauByHand();
        return;
    }
    QDialog::reject();
}

void ShowPlateauMeasurementWindow(QWidget* parent) {
    // Lives on the stack, parented to `parent`, and runs modally until it closes.
    Form4 dialog(parent);
    appDialogs().showModal(dialog);
}
