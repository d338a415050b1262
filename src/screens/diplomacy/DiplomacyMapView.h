#pragma once
// TDiplomacyMapView: the political world map of the diplomacy screen (template 2008), and
// the base of the council screen's map.
//
// The map is 540 by 300 pixels at 5 pixels per tile inside the view's map rect (49, 45,
// 589, 345). Every country is a filled shape: a 1-bit mask (CountryMask) built once from the
// country's small region of the sprite-strip manager, filled through its mask from a
// pattern picture (political), in one colour per relation level (relations) or per treaty
// status (treaties), and outlined. The colouring is kept in a 540 by 300 world of the view's
// own, rebuilt only when the colouring asked for differs from the one it holds (the state
// becomes stale when the selection or the panel changes).
//
// Markers (16 by 16 cells of the diplomacy marker strip, picture 804) show, for the
// selected country, its grants (mode 1), trade policies (mode 2) or pending proposals
// (mode 4) toward every country, and its consulates and embassies; in council mode (5)
// each province that voted shows a small marker in its vote's colour.
//
// A click on a country either selects it or carries out the action the side panel chose
// (click action and parameter, set by the panels): a proposal, a grant, a trade policy, a
// consulate or an embassy, each through the diplomacy manager's CanPropose and the great
// power's operations; repeating the same action on the same country cancels it. A refusal
// shows the manager's reason as a notice and plays nothing.
//
// Two developer hooks (an embassy for free with Alt, a developer window with the right
// Windows key) work only in developer mode and never in a network game, where a client
// would change its copy of the game behind the host.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/Picture.h"
#include "gfx/QDTypes.h"

class TPanelView;

// The political map's geometry.
inline constexpr Rect kDiplomacyMapRect{49, 45, 589, 345};
inline constexpr std::int32_t kDiplomacyMapWidth = 540;
inline constexpr std::int32_t kDiplomacyMapHeight = 300;
inline constexpr std::int32_t kDiplomacyTilePixels = 5;

// The point of the political map where tile t (row x 108 + column) lies.
Point DiplomacyTilePoint(std::int32_t tile);

// One country's 1-bit mask: bit k of byte b of a row is the pixel at x = left + 8 b + k
// (least significant bit first); the width is rounded up to a multiple of 8.
struct CountryMask {
    Rect bounds{0, 0, 0, 0};
    std::vector<std::uint8_t> bits;
    std::int32_t RowBytes() const { return (bounds.right - bounds.left) / 8; }
    bool Test(std::int32_t x, std::int32_t y) const;
    bool Empty() const { return bits.empty(); }
};

// The mask of a region (null or empty: an empty mask).
CountryMask BuildCountryMask(RgnHandle region);

// The marker cell of a grant value (mode 1), of a trade policy (mode 2) and of a pending
// proposal code (mode 4); -1 for none.
std::int16_t GrantMarkerCell(std::int16_t grant);
std::int16_t TradePolicyMarkerCell(std::int16_t policy);
std::int16_t ProposalMarkerCell(std::int16_t code);
// The colour code of a treaty status on the treaty map.
std::int16_t TreatyColourCode(std::int16_t status);

class TDiplomacyMapView : public TPicture {
    KV_DECLARE_CLASS(TDiplomacyMapView)

public:
    static constexpr std::int32_t kPanelCount = 5;
    static constexpr std::int16_t kCountries = 23;
    static constexpr std::int16_t kProvinces = 384;
    // Modes.
    static constexpr std::int32_t kModePolitical = 0;
    static constexpr std::int32_t kModeRelations = 1;
    static constexpr std::int32_t kModeTrade = 2;
    static constexpr std::int32_t kModeTreaties = 4;
    static constexpr std::int32_t kModeCouncil = 5;
    static constexpr std::int32_t kColouringStale = 6;
    // Click actions.
    static constexpr std::int32_t kActionNone = 0;
    static constexpr std::int32_t kActionOwnCountry = 1;
    static constexpr std::int32_t kActionSelect = 13;
    // Sounds and texts.
    static constexpr std::int16_t kActionSound = 4000;
    static constexpr std::int16_t kRefusalList = 10068;
    // The refusals of a choice the great power did not take: what it costs is more than the
    // treasury holds ([1] the cost), or it cannot be done.
    static constexpr std::int16_t kCostRefusalEntry = 11;
    static constexpr std::int16_t kCannotBeDoneEntry = 3;
    // The refusal for want of contact reads entry 0 for an invitation or a pact, which need
    // an embassy, and this entry for a grant, which needs a consulate or an embassy.
    static constexpr std::int16_t kNoContactForGrantEntry = 12;
    static constexpr std::int16_t kPanelTextList = 10035;
    static constexpr std::int16_t kMarkerStripPicture = 804;
    static constexpr std::int16_t kFirstPattern = 600;
    static constexpr std::int16_t kMinorPattern = 699;
    // The rect the grants panel's committed figure is drawn in.
    static constexpr Rect kGrantFigureRect{460, 380, 500, 400};
    // The text sizes of the countries' names, largest first.
    static constexpr std::array<std::int16_t, 2> kLabelSizes{10, 9};

