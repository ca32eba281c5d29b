/*
 * Exercises the editor that opens on a double click or Enter in a method window's dish grid.
 * Depending on the window, column, row code and run state, the editor picks the code choice
 * (vstup), the text dialog (vstupt), the standard choice (vstupe), the repetition request, or
 * nothing. It then writes the answer back within each column's limits. NextSampleNumber and
 * ProposeCellText, which make the text a dialog starts with, are checked on their own, and so are
 * the refusals that GridKeyCommand and GridMenuClear give over a dish a run is handling. Each case
 * builds a fresh EditorRig and queues scripted dialog answers before the edit. It then checks
 * cells, the cursor, configuration fields, status texts and the list of dialog calls the scripted
 * dialogs recorded.
 */
#include "methods/grid/dish_cell_editor.h"

#include "core/method_catalogue.h"

#include "dialogs/vstup.h"
#include "dialogs/vstupe.h"
#include "dialogs/vstupt.h"
#include "expect_warnings.h"
#include "methods/grid/grid_keys.h"
#include "methods/grid/install_method_windows.h"
#include "test_program.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// A fresh program whose method windows are plain grids set up as the real ones.
struct EditorRig {
    // The program under test: `p->` reaches its state (config, run, windows, status bar), while
    // `p.dialogs` scripts the answers to modal dialogs and records each dialog call made.
    TestProgram p;
    // Installs the grid-only method windows first, so that every later `window(name)` lookup finds
    // one, then sets the five standard names; the standard-choice test compares a cell with these
    // entries exactly, so their trailing spaces are part of the expected text.
    EditorRig() {
        InstallWidgetFreeMethodWindows();
        p->config.StandardNames = {u"Am-241 ALFA c.5     "_qs, u"Am-ZnS              "_qs,
                                   u"Sr-90 BETA          "_qs, u"Am-241 GEAM         "_qs,
                                   u"                    "_qs};
    }
    // Looks the window up by its Latin-1 name; every name the cases pass is plain ASCII.
    MethodWindow& window(const char* name) {
        return p->methodWindows.get(QString::fromLatin1(name));
    }
    DishGrid& grid(const char* name) { return window(name).grid(); }
    // Double click on (row, col) of the window.
    void edit(const char* name, int row, int col) {
        DishGrid& g = grid(name);
        g.setRow(row);
        g.setCol(col);
        EditDishCell(window(name));
    }
    // The most recent dialog call; callers use it only where a dialog has been made to open, since
    // `back()` needs at least one recorded call.
    const ScriptedDialogs::Call& lastModal() { return p.dialogs.calls.back(); }
};

// Sends one key press per character, with the character as the event text, so the text goes
// through the widget's own key handling as typed input would; no release events are sent, and
// `sendEvent` delivers each press before returning.
void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

}  // namespace

// Traced cases: the trailing digits step with carry and keep the field width ("S-09" to "S-10",
// "A9" to "A10"); a plain number steps by one ("1.5" to "2.5"); text without digits and the empty
// text come back unchanged; with `stepText` false a text stays as it is while a number still
// steps.
TEST(NextSampleNumber, StepsNumbersAndTrailingDigits) {
    struct Case {
        QString previous;
        bool stepText;
        QString expected;
    };
    const Case cases[] = {
        {u""_qs, true, u""_qs},         {u"12"_qs, true, u"13"_qs},   {u"1.5"_qs, true, u"2.5"_qs},
        {u"A-7"_qs, true, u"A-8"_qs},   {u"A9"_qs, true, u"A10"_qs},  {u"A19"_qs, true, u"A20"_qs},
        {u"S-09"_qs, true, u"S-10"_qs}, {u"ABC"_qs, true, u"ABC"_qs}, {u"S1"_qs, false, u"S1"_qs},
        {u"12"_qs, false, u"13"_qs},
    };
    // Each failure message names the previous text and the step flag, since several cases share a
    // previous text.
    for (const Case& c : cases) {
        EXPECT_EQ(NextSampleNumber(c.previous, c.stepText), c.expected)
            << c.previous.toStdString() << " step " << c.stepText;
    }
}

// One row per rule: the general rule keeps the cell's own text or copies the one above; column 2
// steps the sample number; Mereni1 rule A takes the leading number above plus one and ignores the
// own text; row-1 times come from the run; and the configured GEAM efficiency of rule D overrides
// the cell.
TEST(ProposeCellText, ProposalRulesPerWindow) {
    struct Case {
        const char* window;
        int row;
        int col;
        QString above;  // the same column, row - 1
        QString own;
        QString expected;
    };
    const Case cases[] = {
        // general: own text, else the row above
        {"Mereni4", 3, 1, u"VZO"_qs, u""_qs, u"VZO"_qs},
        {"Mereni4", 3, 3, u"voda"_qs, u"pivo"_qs, u"pivo"_qs},
        {"Mereni4", 1, 3, u""_qs, u""_qs, u""_qs},
        // sample number, step 6
        {"Mereni4", 5, 2, u"12"_qs, u""_qs, u"13"_qs},
        {"Mereni4", 5, 2, u"A-7"_qs, u""_qs, u"A-8"_qs},
        {"Mereni4", 5, 2, u"A9"_qs, u""_qs, u"A10"_qs},
        {"Mereni4", 5, 2, u"ABC"_qs, u""_qs, u"ABC"_qs},
        {"Mereni4", 5, 2, u""_qs, u""_qs, u""_qs},
        {"Mereni4", 5, 2, u"12"_qs, u"77"_qs, u"77"_qs},
        {"Mereni4", 1, 2, u""_qs, u"X1"_qs, u"X1"_qs},
        // rule A (Mereni1): the leading number above plus one, the own text ignored
        {"Mereni1", 4, 2, u"15"_qs, u"40"_qs, u"16"_qs},
        {"Mereni1", 4, 2, u"S-15"_qs, u"40"_qs, u""_qs},
        {"Mereni1", 1, 2, u""_qs, u"40"_qs, u""_qs},
        // rule B (Mereni1): whole numbers of the row above
        {"Mereni1", 3, 4, u"2.4"_qs, u""_qs, u"2"_qs},
        {"Mereni1", 3, 8, u"0.3"_qs, u""_qs, u""_qs},
        {"Mereni1", 3, 8, u"0.3"_qs, u"5x"_qs, u"5x"_qs},
        // repetitions on row 1
        {"Mereni4", 1, 5, u""_qs, u""_qs, u"1"_qs},
        {"Mereni4", 2, 5, u"3"_qs, u""_qs, u"3"_qs},
        {"Mereni1", 1, 5, u""_qs, u""_qs, u"1"_qs},
        // Mereni8: leading number, else the general proposal; row 1 empty
        {"Mereni8", 4, 2, u"15"_qs, u"40"_qs, u"16"_qs},
        {"Mereni8", 4, 2, u"A"_qs, u"40"_qs, u"40"_qs},
        {"Mereni8", 1, 2, u""_qs, u"40"_qs, u""_qs},
        // Mereni10: texts step in pairs
        {"Mereni10", 2, 2, u"S1"_qs, u""_qs, u"S1"_qs},
        {"Mereni10", 3, 2, u"S1"_qs, u""_qs, u"S2"_qs},
        {"Mereni10", 4, 2, u"S2"_qs, u""_qs, u"S2"_qs},
        {"Mereni10", 2, 2, u"7"_qs, u""_qs, u"8"_qs},
        // the time on row 1 from the run, where the window takes it
        {"Mereni3", 1, 4, u""_qs, u""_qs, u"600"_qs},
        {"Mereni9", 1, 4, u""_qs, u""_qs, u"600"_qs},
        {"Mereni4", 1, 4, u""_qs, u""_qs, u""_qs},
        {"Mereni3", 1, 4, u""_qs, u"100"_qs, u"100"_qs},
        // rule D: the configured GEAM efficiency whatever the cell holds
        {"Mereni6", 3, 7, u"1"_qs, u"40"_qs, u"25.5"_qs},
        // the precipitation time: now, on any row, unless the cell holds text
        {"trasa01", 3, 9, u"01.01.2026 08:00"_qs, u""_qs, u"12.12.2026 10:00"_qs},
        {"trasa01", 3, 9, u""_qs, u"own"_qs, u"own"_qs},
    };
    // A fresh rig per case keeps one case's cells out of the next; the run time 600 and GEAM
    // efficiency 25.5 are the sources the row-1 time and rule D cases expect.
    for (const Case& c : cases) {
        EditorRig rig;
        rig.p->run.RowMeasuringTime = 600;
        rig.p->config.GeamEfficiency = 25.5F;
        DishGrid& grid = rig.grid(c.window);
        // For a row-1 case this writes an empty text into row 0, the grid's header row, so "above"
        // is empty there too.
        grid.setCell(c.row - 1, c.col, c.above);
        grid.setCell(c.row, c.col, c.own);
        // The editor's per-column definitions come from the method catalogue by window name; a
        // null one would mean the window has no editor table.
        const DishEditorRow* def = MethodByWindow(QString::fromLatin1(c.window))->editor;
        ASSERT_NE(def, nullptr) << c.window;
        // ProposeCellText is called directly with the grid and definition, without opening any
        // dialog.
        EXPECT_EQ(ProposeCellText(grid, *def, c.row, c.col), c.expected)
            << c.window << " row " << c.row << " col " << c.col << " above "
            << c.above.toStdString() << " own " << c.own.toStdString();
    }
}

