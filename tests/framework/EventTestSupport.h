#pragma once
// Handlers and commands that record what reaches them, and a fixture with a headless
// platform and an application whose idle callback drives the loop.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Command.h"
#include "framework/EventHandler.h"
#include "port/plat/Platform.h"
#include "support/plat/ScopedHeadless.h"

struct EventRecord {
    std::int32_t eventNumber;
    TEventHandler* source;
    TEvent* data;
    bool operator==(const EventRecord&) const = default;
};

// Records the events and menu commands that reach it; passes them on unless told to
// consume them.
class TRecordingHandler : public TCommandHandler {
public:
    explicit TRecordingHandler(TEventHandler* next = nullptr, bool consume = false) : fConsume(consume) {
        IEventHandler(next);
    }
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override {
        fEvents.push_back({eventNumber, source, data});
        if (!fConsume) TCommandHandler::DoEvent(eventNumber, source, data);
    }
    void DoMenuCommand(std::int32_t command) override {
        fMenuCommands.push_back(command);
        TCommandHandler::DoMenuCommand(command);
    }

    bool fConsume;
    std::vector<EventRecord> fEvents;
    std::vector<std::int32_t> fMenuCommands;
};

// What the commands of a test did: the order they ran in and how many were freed.
struct CommandLog {
    std::vector<int> ran;
    int freed = 0;
};

class TLoggedCommand : public TCommand {
public:
    TLoggedCommand(CommandLog& log, int id, TCommandHandler* context = nullptr) : fLog(log), fId(id) {
        ICommand(1000 + id, context);
    }
    ~TLoggedCommand() override { ++fLog.freed; }
    void DoIt() override { fLog.ran.push_back(fId); }

private:
    CommandLog& fLog;
    int fId;
};

// Records its idle calls (phase, virtual milliseconds); answers non-zero to the first
// `busyAnswers` phase-1 calls.
class TIdleProbe : public TEventHandler {
public:
    explicit TIdleProbe(std::int32_t frequency, int busyAnswers = 0) : fBusyAnswers(busyAnswers) {
        SetIdleFrequency(frequency);
    }
    std::int32_t DoIdle(std::int32_t phase) override {
        fCalls.push_back({phase, plat::NowMs()});
        if (phase == 1 && fBusyAnswers > 0) {
            --fBusyAnswers;
            return 1;
        }
        return 0;
    }
    std::vector<std::uint64_t> Times(std::int32_t phase) const {
        std::vector<std::uint64_t> out;
        for (const auto& [p, ms] : fCalls) {
            if (p == phase) out.push_back(ms);
        }
        return out;
    }

    int fBusyAnswers;
    std::vector<std::pair<std::int32_t, std::uint64_t>> fCalls;
};

class ApplicationFixture : public ::testing::Test {
protected:
    ApplicationFixture() { fHeadless.loop().setIdle(&ApplicationIdle); }
    ~ApplicationFixture() override { fHeadless.loop().setIdle(nullptr); }

    plat::EventLoop& Loop() { return fHeadless.loop(); }

    plat::ScopedHeadless fHeadless;
    TApplication fApp;
};
