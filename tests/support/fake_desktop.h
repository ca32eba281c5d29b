#pragma once

#include "platform/desktop.h"
#include "platform/power_source.h"

#include <functional>
#include <vector>

class FakeDesktop final : public Desktop {
public:
    void beep(int frequencyHz, int durationMs) override {
        beeps.push_back({frequencyHz, durationMs});
    }
    void setWaitPointer(bool on) override { waitPointer_ = on; }
    bool waitPointer() const override { return waitPointer_; }
    void endProcess(int exitCode) override {
        endedWith.push_back(exitCode);
        if (onEndProcess) {
            onEndProcess();
        }
    }
    void sendKeys(const QString& keys, bool wait) override { sentKeys.push_back({keys, wait}); }
    bool openUrl(const QUrl& url) override {
        openedUrls.push_back(url);
        return opens;
    }

    struct Beep {
        int frequencyHz;
        int durationMs;
    };
    struct Keys {
        QString keys;
        bool wait;
    };
    std::vector<Beep> beeps;
    std::vector<int> endedWith;
    std::vector<Keys> sentKeys;
    std::vector<QUrl> openedUrls;
    bool opens = true;  // whether a desktop application takes the URL
    // Called at the end, to note what the program had done by then: a real end would leave no
    // caller to return to, this one does.
    std::function<void()> onEndProcess;

private:
    bool waitPointer_ = false;
};

class FakePowerSource final : public PowerSource {
public:
    PowerSupply supply() override {
        ++polls;
        return state;
    }
    PowerSupply state = PowerSupply::Mains;
    int polls = 0;
};