// With RunState 1 the editor neither opens a dialog nor sets MethodId; an edit that goes ahead
// sets it (the title test sees 1 become 5 for Mereni4).
TEST(DishCellEditor, RefusedWhileACountRuns) {
    EditorRig rig;
    rig.p->run.RunState = 1;
    rig.p->config.MethodId = 7;
    rig.edit("Mereni4", 2, 2);
    EXPECT_TRUE(rig.p.dialogs.calls.empty());
    EXPECT_EQ(rig.p->config.MethodId, 7);
}

// Once the program is ending (the exit answered "Áno", the power-failure shutdown begun) Enter
// opens no input: the reason in panel 1 and the window's status bar. The end begun while a
// cell's text was asked leaves the cell as it was.
TEST(DishCellEditor, NothingOpensOnceTheProgramIsEnding) {
    // Two different program flags mark the end, and each gives its own reason text.
    const auto exitConfirmed = [](Program& p) { p.ExitConfirmed = true; };
    const auto powerFailed = [](Program& p) { p.powerSupervision.shutdownStarted = true; };
    const char* const exit = "Program sa ukončuje, nič nové sa už nespustí.";
    const char* const power = "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí.";
    // `whileAsked` picks whether the end begins before the edit or while the text dialog is open.
    const struct {
        const char* what;
        void (*end)(Program&);
        bool whileAsked;
        const char* reason;
    } cases[] = {
        {"after the exit's Áno", exitConfirmed, false, exit},
        {"after the power failure", powerFailed, false, power},
        {"the exit's Áno while the text stood", exitConfirmed, true, exit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRig rig;
        DishGrid& grid = rig.grid("Mereni4");
        grid.setCell(2, 4, u"60"_qs);
        if (c.whileAsked) {
            // The hook fires while the text dialog stands; the scripted answer "120" is still
            // given but must not reach the cell, so one dialog call is recorded and the cell keeps
            // "60".
            rig.p.whileTextAsked([end = c.end] { end(program()); });
            rig.p.dialogs.answerText(u"120"_qs);
        } else {
            // Ending before the edit: no dialog opens at all, so the call count is 0.
            c.end(*rig.p);
        }
        rig.edit("Mereni4", 2, 4);
        EXPECT_EQ(grid.cell(2, 4), u"60"_qs);
        EXPECT_EQ(rig.p.dialogs.calls.size(), c.whileAsked ? 1u : 0u);
        // The same reason is expected in the window's status bar and in panel 1 of the main status
        // bar.
        EXPECT_EQ(rig.window("Mereni4").statusText(), QString::fromUtf8(c.reason));
        EXPECT_EQ(rig.p->statusBar.text(1), QString::fromUtf8(c.reason));
    }
}

// Codes without a fixed description (VZO here) leave whatever description the row already holds;
// every other code writes its window's text into column 3.
TEST(DishCellEditor, CodeEntryFillsTheDescriptionAndLeavesTheCursorOnTheCode) {
    struct Case {
        const char* window;
        QString code;
        QString description;  // empty: the typed description stays
    };
    const Case cases[] = {
        {"Mereni4", u"POZ"_qs, u"Pozadie"_qs},
        {"Mereni4", u"KCL"_qs, u"KCL štandard"_qs},
        {"Mereni4", u"VZO"_qs, u""_qs},
        {"Mereni3", u"URA"_qs, u"Uranový štandard"_qs},
        {"Mereni6", u"POZ"_qs, u"Pozadí"_qs},
        {"Mereni11", u"POZ"_qs, u"Pozadí"_qs},
        {"Mereni7", u"POZ"_qs, u"Pozadí"_qs},
        {"Mereni9", u"POZ"_qs, u"Pozadí"_qs},
        {"Mereni10", u"STA"_qs, u"zadejte číslo etalonu !"_qs},
        {"Mereni10", u"UCA"_qs, u"Účinnost ALFA"_qs},
        {"trasa01", u"URA"_qs, u"Kalibrační vzorek Ra-226"_qs},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        DishGrid& grid = rig.grid(c.window);
        // Row 7, column 3 is filled first so that the VZO case can show the typed description
        // surviving.
        grid.setCell(7, 3, u"typed"_qs);
        // Selects the option that OptionOfSampleCode gives for the code, then confirms with
        // MyButton1.
        rig.p.dialogs.answerModal([&](QDialog& d) {
            auto& dialog = static_cast<vstup&>(d);
            dialog.Option1[static_cast<std::size_t>(OptionOfSampleCode(c.code))]->click();
            dialog.MyButton1->click();
        });
        rig.edit(c.window, 7, 1);
        EXPECT_EQ(rig.lastModal().objectName, u"vstup"_qs) << c.window;
        EXPECT_EQ(grid.cell(7, 1), c.code) << c.window;
        EXPECT_EQ(grid.cell(7, 3), c.description.isEmpty() ? u"typed"_qs : c.description)
            << c.window << " " << c.code.toStdString();
        // After the choice the cursor stays on the code cell (row 7, column 1) and does not move
        // on to the description.
        EXPECT_EQ(grid.row(), 7);
        EXPECT_EQ(grid.col(), 1);
        // The chosen code is also left in DialogAnswer.
        EXPECT_EQ(rig.p->DialogAnswer, c.code);
    }
}

// Row 3 has an empty code, so the code dialog starts on option 2 (VZO), proposed from row 2;
// closing it is checked only for the title and method id.
TEST(DishCellEditor, TitleMethodIdAndAClosedCodeDialogEmptiesTheCell) {
    EditorRig rig;
    rig.p->config.MethodId = 1;
    DishGrid& grid = rig.grid("Mereni4");
    grid.setCell(2, 1, u"VZO"_qs);
    grid.setCell(3, 1, u""_qs);
    rig.p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstup&>(d);
        EXPECT_TRUE(dialog.Option1[2]->isChecked()) << "VZO from the row above";
        dialog.close();
    });
    rig.edit("Mereni4", 3, 1);
    // The dialog call's text is the title "Miska č.:" followed by the dish number.
    EXPECT_EQ(rig.lastModal().text, u"Miska č.:3"_qs);
    // Editing in Mereni4 sets MethodId to 5, replacing the 1 set above.
    EXPECT_EQ(rig.p->config.MethodId, 5);
    // MyButton2 on row 2 empties the code cell that held "VZO".
    rig.p.dialogs.answerModal([](QDialog& d) { static_cast<vstup&>(d).MyButton2->click(); });
    rig.edit("Mereni4", 2, 1);
    EXPECT_EQ(grid.cell(2, 1), QString());
}

