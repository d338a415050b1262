/*
 * Lays out the construction choices for one tile from top to bottom, then fits the dialog and its
 * window to the height used. Setup first works out the goods, then passes a running y through the
 * row helpers, each of which starts where the last one ended. The goods come from temporary or
 * copied towns whose totals are computed and read within one call. Draw has to cope with the
 * fitted height: it puts the frame together from two parts of a picture that is taller than the
 * dialog.
 */
#include "screens/transport/EngineerDialog.h"

#include <algorithm>

#include "framework/Ids.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/UpDownPictureButton.h"
#include "framework/Window.h"
#include "gfx/Dib.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Town.h"
#include "map/WorldHooks.h"
#include "screens/ViewHelpers.h"
#include "screens/toolbar/IconBar.h"
#include "services/StringSource.h"

KV_IMPLEMENT_CLASS(TEngineerDialog, TPicture)

namespace {

constexpr std::int16_t kEngineerList = 7200;
constexpr std::int16_t kDepotEntry = 1;
constexpr std::int16_t kPortEntry = 2;
// Entries 3, 4 and 5 serve fort levels 0, 1 and 2; the title follows at 6, so a higher fort limit
// would run into it.
constexpr std::int16_t kFortEntryBase = 3;
constexpr std::int16_t kTitleEntry = 6;
constexpr std::int16_t kTextColourCode = 3;
constexpr std::int32_t kDismissEvent = 34;

constexpr Point kButtonSize{31, 26};
constexpr std::int16_t kButtonX = 24;
constexpr std::int16_t kTextX = 84;
constexpr Point kTextSize{256, 38};
constexpr std::int16_t kFirstRow = 32;
constexpr std::int16_t kRowStep = 44;
constexpr std::int16_t kDepotBarStep = 32;
constexpr std::int16_t kPortBarStep = 28;
constexpr std::int16_t kBarHeight = 24;
// Counted from the top of the cancel button, so 26 of these rows are the button itself and 6 lie
// below it.
constexpr std::int16_t kBottomMargin = 32;

// The goods of a town made for the question only: it joins no list of the map, the power
// or the game, and goes when the question is answered.
TEngineerDialog::Goods TrialTownGoods(std::int16_t tile, std::int16_t power, bool port) {
    // Without a power all goods are zero, and no town is made.
    if (power < 0) return TEngineerDialog::Goods{};
    TTown trial;
    trial.Init("test", tile, port, power);
    trial.ComputeTotals();
    TEngineerDialog::Goods goods{};
    for (int c = 0; c < kCommodityCount; ++c) goods[static_cast<std::size_t>(c)] = trial.Total(c);
    return goods;
}

void AddButton(TView* dialog, std::int16_t y, std::int16_t picture, const char (&tag)[5]) {
    auto* button = new TUpDownPictureButton();
    button->IPicture(dialog, Point{kButtonX, y}, kButtonSize, 0, 0, picture);
    button->SetId(MakeId(tag));
    button->SetEventNumber(kDismissEvent);
    button->SetEnable(true, false);
}

// A choice's text, in the heading's dark colour: the dialog's ground is pale paper.
void AddText(TView* dialog, std::int16_t y, std::int16_t entry) {
    auto* text = new TStaticText();
    text->IStaticText(dialog, Point{kTextX, y}, kTextSize, 0, 0, -1, 0);
    SetStaticText(text, 0, 12, kTextColourCode, kJustLeft, GetGameString(kEngineerList, entry).c_str());
}

// One icon bar per commodity with goods, `step` apart from y on; answers the next free y.
std::int16_t AddBars(TView* dialog, std::int16_t y, std::int16_t step, const TEngineerDialog::Goods& goods) {
    // The 96 are the 84 to the left of the bars and 12 to their right: a dialog 400 wide gets bars
    // of 304. A narrower dialog than 96 gives width 0, not a negative one.
    const auto width = static_cast<std::int16_t>(std::max(0, dialog->GetSize().h - 96));
    for (int c = 0; c < kCommodityCount; ++c) {
        const std::int16_t count = goods[static_cast<std::size_t>(c)];
        // A commodity without goods takes up no space, so with no goods at all y comes back
        // unchanged.
        if (count == 0) continue;
        auto* bar = new TIconBar();
        bar->IIconBar(dialog, Point{kTextX, y}, Point{width, kBarHeight}, 0, 0,
                      static_cast<std::int16_t>(TIconBar::kFirstIconPicture + c), count);
        y = static_cast<std::int16_t>(y + step);
    }
    return y;
}

} // namespace

TEngineerDialog::Goods TEngineerDialog::DepotGoods(std::int16_t tile, std::int16_t power) {
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!rec) return Goods{};
    // No depot yet: a town without a port is tried on the tile. From here on the tile has one, and
    // the town found there is the one to ask.
    if ((rec->fSite & kSiteDepot) == 0) return TrialTownGoods(tile, power, false);
    // The town already there is asked on a copy, so that its own record keeps its totals.
    const TTown* existing = gMapMgr->FindTown(tile);
    if (!existing) return Goods{};
    TTown copy(*existing);
    copy.ComputeTotals();
    Goods goods{};
    for (int c = 0; c < kCommodityCount; ++c) goods[static_cast<std::size_t>(c)] = copy.Total(c);
    return goods;
}

TEngineerDialog::Goods TEngineerDialog::PortExtraGoods(std::int16_t tile, std::int16_t power, const Goods& depot) {
    // The trial port's totals are whole totals, so the depot's share is taken off each. Port 5 and
    // depot 3 leave 2; port 2 and depot 4 leave 0, since the difference is held at zero.
    Goods extra = TrialTownGoods(tile, power, true);
    for (std::size_t c = 0; c < extra.size(); ++c)
        extra[c] = static_cast<std::int16_t>(std::max(0, extra[c] - depot[c]));
    return extra;
}

