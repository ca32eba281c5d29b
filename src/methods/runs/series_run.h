#pragma once

#include "methods/runs/run_variant.h"

#include <QString>

class DishGrid;
class MethodWindow;
class Program;

// SeriesRun: the measurement run of a method window, written once for every method and driven
// by the method's RunVariant. From the dish the series resumes at to the last one, by the code in
// the code column: the working-point standard is measured, the counted codes are counted with
// their repetitions (an efficiency standard then evaluated), and the grid is saved after every
// dish. At the end the dish goes back onto the conveyor, keys and menus are restored and a
// series measured to its end is evaluated.
//
// Steps: R1 entry (MethodId, standard slot), R2 first dish, R3 busy state, R4 re-entry line and
// early end, R5 high-voltage set-up, R6 dish loop (standard, counting, interruption, efficiency
// step, service dish, autosave, end of the magazine), R7 end, R8 run-time error: a message, then
// R7. The evaluations are the method's own, found by its id (EvaluationOf); a method without one
// yet is measured and saved, not evaluated.
//
// The start key has named the result file, checked the detector and initialised the mechanics.
// The series is the window's own: the dishes of its grid when the run starts, its result file
// (autosave, spectrum and plateau files) and its resume dish, whatever another window does
// meanwhile. A stop (RunState 2) ends the run after the dish being handled; the stopped dish
// keeps its completed repetitions. The window's caption names its result file with the date
// word once the file has been written.
//
// The virtual steps are the places where a method's run does what no field of its variant can
// say; each default is the step most runs share. A run replaces one by deriving.
class SeriesRun {
public:
    SeriesRun(MethodWindow& window, const RunVariant& variant);
    virtual ~SeriesRun() = default;
    SeriesRun(const SeriesRun&) = delete;
    SeriesRun& operator=(const SeriesRun&) = delete;

    void run();
    // Whether the run has written the window's result file.
    bool wroteFile() const { return written_; }

protected:
    // R2: sets the window's resume dish to the first dish; the operator is asked when the series
    // resumes, or told that it starts again from dish 1 (the variant's restart notice).
    virtual void chooseFirstDish();
    // Before the first row: the set-up when the series resumes past dish 1 (and the trigger
    // lets). False skips the loop: the run ends.
    virtual bool beforeLoop();
    // The top of every row: makes its code cell current.
    virtual void beginRow(int row);
    // R5: SetUpHighVoltage with the variant; without its set-up, the slot's voltages unasked.
    virtual void setUpHv();
    // What the row's code asks: the working-point standard, the count and the efficiency step,
    // or the service dish's report; nothing for another code.
    virtual void handleRow(int row, const QString& code);
    // The working-point standard on `row` in its plateau phase, then the settling.
    virtual void measureStandard(int row);
    // The dish the changer moves for `row`: the row, or the number in its column 0.
    virtual int dishNumber(int row) const;
    virtual QString spectrumSuffix() const;
    // The autosave: the window's result file; true when it was written.
    virtual bool save();
    virtual int nextRow(int row) const;
    virtual int lastRow() const;  // the series' dish count
    // Whether the end evaluates: the loop got past the last row (and was not stopped).
    virtual bool seriesComplete(bool stoppedRun) const;
    // The method's evaluation of the grid: flag 1 right after an efficiency standard was
    // counted, 0 for the whole series at the end. True when it worked out every result; false
    // as well while the method has no evaluation.
    virtual bool evaluate(qint16 flag);

    // Makes `row` the grid's current row and the row whose dish the run handles.
    void placeRow(int row);
    bool stopped() const;
    // The dishes of the series, as the window's grid held them when the run started.
    int dishCount() const { return dishes_; }
    QString codeOf(int row) const;
    bool isPlateauCode(const QString& code) const;
    bool isCounted(const QString& code) const;
    bool isEfficiencyStandard(const QString& code) const;
    // R6 counting: the repetitions of a counted dish (after the time it was reached, where the
    // variant keeps one), with the interruption on a stop.
    void countDish(int row);
    // The evaluation of an efficiency standard right after its count.
    void efficiencyStep(const QString& code);
    void serviceDish(int row);

    MethodWindow& window_;
    DishGrid& grid_;
    Program& p_;
    const RunVariant& v_;
    int i_ = 1;         // the row being handled
    QString lastCode_;  // the code of the row handled last, as the run read it

private:
    const int dishes_;
    // The STOPs left unanswered before this run: its end tells only of one it sent itself.
    const int unansweredStops_;
    bool written_ = false;  // the result file, and with it the caption naming it

    bool entry();
    // The autosave, and the caption with the date word once the file is there.
    void saveSeries();
    // Before the first dish: a counting time or a repetition count that is no number, or a
    // counted dish without a counting time, refused with a message naming the row.
    bool refuseUnreadableCells();
    void loop();
    bool goesOnPastMagazine();
    void interrupt(int row, int repetition);
    void markOverrun(qint16 countedSeconds);
    // The description of `row` without the note an earlier stop or overrun put in front of it.
    QString descriptionWithoutNote(int row) const;
    void withNote(int row, const QString& note);
    void end();
};

// The run of `variant` on its window; true once it has written the window's result file.
bool MeasureSeries(MethodWindow& window, const RunVariant& variant);