// Column 5 (repetitions) is held to 5 and column 4 (time) to 99999, whether typed or already
// there; a cancel on column 5 still cuts "8" to 5, while "12x" in column 4 stays because it is not
// one number.
TEST(DishCellEditor, TextAnswersAreWrittenAndHeldWithinTheirLimits) {
    struct Case {
        int col;
        QString before;
        std::optional<QString> typed;  // nothing: the dialog is cancelled
        QString after;
    };
    const Case cases[] = {
        {5, u""_qs, u"7"_qs, u"5"_qs},
        {5, u""_qs, u"6"_qs, u"5"_qs},
        {5, u""_qs, u"5"_qs, u"5"_qs},
        {4, u""_qs, u"120000"_qs, u"99999"_qs},
        {4, u""_qs, u"100000"_qs, u"99999"_qs},
        {4, u""_qs, u"99999"_qs, u"99999"_qs},
        {5, u""_qs, u"3,5"_qs, u"3,5"_qs},
        {5, u"8"_qs, std::nullopt, u"5"_qs},
        {4, u"12x"_qs, std::nullopt, u"12x"_qs},
        {5, u""_qs, u"5,5"_qs, u"5,5"_qs},  // its leading number, 5, is not above 5
        // Only one number is cut: a cell that holds none (from a file) is not, and the start
        // refuses it.
        {5, u"3 4"_qs, std::nullopt, u"3 4"_qs},
        {8, u"1.5"_qs, std::nullopt, u"1.5"_qs},
        {9, u""_qs, u"  0,25 "_qs, u"  0,25 "_qs},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        DishGrid& grid = rig.grid("Mereni4");
        grid.setCell(2, c.col, c.before);
        // No typed text means the dialog is closed without an answer, which counts as a cancel.
        if (c.typed) {
            rig.p.dialogs.answerText(*c.typed);
        } else {
            rig.p.dialogs.closeModal();
        }
        rig.edit("Mereni4", 2, c.col);
        EXPECT_EQ(grid.cell(2, c.col), c.after) << "col " << c.col;
        EXPECT_EQ(rig.lastModal().objectName, u"vstupt"_qs);
    }
}

// A number column refuses a text that is not one number ("1 2" is two, never 12), naming the
// column by its header and the range of what it holds, and the cell keeps what it had; a text
// column takes any text.
TEST(DishCellEditor, ANumberColumnRefusesATextThatIsNoNumber) {
    // The message names the column header and its allowed range; for the Mereni6 columns the range
    // shown is -9999999 to 9999999.
    struct Case {
        const char* window;
        int col;
        QString typed;
        const char* message;  // nothing: taken
    };
    const Case cases[] = {
        {"Mereni4", 4, u"3 4"_qs, "t [s]: „3 4“ nie je číslo; hodnota musí byť od 1 do 99999."},
        {"Mereni4", 4, u"1 00000"_qs,
         "t [s]: „1 00000“ nie je číslo; hodnota musí byť od 1 do 99999."},
        {"Mereni4", 5, u"1 2"_qs, "N [o]: „1 2“ nie je číslo; hodnota musí byť od 1 do 5."},
        {"Mereni4", 5, u"12x"_qs, "N [o]: „12x“ nie je číslo; hodnota musí byť od 1 do 5."},
        {"Mereni6", 6, u"0, 5"_qs,
         "V [l]: „0, 5“ nie je číslo; hodnota musí byť od -9999999 do 9999999."},
        {"Mereni6", 7, u"3 0"_qs,
         "Účinnost[%]: „3 0“ nie je číslo; hodnota musí byť od -9999999 do 9999999."},
        {"Mereni6", 6, u" 0,5 "_qs, nullptr},
        {"trasa01", 9, u"12.03.2026 08:15"_qs, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " col " + std::to_string(c.col) + " " +
                     c.typed.toStdString());
        EditorRig rig;
        DishGrid& grid = rig.grid(c.window);
        // The preset "7" shows the outcome: a refused text leaves it in place, and a taken one
        // replaces it.
        grid.setCell(2, c.col, u"7"_qs);
        rig.p.dialogs.answerText(c.typed);
        rig.edit(c.window, 2, c.col);
        const auto boxes = rig.p.dialogs.messages();
        // A refusal is one message box; a taken text shows none.
        if (c.message != nullptr) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(grid.cell(2, c.col), u"7"_qs);
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_NE(grid.cell(2, c.col), u"7"_qs);
        }
    }
}

