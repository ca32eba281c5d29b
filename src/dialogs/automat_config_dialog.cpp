/*
 * Shows and edits the automat configuration in program().config: detector type, ADC channel count,
 * magazine size, secondary-channel threshold and time, service code, two flags, and a grid of
 * standards per slot. The grid's columns come from kColumns, whose member pointers tie each column
 * to an AutomatConfig array. The dialog opens locked; "&Zmeniť" calls unlock and relabels itself
 * "&Uložiť". The next press calls save, which reads every number before it changes anything, then
 * writes the configuration file and refills from what was stored. Grid cells are edited through
 * the overlay line edit Text3, which eventFilter opens and closes over the chosen cell. Changes to
 * the detector type, channels and magazine size are enabled only in service mode.
 */
#include "dialogs/automat_config_dialog.h"

#include "core/config_file.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/service_mode.h"
#include "core/window_requests.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"
#include "methods/grid/dish_grid_view.h"
#include "service/service_menu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using Singles = std::array<float, kStandardSlots>;
using Wholes = std::array<qint16, kStandardSlots>;
using Texts = std::array<QString, kStandardSlots>;

// A column of the standards grid and the field of the slots it shows.
struct StandardColumn {
    QStringView header;
    int widthTwips;
    bool leftAligned;
    bool editable;
    // For columns 1 on, exactly one of text, single and whole is set; column 0 sets none, holds
    // only the slot labels, and fill and save both start at column 1.
    Texts AutomatConfig::*text = nullptr;
    // save pads or cuts the cell text to this width, so with 20 "AB" is stored as "AB" and 18
    // spaces.
    int textWidth = 0;  // characters the field holds
    Singles AutomatConfig::*single = nullptr;
    Wholes AutomatConfig::*whole = nullptr;
    // The FormatNumber pattern that fill uses to show the number.
    QStringView pattern = {};
};

// The index of each entry is its grid column, so kActivityColumn, kMainHvColumn and
// kSecondaryHvColumn below must name the positions of "A [kBq]", "Hlavný U" and "Vedlajší U" here.
constexpr StandardColumn kColumns[cfgauto::kGridColumns] = {
    {u"Etalón", 2800, true, false},
    {u"Číslo", 1700, true, true, &AutomatConfig::StandardNames, 20},
    {u"Referenčný dátum", 1900, true, true, &AutomatConfig::StandardRefDate, 10},
    {u"A [kBq]", 1000, false, true, nullptr, 0, &AutomatConfig::StandardActivity, nullptr,
     u"###0.0000"},
    {u"Účin.[1/(Bq.s)]", 1500, false, false, nullptr, 0, &AutomatConfig::EfficiencyTable, nullptr,
     u"###0.000000"},
    {u"Délka pl.[V]", 1400, false, false, nullptr, 0, &AutomatConfig::PlateauLengthTable, nullptr,
     u"###0"},
    {u"Rel.st.[%]", 1200, false, false, nullptr, 0, &AutomatConfig::PlateauSlopeTable, nullptr,
     u"###0.000000"},
    {u"Hlavný U[V)", 1200, false, true, nullptr, 0, nullptr, &AutomatConfig::MainHvTable, u"###0"},
    {u"Vedlajší U[V)", 1300, false, true, nullptr, 0, nullptr, &AutomatConfig::SecondaryHvTable,
     u"###0"},
};

// The row order is the slot index of every AutomatConfig array; kGeamSlot is the fourth row, which
// fill hides unless GeamEnabled is -1.
constexpr QStringView kSlotLabels[cfgauto::kSlotsShown] = {
    u"Am-241 - ALFA č.5", u"Am-ZnS - ALFA č.4, Po-210", u"Sr-90  - BETA, Pb-210", u"Am-241 - GEAM"};
