#pragma once
// The history screen (3901): a country's recent events, one line a row. Its main view's
// "done" button goes on with the game.
//
// A line reads "Turn <turn>: <count> <what>": warships and merchant ships name the ship
// class, civilians their kind and land units their class, in the singular for one and the
// plural for more; an event of another kind has no text after the count.

#include <cstdint>
#include <string>

#include "framework/Ids.h"
#include "framework/Picture.h"

struct THistoryEvent;

// The line of one event.
std::string HistoryLine(const THistoryEvent& event);

// The rows of the screen: 'txtA' to 'txtT'.
inline constexpr int kHistoryRows = 20;
// The tag of row r (0-based): 'txt' followed by 'A' + r.
constexpr std::int32_t HistoryRowTag(int row) { return MakeId("txtA") + row; }

class THistoryView : public TPicture {
    KV_DECLARE_CLASS(THistoryView)

public:
    static constexpr std::int32_t kDoneButton = MakeId("done");

    THistoryView() = default;
    // The done button posts the next phase step.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};
