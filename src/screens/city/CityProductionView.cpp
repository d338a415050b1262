/*
 * Draws the city into an offscreen world and turns pointer and click positions into hover texts,
 * building windows and construction dialogs. FinishCreate builds the click regions and smoke, then
 * SetUp binds the city and reopens the remembered windows. Draw recomposes the world when
 * fNeedsFullRedraw asks for it and otherwise copies from it. Arrays indexed by building number
 * hold the regions and open windows, and one drawing order serves both painting and hit testing.
 * ClosePanels writes window positions back to the city for the next SetUp, and Free releases what
 * the view holds.
 */
#include "screens/city/CityProductionView.h"

#include <chrono>
#include <ctime>
#include <string>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "economy/TechMgr.h"
#include "framework/Animation.h"
#include "framework/Animator.h"
#include "framework/Ids.h"
#include "framework/WorldMaker.h"
#include "framework/Window.h"
#include "framework/WorldRows.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/plat/Failure.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityLink.h"
#include "screens/city/CityScreenLink.h"
#include "screens/toolbar/UnitButtons.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"

KV_IMPLEMENT_CLASS(TCityProductionView, TNoHilitePicture)

namespace {

constexpr std::int16_t kOilTechnology = 19;
// Both numbers follow the pattern 7000 + 16 x stage + building for building 11: 7011 is stage 0
// and 7027 is stage 1.
constexpr std::int16_t kPowerPlantPending = 7011;
constexpr std::int16_t kPowerPlantBuilt = 7027;
constexpr std::int16_t kBuildingPictures = 7000;
constexpr std::int16_t kExpansionPictures = 7300;
constexpr std::int16_t kOutlinePictures = 7100;
constexpr std::int16_t kSmokePictures = 15000;
constexpr std::int16_t kHoverList = 10036;
constexpr std::int16_t kBuildingNames = 10009;
constexpr Point kClockCentre{531, 106};
// The city's ground: hovers outside it belong to the placards and tool bars.
constexpr Rect kHoverArea{51, 36, 590, 483};
constexpr std::int32_t kSmokeKeyBase = MakeId("smk0");

// Top left corner of each building's picture as x, y, indexed by building number. The same point
// places the click region and the hover area, so moving an entry moves all three. Buildings 6 and
// 11 share one anchor.
constexpr Point kAnchors[kBuildingCount] = {
    {200, 235}, {340, 300}, {281, 184}, {340, 266}, {87, 286}, {230, 310}, {340, 139}, {240, 35},
    {50, 220},  {50, 107},  {50, 35},   {340, 139}, {82, 35},  {300, 35},  {340, 44},  {150, 95},
};
constexpr std::int16_t kClickSounds[kBuildingCount] = {3002, 3003, 3004, 3005, 3000, 3001, 3006, 3010,
                                                       3011, 3012, 3013, 3007, 3008, 3009, 3014, 3035};
// Painted from first to last, so later entries cover earlier ones; BuildingAt walks it backwards
// to find the frontmost building. Every building must appear once, or it is neither drawn nor
// clickable.
constexpr std::array<std::int16_t, kBuildingCount> kDrawOrder{12, 13, 7, 10, 14, 15, 9, 6, 11, 2, 3, 8, 0, 1, 4, 5};

// The smoke of animated building j (0..6 the buildings of that number, 7 the power plant)
// at stage 1: two entries, each a rectangle in the picture's pixels and its frame count.
struct SmokeRow {
    Rect rect[2];
    std::int16_t frames[2];
};
constexpr SmokeRow kSmoke[8] = {
    {{{272, 252, 287, 266}, {0, 0, 0, 0}}, {12, 0}},
    {{{436, 346, 451, 361}, {0, 0, 0, 0}}, {12, 0}},
    {{{364, 183, 402, 235}, {389, 237, 462, 269}}, {24, 24}},
    {{{472, 282, 499, 334}, {442, 317, 464, 326}}, {25, 9}},
    {{{179, 324, 195, 342}, {180, 350, 210, 371}}, {12, 23}},
    {{{284, 374, 299, 388}, {273, 402, 322, 439}}, {12, 11}},
    {{{441, 152, 463, 170}, {0, 0, 0, 0}}, {7, 0}},
    {{{449, 173, 540, 249}, {0, 0, 0, 0}}, {12, 0}},
};
// Where the smoke rectangles stand on the screen relative to the table.
constexpr Point kSmokeOffset{50, 35};

// Ends of the clock hands relative to kClockCentre, indexed by hour and by five-minute step; a
// negative y points up.
constexpr std::int16_t kHourX[12] = {0, 1, 2, 2, 2, 1, 0, -2, -2, -2, -2, -1};
constexpr std::int16_t kHourY[12] = {-2, -2, -1, 1, 2, 2, 2, 2, 0, -1, -2, -2};
constexpr std::int16_t kMinuteX[12] = {0, 2, 3, 3, 2, 2, 0, -2, -3, -3, -2, -1};
constexpr std::int16_t kMinuteY[12] = {-3, -2, 0, 2, 3, 4, 3, 3, 0, -1, -3, -3};

// Smoke rows 0 to 6 match the building numbers, and row 7 stands for the power plant. Code that
// goes from a row to a city building has to pass through here.
std::int16_t AnimatedBuilding(std::int16_t j) { return j == 7 ? std::int16_t{kPowerPlant} : j; }

CityClockTime MachineTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return CityClockTime{local.tm_hour, local.tm_min};
}