// Rows are added and none removed, so a second call on the same dialog would lay a second set over
// the first.
TDialogBehavior* TEngineerDialog::Setup(std::int16_t tile) {
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    const std::int16_t power = LocalGreatPower();
    // Without a tile record both flags are false and the dialog offers just the cancel button. A
    // true flag also proves that gMapMgr is set, which the sea access test below relies on.
    const bool depotPossible = rec && (rec->fSite & kSiteDepot) == 0;
    const bool portPossible = rec && (rec->fSite & kSitePort) == 0;

    if (auto* title = FindSubView(MakeId("titl")))
        SetStaticText(title, 0, 14, kTextColourCode, kJustCenter, GetGameString(kEngineerList, kTitleEntry).c_str());

    // Worked out even where a depot already stands and gets no row, because the port's extra goods
    // are measured against it.
    const Goods depot = rec ? DepotGoods(tile, power) : Goods{};
    const Goods port = portPossible ? PortExtraGoods(tile, power, depot) : Goods{};

    std::int16_t y = kFirstRow;
    const ProvinceRec* province = rec && gMapMgr ? gMapMgr->GetProvince(rec->fProvince) : nullptr;
    // The level test also keeps the text entry within the three fort entries.
    if (province && province->fForts < kMaxFortLevel && province->fCapitalTile == tile) {
        AddButton(this, y, kFortPicture, "fort");
        AddText(this, y, static_cast<std::int16_t>(kFortEntryBase + province->fForts));
        y = static_cast<std::int16_t>(y + kRowStep);
    }
    // With a fort row above, this row is at 32 + 44 = 76. Two goods put bars at 120 and 152, and
    // the next free y is 184. If no port row follows, cancel goes there and the height becomes
    // 216.
    if (depotPossible) {
        AddButton(this, y, kRailPicture, "rail");
        AddText(this, y, kDepotEntry);
        y = AddBars(this, static_cast<std::int16_t>(y + kRowStep), kDepotBarStep, depot);
    }
    if (portPossible && gMapMgr->HasSeaAccess(tile)) {
        AddButton(this, y, kPortPicture, "port");
        AddText(this, y, kPortEntry);
        y = AddBars(this, static_cast<std::int16_t>(y + kRowStep), kPortBarStep, port);
    }
    AddButton(this, y, kCancelPicture, "cncl");

    const auto height = static_cast<std::int16_t>(y + kBottomMargin);
    // Set before the window is looked for, so a dialog outside a window is still fitted to its
    // rows.
    SetSize(Point{GetSize().h, height}, false);
    TWindow* window = GetWindow();
    if (!window) return nullptr;
    window->SetSize(Point{window->GetSize().h, height}, false);
    window->SetDefaultAndCancel(kBlankId, MakeId("cncl"));
    return window->GetDialogBehavior();
}

void TEngineerDialog::SetUpWith(std::int32_t tile) { Setup(static_cast<std::int16_t>(tile)); }

void TEngineerDialog::Draw(const Rect& area) {
    CDC* dc = GetCurrentDC();
    CDib* picture = GetPictureDib();
    const std::int32_t full = picture ? picture->Height() : 0;
    // The two-part drawing needs an 8-bit picture taller than the dialog and a dialog taller than
    // the foot. In all other cases the base class draws.
    if (!dc || !picture || fSize.v >= full || fSize.v <= kFrameFoot || picture->BitCount() != 8) {
        TPicture::Draw(area);
        return;
    }
    // Shrunk to its rows: the picture down to where its foot begins, then the picture's own
    // foot (its lower frame) at the dialog's foot, so the frame closes around the rows.
    Rect frame;
    GetGlobalFrame(frame);
    // A dialog 216 high shows picture rows 0 to 199, then the picture's last 16 rows from 200 on.
    const std::int32_t body = fSize.v - kFrameFoot;
    // Held to the narrower of frame and picture, so that neither part reads beyond the picture's
    // right edge.
    const std::int32_t width = std::min<std::int32_t>(frame.width(), picture->Width());
    if (GetCurrentGWorldDib()) {
        dc->Blit(frame.left, frame.top, picture->SourceSurface(), Rect::FromSize(0, 0, width, body));
        dc->Blit(frame.left, frame.top + body, picture->SourceSurface(),
                 Rect::FromSize(0, full - kFrameFoot, width, kFrameFoot));
        return;
    }
    // On the screen: the same two parts, unscaled. The parts' rows are given as the picture
    // counts them (from the bottom of a bottom-up picture).
    const auto rowOf = [&](std::int32_t top, std::int32_t rows) { return picture->IsTopDown() ? top : full - top - rows; };
    // Must stay in scope until both parts are drawn.
    TGamePaletteScope palette(dc);
    // These draws go to the DC's target itself, so its origin is added by hand; the Blit calls
    // above take the frame's coordinates as they are.
    const pixel::Point origin = dc->GetOrigin();
    const std::int32_t x = frame.left + origin.x;
    const std::int32_t y = frame.top + origin.y;
    picture->DrawPartStretched(dc->Target(), x, y, width, body, 0, rowOf(0, body), width, body);
    picture->DrawPartStretched(dc->Target(), x, y + body, width, kFrameFoot, 0, rowOf(full - kFrameFoot, kFrameFoot), width,
                               kFrameFoot);
}
