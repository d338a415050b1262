/*
 * Fills small dialogs from a town, a power or a receiver and hands the player's input back to it.
 * The transport and new-town views keep the pointer given to Show and write through it in Close,
 * so that object must live until the view has closed. The railhead dialog does the same between
 * Setup and the "okay" command. Child views are found by tag at each use, and a missing one is
 * reported and its step skipped.
 */
#include "screens/transport/TownViews.h"

#include <algorithm>
#include <string>

#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "framework/Cluster.h"
#include "framework/EditText.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/Random.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "map/Town.h"
#include "port/plat/Failure.h"
#include "screens/ViewMgr.h"
#include "screens/city/CityLink.h"
#include "screens/toolbar/IconBar.h"
#include "services/StringSource.h"

KV_IMPLEMENT_CLASS(TTownNameDialog, TNoHilitePicture)
KV_IMPLEMENT_CLASS(TTransportView, TView)
KV_IMPLEMENT_CLASS(TNewTownView, TView)
KV_IMPLEMENT_CLASS(TRailheadDialog, TDialogView)

namespace {

constexpr std::int16_t kFieldColour = 15;

// A view of the wrong type counts as missing too. Callers test the result for null before using
// it.
template <class V> V* Required(TView* in, std::int32_t tag) {
    auto* view = in ? dynamic_cast<V*>(in->FindSubView(tag)) : nullptr;
    if (!view) KV_NIL_POINTER();
    return view;
}

// With the whole text selected, the first key typed replaces it. The selection's end is the length
// read from the field, so the text must be set before this is called.
void SelectAllAndTarget(TEditText& field) {
    std::string text;
    field.GetEditText(text);
    field.BecomeTarget();
    field.SetSelection(0, static_cast<std::int32_t>(text.size()), 0);
}

} // namespace

// --- TTownNameDialog ------------------------------------------------------------------------

void TTownNameDialog::FinishCreate(std::int32_t context) {
    TNoHilitePicture::FinishCreate(context);
    auto* field = Required<TEditText>(this, MakeId("name"));
    if (!field) return;
    // The remainder is 0 to 7 and the entries start at 1: a random 13 gives 13 % 8 = 5, hence
    // entry 6.
    const auto entry = static_cast<std::int16_t>(1 + GameRandom() % kSuggestions);
    field->SetEditText(GetGameString(kNameList, entry), false);
    SetBackColorValue(PmBackColor(kBackIndex));
    SelectAllAndTarget(*field);
}

void TTownNameDialog::Draw(const Rect& area) {
    TNoHilitePicture::Draw(area);
    if (TView* field = FindSubView(MakeId("name"))) {
        const Point at = field->GetLocation();
        const Point size = field->GetSize();
        const Rect frame{at.h, at.v, static_cast<std::int16_t>(at.h + size.h), static_cast<std::int16_t>(at.v + size.v)};
        TViewMgr::SetForeColorFor(kFieldColour);
        PaintRect(&frame);
    }
    SetBackColorValue(PmBackColor(kBackIndex));
}

// --- TTransportView -------------------------------------------------------------------------

namespace {

// The supply and the allotment of a commodity carry the same tag, so the group is found first and
// the number inside it.
TNumberText* CommodityNumber(TView* view, const char (&group)[5], std::int16_t commodity) {
    auto* box = Required<TView>(view, MakeId(group));
    return box ? Required<TNumberText>(box, kCommodityTags[static_cast<std::size_t>(commodity)]) : nullptr;
}

} // namespace

void TTransportView::Show(TGreatPower* power) {
    // Stored before the null test: after Show with no power, Close writes nothing back.
    fPower = power;
    if (!power) return;
    for (std::int16_t c = 0; c < kCommodityCount; ++c) {
        if (TNumberText* supply = CommodityNumber(this, "supp", c)) supply->SetValue(power->Supply(c), 0);
        if (TNumberText* allotted = CommodityNumber(this, "tran", c)) allotted->SetValue(power->GetTransport(c), 0);
    }
    if (auto* total = Required<TNumberText>(this, MakeId("tota"))) total->SetValue(power->TransportCapacity(), 0);
}

