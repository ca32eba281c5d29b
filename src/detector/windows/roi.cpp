#include "detector/windows/roi.h"

#include "core/config_file.h"
#include "core/numbers.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/settings_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The dialog's row groups top to bottom, with the two box pairs (measurement, plateau) of each.
struct Group {
    const char16_t* name;
    const char16_t* letter;
    int measurementBoxes;  // first box of the pair: Text1(n), Text1(n + 1)
    int plateauBoxes;
};
constexpr std::array<Group, 4> kGroups{{
    {u"7611 (4)", u"α", 0, 4},
    {u"GEAM", u"α", 8, 12},
    {u"7611 (5)", u"α", 10, 14},
    {u"7612", u"β", 2, 6},
}};

// RoiBounds pair (0-based) of the boxes 2i and 2i + 1.
constexpr std::array<int, 8> kPairOfBoxes{0, 3, 4, 7, 1, 2, 5, 6};

}  // namespace

int ROI::pairOfBoxes(int i) {
    return kPairOfBoxes[static_cast<std::size_t>(i)];
}

ROI::ROI(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("ROI"));
    setWindowTitle(QStringLiteral("Nastaveníe diskriminácie"));

    const auto& bounds = program().config.RoiBounds;
    for (int i = 0; i < 16; ++i) {
        const qint16 level =
            bounds[static_cast<std::size_t>(pairOfBoxes(i / 2))][static_cast<std::size_t>(i % 2)];
        auto* box = new QLineEdit(QString::number(level), this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setMaxLength(4);
        box->setFixedWidth(60);
        SelectAllOnFocus(*box);
        Text1[static_cast<std::size_t>(i)] = box;
    }

    const DialogKeys keys(this, &ROI::confirm, &QDialog::reject);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("měření"), this), 0, 3, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("plato"), this), 0, 4, Qt::AlignHCenter);
    int row = 1;
    for (const Group& group : kGroups) {
        auto* name = new QLabel(QString::fromUtf16(group.name), this);
        auto* letter = new QLabel(QString::fromUtf16(group.letter), this);
        QFont greek = letter->font();
        greek.setPointSizeF(greek.pointSizeF() * 1.5);
        greek.setBold(true);
        letter->setFont(greek);
        grid->addWidget(name, row, 0, 2, 1);
        grid->addWidget(letter, row, 1, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("Spodná hladina :"), this), row, 2);
        grid->addWidget(new QLabel(QStringLiteral("Horná hladina :"), this), row + 1, 2);
        for (int level = 0; level < 2; ++level) {
            grid->addWidget(Text1[static_cast<std::size_t>(group.measurementBoxes + level)],
                            row + level, 3);
            grid->addWidget(Text1[static_cast<std::size_t>(group.plateauBoxes + level)],
                            row + level, 4);
        }
        row += 2;
        grid->setRowMinimumHeight(row, 8);
        ++row;
    }
    auto* keyRow = new QHBoxLayout;
    keyRow->addStretch();
    keyRow->addWidget(MyButton1);
    keyRow->addWidget(MyButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(keyRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PlaceOnScreen(*this, CentrePlacement);
}

void ROI::confirm() {
    AutomatConfig& config = program().config;
    auto bounds = config.RoiBounds;
    for (int i = 0; i < 16; ++i) {
        const QString typed = Text1[static_cast<std::size_t>(i)]->text();
        // Four characters hold no level beyond 16 bits but a pasted exponent ("9E99") does.
        const auto level = SixteenBitValue(typed, LeadingNumber(typed));
        if (!level) {
            Text1[static_cast<std::size_t>(i)]->setFocus();
            return;
        }
        bounds[static_cast<std::size_t>(pairOfBoxes(i / 2))][static_cast<std::size_t>(i % 2)] =
            *level;
    }
    config.RoiBounds = bounds;
    // The decoder sums channels 1 to 1024 only: a window is corrected here, not at the next start.
    CorrectRoiBounds(config);
    ConfigFileIO(kConfigWrite);
    accept();
}

void ShowRoiDialog() {
    ROI dialog;
    appDialogs().showModal(dialog);
}
