#pragma once

#include "core/dish_grid.h"
#include "core/sanitize_name.h"

#include <QString>

class QWidget;

#include <array>
#include <functional>
#include <map>
#include <memory>

// What the rest of the program uses of a method window ("Mereni1" … "Mereni11", "trasa01"):
// its dish grid, its caption, the text of its status bar's first panel and its tool bar keys
// (1 "start", 2 "stop", 3 "novy", 4 "save", 5 "load", 6 "tisk", 7 "anal", 8 "exel"; the items
// "nov" and "opa" drop down from "novy").
class MethodWindow {
public:
    using ToolKeyHandler = std::function<void()>;

    virtual ~MethodWindow() = default;
    virtual QString name() const = 0;
    virtual DishGrid& grid() = 0;
    virtual void setToolButtonEnabled(int index, bool enabled) = 0;
    virtual bool toolButtonEnabled(int index) const = 0;
    // The window to place in the main window's MDI area; none for a window without widgets.
    virtual QWidget* widget() { return nullptr; }
    // Back to its normal size from minimised; nothing for a window without widgets.
    virtual void showNormal() {}
    // The keyboard focus to the grid; nothing for a window without widgets.
    virtual void focusGrid() {}
    // A request to unload, as by the window's close box: the windows whose layout minimises
    // refuse and minimise themselves, the others unload (the window is destroyed: nothing of
    // it may be used after the call) unless SeriesWindowRefusesClose. A window without widgets
    // has no other checks.
    virtual void requestClose();

    virtual QString caption() const = 0;
    // Shown as ShownText: a caption made of a file's name and date holds no hidden character.
    virtual void setCaption(const QString& caption) = 0;
    // Panel 1 of the window's status bar (the run-end estimate).
    virtual QString statusText() const = 0;
    virtual void setStatusText(const QString& text) = 0;

    // The action of a tool bar key or drop-down item, by its key text; a key without one does
    // nothing. Replaces an earlier handler of the same key.
    virtual void setToolKeyHandler(const QString& key, ToolKeyHandler handler) = 0;
    // As the operator's click: runs the key's handler when its button is enabled ("nov" and
    // "opa" follow "novy"). Once the program is ending only "stop" acts: every other key is
    // refused (RefusedAsProgramEnds) before its handler opens a prompt, a dialog or a box.
    virtual void clickToolKey(const QString& key) = 0;

    // The series the window shows is its own, whatever other windows do: its dishes are those
    // of its grid (SeriesDishCount), and it keeps its result file and its resume dish here.
    // The result file is the one its last run was started on or that it loaded last (its run
    // autosaves there; the dishes' spectrum and plateau files lie beside it). ResultFilePath
    // follows whichever window did so last and names the communication log.
    const QString& resultFile() const { return resultFile_; }
    void setResultFile(const QString& path) { resultFile_ = path; }
    // The dish a new run of the series offers to start at (1: from the beginning); the run moves
    // it on, a save stores it in the file and a load takes it from there.
    qint16 resumeDish() const { return resumeDish_; }
    void setResumeDish(qint16 dish) { resumeDish_ = dish; }

private:
    QString resultFile_;
    qint16 resumeDish_ = 1;
};

// A refusal while a series runs: the reason in panel 1 and in the window's own status bar, where
// it stays until the window's next run-end estimate (the run rewrites panel 1 every second). Never
// a box: the run waits underneath whatever the operator's click opened, until it is closed.
void ShowRefusal(MethodWindow& window, const QString& reason);
// The same where the refused part has no method window of its own: panel 1, and while a series
// or a start owns the automat (SeriesBeingMeasured) the running series' window's status bar.
void ShowRefusal(const QString& reason);

// True, and the operator told why (ShowRefusal), while a series or a start owns the automat.
bool RefusedDuringSeries(const QString& reason);