constexpr int kGeamSlot = 3;
// The detector each slot's standard is measured with, whose "Hranice VN" bound its main HV:
// the proportional detector for the ALFA č.5 and the beta standards, the scintillation detector
// for the ALFA č.4 and the GEAM standards.
constexpr ServiceValue kSlotDetectors[cfgauto::kSlotsShown] = {
    ServiceValue::ProportionalHv, ServiceValue::ScintillationHv, ServiceValue::ProportionalHv,
    ServiceValue::ScintillationHv};
// What the configuration write keeps [V]: beyond it a voltage is set to 0. The bounds where no
// limits are set.
constexpr TypedRange kMainHvWithoutLimits{0, kHighestMainHv, false, TypedStorage::Whole};
constexpr TypedRange kSecondaryHvWithoutLimits{0, kHighestSecondaryHv, false, TypedStorage::Whole};
// Indices into kColumns; cellRange picks a range by them.
constexpr int kActivityColumn = 3;
constexpr int kMainHvColumn = 7;
constexpr int kSecondaryHvColumn = 8;

// Indexed as Label1; the layout uses the indices not named by the enum below (2 to 6) as plain
// numbers.
constexpr const char* kLabels[] = {
    "Počet misiek :", "Detektor", "[400-600] Imp/min",    "Vedl.kanál :", "Heslo :",
    "Čas měřenia :",  "[s]",      "Počet kanálov ADC : ",
};
enum Label { Magazine = 0, Detector = 1, Channels = 7 };

const QColor kLockedBack(230, 230, 230);
const QColor kLockedLabel(128, 128, 128);
const QColor kUnlockedLabel(0, 0, 255);

constexpr qint16 kLowestThreshold = 400;  // [Imp/min]
constexpr qint16 kHighestThreshold = 600;
// fill ticks the 4096 option also for a stored 1024, and save writes only 256 or 4096, so a saved
// 1024 comes back as 4096.
constexpr qint16 kShortRecordChannels = 256;
constexpr qint16 kLongRecordChannels = 4096;
// Both the code box's length limit and the width that ServiceCodeField is padded to.
constexpr int kCodeLength = 5;

// The values a cell of the standards grid takes. The columns the grid does not open (4 to 6)
// always come back as shown.
TypedRange cellRange(int col, int slot, const AutomatConfig& config) {
    // The limits, within what the write keeps.
    const auto hvRange = [](std::optional<ValueRange> limits, const TypedRange& kept) {
        // The range is the overlap of the limits and what the write keeps. For example, limits 500
        // to 1500 give a low of 500 and a high of the smaller of 1500 and the kept maximum.
        return limits ? TypedRange{std::max(kept.low, double(limits->min)),
                                   std::min(kept.high, double(limits->max)), false,
                                   TypedStorage::Whole}
                      : kept;
    };
    switch (col) {
        case kActivityColumn:
            return {0, kLargestTypedSingle, true, TypedStorage::Single};
        case kMainHvColumn:
            return hvRange(AllowedRange(kSlotDetectors[slot], config), kMainHvWithoutLimits);
        case kSecondaryHvColumn:
            return hvRange(AllowedRange(ServiceValue::SecondaryHv, config),
                           kSecondaryHvWithoutLimits);
        // Text columns never reach here, because save skips them before it asks for a range.
        default:
            return {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(), false,
                    TypedStorage::Single};
    }
}

// A plain function, for KeepTypedCharacters, over QChar::isDigit.
bool isDigitCharacter(QChar c) {
    return c.isDigit();
}

// The item of a list whose text is `value`; none when no item is.
void selectValue(QComboBox& list, qint16 value) {
    // findText gives -1 for a value not in the list, and setCurrentIndex(-1) leaves no selection;
    // save then keeps the configured value.
    list.setCurrentIndex(list.findText(QString::number(value)));
}

QComboBox* makeList(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    for (const char* item : items) {
        list->addItem(QLatin1String(item));
    }
    return list;
}

}  // namespace

