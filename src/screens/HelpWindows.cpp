/*
 * Builds and fills the briefing window, and shows what there is to tell about a map tile. The
 * briefing page switches between a menu of page links and the text of one page; the terrain help
 * lists a tile's items and explains the chosen one. In both, a click on a text reaches the
 * picture's DoEvent, which tells the texts apart by their view ids. The page works from
 * fCurrentTopic, which has to be set before it shows anything, and the terrain help from fItems,
 * which ShowTile fills before ShowItem reads it.
 */
#include "screens/HelpWindows.h"

#include <string>

#include "services/GameObjects.h"
#include "engine/HelpMgr.h"
#include "screens/MacViewMgr.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapDialog.h"
#include "framework/DeluxeText.h"
#include "framework/Failure.h"
#include "framework/Ids.h"
#include "framework/ScrollView.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/Timing.h"
#include "framework/WorldMaker.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"
#include "host/AssetMgr.h"
#include "host/TemplateViews.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "port/plat/Canvas.h"

KV_IMPLEMENT_CLASS(THelpWindow, TFloatWindow)
KV_IMPLEMENT_CLASS(THelpPicture, TPicture)
KV_IMPLEMENT_CLASS(TTerrainHelpPicture, TPicture)
KV_IMPLEMENT_CLASS(TLonelyTileView, TView)

namespace {

// A terrain frame of the tile-art world is 64 pixels square.
constexpr int kTileArtCell = 64;

constexpr std::int32_t kContentId = MakeId("DLOG");
constexpr std::int16_t kLinkJustification = -2; // drawn left-aligned
constexpr std::int16_t kBriefingPictureBase = 3000;
constexpr std::int16_t kCoatOfArmsBase = 9500;
constexpr std::int16_t kHeadingList = 10057;
constexpr std::int16_t kBriefingHeading = 6;
constexpr std::int16_t kTerrainItemList = 10069;
constexpr std::int16_t kTerrainTextList = 10070;
constexpr std::int16_t kPlaceList = 10045;
constexpr std::int16_t kPlaceEntry = 7;
// Added to the measured height of a page's text when its frame is fitted.
constexpr std::int32_t kPageTextPadding = 8;
// Taken off the scroll view's width to get the width of the page text.
constexpr std::int32_t kPageTextBarRoom = 28;

TextStyle Style(std::int16_t face, std::int16_t colourCode, FontNumber font) {
    TextStyle style;
    SetTextStyleFull(style, face, 12, colourCode, font);
    return style;
}
// Built at the first call and shared by the later ones, as are the two styles below.
const TextStyle& LinkStyle() {
    static const TextStyle style = Style(4, 6, kLightweFont);
    return style;
}
const TextStyle& ChosenLinkStyle() {
    static const TextStyle style = Style(4, 2, kLightweFont);
    return style;
}
const TextStyle& SubjectStyle() {
    static const TextStyle style = Style(0, 0, kBelweFont);
    return style;
}

// Shows or hides a text and sets its state, justification and style (no redraw).
void Present(TStaticText* text, bool shown, bool enabled, std::int16_t justification, const TextStyle& style) {
    if (!text) return;
    text->SetShown(shown, false);
    text->SetEnable(enabled, false);
    text->SetJustification(justification, false);
    text->SetTextStyle(style, false);
}

// The view manager's notice kind of the running phase (2, the ordinary one, without it).
std::int16_t NoticeKind() {
    if (const auto* view = dynamic_cast<const TViewMgr*>(Services().viewMgr)) return view->NoticeKindForPhase();
    return 2;
}

// Inverse of ItemTag: the upper three bytes must read 'i00' and the last letter gives the slot, so
// 'i00c' is slot 2. Other ids, and letters past the last slot, give -1.
std::int16_t ItemSlotOf(std::int32_t tag) {
    const char first[4] = {'i', '0', '0', 'a'};
    if (static_cast<char>((tag >> 24) & 0xFF) != first[0] || static_cast<char>((tag >> 16) & 0xFF) != first[1] ||
        static_cast<char>((tag >> 8) & 0xFF) != first[2]) {
        return -1;
    }
    const int letter = (tag & 0xFF) - 'a';
    return letter >= 0 && letter < TTerrainHelpPicture::kItemSlots ? static_cast<std::int16_t>(letter) : -1;
}

// The slot is added to the tag's lowest byte, its last letter: slot 3 gives 'i00d'.
std::int32_t ItemTag(int slot) { return MakeId("i00a") + slot; }

// The page links 'nam1'..'nam5'.
constexpr std::int32_t kPageTags[kHelpMaxPages] = {MakeId("nam1"), MakeId("nam2"), MakeId("nam3"), MakeId("nam4"),
                                                   MakeId("nam5")};

} // namespace

