#include "detector/windows/form3.h"

#include "core/config_file.h"
#include "core/numbers.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/settings_boxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Range = AutomatConfig::HvRange;

// The limit behind Text1(i), in the order of the old dialog's boxes.
Range& rangeOf(AutomatConfig::HvLimitSet& limits, int box) {
    switch (box / 2) {
        case 0:
            return limits.scintAlfa4;
        case 1:
            return limits.propAlfa5;
        case 2:
            return limits.propBeta;
        case 3:
            return limits.secondary;
        default:
            return limits.scintGean;
    }
}

qint16& limitOf(AutomatConfig::HvLimitSet& limits, int box) {
    Range& range = rangeOf(limits, box);
    return box % 2 == 0 ? range.min : range.max;
}

}  // namespace

Form3::Form3(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Hranice VN"));

    auto& limits = program().config.HvLimits;
    for (int i = 0; i < 10; ++i) {
        auto* box = new QLineEdit(QString::number(limitOf(limits, i)), this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setMaxLength(4);
        box->setFixedWidth(60);
        SelectAllOnFocus(*box);
        KeepTypedCharacters(*box, &Form3::acceptsTypedCharacter);
        Text1[i] = box;
    }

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

    for (QLineEdit* box : Text1) {
        connect(box, &QLineEdit::returnPressed, this, &Form3::confirm);
    }
}

bool Form3::acceptsTypedCharacter(QChar c) {
    return c.isDigit() || c == QChar(8) || QStringLiteral("()-.=p").contains(c);
}

void Form3::confirm() {
    AutomatConfig::HvLimitSet limits = program().config.HvLimits;
    for (int i = 0; i < 10; ++i) {
        // The key filter lets "9E99" through by paste; such a value fits no 16-bit limit.
        const auto value = SixteenBitValue(Text1[i]->text(), LeadingNumber(Text1[i]->text()));
        if (!value) {
            Text1[i]->setFocus();
            return;
        }
        limitOf(limits, i) = *value;
    }
    program().config.HvLimits = limits;
    ConfigFileIO(kConfigWrite);
    accept();
}

void ShowHvLimitsDialog() {
    Form3 dialog;
    appDialogs().showModal(dialog);
}
