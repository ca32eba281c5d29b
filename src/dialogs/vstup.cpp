/*
 * Holds ten sample codes with their captions and widths, and per-method tables of which codes are
 * offered and which one is usual. OfferedSampleCodes takes the method's row, or kOtherMethod for
 * an id not listed, and PreselectedSampleCode uses it to choose the option selected on opening.
 * The vstup dialog builds one radio button per code, enables only the offered ones and catches
 * arrow keys in its event filter to move the selection among enabled options. accept and reject
 * both write program().DialogResult, which ChooseSampleCode returns after the modal run.
 */
#include "dialogs/vstup.h"

#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>

#include <algorithm>

namespace {

// The enumerators are both option indices and bit positions, in kOptions order; reordering one
// without the other mixes up codes and masks.
enum Code : std::size_t { STA, STB, VZO, VZP, POZ, KCL, URA, PBB, UCA, UCB };

struct CodeOption {
    QStringView code;
    QStringView caption;
    int width;  // [twips]
};
constexpr std::array<CodeOption, kSampleCodeCount> kOptions{{
    {u"STA", u"STA -štandard ALFA", 2295},
    {u"STB", u"STB -štandard BETA", 2295},
    {u"VZO", u"VZO -vzorka", 2295},
    {u"VZP", u"VZP -vzorka s prídavkom", 2535},
    {u"POZ", u"POZ -pozadie", 2295},
    {u"KCL", u"KCL -štandard", 2295},
    {u"URA", u"URA -štandard", 2295},
    {u"PBB", u"PBB -štandard", 1935},
    {u"UCA", u"UCA -štandard", 1935},
    {u"UCB", u"UCB -štandard", 1935},
}};

// Sets one bit per code: bits({STA, VZO, POZ}) sets bits 0, 2 and 4, giving 21.
constexpr unsigned long bits(std::initializer_list<Code> codes) {
    unsigned long mask = 0;
    for (Code c : codes) {
        mask |= 1UL << c;
    }
    return mask;
}

struct MethodCodes {
    int methodId;
    unsigned long offered;
    int usual;  // option preselected without a matching preset; -1 none
};
// Method 4, for example, offers STA, VZO, VZP and POZ and preselects VZO.
constexpr std::array<MethodCodes, 11> kMethodCodes{{
    {1, bits({STA, VZO, VZP, POZ}), STA},
    {2, bits({VZO, POZ, URA}), -1},
    {3, bits({STA, VZO, POZ, URA}), STA},
    {4, bits({STA, VZO, VZP, POZ}), VZO},
    {5, bits({STB, VZO, POZ, KCL}), STB},
    {6, bits({STA, VZO, POZ}), STA},
    {7, bits({STB, VZO, POZ, PBB}), STB},
    {8, bits({VZO, POZ}), -1},
    {9, bits({STA, VZO, VZP, POZ}), STA},
    {10, bits({STA, VZO, POZ, UCA}), -1},
    {12, bits({VZO, POZ}), -1},
}};
constexpr MethodCodes kOtherMethod{0, bits({STA, STB, VZO, VZP, POZ, KCL, URA, PBB}), -1};

// Linear search; an id with no row, such as 11, gets kOtherMethod.
const MethodCodes& rowOf(int methodId) {
    for (const MethodCodes& row : kMethodCodes) {
        if (row.methodId == methodId) {
            return row;
        }
    }
    return kOtherMethod;
}

}  // namespace

QString SampleCodeOfOption(int index) {
    return index >= 0 && index < kSampleCodeCount
               ? kOptions[static_cast<std::size_t>(index)].code.toString()
               : QString();
}

int OptionOfSampleCode(const QString& code) {
    // Matching is done after upper-casing, so "vzo" gives 2, but no trimming is done: "VZO " gives
    // -1.
    const QString upper = code.toUpper();
    for (int i = 0; i < kSampleCodeCount; ++i) {
        if (kOptions[static_cast<std::size_t>(i)].code == upper) {
            return i;
        }
    }
    return -1;
}

std::bitset<kSampleCodeCount> OfferedSampleCodes(int methodId) {
    return {rowOf(methodId).offered};
}