// --- the briefing window ---------------------------------------------------------------------

void THelpWindow::Close() {
    TFloatWindow::Close();
    // Told after the base class has closed the window. When the closing comes from
    // THelpMgr::CloseBriefingWindow, the manager has already cleared its own pointer.
    if (THelpMgr* help = RunningHelpMgr()) help->BriefingWindowClosed(this);
}

// Returns the window already open, or null when the template gives no THelpWindow. THelpMgr keeps
// the pointer and uses the same window for later topics.
THelpWindow* BuildBriefingWindow() {
    TView* root = gAssetMgr ? gAssetMgr->NewViewFromTemplate(kBriefingWindowTemplate)
                            : BuildTemplateView(kBriefingWindowTemplate);
    auto* window = dynamic_cast<THelpWindow*>(root);
    if (!window) {
        // A root view of another class is of no use to the caller and would be lost on return, so
        // it is freed here.
        if (root) root->Free();
        return nullptr;
    }
    // Centred on the canvas, the place that stands when no TViewMgr is running: a window 400 wide
    // on the 640 canvas starts at 120.
    Point location{(plat::kCanvasWidth - window->GetSize().h) / 2, (plat::kCanvasHeight - window->GetSize().v) / 2};
    if (const auto* view = dynamic_cast<const TViewMgr*>(Services().viewMgr)) view->CenterInFrame(window, location);
    window->SetLocation(location, false);
    window->SetModal(0); // the game goes on while it is open
    window->Open();
    return window;
}

void ShowTopicInWindow(THelpWindow& window, THelpTopic& topic, std::int16_t power) {
    auto* page = dynamic_cast<THelpPicture*>(window.FindSubView(kContentId));
    // The page keeps the topic's address and not a copy, so the topic must live for as long as the
    // page can show it.
    if (page) page->fCurrentTopic = &topic;
    window.SetTitle("Briefing Window");
    const std::int16_t kind = NoticeKind();
    // The notice kind picks the background: kind 2 shows picture 3002.
    if (page) page->SetPicture(static_cast<std::int16_t>(kBriefingPictureBase + kind), false);
    auto* coat = dynamic_cast<TPicture*>(window.FindSubView(MakeId("coat")));
    if (!coat) {
        KV_NIL_POINTER();
        return;
    }
    // Without a local power (a spectator) the first coat of arms stands in.
    coat->SetPicture(static_cast<std::int16_t>(kCoatOfArmsBase + (power >= 0 && power < kGreatPowerCount ? power : 0)),
                     false);
    // A missing page is let pass until here, so that the window still gets its title and coat of
    // arms.
    if (!page) return;
    if (auto* title = dynamic_cast<TStaticText*>(page->FindSubView(MakeId("titl")))) {
        Present(title, true, false, kJustCenter, SubjectStyle());
        // The heading is a template from the list, filled in with the entry of the same list that
        // the notice kind selects.
        title->SetText(ExpandListTemplate(kHeadingList, kBriefingHeading, {StringRef{kHeadingList, kind}}), false);
    }
    // Has to follow the setting of fCurrentTopic above, since the menu does nothing without a
    // topic.
    page->ShowTopicMenu();
}