cfgauto::cfgauto(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("cfgauto"));
    setWindowTitle(QStringLiteral("Konfigurácia automatu"));
    // Set here and cleared in the destructor, so the request reaches a dialog only while one
    // exists.
    program().requests.UnloadCfgautoWithoutSaving = [this] { reject(); };

    AutomatConfig& c = program().config;
    for (std::size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(kLabels[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }

    // A detector type the dialog has no box for counts as none (3 was the old "none" too).
    if (c.DetectorType < 0 || c.DetectorType > 2) {
        // The correction is made in program().config itself, so it stays even if nothing is saved.
        c.DetectorType = 0;
    }
    // A QButtonGroup is exclusive by default, so the three check boxes act as one choice whose id
    // (0 to 2) is the DetectorType.
    detectors_ = new QButtonGroup(this);
    const char* detectorCaptions[] = {"bez detektora", "Scintilačný detektor",
                                      "Proporcionálny detektor"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(detectorCaptions[i]), this);
        box->setObjectName(QStringLiteral("Check2_%1").arg(i));
        detectors_->addButton(box, i);
        Check2[static_cast<std::size_t>(i)] = box;
    }
    Check2[static_cast<std::size_t>(c.DetectorType)]->setChecked(true);

    channels_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* option =
            new QRadioButton(i == 0 ? QStringLiteral("256") : QStringLiteral("4096"), this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        channels_->addButton(option, i);
        Option1[static_cast<std::size_t>(i)] = option;
    }
    // Only a start; fill then picks the option from ChannelCount, and a count other than 256, 1024
    // and 4096 leaves 256 ticked.
    Option1[0]->setChecked(true);

    Combo2 = makeList(this, "Combo2", {"16", "32"});
    selectValue(*Combo2, c.MagazineSize);
    Text1[0] = new QLineEdit(QString::number(c.DishCount), this);
    Text1[0]->setObjectName(QStringLiteral("Text1_0"));
    // DishCount is kept in a hidden box that save never reads back.
    Text1[0]->hide();
    Text1[1] = new QLineEdit(QString::number(c.SecondaryThreshold), this);
    Text1[1]->setObjectName(QStringLiteral("Text1_1"));
    Text1[1]->setMaxLength(3);
    // Room for four digits although three can be typed.
    Text1[1]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    KeepTypedCharacters(*Text1[1], &isDigitCharacter);
    Combo1 = makeList(this, "Combo1", {"30", "60"});
    selectValue(*Combo1, c.SecondaryTime);

    Check1 = new QCheckBox(QStringLiteral("Vyjadrovánie výsledkov podľa normy  "), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    Grid1 = new QTableWidget(kSlotsShown, kGridColumns, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->verticalHeader()->hide();
    // The table's own editors never open; a cell is changed only through Text3.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setTabKeyNavigation(false);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QPalette gridPalette = Grid1->palette();
    // Locked, the table is still read as it is.
    gridPalette.setColor(QPalette::Disabled, QPalette::Text,
                         gridPalette.color(QPalette::Active, QPalette::Text));
    Grid1->setPalette(gridPalette);
    for (int col = 0; col < kGridColumns; ++col) {
        const StandardColumn& column = kColumns[col];
        auto* header = new QTableWidgetItem(column.header.toString());
        Grid1->setHorizontalHeaderItem(col, header);
        // For example, 2800 twips is 1.94 inch, about 187 pixels at 96 dpi.
        Grid1->setColumnWidth(col, TwipsToPixels(column.widthTwips, logicalDpiX()));
        for (int row = 0; row < kSlotsShown; ++row) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignVCenter |
                                   (column.leftAligned ? Qt::AlignLeft : Qt::AlignRight));
            if (col == 0) {
                item->setText(kSlotLabels[row].toString());
                // Only enabled: the label cells can be neither selected nor edited.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            Grid1->setItem(row, col, item);
        }
    }
    // A child of the viewport, so the cell rects that visualItemRect gives place it directly.
    Text3 = new QLineEdit(Grid1->viewport());
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setFrame(false);
    Text3->hide();
    Text3->installEventFilter(this);
    Grid1->installEventFilter(this);
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, &cfgauto::openCellEditor);

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Text2->setMaxLength(kCodeLength);
    Text2->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 10);
    // textEdited fires only on typing, not on setText or clear, so save changes the stored code
    // only after the operator typed one.
    connect(Text2, &QLineEdit::textEdited, this, [this] { codeTyped_ = true; });
    Check3 = new QCheckBox(QStringLiteral("Ukladanie nameraných spektier"), this);
    Check3->setObjectName(QStringLiteral("Check3"));

    Command1[2] =
        MakeDialogKey(*this, QStringLiteral("&Zmeniť"), QStringLiteral("Command1_2"), std::nullopt);
    Command1[0] = MakeOkKey(*this, QStringLiteral("Command1_0"));
    connect(Command1[2], &MyButton::Click, this, [this] { Command1_Click(2); });
    connect(Command1[0], &MyButton::Click, this, [this] { Command1_Click(0); });

    auto* detectorRow = new QHBoxLayout;
    detectorRow->addWidget(Label1[Detector]);
    for (QCheckBox* box : Check2) {
        detectorRow->addWidget(box);
    }
    detectorRow->addStretch();
    detectorRow->addWidget(Label1[Channels]);
    for (QRadioButton* option : Option1) {
        detectorRow->addWidget(option);
    }
    auto* countsRow = new QHBoxLayout;
    countsRow->addWidget(Label1[Magazine]);
    countsRow->addWidget(Combo2);
    countsRow->addSpacing(24);
    countsRow->addWidget(Label1[3]);
    countsRow->addWidget(Text1[1]);
    countsRow->addWidget(Label1[2]);
    countsRow->addSpacing(24);
    countsRow->addWidget(Label1[5]);
    countsRow->addWidget(Combo1);
    countsRow->addWidget(Label1[6]);
    countsRow->addStretch();
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(Label1[4]);
    bottomRow->addWidget(Text2);
    bottomRow->addSpacing(24);
    bottomRow->addWidget(Check3);
    bottomRow->addStretch();
    bottomRow->addWidget(Command1[2]);
    bottomRow->addWidget(Command1[0]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(detectorRow);
    layout->addLayout(countsRow);
    layout->addWidget(Check1);
    layout->addWidget(Grid1);
    layout->addLayout(bottomRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Viewing: every field locked and greyed.
    for (QWidget* field :
         std::initializer_list<QWidget*>{Text1[0], Text1[1], Combo1, Combo2, Text2, Grid1}) {
        setLocked(*field, true);
    }
    for (QWidget* field :
         std::initializer_list<QWidget*>{Check2[0], Check2[1], Check2[2], Option1[0], Option1[1],
                                         Combo2, Text1[1], Combo1, Check1, Grid1, Text2, Check3}) {
        field->setEnabled(false);
    }
    for (int i = 0; i < static_cast<int>(Label1.size()); ++i) {
        setLabelUnlocked(i, false);
    }

    // fill may hide the GEAM row, so it runs before the grid's height is taken from the vertical
    // header's length.
    fill();
    // The frame is on both sides of each direction.
    const int frame = 2 * Grid1->frameWidth();
    Grid1->setFixedSize(
        Grid1->horizontalHeader()->length() + frame,
        Grid1->horizontalHeader()->sizeHint().height() + Grid1->verticalHeader()->length() + frame);
    PlaceOnScreen(*this, CentrePlacement);
}

cfgauto::~cfgauto() {
    program().requests.UnloadCfgautoWithoutSaving = nullptr;
}

// Copies the configuration into the grid and records each number with its shown text in shown_,
// which save hands to TakeBackTyped.
void cfgauto::fill() {
    const AutomatConfig& c = program().config;
    for (int row = 0; row < kSlotsShown; ++row) {
        const auto slot = static_cast<std::size_t>(row);
        for (int col = 1; col < kGridColumns; ++col) {
            const StandardColumn& column = kColumns[col];
            QString text;
            if (column.text != nullptr) {
                text = (c.*column.text)[slot];
            } else if (column.single != nullptr) {
                const float value = (c.*column.single)[slot];
                text = FormatNumber(value, column.pattern);
                shown_[slot][static_cast<std::size_t>(col)] = ShownNumber(value, text);
            } else {
                const qint16 value = (c.*column.whole)[slot];
                text = FormatNumber(value, column.pattern);
                shown_[slot][static_cast<std::size_t>(col)] = ShownNumber(value, text);
            }
            Grid1->item(row, col)->setText(text);
        }
    }
    // The GEAM row is shown only when GeamEnabled is -1.
    Grid1->setRowHidden(kGeamSlot, c.GeamEnabled != -1);
    // Checked is stored as 0 and unchecked as -1, the reverse of Check3 below.
    Check1->setChecked(c.ShowBelowLimit == 0);
    Check3->setChecked(c.SaveSpectraFlag != 0);
    if (c.ChannelCount == kShortRecordChannels) {
        Option1[0]->setChecked(true);
    } else if (c.ChannelCount == 1024 || c.ChannelCount == kLongRecordChannels) {
        Option1[1]->setChecked(true);
    }
}

// Index 0 is "&Ok". Index 2 is the key that switches between "&Zmeniť" and "&Uložiť", chosen by
// editing_.
void cfgauto::Command1_Click(int index) {
    if (index == 0) {
        closeWithOk();
    } else if (editing_) {
        save();
    } else {
        unlock();
    }
}

void cfgauto::unlock() {
    editing_ = true;
    for (int i = 0; i < static_cast<int>(Label1.size()); ++i) {
        // Magazine and Channels stay grey unless service mode unlocks them below.
        setLabelUnlocked(i, i != Magazine && i != Channels);
    }
    for (QWidget* field : std::initializer_list<QWidget*>{Grid1, Check1, Check3}) {
        field->setEnabled(true);
    }
    if (IsServiceMode()) {
        for (QRadioButton* option : Option1) {
            option->setEnabled(true);
        }
        setLabelUnlocked(Channels, true);
        setLocked(*Combo2, false);
        Combo2->setEnabled(true);
        setLabelUnlocked(Magazine, true);
        for (QCheckBox* box : Check2) {
            box->setEnabled(true);
        }
    } else {
        // Outside service mode the detector boxes stay disabled, so their label stays grey.
        setLabelUnlocked(Detector, false);
    }
    for (QWidget* field : std::initializer_list<QWidget*>{Text1[0], Text1[1], Combo1, Text2}) {
        field->setEnabled(true);
        setLocked(*field, false);
    }
    setLocked(*Grid1, false);
    // With "&Ok" off and Esc ignored while editing, "&Uložiť" is the only way back to viewing.
    Command1[0]->setEnabled(false);
    Command1[2]->setText(QStringLiteral("&Uložiť"));
}

void cfgauto::save() {
    // An open cell editor's text goes into the grid first, so the read below sees it.
    closeCellEditor(true);
    AutomatConfig& c = program().config;

    // Every typed number is read before anything is taken over: a refused one is named in a
    // message, gets the focus, and the dialog stays open for editing with nothing stored.
    std::array<std::array<double, kGridColumns>, kSlotsShown> numbers{};
    for (int row = 0; row < kSlotsShown; ++row) {
        for (int col = 1; col < kGridColumns; ++col) {
            if (kColumns[col].text != nullptr) {
                continue;
            }
            // For example, "A [kBq] (Am-241 - GEAM)".
            const QString field = kColumns[col].header.toString() + QStringLiteral(" (") +
                                  kSlotLabels[row].toString() + u')';
            const std::optional<double> value =
                TakeBackTyped(shown_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)],
                              Grid1->item(row, col)->text(), field, cellRange(col, row, c));
            if (!value) {
                // The refused cell is made current so the operator lands on it.
                Grid1->setCurrentCell(row, col);
                Grid1->setFocus();
                return;
            }
            numbers[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = *value;
        }
    }
    // The threshold box takes digits only; pasted text must still be a number. An empty box
    // gives the lowest threshold, and a number beyond 400 to 600 the nearer end.
    qint16 threshold = kLowestThreshold;
    if (!Text1[1]->text().trimmed().isEmpty()) {
        const std::optional<double> typed = ReadTypedNumber(Text1[1]->text());
        if (!typed) {
            appDialogs().message(QStringLiteral("Vedl.kanál [400-600] Imp/min: „%1“ nie je číslo.")
                                     .arg(Text1[1]->text().trimmed()),
                                 QStringLiteral("Pozor"), MsgIcon::Exclamation);
            Text1[1]->setFocus();
            Text1[1]->selectAll();
            return;
        }
        // For example, 350 is stored as 400 and 612 as 600.
        threshold = static_cast<qint16>(
            std::clamp(RoundHalfEven(*typed), double{kLowestThreshold}, double{kHighestThreshold}));
    }

    // Every value is read by now; from here the dialog returns to viewing and stores.
    editing_ = false;
    Command1[2]->setText(QStringLiteral("&Zmeniť"));
    for (QWidget* field : std::initializer_list<QWidget*>{Check1, Check3, Grid1}) {
        field->setEnabled(false);
    }
    // Always one of the two values, so a stored 1024 becomes 4096 here.
    if (Option1[0]->isChecked()) {
        c.ChannelCount = kShortRecordChannels;
    }
    if (Option1[1]->isChecked()) {
        c.ChannelCount = kLongRecordChannels;
    }
    for (QWidget* field : std::initializer_list<QWidget*>{Option1[0], Option1[1], Text1[0],
                                                          Text1[1], Combo1, Combo2, Text2}) {
        field->setEnabled(false);
    }
    for (QWidget* field :
         std::initializer_list<QWidget*>{Grid1, Text1[0], Text1[1], Combo1, Combo2, Text2}) {
        setLocked(*field, true);
    }
    Command1[0]->setEnabled(true);

    c.SecondaryThreshold = threshold;
    // Shows the threshold as stored after rounding and clamping.
    Text1[1]->setText(QString::number(c.SecondaryThreshold));
    for (int i = 0; i < static_cast<int>(Label1.size()); ++i) {
        setLabelUnlocked(i, false);
    }
    // A list left without a selection keeps what the configuration holds.
    for (const auto& [list, field] : {std::pair{Combo1, &AutomatConfig::SecondaryTime},
                                      std::pair{Combo2, &AutomatConfig::MagazineSize}}) {
        if (list->currentIndex() >= 0) {
            // The items are "16", "32", "30" and "60", so toShort always has a number to read.
            c.*field = static_cast<qint16>(list->currentText().toShort());
        }
    }
    if (codeTyped_) {
        // Padded or cut to five characters: for example, "123" is stored as "123" and two spaces.
        c.ServiceCodeField = Text2->text().leftJustified(kCodeLength, QLatin1Char(' '), true);
    }
    Text2->clear();
    codeTyped_ = false;
    for (QCheckBox* box : Check2) {
        box->setEnabled(false);
    }

    for (int row = 0; row < kSlotsShown; ++row) {
        const auto slot = static_cast<std::size_t>(row);
        for (int col = 1; col < kGridColumns; ++col) {
            const StandardColumn& column = kColumns[col];
            // Also written back for the read-only columns 4 to 6, with the number TakeBackTyped
            // returned for them.
            const double number = numbers[slot][static_cast<std::size_t>(col)];
            if (column.text != nullptr) {
                (c.*column.text)[slot] = Grid1->item(row, col)->text().leftJustified(
                    column.textWidth, QLatin1Char(' '), true);
            } else if (column.single != nullptr) {
                (c.*column.single)[slot] = static_cast<float>(number);
            } else {
                // Within 0 to 4500 V at most, so the 16-bit field holds it.
                (c.*column.whole)[slot] = static_cast<qint16>(number);
            }
        }
    }

    c.ShowBelowLimit = Check1->isChecked() ? qint16{0} : qint16{-1};
    c.SaveSpectraFlag = Check3->isChecked() ? qint16{-1} : qint16{0};
    // checkedId is -1 when no box is ticked; the stored type is kept then.
    if (detectors_->checkedId() >= 0) {
        c.DetectorType = static_cast<qint16>(detectors_->checkedId());
    }
    // Ticks the box of the type now stored, which is the one still ticked when no change was made.
    Check2[static_cast<std::size_t>(c.DetectorType)]->setChecked(true);

    ConfigFileIO(kConfigWrite);
    // What is stored now, such as a voltage the write set to 0.
    fill();
}

