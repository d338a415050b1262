#pragma once
// The windows of the help manager (HelpMgr.h): the floating briefing window (template 3000)
// with its page view, and the terrain help window (template 3005) that explains the
// features of one map tile.
//
// The briefing page view 'DLOG' shows either a topic's contents (its title, the titles of
// its pages as links, links to the previous and, once it has been shown, the next topic of
// its chain) or one page (its title, its text in the scroll view 'swin' and a link back to
// the contents). Its topic is a record of the running help manager's list; the help manager
// closes the window before that list goes.

#include <array>
#include <cstdint>

#include "screens/ViewMgr.h"
#include "framework/Picture.h"
#include "framework/View.h"
#include "framework/Window.h"

class TDeluxeText;
class TStaticText;
struct THelpTopic;

// The static texts' click event.
inline constexpr std::int32_t kHelpTextClickEvent = 13;

class THelpWindow : public TFloatWindow {
    KV_DECLARE_CLASS(THelpWindow)

public:
    THelpWindow() = default;
    // The floating window's close; then the running help manager forgets the window.
    void Close() override;
};

class THelpPicture : public TPicture {
    KV_DECLARE_CLASS(THelpPicture)

public:
    THelpPicture() = default;
    THelpPicture(const THelpPicture&) = default;

    // The framework's; then the page text view inside 'swin': 28 pixels narrower than it,
    // as tall, no insets, 9 points in colour code 3, drawn left-aligned.
    void FinishCreate(std::int32_t context) override;
    // Clicks of the links: 'nam1'..'nam5' a page, 'next' and 'prev' the chain, 'togl' the
    // contents again, 'more' a beep.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    virtual void NextBriefing();
    virtual void PreviousBriefing();
    virtual void ShowTopicMenu();
    // Page 1..5 of the topic.
    virtual void ShowBriefingPage(std::int16_t page);

    THelpTopic* fCurrentTopic = nullptr;
    TDeluxeText* fText = nullptr;

private:
    TStaticText* Text(const char (&tag)[5]);
    // The chain's neighbour `link` becomes the topic shown.
    void FollowLink(std::int16_t link);
    void Refresh();
};

// The view manager's ShowTerrainHelp gives it its tile as the window's content (SetUpWith).
class TTerrainHelpPicture : public TPicture, public IWindowContent {
    KV_DECLARE_CLASS(TTerrainHelpPicture)

public:
    static constexpr int kItemSlots = 12;

    TTerrainHelpPicture() = default;
    TTerrainHelpPicture(const TTerrainHelpPicture&) = default;

    // ShowTile.
    void SetUpWith(std::int32_t tile) override { ShowTile(static_cast<std::int16_t>(tile)); }

    // Event 13 from 'i00a'..'i00l': that item.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Item `index` 0..11: its name as the heading, its link chosen, its explanation below.
    virtual void ShowItem(std::int16_t index);
    // The features of map tile `tile`, the title and the first item.
    void ShowTile(std::int16_t tile);

    const std::array<std::int16_t, kItemSlots>& Items() const { return fItems; }

    TDeluxeText* fInfo = nullptr;
    std::array<std::int16_t, kItemSlots> fItems{};
};

// The tile drawn in the terrain help window.
class TLonelyTileView : public TView {
    KV_DECLARE_CLASS(TLonelyTileView)

public:
    TLonelyTileView() = default;
    TLonelyTileView(const TLonelyTileView&) = default;
    void Draw(const Rect& area) override;

    std::int16_t fTile = 0;
};

// The item codes of a map tile's features, in the order the terrain help lists them (the
// rest 0); all 0 for a tile outside the map or without a map.
std::array<std::int16_t, TTerrainHelpPicture::kItemSlots> TerrainHelpItems(std::int16_t tile);

// The briefing window built from its template (by the asset manager, else by the program's
// template builder), placed where the view manager centres windows and opened; null when it cannot
// be built or is not a briefing window.
THelpWindow* BuildBriefingWindow();
// Shows the topic in the window: its page view takes the topic, the window its title, the
// background of the running phase, the coat of arms of great power `power` and the
// briefing heading; then the topic's contents. A window without 'coat' is reported as a
// missing object.
void ShowTopicInWindow(THelpWindow& window, THelpTopic& topic, std::int16_t power);