// --- the briefing page view ------------------------------------------------------------------

void THelpPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    auto* scroll = dynamic_cast<TScrollView*>(FindSubView(MakeId("swin")));
    // Without the scroll view no page text is made, which is why the other methods test fText
    // before using it.
    if (!scroll) return;
    const Point size = scroll->GetSize();
    auto* text = new TDeluxeText();
    // The text is narrower than its scroll view: a view 300 wide gets a text 272 wide. The height
    // is provisional, as ShowBriefingPage fits it to each page.
    text->IDeluxeText(scroll, Point{0, 0}, Point{size.h - kPageTextBarRoom, size.v}, Rect{0, 0, 0, 0},
                      MakeTextStyle(0, 9, 3), kLinkJustification);
    fText = text;
    scroll->SetContent(text);
    scroll->ScrollToTop();
}

// The array reference takes only literals of four characters and their terminator, the length of a
// view id. The result is null when the view is missing or is not a static text.
TStaticText* THelpPicture::Text(const char (&tag)[5]) { return dynamic_cast<TStaticText*>(FindSubView(MakeId(tag))); }

// The page's setters are called without redrawing; the whole change is drawn here at once.
void THelpPicture::Refresh() {
    ForceRedraw();
    if (TWindow* window = GetWindow()) window->Update();
}

void THelpPicture::ShowTopicMenu() {
    if (!fCurrentTopic) return;
    const THelpTopic& topic = *fCurrentTopic;
    if (TStaticText* subject = Text("subj")) {
        Present(subject, true, false, kJustCenter, SubjectStyle());
        // The topic's number is also that of its string list: entry 1 is the subject and entry p +
        // 1 the title of page p, so page 3 is named by entry 4.
        subject->SetTextFromList(topic.fTopic, 1, false);
    }
    if (TStaticText* back = Text("togl")) {
        // The menu is what this link leads back to, so it is hidden here and shown by
        // ShowBriefingPage.
        back->SetShown(false, false);
        back->SetEnable(false, false);
        back->SetText("Show Topics Again", false);
    }
    for (int p = 1; p <= kHelpMaxPages; ++p) {
        auto* name = dynamic_cast<TStaticText*>(FindSubView(kPageTags[p - 1]));
        if (!name) continue;
        // A topic of three pages fills 'nam1' to 'nam3'; the other two are hidden and disabled, as
        // they may still hold titles of a longer topic.
        if (p <= topic.fPages) {
            Present(name, true, true, kLinkJustification, LinkStyle());
            name->SetTextFromList(topic.fTopic, static_cast<std::int16_t>(p + 1), false);
        } else {
            name->SetShown(false, false);
            name->SetEnable(false, false);
        }
    }
    THelpMgr* help = RunningHelpMgr();
    const THelpTopic* next = help && topic.fNext != 0 ? help->FindTopic(topic.fNext) : nullptr;
    const bool hasPrev = topic.fPrev != 0;
    // The next briefing is offered only once it has been shown, which OpenBriefingWindow marks, so
    // the reader cannot run ahead. The previous one needs no more than a link number.
    const bool hasNext = next && next->fShown != 0;
    if (TStaticText* prev = Text("prev")) {
        Present(prev, hasPrev, hasPrev, kJustRight, LinkStyle());
        prev->SetText("Previous Briefing", false);
    }
    if (TStaticText* link = Text("next")) {
        Present(link, hasNext, hasNext, kJustRight, LinkStyle());
        link->SetText("Next Briefing", false);
    }
    if (fText) fText->SetShown(false, false);
    if (TView* scroll = FindSubView(MakeId("swin"))) scroll->SetShown(false, false);
    Refresh();
}