// Column 2 of Mereni4 keeps the first 10 of the 14 typed letters; column 9 of trasa01 keeps all 16
// characters of the date.
TEST(DishCellEditor, PromptsAndTheColumnsLengthLimitReachTheTextDialog) {
    EditorRig rig;
    QString prompt;
    rig.p.dialogs.answerModal([&](QDialog& d) {
        auto& dialog = static_cast<vstupt&>(d);
        prompt = dialog.popis->text();
        typeText(dialog.Text1, u"ABCDEFGHIJKLMN"_qs);
        dialog.MyButton1->click();
    });
    rig.edit("Mereni4", 1, 2);
    // The prompt's two lines (joined by a CR in the old texts) show as two lines.
    EXPECT_EQ(prompt,
              u"číslo vzorky\npoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | "
              u"a-z | A-Z |   |"_qs);
    EXPECT_EQ(rig.grid("Mereni4").cell(1, 2), u"ABCDEFGHIJ"_qs);

    rig.p.dialogs.answerModal([&](QDialog& d) {
        auto& dialog = static_cast<vstupt&>(d);
        prompt = dialog.popis->text();
        typeText(dialog.Text1, u"01.02.2026 10:30"_qs);
        dialog.MyButton1->click();
    });
    rig.edit("trasa01", 1, 9);
    EXPECT_EQ(prompt, u"čas srážení"_qs);
    EXPECT_EQ(rig.grid("trasa01").cell(1, 9), u"01.02.2026 10:30"_qs) << "no column limit here";
}

// Every text-dialog column of the ten windows, edited on row 2 (the alpha row of dish 2 in the
// beta-alpha window) and cancelled.
TEST(DishCellEditor, EveryTextColumnShowsItsPromptAndTheDishTitle) {
    // Suffix of the sample-number prompt in the windows that list the characters allowed; Mereni1
    // and Mereni8 show the bare prompt.
    const QString chars =
        u"\npoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |"_qs;
    struct Case {
        const char* window;
        int col;
        QString prompt;
    };
    // An empty prompt means the column opens the text dialog with no description.
    const Case cases[] = {
        {"Mereni1", 2, u"číslo vzorky"_qs},
        {"Mereni1", 3, u"popis vzorky"_qs},
        {"Mereni1", 4, u"čas merania [s]"_qs},
        {"Mereni1", 5, u"počet opakování"_qs},
        {"Mereni1", 6, u""_qs},
        {"Mereni1", 7, u""_qs},
        {"Mereni1", 8, u"hmotnostná koncentrácia Uranu v roztoku [mg/l]"_qs},
        {"Mereni1", 9, u"objem vzorky spracovanej na preparát [litry]"_qs},
        {"Mereni1", 10,
         u"súčet hmotnostných aktivít izotopov U [Bq/mg] pre prírodnú zmes Uranu a=25 Bq/mg"_qs},

        {"Mereni3", 2, u"číslo vzorky"_qs + chars},
        {"Mereni3", 3, u"popis vzorky"_qs},
        {"Mereni3", 4, u"čas merania [s]"_qs},
        {"Mereni3", 5, u"počet opakování"_qs},
        {"Mereni3", 6,
         u"objem vzorky spracovanej na preparát po odpočte objemu kyseliny pridanej pre "
         u"konzerváciu [litry]"_qs},
        {"Mereni3", 7, u"hmotnosť zvyšky vzorky po žíhaní odpovedajúceho objemu V[g]"_qs},
        {"Mereni3", 8, u"hmotnosť zvyšky vzorky po žíhaní pre meranie [g]"_qs},
        {"Mereni3", 9, u"účinnosť detekcie [1/(s.Bq)]"_qs},

        {"Mereni4", 2, u"číslo vzorky"_qs + chars},
        {"Mereni4", 3, u"popis vzorky"_qs},
        {"Mereni4", 4, u"čas merania [s]"_qs},
        {"Mereni4", 5, u"počet opakování merania"_qs},
        {"Mereni4", 6, u"hmotnosť zvyšku vzorky po žíhaní pre meranie [g]"_qs},
        {"Mereni4", 7, u"hmotnosť zvyšku vzorky po žíhaní odpovedajúcemu objemu V [g]"_qs},
        {"Mereni4", 8,
         u"objem vzorky spracovanej na preparát po odpočte objemu kyseliny pridanej pre "
         u"konzerváciu [litry]"_qs},
        {"Mereni4", 9, u"účinnosť detekcie [1/(s.Bq)]"_qs},

        {"Mereni6", 2, u"číslo vzorku"_qs + chars},
        {"Mereni6", 3, u"popis vzorku"_qs},
        {"Mereni6", 4, u"čas měření [s]"_qs},
        {"Mereni6", 5, u"počet opakování měření"_qs},
        {"Mereni6", 6, u"objem prosátého vzduchu [l]"_qs},
        {"Mereni6", 7, u"účinnost detekce [%]"_qs},

        {"Mereni7", 2, u"číslo vzorku"_qs + chars},
        {"Mereni7", 3, u"popis vzorku"_qs},
        {"Mereni7", 4, u"čas měření [s]"_qs},
        {"Mereni7", 5, u"počet opakování měření"_qs},
        {"Mereni7", 6, u""_qs},
        {"Mereni7", 7, u"objem zpracovaného vzorku [l]"_qs},
        {"Mereni7", 8, u"aktivita standardu roztoku Pb-210 v [Bq]"_qs},

        {"Mereni11", 2, u"číslo vzorku"_qs + chars},
        {"Mereni11", 3, u"popis vzorku"_qs},
        {"Mereni11", 4, u"čas měření [s]"_qs},
        {"Mereni11", 5, u"počet opakování měření"_qs},
        {"Mereni11", 6, u"hmotnost vzorku zbytku po žíhání pro měření [g]"_qs},
        {"Mereni11", 7, u"hmotnost vzorku zbytku po žíhání odpovídající objemu V [g]"_qs},
        {"Mereni11", 8,
         u"objem vzorku zpracovaného na preparát po odečtení objemu kyseliny přidané pro "
         u"konzervaci [litry]"_qs},
        {"Mereni11", 9, u"účinnost detekce [1/(s.Bq)]"_qs},

        {"Mereni8", 2, u"číslo vzorky"_qs},
        {"Mereni8", 3, u"popis vzorky"_qs},
        {"Mereni8", 4, u"čas merania [s]"_qs},
        {"Mereni8", 5, u"počet opakování"_qs},
        {"Mereni8", 6,
         u"objem vzorky spracovanej na preparát po odpočte objemu kyseliny pridanej pre "
         u"konzervaciu [litry]"_qs},
        {"Mereni8", 7, u"hmotnosť zvyšku vzorky po žíhaní odpovedajúca objemu V [g]"_qs},
        {"Mereni8", 8, u"hmotnosť zvyšku vzorky po žíhání pre meranie [g]"_qs},
        {"Mereni8", 9, u"účinnosť detekcie [1/(s.Bq)]"_qs},

        {"Mereni9", 2, u"číslo vzorku"_qs + chars},
        {"Mereni9", 3, u"popis vzorku"_qs},
        {"Mereni9", 4, u"čas měření [s]"_qs},
        {"Mereni9", 5, u"počet opakování měření"_qs},
        {"Mereni9", 6,
         u"objem vzorku zpracovaného na preparát po odečtení objemu kyseliny přidané pro "
         u"konzervaci [litry]"_qs},
        {"Mereni9", 7, u"hmotnost vzorku zbytku po žíhání odpovídající objemu V[g]"_qs},
        {"Mereni9", 8, u"hmotnost vzorku zbytku po žíhání pro měření [g]"_qs},
        {"Mereni9", 9, u"účinnost detekce [1/(s.Bq)]"_qs},

        {"Mereni10", 2, u"číslo vzorku"_qs + chars},
        {"Mereni10", 3, u"popis vzorku"_qs},
        {"Mereni10", 4, u"čas měření [s]"_qs},
        {"Mereni10", 5, u"počet opakování měření"_qs},
        {"Mereni10", 6, u"objem prosátého vzduchu [m3]"_qs},
        {"Mereni10", 7, u"hmotnost vzorku zbytku po žíhání odpovídající objemu V [g]"_qs},
        {"Mereni10", 8, u"hmotnost vzorku zbytku po žíhání pro měření [g]"_qs},
        {"Mereni10", 9, u"účinnost detekce [1/(s.Bq)]"_qs},
        {"Mereni10", 11, u"aktivita vzorku [Bq/m3] \nvzorek STD A [Bq]"_qs},

        {"trasa01", 2, u"číslo vzorku"_qs + chars},
        {"trasa01", 3, u"popis vzorku"_qs},
        {"trasa01", 4, u"čas měření [s]"_qs},
        {"trasa01", 5, u"počet opakování měření"_qs},
        {"trasa01", 6, u"objem vzorku [ml]"_qs},
        {"trasa01", 7, u"účinnost detekce [1/(s.Bq)]"_qs},
        {"trasa01", 9, u"čas srážení"_qs},
        {"trasa01", 11, u"aktivita kalibračního vzorku 1 ml vzorku [Bq]"_qs},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        // With five dishes Mereni8 has header row 0, alpha rows 1-5, separator row 6 and beta rows
        // 7-11, so row 2 is dish 2's alpha row.
        rig.p->config.DishCount = 5;  // the beta-alpha window then has its dish 2 alpha row
        // A URA code on row 2 makes trasa01's column 11 ask; other codes open nothing there.
        rig.grid(c.window).setCell(2, 1, u"URA"_qs);  // the Ra-226 activity column asks only here
        QString prompt;
        // Captures the prompt, then closes the dialog, so nothing is written back.
        rig.p.dialogs.answerModal([&prompt](QDialog& d) {
            prompt = static_cast<vstupt&>(d).popis->text();
            d.close();
        });
        rig.edit(c.window, 2, c.col);
        const std::string name = std::string(c.window) + " col " + std::to_string(c.col);
        ASSERT_EQ(rig.p.dialogs.calls.size(), 1U) << name;
        EXPECT_EQ(rig.lastModal().objectName, u"vstupt"_qs) << name;
        EXPECT_EQ(prompt, c.prompt) << name;
        // Only Mereni8 adds " alfa" to the dish title, because row 2 there is an alpha row.
        const QString title =
            std::string(c.window) == "Mereni8" ? u"Miska č.:2 alfa"_qs : u"Miska č.:2"_qs;
        EXPECT_EQ(rig.lastModal().text, title) << name;
    }
}

