/*
 * Checks how events, commands and the target role move between handlers, and who frees the objects
 * involved. An event starts at one handler and climbs the chain of next handlers until one
 * consumes it; a command carries its own target and is freed by whoever dispatches or performs it.
 * The target is held by the application, and changing it asks the current holder first. Recording
 * handlers and a log outside the commands keep the results readable after the objects are gone.
 */
#include "framework/EventHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "EventTestSupport.h"
#include "FrameworkTestSupport.h"
#include "framework/Behavior.h"

namespace event_handler_test {

namespace {

// The middle handler consumes, so the top one sees nothing. The source stays the handler that
// started the event, not the one that passed it on.
TEST(EventHandler, EventsTravelUpTheChainUntilConsumed) {
    TRecordingHandler top;
    TRecordingHandler middle(&top, /*consume=*/true);
    TRecordingHandler bottom(&middle);
    TEvent data;
    bottom.HandleEvent(kEventPicture, &bottom, &data);
    const std::vector<EventRecord> expected{{kEventPicture, &bottom, &data}};
    EXPECT_EQ(bottom.fEvents, expected);
    EXPECT_EQ(middle.fEvents, expected);
    EXPECT_TRUE(top.fEvents.empty());

    TEventHandler alone; // no next handler: the event stops
    alone.HandleEvent(kEventControl, nullptr, nullptr);
    alone.DoMenuCommand(15);
}

// These calls name the handler itself as source and carry no data.
TEST(EventHandler, SendEventsGoToTheHandlerItself) {
    TRecordingHandler handler(nullptr, true);
    handler.SendEvent25();
    handler.SendEvent26();
    handler.SendEvent27();
    const std::vector<EventRecord> expected{
        {kEventSelf25, &handler, nullptr}, {kEventSelf26, &handler, nullptr}, {kEventSelf27, &handler, nullptr}};
    EXPECT_EQ(handler.fEvents, expected);
}

// Posting hands the command over: it is deleted before PostCommand returns, so the test looks at
// the log and the target, not at the command. The event number is 1000 plus the id, here 1001.
TEST(EventHandler, DispatchCommandDeliversToTheTargetThenFrees) {
    CommandLog log;
    TRecordingHandler target(nullptr, true);
    TEventHandler sender;
    auto* command = new TLoggedCommand(log, 1, &target);
    // ICommand leaves the source null, so it is set by hand before posting.
    command->fSource = &sender;
    sender.PostCommand(command); // a plain handler dispatches at once
    ASSERT_EQ(target.fEvents.size(), 1u);
    EXPECT_EQ(target.fEvents[0].eventNumber, 1001);
    EXPECT_EQ(target.fEvents[0].source, &sender);
    EXPECT_EQ(log.freed, 1);
    EXPECT_TRUE(log.ran.empty()) << "dispatching delivers the event; it does not perform it";
}

// Ownership passes to PerformCommand even when DoIt throws: the command is freed and the exception
// still reaches the caller, who must not delete it again.
TEST(CommandHandler, PerformCommandRunsThenFreesEvenWhenTheActionFails) {
    class TFailing : public TLoggedCommand {
    public:
        using TLoggedCommand::TLoggedCommand;
        void DoIt() override { throw std::runtime_error("action failed"); }
    };
    CommandLog log;
    TCommandHandler handler;
    handler.PerformCommand(new TLoggedCommand(log, 1, &handler));
    EXPECT_EQ(log.ran, std::vector<int>{1});
    EXPECT_EQ(log.freed, 1);
    EXPECT_THROW(handler.PerformCommand(new TFailing(log, 2, &handler)), std::runtime_error);
    EXPECT_EQ(log.freed, 2);
}

// One number serves as both command and event number, and the handler passed in is both target and
// context. With a null handler the context falls back to gApplication.
TEST(Command, ICommandFillsTheFields) {
    TCommandHandler handler;
    TCommand command;
    command.ICommand(100, &handler, 7, 8, 9);
    EXPECT_EQ(command.fCommandNumber, 100);
    EXPECT_EQ(command.fEventNumber, 100);
    EXPECT_EQ(command.fSource, nullptr);
    EXPECT_EQ(command.fTarget, &handler);
    EXPECT_EQ(command.GetContext(), &handler);
    TCommand withoutApplication;
    withoutApplication.ICommand(5, nullptr);
    EXPECT_EQ(withoutApplication.GetContext(), gApplication);
}

// The character and the virtual key are kept in separate fields, although both are 13 here; the
// key event's number fills both number fields.
TEST(Command, KeyEventRecord) {
    InputEventRecord key;
    key.IKeyEvent(13, 0x0D);
    EXPECT_EQ(key.fCommandNumber, kEventKeyDown);
    EXPECT_EQ(key.fEventNumber, kEventKeyDown);
    EXPECT_EQ(key.fCharacter, 13);
    EXPECT_EQ(key.fVirtualKey, 0x0D);
    EXPECT_EQ(key.fSource, nullptr);
}

// The clone points to the same next handler instead of copying it. Idle frequency and behaviour
// start afresh; a shared behaviour would be freed by both handlers.
TEST(EventHandler, CloneKeepsTheChainFieldsOnly) {
    TEventHandler next;
    TEventHandler original;
    original.IEventHandler(&next);
    original.SetEnabled(false);
    original.SetShown(false);
    original.SetId(0x6D61696E);
    original.SetIdleFrequency(2);
    original.AddBehavior(new TBehavior);
    OwnedObject copy(original.Clone());
    auto* clone = dynamic_cast<TEventHandler*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->IsEnabled());
    EXPECT_FALSE(clone->IsShown());
    EXPECT_EQ(clone->GetNextHandler(), &next);
    EXPECT_EQ(clone->GetId(), 0x6D61696E);
    EXPECT_EQ(clone->GetIdleFrequency(), kNeverIdle);
    EXPECT_EQ(clone->GetBehavior(), nullptr);
}

// A handler holds one behaviour and frees it in its destructor. One that was replaced or removed
// goes back to the caller, and adding null leaves the current one in place.
TEST(EventHandler, BehavioursAreOwnedOneAtATime) {
    class TCounted : public TBehavior {
    public:
        explicit TCounted(int& freed) : fFreed(freed) {}
        ~TCounted() override { ++fFreed; }
        int& fFreed;
    };
    int freed = 0;
    auto* first = new TCounted(freed);
    auto* second = new TCounted(freed);
    {
        TEventHandler handler;
        handler.AddBehavior(first);
        EXPECT_EQ(first->GetOwner(), &handler);
        handler.AddBehavior(nullptr);
        EXPECT_EQ(handler.GetBehavior(), first);
        handler.AddBehavior(second); // replaces, does not free
        EXPECT_EQ(freed, 0);
        handler.RemoveBehavior(first); // not the attached one: nothing
        EXPECT_EQ(handler.GetBehavior(), second);
        handler.RemoveBehavior(second);
        EXPECT_EQ(handler.GetBehavior(), nullptr);
        EXPECT_EQ(second->GetOwner(), nullptr);
        handler.AddBehavior(second);
    }
    EXPECT_EQ(freed, 1) << "the handler frees the behaviour it holds";
    // The handler gave this one up when the second replaced it, so the test has to free it.
    first->Free();
}

class TargetTest : public ApplicationFixture {};

// Refuses to resign with its code (0 lets it go) and records the calls.
class TTargetProbe : public TEventHandler {
public:
    std::int32_t CheckResign() override { return fRefusal; }
    void DidResign() override { ++fResigned; }
    void ReportResignRefusal(std::int32_t code) override { fRefused.push_back(code); }