int PreselectedSampleCode(const QString& preset, int methodId) {
    const auto offered = OfferedSampleCodes(methodId);
    const int fromPreset = OptionOfSampleCode(preset);
    // The preset counts only when offered: preset "STB" with method 1 is not offered there, so the
    // usual STA (0) is chosen instead.
    if (fromPreset >= 0 && offered.test(static_cast<std::size_t>(fromPreset))) {
        return fromPreset;
    }
    const int usual = rowOf(methodId).usual;
    if (usual >= 0 && offered.test(static_cast<std::size_t>(usual))) {
        return usual;
    }
    // Method 2 has no usual code, so its first offered option, VZO (2), is selected.
    for (int i = 0; i < kSampleCodeCount; ++i) {
        if (offered.test(static_cast<std::size_t>(i))) {
            return i;
        }
    }
    return -1;
}

vstup::vstup(const QString& preset, int methodId, QWidget* parent)
    : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("vstup"));
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    setFixedSize(DesignedSize(*this, 4230, 3825));

    auto* group = new QButtonGroup(this);
    const auto offered = OfferedSampleCodes(methodId);
    for (int i = 0; i < kSampleCodeCount; ++i) {
        const CodeOption& option = kOptions[static_cast<std::size_t>(i)];
        auto* button = new QRadioButton(option.caption.toString(), this);
        button->setObjectName(QStringLiteral("Option1_%1").arg(i));
        PlaceChild(*button, 240, 240 + 360 * i, option.width, 255);
        button->setEnabled(offered.test(static_cast<std::size_t>(i)));
        group->addButton(button, i);
        // The dialog sees each option's key presses before the button does, so arrows move the
        // selection instead of just the focus.
        button->installEventFilter(this);
        Option1[static_cast<std::size_t>(i)] = button;
    }
    // When -1 comes back no option is checked or focused, and accept would leave DialogResult
    // empty.
    if (const int selected = PreselectedSampleCode(preset, methodId); selected >= 0) {
        Option1[static_cast<std::size_t>(selected)]->setChecked(true);
        Option1[static_cast<std::size_t>(selected)]->setFocus();
    }

    const DialogKeys keys(this, &vstup::accept, &vstup::reject);
    keys.placeInColumn(2880);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    PlaceOnScreen(*this, ThirdPlacement);
}

void vstup::keyPressEvent(QKeyEvent* event) {
    // Enter on an option answers like Ok; Esc is the dialog's own cancel.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && qobject_cast<QRadioButton*>(focusWidget()) != nullptr) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool vstup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Qt's own arrow keys only move the focus ring when the focused option is not the
        // selected one, and Enter would then answer the old code.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Option1 holds the buttons in index order, so the found position is the option index.
        const auto option = std::find(Option1.begin(), Option1.end(), watched);
        // With a modifier such as Shift the arrow goes on to normal handling.
        if (option != Option1.end() && key->modifiers() == Qt::NoModifier) {
            const int index = static_cast<int>(option - Option1.begin());
            switch (key->key()) {
                case Qt::Key_Up:
                case Qt::Key_Left:
                    moveSelection(index, -1);
                    return true;
                case Qt::Key_Down:
                case Qt::Key_Right:
                    moveSelection(index, +1);
                    return true;
                default:
                    break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void vstup::moveSelection(int from, int step) {
    // n stops short of the count, so the starting option is never revisited; with no other enabled
    // option nothing changes.
    for (int n = 1; n < kSampleCodeCount; ++n) {
        // The double modulo keeps the index in 0..9 for a negative step: from 0 with step -1 and n
        // = 1, ((-1 % 10) + 10) % 10 = 9, wrapping to UCB.
        const int i = ((from + step * n) % kSampleCodeCount + kSampleCodeCount) % kSampleCodeCount;
        QRadioButton* option = Option1[static_cast<std::size_t>(i)];
        if (option->isEnabled()) {
            option->setChecked(true);
            option->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void vstup::accept() {
    // Cleared first, so with nothing checked the result is empty rather than a previous dialog's
    // code.
    program().DialogResult.clear();
    for (int i = 0; i < kSampleCodeCount; ++i) {
        if (Option1[static_cast<std::size_t>(i)]->isChecked()) {
            // The buttons share one exclusive group, so at most one is checked and the loop sets
            // at most one code.
            program().DialogResult = SampleCodeOfOption(i);
        }
    }
    QDialog::accept();
}

void vstup::reject() {
    program().DialogResult.clear();
    QDialog::reject();
}

QString ChooseSampleCode(const QString& title, const QString& preset, int methodId) {
    vstup dialog(preset, methodId, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    appDialogs().showModal(dialog);
    return program().DialogResult;
}