// Which code opens vstupe depends on the window: Mereni4 on STA and STB, Mereni1 and Mereni10 on
// STA, Mereni7 on STB, Mereni8 and trasa01 on neither; lowercase "sta" is not taken as STA.
TEST(DishCellEditor, StandardRowsOpenTheStandardChoiceByWindow) {
    struct Case {
        const char* window;
        QString code;
        bool standard;
    };
    const Case cases[] = {
        {"Mereni4", u"STA"_qs, true},  {"Mereni4", u"STB"_qs, true},  {"Mereni4", u"VZO"_qs, false},
        {"Mereni4", u"sta"_qs, false}, {"Mereni1", u"STA"_qs, true},  {"Mereni1", u"STB"_qs, false},
        {"Mereni7", u"STB"_qs, true},  {"Mereni7", u"STA"_qs, false}, {"Mereni8", u"STA"_qs, false},
        {"trasa01", u"STA"_qs, false}, {"Mereni10", u"STA"_qs, true},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        DishGrid& grid = rig.grid(c.window);
        grid.setCell(2, 1, c.code);
        if (c.standard) {
            // Accepts vstupe with the option it starts on; other codes get the text dialog, which
            // is answered "popis".
            rig.p.dialogs.answerModal([](QDialog& d) { d.accept(); });
        } else {
            rig.p.dialogs.answerText(u"popis"_qs);
        }
        rig.edit(c.window, 2, 3);
        EXPECT_EQ(rig.lastModal().objectName, c.standard ? u"vstupe"_qs : u"vstupt"_qs)
            << c.window << " " << c.code.toStdString();
        if (c.standard) {
            // The expected description is the configured standard name at the method's standard
            // option; a negative option counts as 0, so it still indexes the first name.
            const int methodId = MethodByWindow(QString::fromLatin1(c.window))->id;
            const auto option =
                static_cast<std::size_t>(std::max(0, StandardOptionOfMethod(methodId)));
            EXPECT_EQ(grid.cell(2, 3), rig.p->config.StandardNames[option]) << c.window;
        }
    }
}