// True, and the operator told why (ShowRefusal), when `window` is the one whose series or start
// owns the automat: the run writes into its grid and saves it after every dish, so it may not
// unload.
bool SeriesWindowRefusesClose(MethodWindow& window);

// The tool bar keys in button order (index 1 to 8) and the drop-down items of "novy".
inline constexpr std::array<const char*, 8> kToolKeys{"start", "stop", "novy", "save",
                                                      "load",  "tisk", "anal", "exel"};
inline constexpr std::array<const char*, 2> kNovyItems{"nov", "opa"};
// The button index (1 to 8) a key or drop-down item belongs to; 0 for an unknown key.
int ToolButtonIndexOfKey(const QString& key);

// The handlers by key and the enabled states of the eight buttons, shared by the windows.
class ToolKeys {
public:
    void setEnabled(int index, bool enabled);
    bool enabled(int index) const;
    void setHandler(const QString& key, MethodWindow::ToolKeyHandler handler);
    // MethodWindow::clickToolKey of `window`, whose keys these are.
    void click(MethodWindow& window, const QString& key) const;

private:
    std::array<bool, 8> enabled_{true, true, true, true, true, true, true, true};
    std::map<QString, MethodWindow::ToolKeyHandler> handlers_;
};

// A method window without widgets: a grid and the key states.
class PlainMethodWindow final : public MethodWindow {
public:
    explicit PlainMethodWindow(QString name) : name_(std::move(name)) {}
    QString name() const override { return name_; }
    DishGrid& grid() override { return grid_; }
    void setToolButtonEnabled(int index, bool enabled) override {
        keys_.setEnabled(index, enabled);
    }
    bool toolButtonEnabled(int index) const override { return keys_.enabled(index); }
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override { caption_ = ShownText(caption); }
    QString statusText() const override { return statusText_; }
    void setStatusText(const QString& text) override { statusText_ = text; }
    void setToolKeyHandler(const QString& key, ToolKeyHandler handler) override {
        keys_.setHandler(key, std::move(handler));
    }
    void clickToolKey(const QString& key) override { keys_.click(*this, key); }

private:
    QString name_;
    DishGrid grid_;
    ToolKeys keys_;
    QString caption_;
    QString statusText_;
};

// The method windows by name. A window comes into existence at its first use, as the old
// program's forms did; the real windows install their factory, until then plain ones serve.
class MethodWindows {
public:
    using Factory = std::function<std::unique_ptr<MethodWindow>(const QString& name)>;

    MethodWindow& get(const QString& name);
    bool isLoaded(const QString& name) const { return windows_.count(name) != 0; }
    void unload(const QString& name) { windows_.erase(name); }
    void setFactory(Factory factory) { factory_ = std::move(factory); }

    // MDIautomat's Arrange: tiles the visible, non-minimised method windows. The main window
    // installs it; a method window asks for it whenever it changes size or state.
    void setArrange(std::function<void()> arrange) { arrange_ = std::move(arrange); }
    void requestArrange() const {
        if (arrange_) {
            arrange_();
        }
    }

private:
    Factory factory_;
    std::function<void()> arrange_;
    std::map<QString, std::unique_ptr<MethodWindow>> windows_;
};

// The four alpha/beta method windows whose keys 2 ("stop") and 4 ("save") follow the detector
// type and the runs.
inline constexpr std::array<const char*, 4> kAlphaBetaWindows{"Mereni1", "Mereni3", "Mereni4",
                                                              "Mereni6"};

// Keys 2 and 4 of the four alpha/beta tool bars: enabled for types 1 and 2, disabled for 3 and
// above, left as they are for 0 and below. A window that does not exist yet is made for it.
void ApplyDetectorKeys(qint16 detectorType);

// Keys 2 ("stop") and 4 ("save") of the four alpha/beta tool bars around a run: 0 disables,
// 1 enables; both enable the four grids. Any other mode does nothing.
void EnableMethodToolbars(qint16 mode);
