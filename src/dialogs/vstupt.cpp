#include "dialogs/vstupt.h"

#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"
#include "platform/cp1250.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Windows-1250 codes of the characters other than letters that the input line takes, as the
// old keyboard filter had them. Quotes, "+", "*", ";", "=", "&", "%" and the rest stay out: the
// texts become file names and cells of the TAB result file.
constexpr std::array<std::pair<unsigned char, unsigned char>, 5> kAcceptedCodes{
    {{8, 9}, {32, 32}, {40, 41}, {44, 58}, {95, 95}}};

struct ColumnLimit {
    int column;
    int characters;
};
constexpr std::array<ColumnLimit, 5> kColumnLimits{{{2, 10}, {3, 100}, {4, 5}, {5, 1}, {9, 6}}};

// Pasted text keeps the accepted printable characters: a TAB in a cell would split the result
// file's line. Letters written as a base letter and a combining mark (as some programs copy
// them) are joined first, so "ň" survives as one Windows-1250 letter.
QString acceptedOnly(const QString& text) {
    QString kept;
    for (QChar c : text.normalized(QString::NormalizationForm_C)) {
        if (c.isPrint() && IsAcceptedInputChar(c)) {
            kept += c;
        }
    }
    return kept;
}

}  // namespace

bool IsAcceptedInputChar(QChar c) {
    const std::optional<char> byte = cp1250::encodeChar(c);
    if (!byte) {
        return false;
    }
    // Letters, but not the spacing accents (ˇ is a "modifier letter"), which stand for no letter.
    if (c.isLetter() && c.category() != QChar::Letter_Modifier) {
        return true;
    }
    const auto code = static_cast<unsigned char>(*byte);
    return std::any_of(kAcceptedCodes.begin(), kAcceptedCodes.end(), [code](const auto& range) {
        return code >= range.first && code <= range.second;
    });
}

int CellTextLimit(int column) {
    for (const ColumnLimit& limit : kColumnLimits) {
        if (limit.column == column) {
            return limit.characters;
        }
    }
    return 0;
}

vstupt::vstupt(QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("vstupt"));
    setWindowTitle(QStringLiteral("Vstup"));
    setFixedSize(DesignedSize(*this, 7005, 1545));

    popis = new QLabel(this);
    popis->setObjectName(QStringLiteral("popis"));
    popis->setWordWrap(true);
    popis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    popis->setFont(DesignFont(QStringLiteral("Arial"), 12));
    // Down to the line, so a three-line prompt (the resume question) is not cut off.
    PlaceChild(*popis, 120, 120, 5415, 930);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 9.75));
    Text1->installEventFilter(this);
    PlaceChild(*Text1, 120, 1080, 6735, 360);

    const DialogKeys keys(this, &vstupt::accept, &vstupt::reject);
    keys.placeInColumn(5640);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    // Enter in the line answers like Ok; the skinned keys are no default buttons.
    connect(Text1, &QLineEdit::returnPressed, this, &vstupt::accept);
    // Text pasted through the line's own menu passes no key filter; it is cleaned here.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = acceptedOnly(text);
        if (kept != text) {
            const auto dropped = text.size() - kept.size();
            const auto cursor = std::max<qsizetype>(0, Text1->cursorPosition() - dropped);
            Text1->setText(kept);
            Text1->setCursorPosition(static_cast<int>(cursor));
        }
    });

    PlaceOnScreen(*this, ThirdPlacement);
}

void vstupt::setPrompt(const QString& prompt) {
    popis->setText(WithShownLineBreaks(prompt));
}

void vstupt::setLengthLimit(int characters) {
    // QLineEdit's own limit would cut a longer preset; this one only stops further typing.
    lengthLimit_ = characters;
}

bool vstupt::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Text1 || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    QString inserted;
    if (key->matches(QKeySequence::Paste)) {
        inserted = acceptedOnly(QApplication::clipboard()->text());
    } else {
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) {
            return false;  // Backspace, Tab, arrows, Enter, Esc: the line and dialog handle them
        }
        if (!std::all_of(text.begin(), text.end(), IsAcceptedInputChar)) {
            return true;
        }
        inserted = text;
    }
    if (lengthLimit_ > 0) {
        const int room = lengthLimit_ - (static_cast<int>(Text1->text().size()) -
                                         static_cast<int>(Text1->selectedText().size()));
        inserted.truncate(std::max(0, room));
    }
    if (!inserted.isEmpty()) {
        Text1->insert(inserted);
    }
    return true;
}

void vstupt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Typing replaces the preset.
    Text1->setFocus();
    Text1->selectAll();
}

void vstupt::accept() {
    program().DialogResult = Text1->text();
    QDialog::accept();
}

void vstupt::reject() {
    program().DialogResult.clear();
    QDialog::reject();
}