// Each column-8 edit writes m2/m1 into column 20 with four decimals: 0,2 / 0,5 = 0.4000 (comma
// accepted), 1 / 2 = 0.5000, 1 / 4 = 0.2500; an empty m1, or m1 0 with a cancel, gives 1.0000.
TEST(DishCellEditor, MassRatioFollowsColumnEightAnswerOrCancel) {
    struct Case {
        const char* window;
        QString m1;
        std::optional<QString> m2;
        QString ratio;
    };
    const Case cases[] = {
        {"Mereni3", u"0,5"_qs, u"0,2"_qs, u"0.4000"_qs},
        {"Mereni3", u""_qs, u"0,2"_qs, u"1.0000"_qs},
        {"Mereni3", u"0"_qs, std::nullopt, u"1.0000"_qs},
        {"Mereni8", u"2"_qs, u"1"_qs, u"0.5000"_qs},
        {"Mereni10", u"4"_qs, u"1"_qs, u"0.2500"_qs},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        DishGrid& grid = rig.grid(c.window);
        grid.setCell(1, 7, c.m1);
        if (c.m2) {
            rig.p.dialogs.answerText(*c.m2);
        } else {
            rig.p.dialogs.closeModal();
        }
        rig.edit(c.window, 1, 8);
        EXPECT_EQ(grid.cell(1, 20), c.ratio) << c.window << " m1 " << c.m1.toStdString();
        // The cursor stays on column 8 after the ratio is written.
        EXPECT_EQ(grid.col(), 8);
    }
    // Editing column 7 (m1) alone does not write column 20; only a column-8 edit does.
    EditorRig rig;
    DishGrid& grid = rig.grid("Mereni3");
    rig.p.dialogs.answerText(u"0,5"_qs);
    rig.edit("Mereni3", 1, 7);
    EXPECT_EQ(grid.cell(1, 20), QString()) << "an edit of m1 alone leaves the ratio";
}

TEST(DishCellEditor, GeamEfficiencyIsRewrittenAsANumber) {
    // A Slovak locale makes the comma the decimal mark, so "12,50" is read as a number and written
    // back as "12,5".
    LocaleScope comma(QLocale(QLocale::Slovak, QLocale::Slovakia));
    EditorRig rig;
    rig.p->config.GeamEfficiency = 30;
    DishGrid& grid = rig.grid("Mereni6");
    rig.p.dialogs.answerText(u"12,50"_qs);
    rig.edit("Mereni6", 1, 7);
    EXPECT_EQ(grid.cell(1, 7), u"12,5"_qs);
    // A cancel on the empty row-2 cell writes "0" and not the configured 30.
    rig.p.dialogs.closeModal();
    rig.edit("Mereni6", 2, 7);
    EXPECT_EQ(grid.cell(2, 7), u"0"_qs) << "a cancel on an empty cell";
}

TEST(DishCellEditor, BetaAlphaCopiesAlphaEntriesToTheBetaRow) {
    EditorRig rig;
    // Five dishes, then unloading Mereni8 so that the next lookup gives a grid for them: 12 rows,
    // as the assertion checks.
    rig.p->config.DishCount = 5;
    rig.p->methodWindows.unload(u"Mereni8"_qs);
    DishGrid& grid = rig.grid("Mereni8");
    ASSERT_EQ(grid.rows(), 12) << "header, 5 alpha rows, separator, 5 beta rows";
    rig.p.dialogs.answerText(u"600"_qs);
    // An entry on alpha row 2 also goes to beta row 8 (the alpha row plus 5 alpha rows plus the
    // separator).
    rig.edit("Mereni8", 2, 4);
    EXPECT_EQ(grid.cell(2, 4), u"600"_qs);
    EXPECT_EQ(grid.cell(8, 4), u"600"_qs);
    // The title takes the dish label from column 0 of the edited row.
    EXPECT_EQ(rig.lastModal().text, u"Miska č.:"_qs + grid.cell(2, 0));

    rig.p.dialogs.answerText(u"300"_qs);
    // Row 8 is a beta row: its edit stays there and row 2 keeps 600.
    rig.edit("Mereni8", 8, 4);
    EXPECT_EQ(grid.cell(8, 4), u"300"_qs);
    EXPECT_EQ(grid.cell(2, 4), u"600"_qs) << "a beta row copies nothing";

    grid.setCell(7, 3, u"beta text"_qs);
    rig.p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstup&>(d);
        // The test enables option 6 itself before clicking it; the dialog is not relied on to
        // offer it.
        dialog.Option1[6]->setEnabled(true);
        dialog.Option1[6]->click();  // URA, as an older dialog offered it
        dialog.MyButton1->click();
    });
    // The code is copied to the beta row (1 to 7); the description written on row 1 is not, so row
    // 7 keeps "beta text".
    rig.edit("Mereni8", 1, 1);
    EXPECT_EQ(grid.cell(1, 1), u"URA"_qs);
    EXPECT_EQ(grid.cell(7, 1), u"URA"_qs);
    EXPECT_EQ(grid.cell(1, 3), u"Uranový štandard"_qs);
    EXPECT_EQ(grid.cell(7, 3), u"beta text"_qs) << "the description is not copied";

    const std::size_t before = rig.p.dialogs.calls.size();
    // The separator row gets no dialog, a 500 Hz beep, and its cell emptied.
    grid.setCell(6, 1, u"x"_qs);
    rig.edit("Mereni8", 6, 1);
    EXPECT_EQ(rig.p.dialogs.calls.size(), before) << "no dialog on the separator row";
    ASSERT_EQ(rig.p.desktop.beeps.size(), 1U);
    EXPECT_EQ(rig.p.desktop.beeps[0].frequencyHz, 500);
    EXPECT_EQ(grid.cell(6, 1), QString());
}

// Mereni10 with option 2 (VZO): column 9 gets EfficiencyTable[0] rounded to five decimals
// (0.123456 to 0.12346); with DetectorType 1 a message box comes before the code dialog, RunState
// becomes 2, the voltages come from slot 0 of both tables, and MethodId becomes 10.
TEST(DishCellEditor, AerosolSampleTakesSlotOneEfficiencyAndTheDetectorIsChecked) {
    EditorRig rig;
    rig.p->config.EfficiencyTable[0] = 0.123456F;
    rig.p->config.MainHvTable[0] = 1500;
    rig.p->config.SecondaryHvTable[0] = 700;
    rig.p->config.DetectorType = 1;
    rig.p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstup&>(d);
        dialog.Option1[2]->click();
        dialog.MyButton1->click();
    });
    rig.edit("Mereni10", 3, 1);
    DishGrid& grid = rig.grid("Mereni10");
    EXPECT_EQ(grid.cell(3, 9), u"0.12346"_qs);
    ASSERT_EQ(rig.p.dialogs.messages().size(), 1U) << "the refusal comes before the dialog";
    EXPECT_EQ(rig.p.dialogs.calls.front().kind, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(rig.p->run.RunState, 2);
    EXPECT_EQ(rig.p->config.SecondaryHv, 700);
    EXPECT_EQ(rig.p->config.ProposedHv, 1500);
    EXPECT_EQ(rig.p->config.MethodId, 10);
}