// One source shared by every view, created on first use, so it does not depend on the order in
// which static objects are initialised.
TCityProductionView::ClockSource& ClockSourceSlot() {
    static TCityProductionView::ClockSource source = MachineTime;
    return source;
}

std::string ListText(std::int16_t list, std::int16_t entry) {
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, static_cast<std::int16_t>(entry + 1));
    return text;
}

bool LocalPowerHasOil() {
    TTechMgr* techs = TechMgr();
    TGreatPower* power = LocalGreatPowerObject();
    return techs && power && techs->State(kOilTechnology, power->Id()) == kTechInEffect;
}

// Expansion orders exist here for buildings 0 to kOilRefinery and lie in a row from
// kFirstExpansionOrder. Other buildings, and a missing order, count as nothing ordered.
std::int16_t ExpansionQuantity(TCity& city, std::int16_t building) {
    if (building < 0 || building > kOilRefinery) return 0;
    TProductionOrder* order = city.Order(static_cast<std::int16_t>(kFirstExpansionOrder + building));
    return order ? order->Quantity() : std::int16_t{0};
}

bool PowerPlantPending(const TCity& city) { return city.fPowerPlantPurchase != 0; }

} // namespace

// --- tables ---------------------------------------------------------------------------------

Point TCityProductionView::BuildingAnchor(std::int16_t building) {
    return IsBuilding(building) ? kAnchors[building] : Point{0, 0};
}

std::int16_t TCityProductionView::ClickSound(std::int16_t building) {
    return IsBuilding(building) ? kClickSounds[building] : std::int16_t{0};
}

const std::array<std::int16_t, kBuildingCount>& TCityProductionView::DrawOrder() { return kDrawOrder; }

bool TCityProductionView::SmokeEntry(std::int16_t j, std::int16_t k, Rect& rect, std::int16_t& frames) {
    if (j < 0 || j >= 8 || k < 0 || k >= 2) return false;
    const Rect& entry = kSmoke[j].rect[k];
    // An all-zero rectangle marks an unused second entry, and its right edge of 0 is what gives it
    // away. The outputs are left untouched in that case.
    if (entry.right < 1) return false;
    rect = entry;
    // Shifts from table to screen position: row 0, entry 0 runs from 272, 252 to 287, 266 and
    // becomes 322, 287 to 337, 301.
    OffsetRect(&rect, kSmokeOffset.h, kSmokeOffset.v);
    frames = kSmoke[j].frames[k];
    return true;
}