void cfgauto::closeWithOk() {
    const bool service = IsServiceMode();
    // Service mode gives menu mode 0 and otherwise 1, and the plateau start key is enabled only in
    // service mode.
    SetServiceMenuMode(service ? 0 : 1);
    program().napeti.startKeyEnabled = service;
    accept();
}

// Works on the current cell, which a double click has already made current; the signal's row and
// column are not used.
void cfgauto::openCellEditor() {
    const int row = Grid1->currentRow();
    const int col = Grid1->currentColumn();
    // Only while editing, and only in the editable columns 1, 2, 3, 7 and 8.
    if (!editing_ || row < 0 || col < 0 || !kColumns[col].editable) {
        return;
    }
    QString text = Grid1->item(row, col)->text();
    // An empty cell offers the one above; it stays empty until Enter.
    if (text.isEmpty() && row > 0) {
        text = Grid1->item(row - 1, col)->text();
    }
    editRow_ = row;
    editColumn_ = col;
    // The rect is in viewport coordinates, the same as Text3's parent.
    Text3->setGeometry(Grid1->visualItemRect(Grid1->item(row, col)));
    Text3->setText(text);
    Text3->selectAll();
    Text3->show();
    Text3->raise();
    Text3->setFocus();
}

void cfgauto::closeCellEditor(bool keep) {
    if (Text3->isHidden()) {
        return;
    }
    // Hiding first makes the focus-out that may follow reach this method with a hidden editor and
    // return at the check above.
    Text3->hide();
    if (keep) {
        // editRow_ and editColumn_ are used, not the current cell, which may have moved while the
        // editor was open.
        Grid1->item(editRow_, editColumn_)->setText(Text3->text());
    }
    Grid1->setFocus();
}