// With RunActive set and RunState 0, a description edit goes through while MethodId, both voltages
// and RunState are left untouched and no message appears, even in Mereni10 with DetectorType 1.
TEST(DishCellEditor, DuringARunEditingLeavesMethodSlotAndVoltagesAlone) {
    for (const char* window : {"Mereni10", "Mereni4", "trasa01"}) {
        EditorRig rig;
        rig.p->run.RunActive = true;
        rig.p->run.RunState = 0;  // between two counts of the running series
        rig.p->config.MethodId = 3;
        rig.p->config.DetectorType = 1;
        rig.p->config.MainHvTable[0] = 1500;
        rig.p->config.SecondaryHv = 650;
        rig.p->config.ProposedHv = 900;
        rig.p.dialogs.answerText(u"popis"_qs);
        rig.edit(window, 2, 3);
        EXPECT_EQ(rig.grid(window).cell(2, 3), u"popis"_qs) << window;
        EXPECT_EQ(rig.p->config.MethodId, 3) << window;
        EXPECT_EQ(rig.p->config.SecondaryHv, 650) << window;
        EXPECT_EQ(rig.p->config.ProposedHv, 900) << window;
        EXPECT_EQ(rig.p->run.RunState, 0) << window;
        EXPECT_TRUE(rig.p.dialogs.messages().empty()) << window;
    }
}

// While a run handles a dish, the editor (Enter), Delete, Ctrl+V and the "Grid" menu's "Zrušiť"
// refuse its row and the beta-alpha alpha row whose entries go to its beta row too, in the dish's
// wait and in its count alike; the reason, naming the row as the grid labels it, stays in the
// window's status bar, where the run-end estimate would overwrite it at once. Three dishes: BETA
// and Ra-226 rows 1-3; BETA-ALFA alpha rows 1-3 ("1 alfa" …), beta rows 5-7 ("1 beta" …).
TEST(DishCellEditor, OverTheHandledDishKeysAreRefusedAndTheReasonStays) {
    // The key codes passed to GridKeyCommand: 13 Enter, 46 Delete, 86 for V with the Ctrl bit;
    // MenuClear is no key and routes the case to GridMenuClear.
    enum Key { Enter = 13, Delete = 46, Paste = 86, MenuClear = 0 };
    struct Case {
        const char* name;
        const char* window;
        int handled;
        Key key;
        int row, col, rowSel, colSel;
        // A cell inside the attempted change; it must still read "keep" after the refusal.
        int changedRow, changedCol;  // the cell the key would change
        const char* label;           // the handled row's, in the reason
        qint16 runState = 0;         // 0 the dish's wait, 1 its count
    };
    // With three dishes Mereni8 has alpha rows 1-3, separator 4 and beta rows 5-7: handled row 6
    // is dish 2's beta row, so alpha row 2 is refused with the label "2 beta", and handled row 7
    // refuses alpha row 3.
    const Case cases[] = {
        {"Enter on the handled row", "Mereni4", 2, Enter, 2, 3, 2, 3, 2, 3, "2"},
        {"Enter on the handled row during its count", "Mereni4", 2, Enter, 2, 3, 2, 3, 2, 3, "2",
         1},
        {"Delete of a block through it", "Mereni4", 2, Delete, 1, 3, 3, 4, 2, 4, "2"},
        {"Enter on the alpha row of the handled beta dish", "Mereni8", 6, Enter, 2, 4, 2, 4, 2, 4,
         "2 beta"},
        {"Enter on that alpha row during the beta count", "Mereni8", 6, Enter, 2, 4, 2, 4, 2, 4,
         "2 beta", 1},
        {"Enter on that alpha row's m2, the last column copied", "Mereni8", 6, Enter, 2, 8, 2, 8, 2,
         8, "2 beta"},
        {"Delete of that alpha row's code", "Mereni8", 6, Delete, 2, 1, 2, 1, 2, 1, "2 beta"},
        {"Ctrl+V of a block onto that alpha row", "Mereni8", 7, Paste, 3, 4, 3, 4, 3, 5, "3 beta"},
        {"Ctrl+V down the codes of every alpha row", "Mereni8", 6, Paste, 1, 1, 3, 1, 2, 1,
         "2 beta"},
        {"\"Zrušiť\" of a block through it", "trasa01", 2, MenuClear, 1, 3, 3, 4, 2, 4, "2"},
    };
    const QString refusal =
        u"Miska z riadku %1 sa práve meria: jej riadok nie je možné meniť, "
        u"kým sa jej meranie neskončí."_qs;
    for (const Case& c : cases) {
        EditorRig rig;
        rig.p->config.DishCount = 3;
        MethodWindow& window = rig.window(c.window);
        DishGrid& grid = window.grid();
        // Columns 1-8 of every row are filled with "keep" so that any write the refusal lets
        // through is visible.
        for (int row = 1; row < grid.rows(); ++row) {
            for (int col = 1; col <= 8; ++col) {
                grid.setCell(row, col, u"keep"_qs);
            }
        }
        rig.p->run.RunActive = true;
        rig.p->run.RunState = c.runState;
        rig.p->run.SeriesWindow = window.name();
        rig.p->run.HandledRow = c.handled;
        // The estimate hook writes "estimate" into the window's status bar, so a reason it
        // overwrote would fail the status check.
        rig.p->requests.ShowRunEndEstimate = [](MethodWindow& w) {
            w.setStatusText(u"estimate"_qs);
        };
        // The clipboard block and text match the selection: a one-row paste carries two
        // tab-separated cells, so the row-3 case would write column 5; the multi-row paste down
        // the codes carries one cell.
        rig.p->clipBlock = {1, 1, 4, c.key == Paste && c.rowSel == c.row ? qint16{5} : qint16{4}};
        QApplication::clipboard()->setText(c.rowSel == c.row ? u"new\tnew"_qs : u"new"_qs);
        // An answer is queued for any dialog that might open; finding it still unused at the end
        // shows that none did.
        rig.p.dialogs.answerText(u"new"_qs);
        grid.setRow(c.row);
        grid.setCol(c.col);
        grid.setRowSel(c.rowSel);
        grid.setColSel(c.colSel);

        if (c.key == MenuClear) {
            // GridMenuClear returns false when it refuses the block.
            EXPECT_FALSE(GridMenuClear(grid)) << c.name;
        } else {
            auto code = static_cast<qint16>(c.key);
            GridKeyCommand(window, code, static_cast<qint16>(c.key == Paste ? kCtrlBit : 0));
        }
        EXPECT_EQ(grid.cell(c.changedRow, c.changedCol), u"keep"_qs) << c.name;
        // The reason names the handled row by its grid label, not by its index.
        const QString reason = refusal.arg(QString::fromUtf8(c.label));
        EXPECT_EQ(window.statusText(), reason) << c.name;
        EXPECT_EQ(rig.p->statusBar.text(1), reason) << c.name;
        EXPECT_EQ(rig.p.dialogs.scriptLeft(), 1U) << c.name << ": no dialog";
    }
}

