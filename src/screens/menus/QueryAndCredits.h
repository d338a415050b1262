#pragma once
// The query window and the credits.
//
// TQueryFloater is the window of the "quer" button (4122): advice for the current screen,
// the newspaper briefing, and shortcuts to the newspaper, the deal book, the battle report
// and the status report. A choice closes the window (result "okay") and then acts; the deal
// book on the first turn, and the battle report while there is none, only say so and the
// window stays.
//
// TCreditsPicture is the credits screen (4175): a click turns to the second page, the next
// click goes back to the game; the credits always open on the first page.

#include <cstdint>

#include "framework/Picture.h"

class TQueryFloater : public TPicture {
    KV_DECLARE_CLASS(TQueryFloater)

public:
    static constexpr std::int16_t kTextList = 10071;
    // The advice button's caption (entry 8 is the status report's first title).
    static constexpr std::int16_t kAdviceCaptionEntry = 20;

    TQueryFloater() = default;
    TQueryFloater(const TQueryFloater& other) = default;

    // The title and the captions.
    void FinishCreate(std::int32_t context) override;
    // Event 10 by tag; nothing goes on to the base.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

private:
    // Dismisses the floater's window with "okay"; the view's own Close stays the base's.
    void CloseFloater();
};

class TCreditsPicture : public TPicture {
    KV_DECLARE_CLASS(TCreditsPicture)

public:
    static constexpr std::int32_t kFirstPage = 4000;
    static constexpr std::int32_t kSecondPage = 4002;

    TCreditsPicture() = default;
    TCreditsPicture(const TCreditsPicture& other) = default;

    // The first page.
    void FinishCreate(std::int32_t context) override;
    // A click on the picture: the second page, or back to the game from it.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // A hook after the picture's operations; it does nothing.
    virtual void CreditsHook() {}

private:
    void ShowPage(std::int32_t id);
};

// Set while the credits show their second page.
extern std::int16_t gCreditsSecondPage;