void THelpPicture::ShowBriefingPage(std::int16_t page) {
    // Pages count from 1. A number outside the topic's pages leaves the display as it was.
    if (!fCurrentTopic || page < 1 || page > fCurrentTopic->fPages) return;
    const THelpTopic& topic = *fCurrentTopic;
    if (TStaticText* subject = Text("subj")) {
        Present(subject, true, false, kJustCenter, SubjectStyle());
        subject->SetTextFromList(topic.fTopic, static_cast<std::int16_t>(page + 1), false);
    }
    if (TStaticText* back = Text("togl")) {
        Present(back, true, true, kJustRight, LinkStyle());
        back->SetText("Show Topics Again", false);
    }
    // The menu's links give way to the page text. ShowTopicMenu sets each of them again, so
    // nothing about their state needs to be remembered.
    for (const std::int32_t tag : {kPageTags[0], kPageTags[1], kPageTags[2], kPageTags[3], kPageTags[4],
                                   MakeId("prev"), MakeId("next")}) {
        if (TView* link = FindSubView(tag)) {
            link->SetShown(false, false);
            link->SetEnable(false, false);
        }
    }
    auto* scroll = dynamic_cast<TScrollView*>(FindSubView(MakeId("swin")));
    if (scroll) scroll->SetShown(true, false);
    if (fText) {
        fText->SetShown(true, false);
        // Page texts are strings of their own, numbered after the topic: page 2 of topic 500 would
        // be string 502. The titles come from list 500 itself.
        fText->SetTextFromString(topic.fTopic + page);
        const Point size = fText->GetSize();
        const Point at = fText->GetLocation();
        // The height can be measured only after the new text is set. A text 300 high gets a frame
        // of 308, with place and width unchanged.
        fText->SetFrame(Rect{at.h, at.v, at.h + size.h, at.v + fText->GetTextHeight() + kPageTextPadding}, false);
    }
    // Otherwise a new page would open at the point to which the last one was scrolled.
    if (scroll) scroll->ScrollToTop();
    Refresh();
}

void THelpPicture::FollowLink(std::int16_t link) {
    THelpMgr* help = RunningHelpMgr();
    THelpTopic* topic = help && link != 0 ? help->FindTopic(link) : nullptr;
    // Link 0, an unknown topic or a missing help manager keeps the present briefing.
    if (!topic) return;
    fCurrentTopic = topic;
    // Only the page's texts follow the link; the background, heading and coat of arms stay as
    // ShowTopicInWindow set them.
    ShowTopicMenu();
}

void THelpPicture::NextBriefing() {
    if (fCurrentTopic) FollowLink(fCurrentTopic->fNext);
}

void THelpPicture::PreviousBriefing() {
    if (fCurrentTopic) FollowLink(fCurrentTopic->fPrev);
}

void THelpPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TControl::DoEvent(eventNumber, source, data);
    if (eventNumber != kHelpTextClickEvent) return;
    const auto* view = dynamic_cast<TView*>(source);
    if (!view) return;
    const std::int32_t tag = view->GetId();
    // The index in kPageTags is one less than the page number: 'nam1' at index 0 opens page 1.
    for (int p = 0; p < kHelpMaxPages; ++p) {
        if (tag == kPageTags[p]) {
            ShowBriefingPage(static_cast<std::int16_t>(p + 1));
            return;
        }
    }
    if (tag == MakeId("next")) {
        NextBriefing();
    } else if (tag == MakeId("prev")) {
        PreviousBriefing();
    } else if (tag == MakeId("togl")) {
        ShowTopicMenu();
    } else if (tag == MakeId("more")) {
        SysBeep(1);
    }
}

// --- the terrain help ------------------------------------------------------------------------

