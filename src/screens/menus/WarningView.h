#pragma once
// TWarningView: the end-of-turn warning (window 2021). Its set-up shows a row for each
// screen whose bit is set in the simulation manager's flag word (diplomacy 0x0001, trade
// 0x0100, industry 0x0010, transport 0x1000) and always "End Turn Now"; the button that
// dismisses the window chooses the next phase: the row's screen, or waiting for the end of
// the turn (5) for "pic5".

#include <cstdint>

#include "framework/Picture.h"

class TWarningView : public TPicture {
    KV_DECLARE_CLASS(TWarningView)

public:
    TWarningView() = default;
    TWarningView(const TWarningView& other) = default;

    // The title, "End Turn Now" and the rows of the flags; nothing is redrawn.
    void FinishCreate(std::int32_t context) override;
    // Event 34 from a row's button sets its phase; every event then goes on.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // The phase of a button's tag; 0 for another tag.
    static std::int32_t PhaseOf(std::int32_t tag);
};
