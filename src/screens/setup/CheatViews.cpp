/*
 * Builds panels of internal numbers in code and opens them from a developer panel. The set-up of a
 * derived panel calls ICheater first, since that stores the string list from which AddNumberField
 * takes its labels; it then adds the "Done" button and its own controls, giving them tags by which
 * LoadFields and ApplyChanges find them again. TDeveloperPanel handles its two cheat buttons
 * itself and offers other template buttons to OpenDeveloperTool before the base class gets the
 * event.
 */
#include "screens/setup/CheatViews.h"

#include <string>

#include "economy/GreatPower.h"
#include "economy/TechMgr.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "screens/ViewMgr.h"
#include "screens/developer/DeveloperTools.h"
#include "framework/Command.h"
#include "framework/NumberText.h"
#include "framework/PushButton.h"
#include "framework/StaticText.h"
#include "framework/TextCheckBox.h"
#include "framework/Window.h"
#include "port/plat/Failure.h"

KV_IMPLEMENT_CLASS(TCheater, TView)
KV_IMPLEMENT_CLASS(TTechCheater, TCheater)
KV_IMPLEMENT_CLASS(TGPCheater, TCheater)
KV_IMPLEMENT_CLASS(TDeveloperPanel, TPicture)

namespace {

constexpr std::int16_t kTechnologyNameList = 10002;
constexpr std::int16_t kFirstBoxTech = 1;
constexpr std::int16_t kLastBoxTech = 28;
// The boxes stand two a row, 16 pixels a row, below the title.
constexpr std::int32_t kBoxTop = 32;
constexpr std::int32_t kBoxRow = 16;
constexpr std::int32_t kBoxWidth = 200;
constexpr Point kDoneSize{70, 20};

// The title and the field labels are items of a list counted from 1: the title item 1, the
// labels items 2 and on.
constexpr std::int16_t kTitleItem = 1;

// Items count from 1 but the index passed on counts from 0, so item 1 reads index 0. An item below
// 1 would give a negative index.
std::string ListItem(std::int16_t list, std::int16_t item) {
    return GetGameString(list, static_cast<std::int16_t>(item - 1));
}

// Returns the view so that a caller can still tag it, as IGPCheater does with the name.
TStaticText* AddText(TView* superview, Point location, Point size, const std::string& text) {
    auto* view = new TStaticText();
    view->IStaticText(superview, location, size, 0, 0, -1, 0);
    view->SetText(text, false);
    return view;
}

} // namespace

// --- TCheater -------------------------------------------------------------------------------

void TCheater::ICheater(TView* superview, std::int16_t listId) {
    IView(0, superview, Point{0, 0}, kSize);
    // Stored for AddNumberField: a label added before this would be read from list 0.
    fTitleList = listId;
    AddText(this, Point{0, 0}, Point{128, 32}, ListItem(listId, kTitleItem));
}

void TCheater::PlaceDone(Point location) {
    auto* done = new TPushButton("Done");
    done->IView(0, this, location, kDoneSize);
    done->SetId(kDoneId);
}

void TCheater::AddNumberField(Point location, std::int16_t labelIndex, std::int32_t value, std::int32_t tag) {
    auto* field = new TNumberText();
    field->INumberText(this, location, Point{32, 22}, value, -30000, 3000);
    field->SetId(tag);
    AddText(this, Point{location.h + 32, location.v}, Point{128, 24}, ListItem(fTitleList, labelIndex));
}

void TCheater::CenterWindow(Point size) {
    TWindow* window = GetWindow();
    if (!window) return;
    // A size of 412 x 256 gives left 320 - 206 = 114 and top 240 - 128 = 112, so the frame ends at
    // 526 and 368.
    const std::int32_t left = 320 - size.h / 2;
    const std::int32_t top = 240 - size.v / 2;
    window->SetFrame(Rect{left, top, left + size.h, top + size.v}, true);
}

// --- TTechCheater ---------------------------------------------------------------------------