std::int16_t TCityProductionView::BuildingPicture(TCity& city, std::int16_t building) {
    if (!IsBuilding(building)) return 0;
    const std::int16_t stage = city.BuildingPictureStage(building);
    if (building == kPowerPlant) {
        // A pending purchase is enough to show the power plant at stage 0, and it also takes
        // precedence over the built picture at later stages.
        if (stage == 0 && !PowerPlantPending(city)) return 0;
        return PowerPlantPending(city) ? kPowerPlantPending : kPowerPlantBuilt;
    }
    const std::int16_t expansion = ExpansionQuantity(city, building);
    // An unbuilt factory shows up once an expansion is ordered: building 2 at stage 0 then falls
    // through to 7000 + 0 + 2 = 7002. Without an order the result is 0, which ComposeCity takes as
    // nothing to draw.
    if (stage <= 0 && !(building <= kOilRefinery && expansion > 0)) return 0;
    // A standing factory with an expansion on order switches to the other picture series: building
    // 0 at stage 1 gets 7300 + 16 + 0 = 7316 instead of 7016.
    if (stage > 0 && building <= kFurnitureFactory && expansion > 0 && city.IsFactoryBuilding(building))
        return static_cast<std::int16_t>(kExpansionPictures + 16 * stage + building);
    return static_cast<std::int16_t>(kBuildingPictures + 16 * stage + building);
}

void TCityProductionView::ClockIndexes(CityClockTime time, std::int16_t& hour, std::int16_t& minute) {
    // Integer division gives the five-minute step, and from step 7 (35 minutes) the hour hand
    // moves on to the next hour. 9:34 gives step 6 and hour 9, while 9:35 gives step 7 and hour
    // 10.
    minute = static_cast<std::int16_t>(time.minutes / 5);
    int h = time.hours + (minute > 6 ? 1 : 0);
    // Two rounds are needed because the step forward can reach 24: 23:40 becomes 24, then 12, then
    // 0. The result must stay within 0 to 11, since DrawClock uses it as a table index.
    for (int i = 0; i < 2 && h > 11; ++i) h -= 12;
    hour = static_cast<std::int16_t>(h);
}

// Hands back the previous source so that the caller can restore it. An empty function selects the
// machine's time. A view that has already read its clock keeps that reading.
TCityProductionView::ClockSource TCityProductionView::SetClockSource(ClockSource source) {
    ClockSource previous = ClockSourceSlot();
    ClockSourceSlot() = source ? std::move(source) : ClockSource(MachineTime);
    return previous;
}

// --- life -----------------------------------------------------------------------------------