void TTransportView::Close() {
    if (fPower) {
        for (std::int16_t c = 0; c < kCommodityCount; ++c) {
            TNumberText* allotted = CommodityNumber(this, "tran", c);
            // A missing number leaves that commodity's allotment as it was.
            if (!allotted) continue;
            // A typed number can be anything: the allotment stays within what is supplied.
            const std::int32_t typed = allotted->GetValue();
            // A negative supply is raised to 0 because std::clamp needs its upper bound to be no
            // less than its lower one. With a supply of 7, a typed 12 becomes 7 and a typed -3
            // becomes 0.
            const std::int32_t supply = std::max<std::int32_t>(0, fPower->Supply(c));
            fPower->SetTransport(c, static_cast<std::int16_t>(std::clamp<std::int32_t>(typed, 0, supply)));
        }
    }
    // Comes last, after the typed numbers have been read from the child views.
    TView::Close();
}

// --- TNewTownView ---------------------------------------------------------------------------

void TNewTownView::Show(TTown* town) {
    fTown = town;
    if (!town) return;
    // Has to run before the totals are read: they decide both the added height and the bars.
    town->ComputeTotals();
    std::int16_t gathered = 0;
    for (int c = 0; c < kCommodityCount; ++c)
        if (town->Total(c) != 0) ++gathered;
    // Three goods add 96 to the window and the view and move the buttons down by as much, which
    // makes room for the bars. The growth adds to the present size, so each further Show would
    // enlarge the view again.
    const auto grow = static_cast<std::int16_t>(kBarStep * gathered);
    // The view may be its own window; without this test it would grow twice.
    if (TWindow* window = GetWindow(); window && window != static_cast<TView*>(this)) {
        const Point size = window->GetSize();
        window->SetSize(Point{size.h, static_cast<std::int16_t>(size.v + grow)}, false);
    }
    SetSize(Point{GetSize().h, static_cast<std::int16_t>(GetSize().v + grow)}, false);
    for (const std::int32_t tag : {MakeId("cncl"), MakeId("okay")}) {
        if (TView* button = Required<TView>(this, tag)) {
            const Point at = button->GetLocation();
            button->SetLocation(Point{at.h, static_cast<std::int16_t>(at.v + grow)}, false);
        }
    }
    // Leaves 16 free on either side: a view 400 wide gets bars of 368.
    const auto width = static_cast<std::int16_t>(std::max(0, GetSize().h - 32));
    // Counts the bars placed, not the commodities, so goods that are skipped leave no gap: the
    // bars stand at 64, 96, 128 and so on.
    std::int16_t k = 0;
    for (int c = 0; c < kCommodityCount; ++c) {
        if (town->Total(c) == 0) continue;
        auto* bar = new TIconBar();
        bar->IIconBar(this, Point{16, static_cast<std::int16_t>(64 + kBarStep * k)}, Point{width, 24}, 0, 0,
                      static_cast<std::int16_t>(TIconBar::kFirstIconPicture + c), town->Total(c));
        ++k;
    }
    if (auto* name = Required<TEditText>(this, MakeId("name"))) SelectAllAndTarget(*name);
}

// Runs however the view is closed; nothing here tells "okay" from "cncl". Without a town or a name
// field no name is set.
void TNewTownView::Close() {
    if (fTown) {
        if (auto* name = Required<TEditText>(this, MakeId("name"))) {
            std::string text;
            name->GetEditText(text);
            fTown->SetName(text.c_str());
        }
    }
    TView::Close();
}

// --- TRailheadDialog ------------------------------------------------------------------------

void TRailheadDialog::Setup(IRailheadReceiver* receiver) {
    fReceiver = receiver;
    auto* choice = Required<TCluster>(this, MakeId("choi"));
    if (!choice) return;
    choice->SelectById(MakeId("cott"));
    // No receiver is treated like one without minerals: the four mined goods are disabled.
    if (receiver && receiver->MineralsAvailable()) return;
    for (const std::int16_t mineral : {kCoal, kIron, kGold, kOil})
        if (auto* button = Required<TView>(choice, kCommodityTags[static_cast<std::size_t>(mineral)]))
            button->SetEnable(false, true);
}

bool TRailheadDialog::DoCommand(std::int32_t tag) {
    if (tag != MakeId("okay")) return false;
    auto* choice = Required<TCluster>(this, MakeId("choi"));
    // The command counts as handled even without the cluster, though the receiver is told nothing.
    if (!choice) return true;
    // The buttons in the cluster carry commodity tags, so the selected id translates straight into
    // a commodity.
    const std::int16_t commodity = CommodityOfTag(choice->GetSelectedId());
    if (commodity < 0) KV_FAILURE(1, 0);
    if (fReceiver) fReceiver->TakeCommodity(commodity);
    return true;
}
