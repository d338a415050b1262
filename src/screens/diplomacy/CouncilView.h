#pragma once
// The council vote: the nomination screen (template 2017) names the two candidates; a
// click goes on to the council screen (template 2016), whose map (TCouncilView) reveals the
// provinces' votes batch by batch, in the order the diplomacy manager stored, while the
// vote board counts them by class: 0 a candidate great power, 1 a minor under a candidate,
// 2 another great power, 3 another minor (first candidate's counts in "num0".."num3", the
// second's in "num4".."num7", the totals in "num8" and "num9").
//
// The count runs on one ticker animation of the view's own: every fifth animator tick it
// counts the provinces whose order equals the new tick, and when the tick reaches the last
// order + 2 it removes its own ticker (no other animation). Starting the count again resets
// the counters and replaces the ticker, so no vote is counted twice.

#include <array>
#include <cstdint>

#include "framework/Animation.h"
#include "screens/diplomacy/DiplomacyMapView.h"

class TCouncilView : public TDiplomacyMapView, public ICouncilVoteCounter {
    KV_DECLARE_CLASS(TCouncilView)

public:
    static constexpr std::int32_t kTickerKey = 0x634F756E; // 'cOun'
    static constexpr std::int32_t kTickerPeriod = 5;

    TCouncilView() = default;
    TCouncilView(const TCouncilView& other) = default;

    void FinishCreate(std::int32_t context) override;
    void Free() override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void DoMouseCommand(Point, InputEventRecord*, std::int32_t, std::int32_t) override {}

    void StartVoteCount();
    void CountNextVotes() override;

    // The class (0..3) of a vote of the province's owner.
    static std::int16_t VoteClass(std::int16_t owner, std::int16_t candidate0, std::int16_t candidate1);

    std::int16_t GetLastOrder() const { return fLastOrder; }
    std::int16_t Counter(std::int32_t k) const { return fCounters[static_cast<std::size_t>(k)]; }
    std::int16_t Total(std::int32_t k) const { return fTotals[static_cast<std::size_t>(k)]; }

private:
    void ShowNumber(std::int32_t tag, std::int32_t value, bool redraw);

    std::int16_t fLastOrder = 0;
    std::array<std::int16_t, 8> fCounters{};
    std::array<std::int16_t, 2> fTotals{};
};

class TNominationView : public TPicture {
    KV_DECLARE_CLASS(TNominationView)

public:
    TNominationView() = default;
    TNominationView(const TNominationView& other) = default;
    void FinishCreate(std::int32_t context) override;
    // A click posts the council screen.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};
