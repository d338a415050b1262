#pragma once
// The unit lists of the map screens are book pages of lines, one line per unit, whose
// check boxes show unit pictures. TMilitaryPageView is the page they share: while it is
// filled and shown it borrows the close-up map's tile strip as a scratch picture holding
// the unit pictures, and gives it back when the page closes (the map then paints every
// tile afresh). Without a close-up map (a page opened on its own) the page makes a
// scratch picture of its own and frees it when it closes.
//
// TArmyCheckBox is a unit's picture as a check box: it shows a piece of the page's scratch
// picture, the released piece at its picture offset and the checked piece one box width
// to the right.

#include <cstdint>

#include "framework/Book.h"
#include "framework/Control.h"
#include "gfx/QDTypes.h"

class TMapDialog;

class TMilitaryPageView : public TPageView {
    KV_DECLARE_CLASS(TMilitaryPageView)

public:
    // Page states.
    static constexpr std::int16_t kEmpty = 0;
    static constexpr std::int16_t kFilled = 2;

    TMilitaryPageView() = default;
    // The copy holds no scratch picture.
    TMilitaryPageView(const TMilitaryPageView& other);
    ~TMilitaryPageView() override;

    // The window's "okay" gets its hover help; the page has none.
    void FinishCreate(std::int32_t context) override;
    // As a page, then the strip goes back to the close-up map, which empties its tile cache.
    void Close() override;
    // Gives back the strip if the page still holds it, then as a page.
    void Free() override;

    // Takes the close-up map's strip (or makes a scratch picture of that size) and draws the
    // picture into its top-left corner.
    virtual void BeginFill(std::int16_t picture, std::int16_t width, std::int16_t height);
    // The page is filled: paginated, page 1 shown and the book's corners brought up to date.
    virtual void EndFill();

    // The scratch picture the lines' check boxes draw from; null outside a fill.
    GWorldPtr Scratch() const { return fScratch; }
    std::int16_t PageState() const { return fPageState; }

protected:
    // The close-up map of the map screen; null when no map screen is shown.
    virtual TMapDialog* CloseUpMap() const;
    void GiveBackScratch();

    GWorldPtr fScratch = nullptr;
    TMapDialog* fLender = nullptr; // the map that lent the strip; null when the page made its own
    std::int16_t fPageState = kEmpty;
};

// The military page that holds the view (the view itself included); null outside one.
TMilitaryPageView* EnclosingMilitaryPage(TView* view);
// The picture world of picture 801 that the lines' bars and marks come from; null before
// the sprite strips are loaded.
GWorldPtr UnitBarWorld();

class TArmyCheckBox : public TControl {
    KV_DECLARE_CLASS(TArmyCheckBox)

public:
    TArmyCheckBox() = default;
    TArmyCheckBox(const TArmyCheckBox& other) = default;

    // Event number 4 (a click toggles the box, then tells the superview).
    void FinishCreate(std::int32_t context) override;
    // 33 (the click's toggle): Toggle, and no further; other events as a control.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The box-sized piece at the picture offset of the source picture's top rows, keyed
    // (index 16 stays out); nothing without a source.
    void Draw(const Rect& area) override;
    void SetValue(std::int32_t value, bool redraw) override;

    bool IsChecked() const { return fChecked != 0; }
    virtual void SetChecked(bool checked, bool redraw);
    // Moves the picture offset to the checked or the released piece as the state asks.
    virtual void UpdatePicture(bool redraw);
    virtual void Toggle();
    // Toggles only when the box is in `state`.
    virtual void ToggleFrom(bool state, bool redraw);
    // The enclosing window repaints at once.
    virtual void UpdateNow();

    void SetSource(GWorldPtr source) { fSource = source; }
    void SetPictureOffset(std::int32_t offset) { fPictureOffset = offset; }
    std::int32_t GetPictureOffset() const { return fPictureOffset; }
    // 1 while the checked piece is shown.
    std::int32_t GetShownState() const { return fShownState; }

private:
    std::int32_t fChecked = 0;
    std::int32_t fPictureOffset = 0;
    std::int32_t fShownState = 0;
    GWorldPtr fSource = nullptr; // not owned
};
