/*
 * Manages the picture that a unit list draws from, and the check boxes that show pieces of it. A
 * page calls BeginFill to get the picture, adds its lines, then calls EndFill to lay them out and
 * show the first page. The picture stays with the page until it closes, is freed or destroyed, or
 * starts another fill; each of these goes through GiveBackScratch. A check box holds only a
 * pointer to the picture and an x offset, which moves by one box width as its state changes.
 */
#include "screens/army/MilitaryPage.h"

#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "host/DisplayMgr.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/map/MapDialog.h"
#include "screens/map/MapUberPicture.h"
#include "screens/toolbar/BarDrawing.h"

KV_IMPLEMENT_CLASS(TMilitaryPageView, TPageView)
KV_IMPLEMENT_CLASS(TArmyCheckBox, TControl)

namespace {

constexpr std::int16_t kUnitNamesList = 10054;
constexpr std::int16_t kCloseHelp = 5;
constexpr std::int32_t kToggleEvent = 33;
constexpr std::int32_t kCheckBoxEvent = 4;
// The rows of the scratch picture that hold the unit pictures.
constexpr std::int32_t kPictureRows = 48;

} // namespace

// --- the military page ---------------------------------------------------------------------

TMilitaryPageView::TMilitaryPageView(const TMilitaryPageView& other) : TPageView(other) {}

// Does nothing after a Close or Free, since the scratch pointer is null by then.
TMilitaryPageView::~TMilitaryPageView() { GiveBackScratch(); }

void TMilitaryPageView::FinishCreate(std::int32_t context) {
    TPageView::FinishCreate(context);
    if (TWindow* window = GetWindow())
        if (TView* okay = window->FindSubView(MakeId("okay"))) SetViewHelpFromList(kUnitNamesList, kCloseHelp, okay);
    SetViewHelpText("", this);
}

// Looked up afresh at each call, so that GiveBackScratch can tell whether the lender is still the
// map on show.
TMapDialog* TMilitaryPageView::CloseUpMap() const {
    auto* screen = dynamic_cast<TMapUberPicture*>(FindMainSubview(kMainViewId));
    return screen ? screen->fCloseUp : nullptr;
}

void TMilitaryPageView::BeginFill(std::int16_t picture, std::int16_t width, std::int16_t height) {
    // A page filled a second time first lets go of its old picture; otherwise one it made itself
    // would be lost.
    GiveBackScratch();
    if (TMapDialog* map = CloseUpMap(); map && map->StripWorld()) {
        fLender = map;
        fScratch = map->StripWorld();
        // Marks the strip as lent out; GiveBackScratch clears the mark.
        map->fStripBorrowed = 1;
    } else {
        fScratch = MakeOffscreenWorld(8, Rect{0, 0, width, height});
    }
    PicHandle art = GetPicture(picture);
    if (!art || !*art || !(*art)->dib) {
        // A handle without usable image data is still released. The page keeps its scratch
        // picture, only without unit art in it.
        if (art) DisposePicture(art);
        return;
    }
    // The picture at its own size: the strip is wide enough for every page's pictures.
    const Rect frame = (*art)->picFrame;
    // Moves the frame to the origin, because the check boxes count their offsets from x 0 of the
    // scratch picture.
    const Rect at{0, 0, frame.width(), frame.height()};
    DrawInWorld(fScratch, [&] { DrawPicture(art, &at); });
    DisposePicture(art);
}

void TMilitaryPageView::EndFill() {
    fPageState = kFilled;
    Paginate();
    ShowPage(1);
    // Only the nearest enclosing book is told; a page outside a book skips this.
    for (TView* holder = GetSuperView(); holder; holder = holder->GetSuperView())
        if (auto* book = dynamic_cast<TBook*>(holder)) {
            book->UpdatePageCorners(1);
            break;
        }
}

