/*
 * Offers four standards named by program().config.StandardNames, of which only the slot serving
 * the method can be selected. kMethodSlots maps method ids to that slot, kLabels places the
 * nuclide texts beside the options, and the constructor checks the enabled option, or option 0 for
 * a method without a slot. accept writes the checked option's name to program().DialogResult and
 * reject clears it; ChooseStandard runs the dialog modally and returns that text.
 */
#include "dialogs/vstupe.h"

#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>

namespace {

struct MethodSlot {
    int methodId;
    int option;
};
// Methods 1 and 9 share slot 1 and methods 5 and 7 share slot 2; an id not listed gives -1 from
// StandardOptionOfMethod.
constexpr std::array<MethodSlot, 6> kMethodSlots{{{1, 1}, {3, 0}, {5, 2}, {6, 3}, {7, 2}, {9, 1}}};

struct SlotLabel {
    QStringView name;
    QStringView text;
    int left, top, width, height;  // [twips]
    double pointSize;
    bool massNumber;
};
// Beside each option the nuclide and the methods its slot serves; the small mass numbers stand
// before the element symbol.
constexpr std::array<SlotLabel, 7> kLabels{{
    {u"Label1_0", u"241", 120, 120, 375, 255, 8.25, true},
    {u"Label2_0", u"Am     ALFA č.5", 480, 180, 2055, 375, 12, false},
    {u"Label2_1", u"Am-ZnS   ALFA č.4, Po-210", 120, 675, 2760, 285, 12, false},
    {u"Label1_2", u"90", 120, 1070, 375, 255, 8.25, true},
    {u"Label2_2", u"Sr       BETA, Pb-210", 480, 1165, 2655, 375, 12, false},
    {u"Label1_1", u"241", 120, 1560, 375, 255, 8.25, true},
    {u"Label2_3", u"Am     GEAM", 480, 1650, 2055, 375, 12, false},
}};
// Top of each of the four options, in twips.
constexpr std::array<int, kStandardOptionCount> kOptionTops{240, 720, 1200, 1680};

}  // namespace

int StandardOptionOfMethod(int methodId) {
    for (const MethodSlot& row : kMethodSlots) {
        if (row.methodId == methodId) {
            return row.option;
        }
    }
    return -1;
}

vstupe::vstupe(int methodId, QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("vstupe"));
    setFont(DesignFont(QStringLiteral("Arial"), 8.25, true));
    setFixedSize(DesignedSize(*this, 7560, 2145));

    for (const SlotLabel& def : kLabels) {
        auto* label = new QLabel(def.text.toString(), this);
        label->setObjectName(def.name.toString());
        label->setFont(DesignFont(QStringLiteral("Times New Roman"), def.pointSize, true));
        if (def.massNumber) {
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
        PlaceChild(*label, def.left, def.top, def.width, def.height);
    }

    auto* group = new QButtonGroup(this);
    const QFont optionFont = DesignFont(QStringLiteral("Arial"), 9, true);
    const auto& names = program().config.StandardNames;
    const int enabled = StandardOptionOfMethod(methodId);
    for (int i = 0; i < kStandardOptionCount; ++i) {
        auto* button = new QRadioButton(names[static_cast<std::size_t>(i)], this);
        button->setObjectName(QStringLiteral("Option1_%1").arg(i));
        button->setFont(optionFont);
        PlaceChild(*button, 3360, kOptionTops[static_cast<std::size_t>(i)], 2415, 255);
        // At most one option is enabled; for a method without a slot, none is.
        button->setEnabled(i == enabled);
        group->addButton(button, i);
        Option1[static_cast<std::size_t>(i)] = button;
    }
    // std::max checks option 0 for a method without a slot, though it stays disabled, so Ok then
    // returns the first standard's name.
    Option1[static_cast<std::size_t>(std::max(enabled, 0))]->setChecked(true);

    const DialogKeys keys(this, &vstupe::accept, &vstupe::reject);
    keys.placeInColumn(6240);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    PlaceOnScreen(*this, ThirdPlacement);
}

void vstupe::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && qobject_cast<QRadioButton*>(focusWidget()) != nullptr) {
        accept();
        return;
    }
    // Esc means nothing here; only "Zavrieť" and the close box cancel.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps it from QDialog::keyPressEvent, which would otherwise reject
        // on Esc.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void vstupe::accept() {
    program().DialogResult.clear();
    const auto& names = program().config.StandardNames;
    for (int i = 0; i < kStandardOptionCount; ++i) {
        if (Option1[static_cast<std::size_t>(i)]->isChecked()) {
            // Whole, trailing blanks included: the runs find the slot again by this text.
            program().DialogResult = names[static_cast<std::size_t>(i)];
        }
    }
    QDialog::accept();
}

void vstupe::reject() {
    program().DialogResult.clear();
    QDialog::reject();
}

QString ChooseStandard(const QString& title, int methodId) {
    // Parented to whichever window is active, so the dialog opens over it.
    vstupe dialog(methodId, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    appDialogs().showModal(dialog);
    return program().DialogResult;
}
