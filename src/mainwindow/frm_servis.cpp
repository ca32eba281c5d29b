/*
 * Builds the mechanics service window and passes its keys to a MechanicsService held by value.
 * Each command runs through whileBusy, which disables every key before the command and refreshes
 * them from the session's rules after it; refresh is the only place that reads those rules. Ok
 * sends the id of the checked radio button, which is its index in Option1. Esc, the window
 * manager's close and the close key all lead to Command2_Click, where the window is allowed to
 * close.
 */
#include "mainwindow/frm_servis.h"

#include "dialogs/dialog_placement.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Captions in the order of Command1; the same index chooses the command in Command1_Click.
constexpr const char* kCommandCaptions[] = {"Servisný mód ON", "Servisný mód OFF", "Ok"};

}  // namespace

frm_servis::frm_servis(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frm_servis"));
    setWindowTitle(QStringLiteral("SERVISNÍ PŘÍKAZY PRO MECHANIKU QRV3"));

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(2);

    Label1 = new QLabel(QStringLiteral("SERVIS QRV3"), shape);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 12, true));
    Label1->setStyleSheet(QStringLiteral("color: white; background: #0000c0; padding: 4px;"));

    options_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < Option1.size(); ++i) {
        // kMechanicsOptions needs one entry for each radio button. The button's id in the group is
        // its index, and selectedOption hands that id to the session.
        auto* option = new QRadioButton(QString::fromUtf16(kMechanicsOptions[i].caption), shape);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        options_->addButton(option, static_cast<int>(i));
        Option1[i] = option;
    }
    // One option is checked from the start, so Ok has a selection before the operator picks one.
    Option1[0]->setChecked(true);

    for (std::size_t i = 0; i < Command1.size(); ++i) {
        auto* key = new QPushButton(QString::fromUtf8(kCommandCaptions[i]), shape);
        key->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Only the close key is the default, so Enter never sends a mechanics command.
        key->setAutoDefault(false);
        Command1[i] = key;
    }
    Command2 = new QPushButton(QStringLiteral("&Zavrieť"), shape);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);

    auto* optionColumn = new QVBoxLayout;
    for (QRadioButton* option : Option1) {
        optionColumn->addWidget(option);
    }
    auto* keyColumn = new QVBoxLayout;
    for (QPushButton* key : Command1) {
        keyColumn->addWidget(key);
    }
    keyColumn->addStretch(1);
    keyColumn->addWidget(Command2);
    auto* columns = new QHBoxLayout;
    columns->addLayout(optionColumn);
    columns->addSpacing(24);
    columns->addLayout(keyColumn);
    auto* inside = new QVBoxLayout(shape);
    inside->addWidget(Label1);
    inside->addLayout(columns);
    auto* outer = new QVBoxLayout(this);
    // With no margins, the boxed frame forms the window's edge, since the window itself is
    // frameless.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(shape);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    for (std::size_t i = 0; i < Command1.size(); ++i) {
        connect(Command1[i], &QPushButton::clicked, this,
                [this, i] { Command1_Click(static_cast<int>(i)); });
    }
    connect(Command2, &QPushButton::clicked, this, &frm_servis::Command2_Click);

    // Sets each key's enabled state from the session before the window first shows.
    refresh();
    PlaceOnScreen(*this, CentrePlacement);
}

template <class Step>
void frm_servis::whileBusy(Step step) {
    // busy_ is raised and the keys are disabled before the step runs, so a click that arrives
    // during the step finds every key off. The second refresh then reads the state the step left
    // behind.
    busy_ = true;
    refresh();
    step();
    busy_ = false;
    refresh();
}

void frm_servis::refresh() {
    for (std::size_t i = 0; i < Option1.size(); ++i) {
        Option1[i]->setEnabled(!busy_ && session_.optionEnabled(static_cast<int>(i)));
    }
    Command1[0]->setEnabled(!busy_ && session_.onEnabled());
    Command1[1]->setEnabled(!busy_ && session_.offEnabled());
    Command1[2]->setEnabled(!busy_ && session_.okEnabled());
    Command2->setEnabled(!busy_ && session_.closeEnabled());
}

std::optional<int> frm_servis::selectedOption() const {
    const int id = options_->checkedId();
    // checkedId gives -1 when no button in the group is checked, and that becomes nullopt.
    return id >= 0 ? std::optional<int>(id) : std::nullopt;
}

void frm_servis::Command1_Click(int index) {
    // A click that arrives while a command is still running is dropped.
    if (busy_) {
        return;
    }
    switch (index) {
        case 0:
            whileBusy([this] { session_.switchOn(); });
            break;
        case 1:
            whileBusy([this] { session_.switchOff(); });
            break;
        case 2:
            whileBusy([this] { session_.send(selectedOption()); });
            break;
        default:
            break;
    }
}

void frm_servis::Command2_Click() {
    // These guards repeat the conditions refresh uses to disable the key, with mayClose deciding
    // last, so calls from reject and closeEvent follow the same rules as a click.
    if (busy_ || !session_.closeEnabled() || !session_.mayClose()) {
        return;
    }
    closing_ = true;
    // This is the base class's reject, not this class's override, which would call back into this
    // method.
    QDialog::reject();
}

void frm_servis::reject() {
    // Esc does nothing while the close key is disabled.
    if (Command2->isEnabled()) {
        Command2_Click();
    }
}

void frm_servis::closeEvent(QCloseEvent* event) {
    // Set only by Command2_Click, closing_ lets that close pass through to QDialog.
    if (closing_) {
        QDialog::closeEvent(event);
        return;
    }
    // The window has no close box; a close from the window manager follows "&Zavrieť".
    event->ignore();
    reject();
}