std::array<std::int16_t, TTerrainHelpPicture::kItemSlots> TerrainHelpItems(std::int16_t tile) {
    // Items are packed from slot 0 in the order they are added, and the slots left over stay 0,
    // which means no item. With variant 4 and a river alone, the result is 5, 21, 0 and so on.
    std::array<std::int16_t, TTerrainHelpPicture::kItemSlots> items{};
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!record) return items;
    std::size_t next = 0;
    // Does not check the end of the array. One tile can add nine items at most, so a further kind
    // of item needs kItemSlots to have room for it.
    const auto add = [&](int code) { items[next++] = static_cast<std::int16_t>(code); };
    if (record->fSite & 0x01) add(16);
    // A tile whose drawing variant was never worked out (a sea tile of a game saved so) is
    // named by its terrain all the same.
    const int variant = record->fVariant != kVariantNotComputed ? record->fVariant : gMapMgr->TileVariant(tile);
    // Variants 0 to 14 become items 1 to 15; a variant outside that range adds no terrain item.
    if (variant >= 0 && variant < 15) add(variant + 1);
    if (record->fRiver != 0) add(21);
    if (record->fCountryBorders != 0) add(18);
    // Where both border values are equal, item 18 alone names them: 3 and 3 give only 18, while 7
    // for the province and 3 for the country give 18 and 17.
    if (record->fProvinceBorders != 0 && record->fProvinceBorders != record->fCountryBorders) add(17);
    // Either bit, or both together, adds the item once.
    if (record->fSite & (0x04 | 0x10)) add(19);
    if (record->fSite & 0x20) add(28);
    // Development of either sort adds a single item, and the terrain variant decides which:
    // variant 5 gives item 25, variant 13 item 23.
    if (gMapMgr->GetDevelopmentLevel(tile, 0) != 0 || gMapMgr->GetDevelopmentLevel(tile, 1) != 0) {
        switch (variant) {
        case 2:
        case 5:
        case 6: add(25); break;
        // Pastures and sheep hills become ranches; item 28 already names the city site.
        case 3:
        case 7: add(24); break;
        case 10:
        case 11:
        case 12: add(26); break;
        case 13: add(23); break;
        default: add(22); break;
        }
    }
    // 255 stands for a tile without a claim.
    if (record->fClaim != 255) add(27);
    return items;
}

void TTerrainHelpPicture::ShowTile(std::int16_t tile) {
    // Filled first, because the loop below and ShowItem at the end both read it.
    fItems = TerrainHelpItems(tile);
    for (int slot = 0; slot < kItemSlots; ++slot) {
        auto* text = dynamic_cast<TStaticText*>(FindSubView(ItemTag(slot)));
        if (!text) continue;
        text->SetTextStyle(MakeTextStyle(0, 9, 6), true);
        if (fItems[static_cast<std::size_t>(slot)] > 0) {
            text->SetTextFromList(kTerrainItemList, fItems[static_cast<std::size_t>(slot)], false);
            text->SetShown(true, false);
            text->SetEnable(true, false);
        } else {
            text->SetShown(false, true);
            text->SetEnable(false, false);
        }
        // Slots 0 to 6 are aligned left and those from 7 on right.
        text->SetJustification(slot <= 6 ? kLinkJustification : kJustRight, false);
    }
    for (const std::int32_t tag : {MakeId("tile"), MakeId("til2")}) {
        // The tile views are given only the number; they look up the tile's record when they draw.
        if (auto* view = dynamic_cast<TLonelyTileView*>(FindSubView(tag))) view->fTile = tile;
    }
    // Looked up before the call of ShowItem below, which writes the explanation into it.
    fInfo = dynamic_cast<TDeluxeText*>(FindSubView(MakeId("info")));
    if (fInfo) fInfo->SetStyleAndColor(MakeTextStyle(0, 9, 3), false);
    if (auto* title = dynamic_cast<TStaticText*>(FindSubView(MakeId("titl")))) {
        Present(title, true, false, kJustCenter, SubjectStyle());
        std::string text;
        const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
        // A sea tile is titled with its sea zone, a land tile with its owner and province. With
        // neither, the text stays empty and clears the title of the tile shown before.
        if (record && record->fTerrain == kTerrainSea) {
            if (const TZone* zone = gOcean ? gOcean->TileToSeaZone(tile) : nullptr) zone->GetName(text);
        } else if (record && record->fProvince >= 0) {
            const ProvinceRec* province = gMapMgr->GetProvince(record->fProvince);
            std::string provinceName;
            gMapMgr->GetProvinceName(record->fProvince, provinceName);
            // A province without a record is given owner -1.
            text = ExpandTextTemplate(GetGameString(kPlaceList, kPlaceEntry),
                                      {CountryDisplayName(province ? province->fOwner : -1), provinceName});
        }
        title->SetText(text, false);
    }
    ShowItem(0);
}