// In trasa01, option 4 writes "Pozadí" as the description, colours the code cell (255, 155, 100),
// leaves the cursor on column 1 and asks for a redraw.
TEST(DishCellEditor, Ra226CodesColourTheirRowAndUraRowsTakeTheActivity) {
    EditorRig rig;
    DishGrid& grid = rig.grid("trasa01");
    rig.p.dialogs.answerModal([](QDialog& d) {
        auto& dialog = static_cast<vstup&>(d);
        dialog.Option1[4]->click();
        dialog.MyButton1->click();
    });
    rig.edit("trasa01", 2, 1);
    EXPECT_EQ(grid.cell(2, 3), u"Pozadí"_qs);
    EXPECT_EQ(grid.cellBackColor(2, 1), QColor(255, 155, 100)) << "scheme 1";
    EXPECT_EQ(grid.col(), 1);
    EXPECT_TRUE(grid.redraw());

    // Column 11 opens nothing on a VZO row; once the row holds URA it opens the text dialog and
    // keeps "12,5" as typed.
    grid.setCell(3, 1, u"VZO"_qs);
    const std::size_t before = rig.p.dialogs.calls.size();
    rig.edit("trasa01", 3, 11);
    EXPECT_EQ(rig.p.dialogs.calls.size(), before) << "column 11 of a VZO row opens nothing";
    grid.setCell(3, 1, u"URA"_qs);
    rig.p.dialogs.answerText(u"12,5"_qs);
    rig.edit("trasa01", 3, 11);
    EXPECT_EQ(grid.cell(3, 11), u"12,5"_qs);
}

// The repetition column's "2.6" gives a RepetitionCount of 3; the total-count column, caption
// language, unloadFirst and modal flags differ by window, and no dialog call is made.
TEST(DishCellEditor, TotalCountsOpenTheRepetitionReviewByWindow) {
    struct Case {
        const char* window;
        int col;
        QString caption;
        bool unloadFirst;
        bool modal;
    };
    const Case cases[] = {
        {"Mereni4", 10, u"Výsledky měření :Miska č.:7"_qs, true, false},
        {"Mereni1", 11, u"Výsledky merania :Miska č.:7"_qs, false, true},
        {"Mereni3", 10, u"Výsledky merania :Miska č.:7"_qs, false, false},
        {"Mereni6", 8, u"Výsledky měření :Miska č.:7"_qs, true, false},
        {"Mereni7", 10, u"Výsledky měření :Miska č.:7"_qs, false, false},
        {"Mereni11", 10, u"Výsledky měření :Miska č.:7"_qs, true, false},
        {"Mereni9", 10, u"Výsledky měření :Miska č.:7"_qs, false, false},
        {"trasa01", 8, u"Výsledky měření :Miska č.:7"_qs, false, false},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        std::vector<WindowRequests::RepetitionReview> reviews;
        // The repetition request is captured rather than shown, so the test can read its window,
        // caption and flags.
        rig.p->requests.ShowRepetitionReview = [&](const WindowRequests::RepetitionReview& review) {
            reviews.push_back(review);
        };
        rig.grid(c.window).setCell(7, 5, u"2.6"_qs);
        rig.edit(c.window, 7, c.col);
        ASSERT_EQ(reviews.size(), 1U) << c.window;
        EXPECT_EQ(reviews[0].window, &rig.window(c.window));
        EXPECT_EQ(reviews[0].caption, c.caption) << c.window;
        EXPECT_EQ(reviews[0].unloadFirst, c.unloadFirst) << c.window;
        EXPECT_EQ(reviews[0].modal, c.modal) << c.window;
        EXPECT_EQ(rig.p->run.RepetitionCount, 3) << c.window;
        // The cursor stays on the total-count column.
        EXPECT_EQ(rig.grid(c.window).col(), c.col) << c.window;
        EXPECT_TRUE(rig.p.dialogs.calls.empty()) << c.window;
    }
}

// The count is held to 16 bits as traced: 99999 and 1E300 give 32767, 32767 and -32768 stay as
// they are, and -99999 gives 0; in every case the request still opens once.
TEST(DishCellEditor, ARepetitionCountBeyondSixteenBitsStillOpensTheReview) {
    const std::pair<const char*, int> cases[] = {
        {"99999", 32767}, {"1E300", 32767}, {"-99999", 0}, {"32767", 32767}, {"-32768", -32768}};
    for (const auto& [text, count] : cases) {
        EditorRig rig;
        int reviews = 0;
        rig.p->requests.ShowRepetitionReview = [&](const WindowRequests::RepetitionReview&) {
            ++reviews;
        };
        rig.grid("Mereni4").setCell(7, 5, QString::fromLatin1(text));
        rig.edit("Mereni4", 7, 10);
        EXPECT_EQ(reviews, 1) << text;
        EXPECT_EQ(rig.p->run.RepetitionCount, count) << text;
    }
}

// These result columns, including column 20 of Mereni4 and column 10 of trasa01, open no dialog.
TEST(DishCellEditor, ResultColumnsOpenNothing) {
    const std::pair<const char*, int> cases[] = {
        {"Mereni4", 11}, {"Mereni4", 20}, {"Mereni1", 12}, {"Mereni6", 9},
        {"Mereni7", 9},  {"Mereni8", 11}, {"trasa01", 10}, {"Mereni10", 12},
    };
    for (const auto& [window, col] : cases) {
        EditorRig rig;
        rig.edit(window, 2, col);
        EXPECT_TRUE(rig.p.dialogs.calls.empty()) << window << " col " << col;
    }
}

// With DetectorType 1 a message comes first and the vstupt dialog second, and the description is
// still written; with DetectorType 2 column 11 of Mereni10 is a text column, so "3,7" is kept
// exactly as typed.
TEST(DishCellEditor, AerosolRefusalComesBeforeTheTextDialogAndColumnElevenIsText) {
    EditorRig rig;
    rig.p->config.DetectorType = 1;
    rig.p.dialogs.answerText(u"popis"_qs);
    rig.edit("Mereni10", 2, 3);
    ASSERT_EQ(rig.p.dialogs.calls.size(), 2U);
    EXPECT_EQ(rig.p.dialogs.calls[0].kind, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(rig.p.dialogs.calls[1].objectName, u"vstupt"_qs);
    EXPECT_EQ(rig.grid("Mereni10").cell(2, 3), u"popis"_qs);

    rig.p->config.DetectorType = 2;
    QString prompt;
    rig.p.dialogs.answerModal([&](QDialog& d) {
        auto& dialog = static_cast<vstupt&>(d);
        prompt = dialog.popis->text();
        dialog.Text1->setText(u"3,7"_qs);
        dialog.MyButton1->click();
    });
    rig.edit("Mereni10", 2, 11);
    EXPECT_EQ(prompt, u"aktivita vzorku [Bq/m3] \nvzorek STD A [Bq]"_qs);
    EXPECT_EQ(rig.grid("Mereni10").cell(2, 11), u"3,7"_qs);
}