void TTechCheater::ITechCheater(TWindow* window) {
    ICheater(window, kTitleList);
    // The button starts at 412 - 70 - 8 = 334 and ends at 6 + 20 = 26 pixels down, above the first
    // row of boxes at 32.
    PlaceDone(Point{kWindowSize.h - kDoneSize.h - 8, 6});
    const TTechMgr* techs = TechMgr();
    // Without a simulation manager the power is -1, which fails the range test in the loop; the
    // boxes are still made, but stay enabled and are not ticked.
    const std::int16_t power = gSimMgr ? gSimMgr->fLocalPower : -1;
    for (std::int16_t t = kFirstBoxTech; t <= kLastBoxTech; ++t) {
        // The technology number is the list index as it stands, without the shift by one that
        // ListItem makes.
        auto* box = new TTextCheckBox(GetGameString(kTechnologyNameList, t));
        // Technology 4 lands in row 1, column 1, at (204, 48). Technology 28 lands in row 13 at
        // 240 and ends at 256, the full height of the window, so a further row needs a taller
        // kWindowSize.
        const std::int32_t row = (t - kFirstBoxTech) / 2;
        const std::int32_t column = (t - kFirstBoxTech) % 2;
        box->IView(0, this, Point{4 + column * kBoxWidth, kBoxTop + row * kBoxRow}, Point{kBoxWidth - 4, kBoxRow});
        box->SetId(BoxTag(t));
        // Bought or applied: ticked, and not to be changed.
        if (techs && power >= 0 && power < kTechPowerCount && techs->State(t, power) != kTechNotOwned) {
            box->SetChecked(true);
            box->SetEnable(false, true);
        }
    }
    CenterWindow(kWindowSize);
}

void TTechCheater::ApplyChanges() {
    // Reset first, so a repeated call counts afresh. The greyed boxes count too, since the test
    // looks at the tick and not at whether the box is enabled.
    fTicked = 0;
    for (std::int16_t t = kFirstBoxTech; t <= kLastBoxTech; ++t)
        if (auto* box = dynamic_cast<TTextCheckBox*>(FindSubView(BoxTag(t))); box && box->IsChecked()) ++fTicked;
}

// --- TGPCheater -----------------------------------------------------------------------------

void TGPCheater::IGPCheater(TWindow* window) {
    ICheater(window, kTitleList);
    PlaceDone(Point{kWindowSize.h - kDoneSize.h - 8, 6});
    AddText(this, Point{4, 32}, Point{128, 24}, "")->SetId(MakeId("name"));
    // The fields start at 0 and get their values from LoadFields at the end, which finds them by
    // these tags and so must run after they are made. If great power 0 does not exist, the zeros
    // stay.
    AddNumberField(Point{2, 64}, 2, 0, MakeId("trea"));
    AddNumberField(Point{2, 88}, 3, 0, MakeId("merc"));
    AddNumberField(Point{2, 112}, 4, 0, MakeId("tcap"));
    AddNumberField(Point{2, 136}, 5, 0, MakeId("sale"));
    AddNumberField(Point{2, 158}, 6, 0, MakeId("purc"));
    CenterWindow(kWindowSize);
    LoadFields(0);
}

void TGPCheater::LoadFields(std::int16_t index) {
    const TGreatPower* power = GreatPowerCountry(index);
    // Leaves before any field is touched, so an unknown power keeps the former name and numbers on
    // show.
    if (!power) return;
    if (auto* name = dynamic_cast<TStaticText*>(FindSubView(MakeId("name")))) {
        name->SetText(power->GetName(), true);
    } else {
        KV_NIL_POINTER();
    }
    // Pairs the tags given in IGPCheater with the power's figures. The two sets of tags must
    // agree, or the lookup in the loop finds no field to fill.
    const struct {
        std::int32_t tag;
        std::int32_t value;
    } fields[] = {
        {MakeId("trea"), power->Cash()},          {MakeId("merc"), power->CargoTotal()},
        {MakeId("tcap"), power->TransportCapacity()}, {MakeId("sale"), power->Sales()},
        {MakeId("purc"), power->Purchases()},
    };
    for (const auto& field : fields) {
        if (auto* number = dynamic_cast<TNumberText*>(FindSubView(field.tag))) {
            number->SetValue(field.value, 1);
        } else {
            KV_NIL_POINTER();
        }
    }
}

// --- TDeveloperPanel ------------------------------------------------------------------------

void TDeveloperPanel::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // A null source becomes kBlankId, so the comparisons below need no further test.
    const std::int32_t id = source ? source->GetId() : kBlankId;
    if (eventNumber == kEventTemplateButton && (id == kTechButton || id == kPowerButton)) {
        if (auto* views = dynamic_cast<TViewMgr*>(Services().viewMgr))
            views->ShowCheatWindow(id == kTechButton ? TViewMgr::kTechCheat : TViewMgr::kPowerCheat);
        // The click is used up here even when there is no TViewMgr to open a window.
        return;
    }
    if (eventNumber == kEventTemplateButton && OpenDeveloperTool(id)) return;
    TPicture::DoEvent(eventNumber, source, data);
}
