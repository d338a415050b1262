#pragma once
// Helpers of the control, text and factory tests: a count of assertion reports, controls
// that log the events reaching them, and an open window to put them in.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Control.h"
#include "framework/Failure.h"
#include "ViewTestSupport.h"

// Counts the reports of the assertion routine made while it lasts.
class AssertionCount {
public:
    AssertionCount() : fPrevious(gLogAssertions) {
        gLogAssertions = true;
        testing::internal::CaptureStderr();
    }
    ~AssertionCount() {
        if (!fStopped) Stop();
    }
    AssertionCount(const AssertionCount&) = delete;
    AssertionCount& operator=(const AssertionCount&) = delete;

    // The reports so far; ends the count.
    int Stop() {
        if (!fStopped) {
            fOutput = testing::internal::GetCapturedStderr();
            gLogAssertions = fPrevious;
            fStopped = true;
        }
        int count = 0;
        for (std::size_t at = fOutput.find("Assertion failed"); at != std::string::npos;
             at = fOutput.find("Assertion failed", at + 1)) {
            ++count;
        }
        return count;
    }
    // Everything written to standard error meanwhile (after Stop).
    const std::string& Output() const { return fOutput; }

private:
    bool fPrevious;
    bool fStopped = false;
    std::string fOutput;
};

// A control that logs "<name>:<event>" for every event its DoEvent gets.
class TLoggedControl : public TControl {
public:
    TLoggedControl(Log* log, std::string name) : fLog(log), fName(std::move(name)) {}
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override {
        if (fLog) fLog->push_back(fName + ":" + std::to_string(eventNumber));
        TControl::DoEvent(eventNumber, source, data);
    }

    Log* fLog;
    std::string fName;
};

// A control of that place inside the superview (at its front), named and identified by
// `name`, with that event number.
template <class C = TLoggedControl>
C* LoggedControl(TView* superview, Log* log, const std::string& name, Point location, Point size,
                 std::int32_t eventNumber) {
    auto* control = new C(log, name);
    control->IView(0, superview, location, size, 0, 0, 1);
    control->SetId(IdOf(name));
    control->SetEventNumber(eventNumber);
    return control;
}

// An open window at (100, 50), 300 x 200, that logs the events reaching it as
// "window:<event>".
class ControlFixture : public ViewFixture {
protected:
    ControlFixture() {
        fWindow = MakeWindow<TCountedWindow>({100, 50}, {300, 200}, 2, nullptr, &fLog);
        fWindow->Open();
        fHeadless.drain();
    }

    // Press and release at window coordinates.
    void ClickAt(Point p) {
        Click(100 + p.h, 50 + p.v);
        fHeadless.drain();
    }
    void Down(Point p) { Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, 100 + p.h, 50 + p.v)); }
    void Move(Point p) { Push(plat::InputEvent::Mouse(plat::InputKind::MouseMove, 100 + p.h, 50 + p.v)); }
    void Up(Point p) { Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, 100 + p.h, 50 + p.v)); }

    Log fLog;
    TCountedWindow* fWindow;
};
