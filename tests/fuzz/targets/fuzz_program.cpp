/*
 * Builds the Program each fuzz input runs on: one temporary folder per process, emptied each time
 * a FuzzProgram is made, a virtual clock that drives both the fake serial line and the pump, and
 * dialogs that answer every box with its default button. EnsureFuzzApplication makes the offscreen
 * QApplication once and drops every Qt message except fatal ones. The constructor keeps raw
 * pointers to the clock, the line and the message counter before Platform takes ownership of them.
 * It then builds the Program on the folder and installs the dialog requests and the widget-free
 * method windows.
 */
#include "fuzz_program.h"

#include "dialogs/dialog_requests.h"
#include "fake_desktop.h"
#include "fake_serial_line.h"
#include "methods/grid/install_method_windows.h"
#include "virtual_clock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <span>

namespace {

// The answer of the default button of each button set, counted from the left.
MsgAnswer defaultAnswer(const MessageRequest& r) {
    static constexpr MsgAnswer kOk[] = {MsgAnswer::Ok};
    static constexpr MsgAnswer kOkCancel[] = {MsgAnswer::Ok, MsgAnswer::Cancel};
    static constexpr MsgAnswer kAbortRetryIgnore[] = {MsgAnswer::Abort, MsgAnswer::Retry,
                                                      MsgAnswer::Ignore};
    static constexpr MsgAnswer kYesNoCancel[] = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    static constexpr MsgAnswer kYesNo[] = {MsgAnswer::Yes, MsgAnswer::No};
    static constexpr MsgAnswer kRetryCancel[] = {MsgAnswer::Retry, MsgAnswer::Cancel};
    std::span<const MsgAnswer> answers;
    switch (r.buttons) {
        case MsgButtons::Ok:
            answers = kOk;
            break;
        case MsgButtons::OkCancel:
            answers = kOkCancel;
            break;
        case MsgButtons::AbortRetryIgnore:
            answers = kAbortRetryIgnore;
            break;
        case MsgButtons::YesNoCancel:
            answers = kYesNoCancel;
            break;
        case MsgButtons::YesNo:
            answers = kYesNo;
            break;
        case MsgButtons::RetryCancel:
            answers = kRetryCancel;
            break;
    }
    // defaultButton counts from 1, so a default of 0 casts to the largest size_t and falls back to
    // the first answer; YesNoCancel with default 2 gives No.
    const auto at = static_cast<std::size_t>(r.defaultButton - 1);
    return at < answers.size() ? answers[at] : answers.front();
}

// Counts message boxes and returns each box's default answer; an input box gives back its preset,
// file dialogs return no path, and showModal returns 0, QDialog::Rejected.
class DefaultAnswerDialogs final : public OperatorDialogs {
public:
    int messages = 0;

    using OperatorDialogs::message;
    MsgAnswer message(const MessageRequest& request) override {
        ++messages;
        return defaultAnswer(request);
    }
    QString inputBox(const QString&, const QString&, const QString& preset) override {
        return preset;
    }
    std::optional<QString> openFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileRequest&) override { return std::nullopt; }
    int showModal(QDialog&) override { return 0; }
};

QString processFolder() {
    // Made on the first call and kept for the process, so every FuzzProgram shares one folder;
    // QTemporaryDir removes it at exit.
    static QTemporaryDir dir;
    return dir.path();
}

}  // namespace

void EnsureFuzzApplication() {
    // The replay test makes its own application first; a second QApplication must not be made.
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    // Must be set before the QApplication is constructed, which reads the platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "qrv3-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    // The program's warnings about damaged files are expected here by the million.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            qFatal("%s", qPrintable(text));
        }
    });
}

// Empties the shared folder before each input, deleting files and removing subdirectories
// recursively, so no earlier input's files remain.
FuzzProgram::FuzzProgram() {
    const QString folder = processFolder();
    QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFileInfo(dir.filePath(entry)).isDir() ? QDir(dir.filePath(entry)).removeRecursively()
                                               : dir.remove(entry);
    }
    Platform platform;
    auto clock = std::make_unique<VirtualClock>();
    auto serial = std::make_unique<FakeSerialLine>(*clock);
    auto dialogs = std::make_unique<DefaultAnswerDialogs>();
    // The raw pointers are taken before the unique_ptrs are moved into Platform; after the moves,
    // clock and serial are null.
    clock_ = clock.get();
    serial_ = serial.get();
    messages_ = &dialogs->messages;
    // The pump is made from *clock while clock still owns the object.
    platform.pump = std::make_unique<VirtualPump>(*clock);
    platform.clock = std::move(clock);
    platform.serial = std::move(serial);
    platform.dialogs = std::move(dialogs);
    platform.power = std::make_unique<FakePowerSource>();
    platform.desktop = std::make_unique<FakeDesktop>();
    program_ = std::make_unique<Program>(std::move(platform), folder);
    // The lambda holds the Program's raw pointer, valid only while program_ lives.
    clock_->describeWait = [p = program_.get()] {
        return QStringLiteral("panel 1: ") + p->statusBar.text(1);
    };
    InstallDialogRequests(program_->requests);
    InstallWidgetFreeMethodWindows();
}

FuzzProgram::~FuzzProgram() = default;

QString FuzzProgram::path(const QString& name) const {
    return QDir(program_->dataFolder).filePath(name);
}

QString FuzzProgram::writeFile(const QString& name, QByteArrayView bytes) const {
    const QString at = path(name);
    QFile f(at);
    // WriteOnly truncates an existing file; a failed open or a short write ends the process.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), bytes.size()) != bytes.size()) {
        qFatal("fuzz: cannot write %s", qPrintable(at));
    }
    return at;
}

int FuzzProgram::messages() const {
    // The counter belongs to the dialogs now owned by the Program, so this is valid only while
    // program_ lives.
    return *messages_;
}
