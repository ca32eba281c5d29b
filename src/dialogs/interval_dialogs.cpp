/*
 * Two service dialogs edit timing fields of the shared program configuration. Each constructor
 * fills its boxes from program().config, wires Ok and Enter to confirm and the other keys to
 * reject, and centres itself. confirm validates through TakeTyped, which returns no value for a
 * refused box. In that case the configuration is left untouched and the dialog stays open. ZnS
 * only stores its two intervals in memory, while UPS_p also updates the UPS timer, the status bar
 * panels and the configuration file.
 */
#include "dialogs/interval_dialogs.h"

#include "core/config_file.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/settings_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Turns stored minutes into the millisecond interval of the UPS timer: 5 minutes become 300 000
// ms.
constexpr qint32 kMsPerMinute = 60'000;

constexpr QStringView kIntervalLabels[] = {u"Interval medzi meraniamii :",
                                           u"Čakanie po stanovení VN :"};
constexpr QStringView kSecondsUnit = u"[s]";
constexpr QStringView kUpsLabel = u"Čas režimu UPS";
constexpr QStringView kMinutesUnit = u"[min]";

// Filter for the UPS minutes box: only digits and the decimal point can be typed, so a sign or
// letter never reaches TakeTyped.
bool isMinutesCharacter(QChar c) {
    return c.isDigit() || c == QLatin1Char('.');
}

}  // namespace

ZnS::ZnS(QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("ZnS"));
    setWindowTitle(QStringLiteral("Časové intervaly"));

    AutomatConfig& c = program().config;
    // The limits are applied to the configuration before it is read, so the boxes show the
    // corrected values.
    LimitIntervals(c);
    const qint16 values[] = {c.MeasureInterval, c.HvSettleSeconds};
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        // A negative interval (a read keeps it) is shown as the 1 the old Ok made of it, so Ok
        // on the box left alone is taken.
        const qint16 shown = values[i] < 0 ? qint16{1} : values[i];
        Text1[i] = new QLineEdit(QString::number(shown), this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setFixedWidth(70);
        SelectAllOnFocus(*Text1[i]);
    }

    const DialogKeys keys(this, &ZnS::confirm, &QDialog::reject,
                          {QStringLiteral("&Ok"), QStringLiteral("&Storno")});
    Command1_0 = keys.ok;
    Command1_1 = keys.close;
    Command1_0->setObjectName(QStringLiteral("Command1_0"));
    Command1_1->setObjectName(QStringLiteral("Command1_1"));

    auto* boxes = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        boxes->addWidget(new QLabel(kIntervalLabels[i].toString(), this), i, 0);
        boxes->addWidget(Text1[static_cast<std::size_t>(i)], i, 1);
        boxes->addWidget(new QLabel(kSecondsUnit.toString(), this), i, 2);
    }
    auto* keyRow = new QHBoxLayout;
    keyRow->addStretch();
    keyRow->addWidget(Command1_0);
    keyRow->addWidget(Command1_1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(keyRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ConfirmOnEnter(*this, [this] { confirm(); });
    PlaceOnScreen(*this, CentrePlacement);
}

void ZnS::confirm() {
    // What a read of the file keeps: more would come back as 10 s.
    constexpr TypedRange kSeconds{0, kLongestInterval, false, TypedStorage::Whole};
    // Values go to a local array first, so a refused second box also leaves the first interval
    // unchanged.
    std::array<qint16, 2> values{};
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        const std::optional<double> value =
            TakeTyped(*Text1[i], BoxName(kIntervalLabels[i], kSecondsUnit), kSeconds);
        if (!value) {
            return;
        }
        // The narrowing to qint16 relies on the range's upper bound kLongestInterval and its
        // whole-number storage.
        values[i] = static_cast<qint16>(*value);
    }
    AutomatConfig& c = program().config;
    c.MeasureInterval = values[0];
    c.HvSettleSeconds = values[1];
    // No file write happens here: the new intervals reach the configuration file only with its
    // next write.
    accept();
}

UPS_p::UPS_p(QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("UPS_p"));
    setWindowTitle(QStringLiteral("UPS"));

    const AutomatConfig& c = program().config;
    Check1 = new QCheckBox(QStringLiteral("Režim UPS zapnutý"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // UpsModeOn uses -1 for on and 0 for off, the same values confirm writes.
    Check1->setChecked(c.UpsModeOn == -1);
    // The stored minutes within what Ok takes: the 0 a read leaves for none set is shown as the
    // 1 the old Ok made of it, more than start-up lets stand as those 300.
    Text1 = new QLineEdit(
        QString::number(std::clamp<qint32>(c.UpsMinutes, 1, kMostUpsMinutesAtStart)), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Four characters are enough for any accepted value up to 300.
    Text1->setMaxLength(4);
    Text1->setFixedWidth(60);
    KeepTypedCharacters(*Text1, &isMinutesCharacter);
    SelectAllOnFocus(*Text1);
    MyButton1 = MakeOkKey(*this, QStringLiteral("MyButton1"));
    connect(MyButton1, &MyButton::Click, this, &UPS_p::confirm);

    auto* minutes = new QHBoxLayout;
    minutes->addWidget(new QLabel(kUpsLabel.toString(), this));
    minutes->addWidget(Text1);
    minutes->addWidget(new QLabel(kMinutesUnit.toString(), this));
    minutes->addStretch();
    auto* keyRow = new QHBoxLayout;
    keyRow->addStretch();
    keyRow->addWidget(MyButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Check1);
    layout->addLayout(minutes);
    layout->addLayout(keyRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ConfirmOnEnter(*this, [this] { confirm(); });
    PlaceOnScreen(*this, CentrePlacement);
}

void UPS_p::confirm() {
    // A zero interval would never fire; start-up cuts more than 300 minutes to 300.
    constexpr TypedRange kMinutes{1, kMostUpsMinutesAtStart, false, TypedStorage::Whole};
    const std::optional<double> minutes =
        TakeTyped(*Text1, BoxName(kUpsLabel, kMinutesUnit), kMinutes);
    if (!minutes) {
        return;
    }
    Program& p = program();
    p.config.UpsMinutes = static_cast<qint32>(*minutes);
    // Turning the mode off also hides status bar panels 4 and 5. Turning it on leaves their
    // visibility as it is.
    if (Check1->isChecked()) {
        p.config.UpsModeOn = -1;
    } else {
        p.config.UpsModeOn = 0;
        p.statusBar.setVisible(4, false);
        p.statusBar.setVisible(5, false);
    }
    // The interval is set even when UPS mode is off. At 300 minutes it is 18 000 000 ms, well
    // within a qint32.
    p.UPS.setInterval(p.config.UpsMinutes * kMsPerMinute);
    ConfigFileIO(kConfigWrite);
    accept();
}
