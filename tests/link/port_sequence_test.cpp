// Which opens and closes of the port a sequence of commands makes: the port stays open between
// the commands of a sequence (parked where the old program closed it) and is closed where a
// fault or a lost line asks for a fresh start; on the in-memory line and the virtual clock.
#include "link/command_executor.h"

#include "link/link_probe.h"
#include "link_fixture.h"

namespace {

using Answer = LinkRig::Answer;
using Events = std::vector<QString>;

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

TEST(PortSequence, OpensAndClosesOfASequence) {
    const Answer echo3 = LinkRig::bytes(hex("03"));
    const struct {
        const char* name;
        std::vector<Answer> answers;
        int commands;  // command 3 sent so many times
        Events events;
    } cases[] = {
        {"three commands answered at once",
         {echo3, echo3, echo3},
         3,
         {"open", "park", "resume", "park", "resume", "park"}},
        {"a refused echo starts the next attempt on a fresh port",
         {LinkRig::bytes(hex("01")), echo3},
         1,
         {"open", "close", "open", "park"}},
        {"three unanswered sends give up with the port closed",
         {LinkRig::silence(), LinkRig::silence(), LinkRig::silence()},
         1,
         {"open", "close", "open", "close", "open", "close"}},
        {"the failure exit at the attempt limit closes it",
         {LinkRig::bytes(hex("01")), LinkRig::bytes(hex("01")), LinkRig::bytes(hex("01")),
          LinkRig::bytes(hex("01")), LinkRig::bytes(hex("01"))},
         1,
         {"open", "close", "open", "close", "open", "close", "open", "close", "open", "close"}},
    };
    for (const auto& c : cases) {
        LinkRig r;
        r.answers(c.answers);
        for (int i = 0; i < c.commands; ++i) {
            SendAutomatCommand(3, 0, 60);
        }
        EXPECT_EQ(r.p.serial.portEvents, c.events) << c.name;
    }
}

TEST(PortSequence, WhatArrivesWhileParkedIsDiscarded) {
    LinkRig r;
    r.answers({LinkRig::bytes(hex("03")), LinkRig::bytes(hex("03"))});
    ASSERT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    r.p.serial.deliver(hex("aa"));  // a stray byte between two commands
    r.p.clock.advance(0.5);
    EXPECT_EQ(r.p.serial.bytesWaiting(), 0) << "a parked port reads nothing";
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    EXPECT_EQ(r.probeWrites(), 2) << "each probe echoed at its first send, nothing stale read";
    EXPECT_EQ(r.p.serial.opens, 1);
}

TEST(PortSequence, StopTakesUpAParkedPortAndLeavesItOpen) {
    LinkRig r;
    r.answers({LinkRig::bytes(hex("03")), LinkRig::bytes(hex("06"))});
    ASSERT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    StopMeasurement();
    EXPECT_EQ(r.p.serial.portEvents, Events({"open", "park", "resume"}));
    EXPECT_TRUE(r.p.serial.isOpen());
}

TEST(PortSequence, ADeviceGoneWhileParkedIsClosedAndTheProbeFails) {
    LinkRig r;
    r.answers({LinkRig::bytes(hex("03"))});
    ASSERT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    r.p.serial.vanish(QStringLiteral("zariadenie zmizlo zo systému"));
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::ProbeFailed);
    EXPECT_EQ(r.p.serial.portEvents, Events({"open", "park", "close"}));
    EXPECT_EQ(r.p->run.RunState, 2);
}

}  // namespace