    TDiplomacyMapView();
    TDiplomacyMapView(const TDiplomacyMapView& other);
    ~TDiplomacyMapView() override;

    void Free() override;
    void FinishCreate(std::int32_t context) override;
    void Close() override;
    void Draw(const Rect& area) override;
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    virtual void DrawPoliticalMap(const Rect& area);
    virtual void InvalidateCountries();
    virtual void DrawTreatyMap(std::int16_t country, const Rect& area);
    virtual std::int16_t CountryCount() const { return kCountries; }
    virtual void DrawRelationsMap(std::int16_t country, const Rect& area);
    // Copies the picture through the country's mask into the view's world and outlines it.
    virtual void FillCountry(std::int16_t country, std::int16_t picture);

    // The masks, rects and province votes of the running game; the acting, selected and
    // clicked country become the local player's.
    void InitMap();
    void SetUpPanels();
    void DrawLabels();
    void DrawMarkers(const Rect& area);
    void DrawCouncilMarkers();
    // The click action for a click at the point (and the clicked country stored).
    std::int32_t HitTestCountry(Point point);
    void SelectPanel(std::int32_t index);
    void SetMode(std::int32_t mode);
    // The notice of a choice the diplomacy manager refused, by its reason; a refusal for want
    // of contact says what contact the click action needs.
    void ShowProposalRefusal(std::int32_t action);
    // The notice of a choice the manager allowed and the great power did not take: the
    // treasury cannot pay its cost (or, with no cost, it cannot be done).
    void ShowCostRefusal(std::int32_t cost);

    // --- state the panels and tests use ---------------------------------------------------
    std::int32_t GetMode() const { return fMode; }
    void SetModeQuiet(std::int32_t mode) { fMode = mode; }
    std::int16_t GetActingCountry() const { return fActingCountry; }
    std::int16_t GetSelectedCountry() const { return fSelectedCountry; }
    std::int16_t GetClickedCountry() const { return fClickedCountry; }
    std::int32_t GetClickAction() const { return fClickAction; }
    void SetClickAction(std::int32_t action) { fClickAction = action; }
    std::int16_t GetActionParameter() const { return fActionParameter; }
    void SetActionParameter(std::int16_t parameter) { fActionParameter = parameter; }
    std::int32_t GetShownPanel() const { return fShownPanel; }
    std::int32_t GetColouringState() const { return fColouringState; }
    void MarkColouringStale() { fColouringState = kColouringStale; }
    std::int16_t GetVoteTick() const { return fVoteTick; }
    void SetVoteTick(std::int16_t tick) { fVoteTick = tick; }
    const CountryMask& Mask(std::int16_t country) const { return fMasks[static_cast<std::size_t>(country)]; }
    const Rect& FlagRect(std::int16_t country) const { return fFlagRects[static_cast<std::size_t>(country)]; }
    const Rect& LabelRect(std::int16_t country) const { return fLabelRects[static_cast<std::size_t>(country)]; }
    // The box the name was last written in, rim and margin included (empty before).
    const Rect& NameBox(std::int16_t country) const { return fNameBoxes[static_cast<std::size_t>(country)]; }
    std::int16_t LabelSize(std::int16_t country) const { return fLabelSizes[static_cast<std::size_t>(country)]; }
    const Rect& CapitalRect(std::int16_t country) const { return fCapitalRects[static_cast<std::size_t>(country)]; }
    const Rect& VoteRect(std::int16_t province) const { return fVoteRects[static_cast<std::size_t>(province)]; }
    bool HasVote(std::int16_t province) const { return fVoteFlags[static_cast<std::size_t>(province)] != 0; }
    TPanelView* Panel(std::int32_t index) const { return fPanels[static_cast<std::size_t>(index)]; }
    // The view's own colouring world (null before the first colouring).
    GWorldPtr ColouringWorld() const { return fWorld; }
    // The name a label shows: a colony's founding name, else the display name.
    static std::string LabelName(std::int16_t country);
    // The largest vote order of the provinces in the last council (0 when none is above 0).
    static std::int16_t LastVoteOrder();

protected:
    // A name set in the labels' face with its rim, kept while its name, size and face stay the
    // same: a cell is 0 (the map's ground), 1 (a letter) or 2 (the rim); width 0 when the name
    // sets nothing.
    struct NameStamp {
        std::string name;
        std::int16_t size = 0;
        const void* face = nullptr;
        std::int32_t width = 0, height = 0, ascent = 0;
        std::vector<std::uint8_t> cells;
    };