bool cfgauto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The key is consumed, so Esc in the editor discards the text without reaching
        // keyPressEvent and closing the dialog.
        if (watched == Text3 && (enter || key == Qt::Key_Escape)) {
            closeCellEditor(enter);
            return true;
        }
        // Enter or F2 opens the editor; the key is consumed so Enter does not reach the dialog's
        // keys.
        if (watched == Grid1 && (enter || key == Qt::Key_F2)) {
            openCellEditor();
            return true;
        }
    }
    // Leaving the editor for another control keeps what was typed.
    if (watched == Text3 && event->type() == QEvent::FocusOut) {
        closeCellEditor(true);
    }
    return QDialog::eventFilter(watched, event);
}

void cfgauto::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc closes like "&Ok" while viewing; editing ends only through "&Uložiť".
        if (!editing_) {
            closeWithOk();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void cfgauto::setLocked(QWidget& field, bool locked) {
    QPalette palette = field.palette();
    // Only Base and Button are painted; whether the field takes input is set by setEnabled.
    const QColor back = locked ? kLockedBack : QColor(Qt::white);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Button, back);
    field.setPalette(palette);
}

void cfgauto::setLabelUnlocked(int label, bool unlocked) {
    QLabel& l = *Label1[static_cast<std::size_t>(label)];
    QPalette palette = l.palette();
    // Blue marks a label whose field can be changed, grey one that cannot.
    palette.setColor(QPalette::WindowText, unlocked ? kUnlockedLabel : kLockedLabel);
    l.setPalette(palette);
}