void TCityProductionView::FinishCreate(std::int32_t context) {
    TNoHilitePicture::FinishCreate(context);
    SetCurrentCityView(this);
    // The local power's city stands in until SetUp names one. If there is none either, every stage
    // below counts as 0 and no smoke is created.
    if (!fCity) fCity = LocalCity();
    for (std::int16_t b = 0; b < kBuildingCount; ++b) {
        RgnHandle region = NewRgn();
        const std::int16_t stage = fCity ? fCity->BuildingPictureStage(b) : std::int16_t{0};
        // The outline depends on the building's stage at this moment: building 4 at stage 1 uses
        // picture 7100 + 16 + 4 = 7120. When the picture is missing the region stays empty, so it
        // holds no point, but the entry is still a valid handle.
        if (PicHandle outline = GetPicture(static_cast<std::int16_t>(kOutlinePictures + 16 * stage + b))) {
            if (*outline && (*outline)->dib) {
                PixMapRecord bits;
                // The pixel record borrows the picture's bitmap, so the outline has to be traced
                // before DisposePicture.
                bits.dib = (*outline)->dib;
                bits.bounds = (*outline)->picFrame;
                bits.pixelSize = (*outline)->dib->BitCount();
                BitmapOutlineRgn(region, &bits);
            }
            DisposePicture(outline);
        }
        // The traced outline is in the picture's own coordinates; the anchor moves it to where
        // ComposeCity paints the building.
        OffsetRgn(region, kAnchors[b].h, kAnchors[b].v);
        fRegions[static_cast<std::size_t>(b)] = region;
    }
    for (std::int16_t j = 0; j < 8; ++j) {
        const std::int16_t stage = fCity ? fCity->BuildingPictureStage(AnimatedBuilding(j)) : std::int16_t{0};
        for (std::int16_t k = 0; k < 2; ++k) {
            Rect rect;
            std::int16_t frames = 0;
            // Only the first stage smokes.
            if (stage != 1 || !gAnimator || !SmokeEntry(j, k, rect, frames)) continue;
            auto* smoke = new TTransFocusAnimation();
            // Picture and key both come from row and entry: row 3, entry 1 uses picture 15000 + 30
            // + 0 + 1 = 15031 and key base + 7. Two keys per row keep the sixteen possible
            // animations apart.
            smoke->Init(this, rect, frames, static_cast<std::int16_t>(kSmokePictures + 10 * j + 2 * (stage - 1) + k),
                        j == 7 ? 5 : 7, kSmokeKeyBase + 2 * j + k);
            gAnimator->AddAnimation(smoke);
            fSmoke[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = smoke;
            InvalidateRect(&rect);
            fNeedsFullRedraw = 1;
        }
    }
}

void TCityProductionView::ReleaseSmoke() {
    for (std::int16_t j = 0; j < 8; ++j)
        for (std::int16_t k = 0; k < 2; ++k) {
            auto& smoke = fSmoke[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
            // The key must be computed exactly as in FinishCreate, or the animation stays
            // registered. The animation is handed to the animator when created, and this view only
            // removes it by key and drops its pointer.
            if (smoke && gAnimator) gAnimator->RemoveAnimation(kSmokeKeyBase + 2 * j + k);
            smoke = nullptr;
        }
}

void TCityProductionView::ReleaseRegions() {
    for (RgnHandle& region : fRegions) {
        if (region) DisposeRgn(region);
        region = nullptr;
    }
}

void TCityProductionView::Free() {
    // Windows still open (the program ending with the screen up) outlive this view.
    for (TBuildingView*& panel : fPanels) {
        if (panel && panel->GetParentView() == this) panel->ForgetParentView();
        panel = nullptr;
    }
    ReleaseSmoke();
    ReleaseRegions();
    if (fCityWorld) DisposeGWorld(fCityWorld);
    fCityWorld = nullptr;
    // Cleared only while it still names this view, so that a newer city view that has registered
    // itself is not lost.
    if (CurrentCityView() == this) SetCurrentCityView(nullptr);
    TNoHilitePicture::Free();
}

// --- what the city screen shows ---------------------------------------------------------------

std::int16_t TCityProductionView::BuildingAt(Point point) const {
    // Reverse drawing order, so where outlines overlap the building painted last wins. Of
    // buildings 6 and 11, which share an anchor, 11 is tested first.
    for (auto it = kDrawOrder.rbegin(); it != kDrawOrder.rend(); ++it) {
        RgnHandle region = fRegions[static_cast<std::size_t>(*it)];
        if (region && PtInRgn(&point, region)) return *it;
    }
    return -1;
}

bool TCityProductionView::HasSmoke(std::int16_t j, std::int16_t k) const {
    return j >= 0 && j < 8 && k >= 0 && k < 2 && fSmoke[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
}

bool TCityProductionView::SmokeRunning(std::int16_t j, std::int16_t k) const {
    return HasSmoke(j, k) && fSmoke[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]->IsEnabled();
}

// The row comes before the column in the parameters, the opposite of Point. The picture is loaded
// into a world of its own, which is released on every path, including when the target is null.
void TCityProductionView::DrawBuildingPicture(GWorldPtr world, std::int16_t y, std::int16_t x, std::int16_t picture) {
    GWorldPtr scratch = NewGWorldFromPicture(picture);
    if (!scratch || !world) {
        if (scratch) DisposeGWorld(scratch);
        return;
    }
    const Rect bounds = scratch->portBits.bounds;
    Rect destination = bounds;
    OffsetRect(&destination, x, y);
    const Rect source = WorldRowsRect(bounds, scratch);
    const Rect target = WorldRowsRect(destination, world);
    // Transparent mode leaves out source pixels of the background colour, so the key colour must
    // be set before the copy. The background colour is global drawing state, hence the second call
    // afterwards.
    SetBackColorValue(PmBackColor(16));
    CopyBits(&scratch->portBits, &world->portBits, &source, &target, kTransparentMode, nullptr);
    SetBackColorValue(PmBackColor(19));
    DisposeGWorld(scratch);
}

void TCityProductionView::ComposeCity() {
    // The world is made once, at the view's size at that time, and reused for later compositions.
    // If it cannot be made, Draw finds it null and tries again next time.
    if (!fCityWorld) fCityWorld = MakeOffscreenWorld(8, Rect{0, 0, fSize.h, fSize.v});
    if (!fCityWorld) return;
    if (GetPictureId() != 0) {
        if (PicHandle backdrop = GetPicture(GetPictureId())) {
            DrawInWorld(fCityWorld, [&] {
                const Rect whole{0, 0, fSize.h, fSize.v};
                DrawPicture(backdrop, &whole);
            });
            DisposePicture(backdrop);
        }
    }
    if (!fCity) return;
    TGreatPower* power = fCity->Power();
    // The reward pictures are painted within the loop, straight after their building, so that
    // buildings later in the order can still cover them. The reward state is compared with the
    // character '3', not the number 3.
    for (const std::int16_t b : kDrawOrder) {
        if (const std::int16_t picture = BuildingPicture(*fCity, b))
            DrawBuildingPicture(fCityWorld, kAnchors[b].v, kAnchors[b].h, picture);
        if (b == kHousing && power && power->RewardState(kRewardShips) >= '3') DrawBuildingPicture(fCityWorld, 60, 166, 7070);
        if (b == kRailyard && power && power->RewardState(11) >= '3') DrawBuildingPicture(fCityWorld, 323, 109, 7071);
    }
}

void TCityProductionView::Draw(const Rect& area) {
    const IViewMgr* viewMgr = Services().viewMgr;
    const bool onCityScreen = !viewMgr || viewMgr->CurrentScreen() == kScreenCity;
    // Away from the city screen the picture is composed on each draw; on it, only on request or
    // when there is no world yet. Without a view manager the view counts as being on its screen.
    if (fNeedsFullRedraw || !onCityScreen || !fCityWorld) {
        fNeedsFullRedraw = 0;
        ComposeCity();
        // The smoke keeps the composed picture under it.
        if (GWorldPtr main = MainOffscreenWorld(); main && fCityWorld) {
            Rect global;
            const Rect whole{0, 0, fSize.h, fSize.v};
            RectToGlobal(whole, global);
            const Rect source = WorldRowsRect(whole, fCityWorld);
            const Rect target = WorldRowsRect(global, main);
            CopyBits(&fCityWorld->portBits, &main->portBits, &source, &target, kCopyMode, nullptr);
        }
        for (auto& pair : fSmoke)
            for (TTransFocusAnimation* smoke : pair)
                if (smoke) smoke->SaveBackground();
    }
    if (fCityWorld) CopyToView(*this, fCityWorld, area, area);
    // The hands are not part of the city world, so they are drawn again after each copy, which
    // would otherwise paint over them.
    DrawClock();
}

void TCityProductionView::DrawClock() {
    // A negative hour means the clock has not been read. The first draw fills in both indexes and
    // later draws reuse them. At 9:40 they are 10 and 8, which puts the hand ends at 529, 104 and
    // 528, 106.
    if (fClockHour < 0) ClockIndexes(ClockSourceSlot()(), fClockHour, fClockMinute);
    const auto hand = [](std::int16_t dx, std::int16_t dy) {
        MoveTo(kClockCentre.h, kClockCentre.v);
        LineTo(static_cast<std::int16_t>(kClockCentre.h + dx), static_cast<std::int16_t>(kClockCentre.v + dy));
    };
    PenNormal();
    TViewMgr::SetForeColorFor(1);
    hand(kHourX[fClockHour], kHourY[fClockHour]);
    RGBForeColor(0x010000FF); // black, palette index 255
    const std::int16_t minute = static_cast<std::int16_t>(fClockMinute % 12);
    hand(kMinuteX[minute], kMinuteY[minute]);
}

void TCityProductionView::RedrawCity() {
    fNeedsFullRedraw = 1;
    ForceRedraw();
}

// --- the cursor and clicks ----------------------------------------------------------------------

bool TCityProductionView::CanBuildOn(std::int16_t building) const {
    // These two depend on the oil technology being in effect for the local power; without it
    // HandleCursor treats them as empty ground and DoMouseCommand opens no dialog for an unbuilt
    // one.
    if (building == kOilRefinery || building == kPowerPlant) return LocalPowerHasOil();
    return true;
}

void TCityProductionView::FrameBuilding(std::int16_t building) {
    if (building == fFramedBuilding) return;
    // The frame is drawn straight onto the view, not into the city world, so invalidating the old
    // region is enough to have the copy from that world wipe it.
    if (fFramedBuilding >= 0) InvalidateRegion(fRegions[static_cast<std::size_t>(fFramedBuilding)]);
    fFramedBuilding = building;
    // The new building is already recorded here, even when no frame follows; only a building at
    // stage 0 gets one.
    if (building < 0 || !fCity || fCity->BuildingPictureStage(building) != 0 || !Focus()) return;
    TTempRgn saved;
    GetClip(saved);
    RGBForeColor(0x01000000u); // palette index 0
    PenNormal();
    FrameRgn(fRegions[static_cast<std::size_t>(building)]);
    SetClip(saved);
}

void TCityProductionView::HandleCursor(Point point, RgnHandle region) {
    // Left and top edges belong to the area, right and bottom do not. A point outside goes to the
    // base class and leaves the info bar and frame as they are.
    if (point.h < kHoverArea.left || point.h >= kHoverArea.right || point.v < kHoverArea.top ||
        point.v >= kHoverArea.bottom) {
        TNoHilitePicture::HandleCursor(point, region);
        return;
    }
    const std::int16_t b = BuildingAt(point);
    if (b < 0 || !fCity) {
        if (gInfoBar) gInfoBar->ShowTextForRect("", Rect{0, 0, 0, 0});
        FrameBuilding(-1);
        return;
    }
    const bool expandable = fCity->IsFactoryBuilding(b);
    if (expandable && !CanBuildOn(b)) {
        if (gInfoBar) gInfoBar->ShowTextForRect("", Rect{0, 0, 0, 0});
        FrameBuilding(-1);
        return;
    }
    // Remembered so that RefreshHoverText can rebuild this text after an order changes.
    fHoverBuilding = b;
    if (gInfoBar) gInfoBar->ShowTextForRect(HoverText(b), HoverArea(b));
    FrameBuilding(expandable ? b : std::int16_t{-1});
}

std::string TCityProductionView::HoverText(std::int16_t b) const {
    std::string text = ListText(kBuildingNames, b);
    if (!fCity || !fCity->IsFactoryBuilding(b)) return text;
    const std::int16_t stage = fCity->BuildingPictureStage(b);
    const bool ordered = b == kPowerPlant ? PowerPlantPending(*fCity) : ExpansionQuantity(*fCity, b) > 0;
    const std::int16_t level = fCity->GetBuildingLevel(b);
    // Three cases follow the name: nothing standing yet, an expansion on order, or the capacity in
    // use. The power plant also counts as not standing while its level is 0, and once it has a
    // level it goes to the capacity text even with a purchase pending.
    if (stage == 0 || (b == kPowerPlant && level == 0)) {
        text += ListText(kHoverList, ordered ? 21 : 22);
    } else if (ordered && b != kPowerPlant) {
        text += ListText(kHoverList, 23);
    } else {
        // Used capacity is the level less what is left: level 8 with 3 left reads 5 / 8.
        const int used = level - fCity->CapacityLeft(b);
        text += ListText(kHoverList, 24) + std::to_string(used) + "  /  " + std::to_string(level) + " ";
    }
    return text;
}

// A 10 by 10 square at the anchor, in global coordinates. It identifies the text rather than
// covering the building: RefreshHoverText compares it with the area the info bar shows.
Rect TCityProductionView::HoverArea(std::int16_t b) {
    const Rect anchor{kAnchors[b].h, kAnchors[b].v, static_cast<std::int16_t>(kAnchors[b].h + 10),
                      static_cast<std::int16_t>(kAnchors[b].v + 10)};
    Rect global;
    RectToGlobal(anchor, global);
    return global;
}

void TCityProductionView::RefreshHoverText() {
    if (!gInfoBar || fHoverBuilding < 0 || !fCity) return;
    const Rect area = HoverArea(fHoverBuilding);
    // If the bar has moved on to some other area, its text is left alone.
    if (gInfoBar->ShownArea() == area) gInfoBar->ShowTextForRect(HoverText(fHoverBuilding), area);
}

void TCityProductionView::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    const std::int16_t b = BuildingAt(point);
    if (b < 0 || !fCity) return;
    TBuildingView*& open = fPanels[static_cast<std::size_t>(b)];
    // An open window makes a further click a mere refresh. Housing is the exception: its window is
    // closed and opened anew by OpenBuildingPanel.
    if (b != kHousing && open) {
        Refresh();
        return;
    }
    if (fCity->IsFactoryBuilding(b) && fCity->GetBuildingLevel(b) == 0) {
        // Phase 2 makes TrackMouse send the construction event for this point, which DoEvent turns
        // into the dialog: building 3 sends 10003. The tracker may be null because that phase does
        // not use it.
        if (CanBuildOn(b)) TrackMouse(2, nullptr, point, point, false);
        Refresh();
        return;
    }
    if (Services().viewMgr) Services().viewMgr->PlaySoundEffect(kClickSounds[b]);
    OpenBuildingPanel(b);
    Refresh();
}

void TCityProductionView::OpenBuildingPanel(std::int16_t building) {
    TBuildingView*& open = fPanels[static_cast<std::size_t>(building)];
    // A window already open for the building goes first, so that no window is left
    // behind that the screen no longer knows.
    if (TBuildingView* old = open) {
        if (TWindow* window = old->GetWindow()) window->CloseAndFree();
        open = nullptr;
    }
    // The entry takes whatever comes back; a null result leaves the building counted as not open.
    // The building number indexes fPanels unchecked, so callers must pass a valid one.
    open = ShowBuildingWindow(building, fCity, false, this, true);
}

void TCityProductionView::TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current,
                                     bool down) {
    if (phase == 2) {
        const std::int16_t b = BuildingAt(current);
        if (b >= 0) HandleEvent(kConstructionEventBase + b, this, nullptr);
        return;
    }
    TNoHilitePicture::TrackMouse(phase, tracker, previous, current, down);
}

void TCityProductionView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Numbers from the base upward are consumed here and do not reach the base class, even when
    // they name no building.
    if (eventNumber >= kConstructionEventBase) {
        const auto building = static_cast<std::int16_t>(eventNumber - kConstructionEventBase);
        if (IsBuilding(building)) PoseConstructionWindow(building, fCity, this);
        return;
    }
    TNoHilitePicture::DoEvent(eventNumber, source, data);
}

