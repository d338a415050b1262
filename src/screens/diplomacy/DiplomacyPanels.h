#pragma once
// The side panels of the diplomacy screen (template 2008) and its map key.
//
// A panel is a subview of the map view (TDiplomacyMapView). When the map view shows it, it
// is activated: it resets its radio buttons and tells the map view what a click on a
// country does (the click action and its parameter). Its radio buttons change that action:
// the treaties panel chooses a proposal (2..6) or a consulate (14) or embassy (15), the
// grants panel an amount (parameter 0..3) given once (7) or every turn (8), the trade panel
// a policy level (parameter 95, 90, 75, 50, 25, 0 or 300; action 9, or 11 for the boycott).
// The information panel selects countries (13) and chooses the map's colouring overlay; it
// keeps the trade key's icons of the selected country. Each panel draws its captions with a
// one-pixel shadow.

#include <array>
#include <cstdint>

#include "framework/Control.h"
#include "framework/Picture.h"
#include "framework/View.h"

class TDiplomacyMapView;

class TPanelView : public TView {
    KV_DECLARE_CLASS(TPanelView)

public:
    TPanelView() = default;
    TPanelView(const TPanelView& other) = default;

    // The superview becomes the owner; the panel's own help text is cleared.
    void FinishCreate(std::int32_t context) override;
    virtual void Activate() {}
    TDiplomacyMapView* Owner() const { return fOwner; }

protected:
    // A caption with its shadow (screen coordinates), in the style's size.
    void Caption(const std::string& text, std::int32_t h, std::int32_t v, std::int16_t size,
                 std::int32_t justification = 0);
    // Selects the member `member` of the cluster `cluster` of this panel.
    void SelectMember(std::int32_t cluster, std::int32_t member);
    // The view with the tag inside the panel (never the panel itself), or null.
    TView* FindButton(std::int32_t tag);
    // Gives the buttons their help texts from list 10035, `first` onwards.
    void HelpTexts(std::initializer_list<std::int32_t> tags, std::int16_t first);

    TDiplomacyMapView* fOwner = nullptr;
};

class TInfoPanelView : public TPanelView {
    KV_DECLARE_CLASS(TInfoPanelView)

public:
    TInfoPanelView() { fIcons.fill(-1); }
    TInfoPanelView(const TInfoPanelView& other) = default;

    void FinishCreate(std::int32_t context) override;
    void Draw(const Rect& area) override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void Activate() override;
    // The trade key's icons of the country: the finished goods a great power sold in the
    // last trade (the market's export figures), or the raw materials a minor has most
    // undeveloped deposits of; -1 in the entries left over.
    virtual void SetCountry(std::int16_t country);

    std::int32_t GetOverlay() const { return fOverlay; }
    const std::array<std::int16_t, 4>& Icons() const { return fIcons; }

private:
    void ChooseOverlay(std::int32_t overlay);

    std::int32_t fOverlay = 0;
    std::array<std::int16_t, 4> fIcons{};
};

class TTreatiesView : public TPanelView {
    KV_DECLARE_CLASS(TTreatiesView)

public:
    TTreatiesView() = default;
    TTreatiesView(const TTreatiesView& other) = default;
    void FinishCreate(std::int32_t context) override;
    void Draw(const Rect& area) override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void Activate() override;
};

class TGrantsView : public TPanelView {
    KV_DECLARE_CLASS(TGrantsView)

public:
    TGrantsView() = default;
    TGrantsView(const TGrantsView& other) = default;
    void FinishCreate(std::int32_t context) override;
    void Draw(const Rect& area) override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void Activate() override;
};

class TTradePanelView : public TPanelView {
    KV_DECLARE_CLASS(TTradePanelView)

public:
    TTradePanelView() = default;
    TTradePanelView(const TTradePanelView& other) = default;
    void FinishCreate(std::int32_t context) override;
    void Draw(const Rect& area) override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void Activate() override;
};

class TCouncilPanelView : public TPanelView {
    KV_DECLARE_CLASS(TCouncilPanelView)

public:
    TCouncilPanelView() = default;
    TCouncilPanelView(const TCouncilPanelView& other) = default;
    void Draw(const Rect& area) override;
};

// The key under the information panel's overlay buttons: its picture, the captions of the
// colouring the map shows, and on the trade key the commodity icons of the information panel
// for the selected country (none for a colony).
class TMapKey : public TPicture {
    KV_DECLARE_CLASS(TMapKey)

public:
    // Where the trade key's first icon stands on the screen; the others follow to its right.
    static constexpr Point kIconsAt{436, 393};
    static constexpr std::int16_t kIconWidth = 32;
    static constexpr std::int16_t kIconHeight = 24;

    TMapKey() = default;
    TMapKey(const TMapKey& other) = default;

    void Draw(const Rect& area) override;
    // The kind (0 political, 1 relations, 2 trade, 4 treaties) and its picture.
    void SetKind(std::int16_t kind, bool redraw);
    std::int16_t GetKind() const { return fKind; }
    static std::int16_t PictureOfKind(std::int16_t kind);

private:
    // The icons of the panel's list, each the cell of the commodity icon strip, the key
    // colour left out.
    void DrawIcons(const TInfoPanelView& info, std::int16_t country);

    std::int16_t fKind = 0;
};

// A radio-style control that shows its state by a frame: while on, a black rectangle one
// pixel in from its top left with a white one a pixel up and left of it. A click turns it on;
// events 31 and 32 turn it on and off (redrawn), 12 turns it on quietly; each only while it
// is enabled. No shipped screen places one.
class TFrameRadioView : public TControl {
    KV_DECLARE_CLASS(TFrameRadioView)

public:
    TFrameRadioView() = default;
    TFrameRadioView(const TFrameRadioView& other) = default;

    void Draw(const Rect& area) override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};

// The great powers' three scores (military, relations, land and workforce) as bars side by
// side, a row of 52 pixels for each power in the game, its name under them. Made, it has
// the diplomacy manager compute the scores afresh, gives the window's tabs 'tab0'..'tab6'
// their help and the info bar 'curs' its colours. No shipped screen places one.
class TScoreGraph : public TView {
    KV_DECLARE_CLASS(TScoreGraph)

public:
    static constexpr std::int32_t kRowHeight = 52;
    static constexpr std::int32_t kBarHeight = 36;

    TScoreGraph() = default;
    TScoreGraph(const TScoreGraph& other) = default;

    void FinishCreate(std::int32_t context) override;
    void Draw(const Rect& area) override;
};

// The trade policy levels of the trade panel's buttons 'traa'..'trag', and the action a
// level gives (9, or 11 for the boycott 300).
inline constexpr std::array<std::int16_t, 7> kTradePolicyLevels = {95, 90, 75, 50, 25, 0, 300};
std::int32_t TradeLevelAction(std::int16_t level);