    std::int32_t fRefusal = 0;
    int fResigned = 0;
    std::vector<std::int32_t> fRefused;
};

// A new application has no target. With nobody to take the role from, BecomeTarget fails and
// changes nothing.
TEST_F(TargetTest, BecomeTargetWithoutATargetAnswersFalse) {
    TTargetProbe handler;
    EXPECT_FALSE(handler.BecomeTarget());
    EXPECT_EQ(fApp.GetTarget(), nullptr);
    EXPECT_FALSE(handler.IsTarget());
}

TEST_F(TargetTest, TheTargetResignsOrRefuses) {
    TTargetProbe first, second;
    // Makes the application the first holder, since BecomeTarget fails while there is no target.
    fApp.SetTarget(&fApp);
    EXPECT_TRUE(first.BecomeTarget());
    EXPECT_TRUE(first.IsTarget());
    EXPECT_TRUE(first.BecomeTarget()) << "already the target";
    EXPECT_EQ(first.fResigned, 0);

    // A non-zero code blocks the change: the current target keeps its role and is told the code,
    // and the newcomer gets false. Set back to 0, the same request succeeds and the old target is
    // told once that it resigned.
    first.fRefusal = 5;
    EXPECT_FALSE(second.BecomeTarget());
    EXPECT_EQ(first.fRefused, std::vector<std::int32_t>{5});
    EXPECT_TRUE(first.IsTarget());

    first.fRefusal = 0;
    EXPECT_TRUE(second.BecomeTarget());
    EXPECT_EQ(first.fResigned, 1);
    EXPECT_TRUE(second.IsTarget());
    EXPECT_TRUE(second.ResignTarget());
    EXPECT_EQ(fApp.GetTarget(), &fApp) << "the application becomes its own target";
}

} // namespace

} // namespace event_handler_test