// --- set-up, refresh and the windows -----------------------------------------------------------

void TCityProductionView::SetUp(TCity* city, TView* screen) {
    fCity = city;
    fScreen = screen;
    fNeedsFullRedraw = 1;
    // Runs before the help texts are chosen, because those for the workforce and power placards
    // depend on whether the placard is shown once its count is set.
    Refresh();
    if (fCity) {
        for (std::int16_t b = 0; b < kBuildingCount; ++b) {
            std::int16_t h = 0;
            std::int16_t v = 0;
            // A zero note means the window was not open when ClosePanels last ran. A building that
            // already has an open window keeps it, so calling SetUp again opens no second one.
            if (fCity->GetBuildingNote(b, &h, &v) == 0) continue;
            if (fPanels[static_cast<std::size_t>(b)]) continue;
            fPanels[static_cast<std::size_t>(b)] = ShowBuildingWindowAt(b, fCity, false, this, true, Point{h, v});
        }
    }
    const auto placard = [this](std::int32_t tag) -> TView* {
        TView* view = fScreen ? fScreen->FindSubView(tag) : FindSubView(tag);
        if (!view) ReportNilPointer(__FILE__, __LINE__);
        return view;
    };
    for (const std::int32_t tag : {MakeId("meat"), MakeId("prod"), MakeId("grai")})
        if (TView* view = placard(tag)) SetViewHelpText(ListText(kHoverList, 0), view);
    const struct {
        std::int32_t tag;
        std::int16_t shown;
    } pairs[] = {{MakeId("untr"), 13}, {MakeId("trai"), 15}, {MakeId("prof"), 17}, {MakeId("powe"), 19}};
    // Each pair holds the entry for a shown placard, with the one for a hidden placard right after
    // it: "untr" uses 13 or 14.
    for (const auto& pair : pairs)
        if (TView* view = placard(pair.tag))
            SetViewHelpText(ListText(kHoverList, static_cast<std::int16_t>(view->IsShown() ? pair.shown : pair.shown + 1)),
                            view);
    const std::int16_t sick = fCity ? fCity->fSubstituteFed : std::int16_t{0};
    const std::int16_t dead = fCity ? fCity->fStarved : std::int16_t{0};
    if (auto* view = dynamic_cast<TPlacard*>(placard(MakeId("sick")))) {
        view->SetCount(sick, true);
        SetViewHelpText(ListText(kHoverList, sick != 0 ? 1 : 2), view);
    }
    if (auto* view = dynamic_cast<TPlacard*>(placard(MakeId("dead")))) {
        view->SetCount(dead, true);
        SetViewHelpText(ListText(kHoverList, dead != 0 ? 3 : 4), view);
    }
    if (TView* view = placard(MakeId("labP"))) SetViewHelpText(ListText(kHoverList, 11), view);
}