void TTerrainHelpPicture::ShowItem(std::int16_t index) {
    if (index < 0 || index >= kItemSlots) return;
    // 0 in an empty slot; the heading and the explanation are then cleared.
    const std::int16_t item = fItems[static_cast<std::size_t>(index)];
    if (auto* heading = dynamic_cast<TStaticText*>(FindSubView(MakeId("item")))) {
        Present(heading, true, false, kJustCenter, SubjectStyle());
        // A slot without an item (a tile with nothing to tell) names nothing.
        if (item > 0) heading->SetTextFromList(kTerrainItemList, item, false);
        else heading->SetText(std::string(), false);
    }
    for (int slot = 0; slot < kItemSlots; ++slot) {
        if (auto* text = dynamic_cast<TStaticText*>(FindSubView(ItemTag(slot)))) {
            // Every slot is styled anew, which takes the mark off the one chosen before.
            text->SetTextStyle(slot == index ? ChosenLinkStyle() : LinkStyle(), true);
        }
    }
    if (fInfo) {
        // The explanation's index is one less than the item's number, unlike the heading's: item
        // 16 takes its heading from entry 16 and its explanation from index 15.
        fInfo->SetText(item > 0 ? GetGameString(kTerrainTextList, static_cast<std::int16_t>(item - 1)) : std::string(), true);
        fInfo->SetShown(true, true);
    }
}

void TTerrainHelpPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TControl::DoEvent(eventNumber, source, data);
    if (eventNumber != kHelpTextClickEvent) return;
    const auto* view = dynamic_cast<TView*>(source);
    // A source that is no view, or whose id is not an item's, gives -1 and the click changes
    // nothing.
    const std::int16_t slot = view ? ItemSlotOf(view->GetId()) : -1;
    if (slot >= 0) ShowItem(slot);
}

// --- the lonely tile -------------------------------------------------------------------------

void TLonelyTileView::Draw(const Rect&) {
    RGBForeColor(0x01000000u | 255u);
    // Both tile views show the tile's terrain frame of the sprite-strip manager's tile-art
    // world. A sea tile has no frame of its own there: it is drawn as the close-up map draws
    // it, its decoration's frame and its shore, into a scratch square copied as the frame is.
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    GWorldPtr art = gMacViewMgr ? gMacViewMgr->fTileArtWorld : nullptr;
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(fTile) : nullptr;
    // Without a port, the tile art or the tile's record, nothing is copied.
    if (port && art && record) {
        const Rect destination = ViewCopyDestination(*this, port);
        if (record->fTerrain == kTerrainSea) {
            const Rect square{0, 0, kTileArtCell, kTileArtCell};
            // When the scratch world cannot be made, the sea tile is left undrawn.
            if (GWorldPtr scratch = MakeOffscreenWorld(8, square)) {
                DrawTileGround(fTile, WorldPixels(art), WorldPixels(scratch), 0, 0);
                const Rect source = WorldRowsRect(square, scratch);
                CopyBits(&scratch->portBits, &port->portBits, &source, &destination, kCopyMode, nullptr);
                // Freed only after the copy, which reads its pixels.
                DisposeGWorld(scratch);
            }
        } else {
            // Goes into the rectangle unscaled, so it is an offset in pixels and not a frame's
            // index: the frame after offset 0 is at 64.
            const int frame = gMapMgr->TerrainArtFrame(fTile);
            const Rect source = WorldRowsRect(Rect::FromSize(frame, 0, kTileArtCell, kTileArtCell), art);
            CopyBits(&art->portBits, &port->portBits, &source, &destination, kCopyMode, nullptr);
        }
    }
    RGBBackColor(0x01000000u | 19u);
}
