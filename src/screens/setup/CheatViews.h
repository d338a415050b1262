#pragma once
// The developer's views of internal numbers, shown inside window 15000 (posed by the view
// manager's ShowCheatWindow), and the developer window 15001 whose buttons pose them.
//
// A cheat view covers 640 x 480 from the window's corner and sets the window's frame
// itself, centred on the screen. It has a title (item 1 of its string list, whose items
// count from 1) and a "Done"
// button that ends the pose. The technology view ticks and greys the box of each technology
// the local power has bought or applies; the great-power view shows great power 0's
// treasury and trade totals. Neither writes anything back into the game: ApplyChanges only
// reads the boxes.

#include <cstdint>

#include "framework/Ids.h"
#include "framework/Picture.h"
#include "framework/View.h"

class TWindow;

class TCheater : public TView {
    KV_DECLARE_CLASS(TCheater)

public:
    static constexpr Point kSize{640, 480};
    static constexpr std::int32_t kDoneId = MakeId("okay");

    TCheater() = default;

    // The view in the superview at (0, 0), its title from item 1 of `listId`, the "Done"
    // button.
    void ICheater(TView* superview, std::int16_t listId);
    // A number field (32 x 22, minimum -30000, maximum 3000: the value itself is shown as
    // it is) with its label, item `labelIndex` (2 and on) of the title list, 32 pixels to its
    // right.
    void AddNumberField(Point location, std::int16_t labelIndex, std::int32_t value, std::int32_t tag);
    // The enclosing window's frame: that size centred on the 640 x 480 screen.
    void CenterWindow(Point size);
    // Called once after the window was dismissed; the base does nothing.
    virtual void ApplyChanges() {}

    std::int16_t GetTitleList() const { return fTitleList; }

protected:
    void PlaceDone(Point location);

private:
    std::int16_t fTitleList = 0;
};

// The local power's technologies: boxes "tek1" to "tekL" (technology 1 to 28), two a row.
class TTechCheater : public TCheater {
    KV_DECLARE_CLASS(TTechCheater)

public:
    static constexpr std::int16_t kTitleList = 10023;
    static constexpr Point kWindowSize{412, 256};

    TTechCheater() = default;
    void ITechCheater(TWindow* window);
    // Reads every box; nothing in the game changes.
    void ApplyChanges() override;
    // The tag of technology t's box: "tek0" plus t.
    static constexpr std::int32_t BoxTag(std::int16_t tech) { return MakeId("tek0") + tech; }
    // The number of boxes ApplyChanges found ticked.
    int TickedCount() const { return fTicked; }

private:
    int fTicked = 0;
};

// A great power's treasury and trade totals: "name", "trea", "merc", "tcap", "sale",
// "purc".
class TGPCheater : public TCheater {
    KV_DECLARE_CLASS(TGPCheater)

public:
    static constexpr std::int16_t kTitleList = 10024;
    static constexpr Point kWindowSize{256, 184};

    TGPCheater() = default;
    void IGPCheater(TWindow* window);
    // Fills the fields from great power `index` (0..6); a missing field is reported and
    // skipped.
    void LoadFields(std::int16_t index);
};

// The content of the developer window (15001): its buttons "tech" and "gpow" pose the
// technology and the great-power views.
class TDeveloperPanel : public TPicture {
    KV_DECLARE_CLASS(TDeveloperPanel)

public:
    static constexpr std::int32_t kTechButton = MakeId("tech");
    static constexpr std::int32_t kPowerButton = MakeId("gpow");

    TDeveloperPanel() = default;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};
