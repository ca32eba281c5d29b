/*
 * Builds the HV limits dialog: ten line edits, each tied through kBoxes to the MIN or MAX half of
 * one HvLimitSet pair, laid out in three frames of MIN/MAX columns. Each box opens filled from the
 * configuration's HvLimits. Ok, or Return in any box, runs confirm. confirm reads the boxes in
 * index order into a copy of the limits and checks each against the range the next configuration
 * read keeps. Only when all ten pass does it store the copy and write the configuration file.
 */
#include "detector/windows/form3.h"

#include "core/config_file.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/settings_boxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Range = AutomatConfig::HvRange;
using HvLimitSet = AutomatConfig::HvLimitSet;

// The limit behind Text1(i), in the order of the old dialog's boxes, and where it stands.
struct LimitBox {
    // Member pointer to the MIN/MAX pair in HvLimitSet; `max` picks which half of that pair the
    // box edits.
    Range HvLimitSet::*pair;
    // True at odd indices only, so box i+1 is always the MAX of even box i's pair; the frame
    // layout and confirm both rely on this.
    bool max;
    // Frame and column captions serve only the field name in a refusal; the layout writes its own
    // captions.
    QStringView frame;
    QStringView column;
};
// Index order is Text1's order: GEAN is at 8 and 9, although it is shown in the scintillation
// frame beside Alfa 4.
constexpr LimitBox kBoxes[] = {
    {&HvLimitSet::scintAlfa4, false, u"SCINTILAČNÝ DETEKTOR", u"Alfa 4"},
    {&HvLimitSet::scintAlfa4, true, u"SCINTILAČNÝ DETEKTOR", u"Alfa 4"},
    {&HvLimitSet::propAlfa5, false, u"PROPORCIONÁLNY DETEKTOR", u"Alfa 5"},
    {&HvLimitSet::propAlfa5, true, u"PROPORCIONÁLNY DETEKTOR", u"Alfa 5"},
    {&HvLimitSet::propBeta, false, u"PROPORCIONÁLNY DETEKTOR", u"Beta"},
    {&HvLimitSet::propBeta, true, u"PROPORCIONÁLNY DETEKTOR", u"Beta"},
    {&HvLimitSet::secondary, false, u"VEDLAJŠÍ", u""},
    {&HvLimitSet::secondary, true, u"VEDLAJŠÍ", u""},
    {&HvLimitSet::scintGean, false, u"SCINTILAČNÝ DETEKTOR", u"GEAN"},
    {&HvLimitSet::scintGean, true, u"SCINTILAČNÝ DETEKTOR", u"GEAN"},
};
// Guards the loops over ten boxes and the ten-slot Text1 array.
static_assert(std::size(kBoxes) == 10);

// Returns a reference into `limits`, so writing through it changes that set; box must be 0 to 9.
qint16& limitOf(HvLimitSet& limits, int box) {
    Range& range = limits.*kBoxes[box].pair;
    return kBoxes[box].max ? range.max : range.min;
}

// "SCINTILAČNÝ DETEKTOR, Alfa 4 MIN [V]", "VEDLAJŠÍ, MAX [V]".
QString fieldName(int box) {
    const LimitBox& b = kBoxes[box];
    QString name = b.frame.toString() + QStringLiteral(", ");
    // The secondary pair has no column caption, so its name goes straight from the frame to
    // MIN/MAX.
    if (!b.column.isEmpty()) {
        name += b.column.toString() + u' ';
    }
    return name + (b.max ? QStringLiteral("MAX [V]") : QStringLiteral("MIN [V]"));
}

// What the next read of the configuration keeps as it is: a MAX also not below its pair's MIN
// (`min`, as just taken).
TypedRange rangeOf(int box, qint16 min) {
    const KeptHvLimits kept = KeptHvLimitsOf(kBoxes[box].pair);
    // A MAX runs from its MIN, raised to 0 if negative, up to the kept maximum: with MIN just
    // taken as -20, the MAX range starts at 0. A MIN keeps its own kept bounds.
    return kBoxes[box].max
               ? TypedRange{double(std::max<qint16>(0, min)), double(kept.maxHigh), false,
                            TypedStorage::Whole}
               : TypedRange{double(kept.minLow), double(kept.minHigh), false, TypedStorage::Whole};
}

}  // namespace