    // The colouring world (made on first use); null when it cannot be made.
    GWorldPtr World();
    // Copies the area of the colouring world to the view.
    void CopyWorld(const Rect& area);
    // Fills the country's mask in one palette index, then its outline in code 63.
    void FillMaskColour(std::int16_t country, std::uint8_t index);
    void OutlineCountry(std::int16_t country);
    // The label's size and rectangle: the name (LabelName) in the largest of kLabelSizes that
    // fits the country across its centre tile, centred there and kept inside where it fits.
    void PlaceLabel(std::int16_t country, Point centre);
    // What the name written on the label covers of the map (its letters, rim and margin).
    Rect InkedLabel(std::int16_t country, const Rect& label) const;
    // A label that a marker's place (FlagRect, CapitalRect of any country) would cover moved
    // where the markers and the other names cover least of it, as near its place as it can.
    void MoveLabelClearOfMarkers(std::int16_t country, Point centre);
    // Writes the name in the labels' face at `size`, its baseline's left end at `at` (view
    // coordinates), in palette index `text`, standing in a one-pixel rim of index `rim` round
    // the outside of its letters, into the colouring world. Answers the box it wrote in. The
    // stamp holds the name as set the last time and is set again when it differs.
    Rect DrawRimmedName(NameStamp& stamp, const std::string& name, std::int16_t size, Point at, std::uint8_t text,
                        std::uint8_t rim);
    void FrameSelected();
    // The names copied again from the colouring world where they meet the area: they lie
    // over the selected country's frame, which runs along borders a name may cross.
    void CopyNames(const Rect& area);
    // The pattern picture, kept from its first colouring until the view closes (null when the
    // library lacks it; a missing picture is asked for again the next time).
    PicHandle Pattern(std::int16_t picture);
    void ReleasePatterns();
    // Draws marker cell `cell` of the strip into `where` (global coordinates of the port).
    void DrawMarkerCell(std::int16_t cell, const Rect& where);
    // The great power acting, as the object whose operations carry out a click.
    void CarryOut(std::int32_t action);
    void RefreshToolBar();

    std::int16_t fActingCountry = 0;
    std::int32_t fMode = kModePolitical;
    std::int16_t fSelectedCountry = 0;
    RgnHandle fAllCountries = nullptr;
    std::array<TPanelView*, kPanelCount> fPanels{};
    std::int32_t fShownPanel = 0;
    std::int32_t fClickAction = kActionSelect;
    std::int16_t fActionParameter = 0;
    std::int16_t fClickedCountry = -1;
    std::array<Rect, kCountries> fFlagRects{};
    std::array<Rect, kCountries> fLabelRects{};
    std::array<Rect, kCountries> fNameBoxes{};
    std::array<std::int16_t, kCountries> fLabelSizes{};
    std::array<Rect, kCountries> fCapitalRects{};
    std::int32_t fColouringState = kColouringStale;
    std::int16_t fVoteTick = 0;
    std::array<std::int32_t, kProvinces> fVoteFlags{};
    std::array<Rect, kProvinces> fVoteRects{};
    std::array<CountryMask, kCountries> fMasks{};
    // Each mask's outline (the pixels inside with a neighbour outside, view coordinates, row
    // by row), made with the masks.
    std::array<std::vector<Point>, kCountries> fOutlines{};
    std::array<NameStamp, kCountries> fNameStamps{};
    std::vector<std::pair<std::int16_t, PicHandle>> fPatterns;
    GWorldPtr fWorld = nullptr;
};