void TCityProductionView::UpdatePlacards() {
    if (TView* toolbar = fScreen ? fScreen->FindSubView(MakeId("tool")) : nullptr)
        if (auto* bar = dynamic_cast<IToolBar*>(toolbar); bar && fCity && fCity->Power())
            bar->ShowTreasuryAndDate(fCity->Power()->Id());
    if (!fCity) return;
    const TPopulationMgr* population = fCity->Population();
    // The index is the commodity number from kCommodityTags: 17 is "grai" and 13 is "clot". The
    // "meat" placard reads 20, whose commodity tag is "live".
    const auto needs = [&](std::int16_t commodity) {
        return population ? population->fNeeds[static_cast<std::size_t>(commodity)] : std::int16_t{0};
    };
    const struct {
        std::int32_t tag;
        std::int16_t count;
    } counts[] = {
        {MakeId("untr"), population ? population->fTotal.fUntrained : std::int16_t{0}},
        {MakeId("trai"), population ? population->fTotal.fTrained : std::int16_t{0}},
        {MakeId("prof"), population ? population->fTotal.fExpert : std::int16_t{0}},
        {MakeId("powe"), fCity->fPowerSupply},
        {MakeId("grai"), needs(17)},
        {MakeId("prod"), needs(18)},
        {MakeId("meat"), needs(20)},
        {MakeId("hard"), needs(15)},
        {MakeId("clot"), needs(13)},
        {MakeId("furn"), needs(14)},
        {MakeId("labP"), population ? population->fLabor : std::int16_t{0}},
    };
    for (const auto& count : counts) {
        // Tags are searched from the screen when there is one, since the placards may lie outside
        // this view. A missing or differently typed view is reported and the remaining counts are
        // still set.
        TView* view = fScreen ? fScreen->FindSubView(count.tag) : FindSubView(count.tag);
        if (auto* placard = dynamic_cast<TPlacard*>(view)) placard->SetCount(count.count, true);
        else ReportNilPointer(__FILE__, __LINE__);
    }
}