void TMilitaryPageView::GiveBackScratch() {
    if (!fScratch) return;
    // The map that lent the strip gets it back while it is still the shown one; a map that
    // went away meanwhile took its strip with it.
    if (fLender && fLender == CloseUpMap()) {
        fLender->fStripBorrowed = 0;
        // The unit pictures have overwritten the strip, so tiles cached there no longer match what
        // the map expects.
        fLender->ClearTileCache();
        fLender->ForceRedraw();
    } else if (!fLender) {
        // Only a picture the page made itself is disposed of; a borrowed one belongs to its map.
        DisposeGWorld(fScratch);
    }
    // Clearing both pointers makes further calls harmless and lets the next fill choose its source
    // anew.
    fScratch = nullptr;
    fLender = nullptr;
}

void TMilitaryPageView::Close() {
    TPageView::Close();
    GiveBackScratch();
}

void TMilitaryPageView::Free() {
    GiveBackScratch();
    TPageView::Free();
}

TMilitaryPageView* EnclosingMilitaryPage(TView* view) {
    for (TView* holder = view; holder; holder = holder->GetSuperView())
        if (auto* page = dynamic_cast<TMilitaryPageView*>(holder)) return page;
    return nullptr;
}

GWorldPtr UnitBarWorld() {
    // The second of the sprite-strip manager's picture worlds.
    return gMacViewMgr ? gMacViewMgr->fPictureWorlds[1] : nullptr;
}

// --- the unit check box --------------------------------------------------------------------

void TArmyCheckBox::FinishCreate(std::int32_t context) {
    TControl::FinishCreate(context);
    SetEventNumber(kCheckBoxEvent);
}

void TArmyCheckBox::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kToggleEvent) {
        Toggle();
        return;
    }
    TControl::DoEvent(eventNumber, source, data);
}

void TArmyCheckBox::SetValue(std::int32_t value, bool redraw) {
    if (value == GetValue()) return;
    // The control stores the value without repainting, so the picture is moved first and painted
    // once.
    TControl::SetValue(value, false);
    UpdatePicture(redraw);
}

void TArmyCheckBox::SetChecked(bool checked, bool redraw) {
    if ((fChecked != 0) == checked) return;
    fChecked = checked ? 1 : 0;
    UpdatePicture(redraw);
}

void TArmyCheckBox::UpdatePicture(bool redraw) {
    // The checked flag and the control's value are separate, and either one is enough to show the
    // checked piece.
    const bool wanted = fChecked != 0 || GetValue() != 0;
    // The shown state records which piece the offset points at, so each change moves it just once.
    // With a box 64 wide, 384 becomes 448 and then 384 again; repeated calls in the same state
    // leave it alone.
    if (wanted && fShownState == 0) {
        fPictureOffset += fSize.h;
        fShownState = 1;
    } else if (!wanted && fShownState != 0) {
        fPictureOffset -= fSize.h;
        fShownState = 0;
    } else {
        return;
    }
    ForceRedraw();
    // The box is marked for repainting in any case; `redraw` only decides whether the window does
    // so at once.
    if (redraw) UpdateNow();
}

void TArmyCheckBox::Toggle() { SetChecked(!IsChecked(), true); }

void TArmyCheckBox::ToggleFrom(bool state, bool redraw) {
    // ToggleFrom(true) clears a checked box and leaves an unchecked one as it is.
    if (IsChecked() == state) SetChecked(!state, redraw);
}

void TArmyCheckBox::UpdateNow() {
    if (TWindow* window = GetEnclosingWindow()) window->Update();
}

void TArmyCheckBox::Draw(const Rect&) {
    if (!fSource) return;
    // A garrison box is 49 high but shows 48 rows; a roster box, 45 high, shows 45.
    const std::int32_t height = fSize.v < kPictureRows ? fSize.v : kPictureRows;
    const Rect source{fPictureOffset, 0, fPictureOffset + fSize.h, height};
    const Rect local{0, 0, fSize.h, height};
    CopyWorldPart(*this, fSource, source, local, true);
}