// The boxes are created first, because the frames place Text1 entries by index.
Form3::Form3(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Hranice VN"));

    auto& limits = program().config.HvLimits;
    for (int i = 0; i < 10; ++i) {
        // Each box starts with the stored limit and takes at most four characters.
        auto* box = new QLineEdit(QString::number(limitOf(limits, i)), this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setMaxLength(4);
        box->setFixedWidth(60);
        SelectAllOnFocus(*box);
        KeepTypedCharacters(*box, &Form3::acceptsTypedCharacter);
        Text1[i] = box;
    }

    // Hands confirm and reject to DialogKeys, which supplies the two keys kept as MyButton1 and
    // MyButton2.
    const DialogKeys keys(this, &Form3::confirm, &QDialog::reject);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    // A frame of MIN/MAX columns: (caption, boxes of MIN and MAX) per column.
    const auto frame = [this](const QString& title,
                              std::initializer_list<std::pair<QString, int>> columns) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("MIN"), group), 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("MAX"), group), 2, 0);
        int column = 1;
        // Each column puts box `first` in row 1 as MIN and `first + 1` in row 2 as MAX; an empty
        // caption leaves row 0 of that column blank.
        for (const auto& [caption, first] : columns) {
            if (!caption.isEmpty()) {
                grid->addWidget(new QLabel(caption, group), 0, column, Qt::AlignHCenter);
            }
            grid->addWidget(Text1[first], 1, column);
            grid->addWidget(Text1[first + 1], 2, column);
            ++column;
        }
        return group;
    };
    auto* layout = new QVBoxLayout(this);
    // Frame order is not index order: GEAN (boxes 8 and 9) sits beside Alfa 4 (boxes 0 and 1).
    layout->addWidget(frame(QStringLiteral("SCINTILAČNÝ DETEKTOR"),
                            {{QStringLiteral("Alfa 4"), 0}, {QStringLiteral("GEAN"), 8}}));
    layout->addWidget(frame(QStringLiteral("PROPORCIONÁLNY DETEKTOR"),
                            {{QStringLiteral("Alfa 5"), 2}, {QStringLiteral("Beta"), 4}}));
    layout->addWidget(frame(QStringLiteral("VEDLAJŠÍ"), {{QString(), 6}}));
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(MyButton1);
    keyRow->addWidget(MyButton2);
    layout->addLayout(keyRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Return in any box confirms, just as Ok does.
    for (QLineEdit* box : Text1) {
        connect(box, &QLineEdit::returnPressed, this, &Form3::confirm);
    }
}

bool Form3::acceptsTypedCharacter(QChar c) {
    // QChar(8) is Backspace.
    return c.isDigit() || c == QChar(8) || QStringLiteral("()-.=p").contains(c);
}

void Form3::confirm() {
    // Each pair's MIN is taken before its MAX, whose range starts at it.
    HvLimitSet limits = program().config.HvLimits;
    for (int i = 0; i < 10; ++i) {
        // For a MAX, `pair.min` already holds the value just taken from the even box before it,
        // because that value was written into this copy.
        const Range& pair = limits.*kBoxes[i].pair;
        const std::optional<double> value =
            TakeTyped(*Text1[i], fieldName(i), rangeOf(i, pair.min));
        // Boxes already taken live only in the local copy, so returning here stores nothing.
        if (!value) {
            return;
        }
        limitOf(limits, i) = static_cast<qint16>(*value);
    }
    // Stored only after all ten boxes pass, then written to the configuration file before the
    // dialog closes.
    program().config.HvLimits = limits;
    ConfigFileIO(kConfigWrite);
    accept();
}

void ShowHvLimitsDialog() {
    // Lives on the stack and runs modally until it closes.
    Form3 dialog;
    appDialogs().showModal(dialog);
}