void TCityProductionView::Refresh() {
    UpdatePlacards();
    for (TBuildingView* panel : fPanels)
        if (panel) panel->Refresh();
    if (!fCity) return;
    for (std::int16_t j = 0; j < 8; ++j) {
        const std::int16_t b = AnimatedBuilding(j);
        // Smoke runs while some capacity is in use: level 4 with 4 left is idle, with 3 left it
        // runs. The animation stays registered either way and is only switched on or off.
        const bool working = fCity->CapacityLeft(b) < fCity->GetBuildingLevel(b);
        for (TTransFocusAnimation* smoke : fSmoke[static_cast<std::size_t>(j)])
            if (smoke) smoke->SetEnabled(working);
    }
}

void TCityProductionView::ClosePanels() {
    for (std::int16_t b = 0; b < kBuildingCount; ++b) {
        TBuildingView*& panel = fPanels[static_cast<std::size_t>(b)];
        TWindow* window = panel ? panel->GetWindow() : nullptr;
        if (!window) {
            // Buildings without a window have their note cleared too, or SetUp would reopen a
            // window the player had closed earlier.
            if (fCity) fCity->SetBuildingNote(b, 0, 0, 0);
            panel = nullptr;
            continue;
        }
        // The position is read before CloseAndFree, as the window may not be used after that call.
        const Point at = window->GetLocation();
        if (fCity) fCity->SetBuildingNote(b, 1, at.h, at.v);
        panel = nullptr; // cleared first: the window's close would otherwise clear it
        window->CloseAndFree();
    }
}

void TCityProductionView::ForgetPanel(std::int16_t building, const TBuildingView* panel) {
    if (!IsBuilding(building)) return;
    TBuildingView*& entry = fPanels[static_cast<std::size_t>(building)];
    // The comparison protects a newer window: when an older one reports its closing late, the
    // entry already names another panel and stays.
    if (entry == panel) entry = nullptr;
}
