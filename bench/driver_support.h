#pragma once

#include "platform/dialogs.h"

#include <sys/resource.h>

#include <cstdio>

// What the bench drivers share: no operator, and the process's CPU time.

// The operator is not there: every box is printed and answered with its first button.
class PrintedDialogs final : public OperatorDialogs {
public:
    using OperatorDialogs::message;
    MsgAnswer message(const MessageRequest& request) override {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(request.title), qPrintable(request.text));
        return MsgAnswer::Ok;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileRequest&) override { return std::nullopt; }
    int showModal(QDialog&) override { return 0; }
};

// CPU seconds (user and system) the process has used.
inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
