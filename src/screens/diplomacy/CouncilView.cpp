/*
 * Plays the council's vote count as a timed sequence over the diplomacy map, and shows the two
 * nominated candidates beforehand. The "star" event calls StartVoteCount, which clears the board
 * and registers a ticker; CountNextVotes then handles one tick, taking the provinces whose vote
 * order equals fVoteTick. VoteClass sorts each vote by the owner's tie to the candidates, which
 * picks the counter it adds to. The nomination picture answers a click or a command by requesting
 * the council screen.
 */
#include "screens/diplomacy/CouncilView.h"

#include <algorithm>
#include <string>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "framework/Animator.h"
#include "framework/StaticText.h"
#include "map/MapMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TCouncilView, TDiplomacyMapView)
KV_IMPLEMENT_CLASS(TNominationView, TPicture)

namespace {

// The candidate's number is added to this, so candidate 3 shows picture 4360.
constexpr std::int16_t kCoatPicture = 4357;
constexpr std::int16_t kCouncilScreen = 2016;

// Adding to the tag steps its last character: k = 6 gives "num6". This holds up to k = 9.
std::int32_t NumberTag(std::int32_t k) { return MakeId("num0") + k; }

void PlayEffect(std::int16_t sound) {
    if (IViewMgr* views = Services().viewMgr) views->PlaySoundEffect(sound);
}

} // namespace

// Returns 0 for a candidate's own province, 1 for a country under a candidate, 2 for another great
// power and 3 for the rest. The order matters: great powers are settled first, so only other
// owners are asked for an overlord.
std::int16_t TCouncilView::VoteClass(std::int16_t owner, std::int16_t candidate0, std::int16_t candidate1) {
    const auto candidate = [&](std::int16_t g) { return g >= 0 && (g == candidate0 || g == candidate1); };
    if (owner >= 0 && owner < kGreatPowerCount) return candidate(owner) ? 0 : 2;
    const auto* country = dynamic_cast<TCountry*>(CountryObject(owner));
    const std::int16_t code = country ? country->Overlord() : -1;
    // Starting from the owner itself means "no overlord"; codes below 100 leave it so and end in
    // class 3. Codes 103 and 203 both name country 3, which gives class 1 if 3 is a candidate.
    std::int16_t overlord = owner;
    if (code >= 200) overlord = static_cast<std::int16_t>(code - 200);
    else if (code >= 100) overlord = static_cast<std::int16_t>(code - 100);
    return overlord != owner && candidate(overlord) ? 1 : 3;
}

void TCouncilView::FinishCreate(std::int32_t context) {
    // Calls TPicture's step by name instead of the direct base's, then prepares the map itself
    // before the council mode is set.
    TPicture::FinishCreate(context);
    InitMap();
    fMode = kModeCouncil;
    fCounters.fill(0);
    fTotals.fill(0);
}

void TCouncilView::Free() {
    // The ticker was set up with this view as its owner, so it must leave the animator before the
    // view is freed.
    if (gAnimator && gAnimator->FindAnimation(kTickerKey)) gAnimator->RemoveAnimation(kTickerKey);
    TDiplomacyMapView::Free();
}

void TCouncilView::ShowNumber(std::int32_t tag, std::int32_t value, bool redraw) {
    if (auto* text = dynamic_cast<TStaticText*>(FindSubView(tag))) {
        text->SetText(std::to_string(value), redraw);
        // When the text is set without an immediate redraw, the field is asked to repaint itself
        // here, so the new figure still appears.
        if (!redraw) text->ForceRedraw();
    }
}

void TCouncilView::StartVoteCount() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    // Taken once at the start; CountNextVotes measures the end of the count against it.
    fLastOrder = LastVoteOrder();
    // A new count starts from nothing: the board and the counters are cleared.
    fCounters.fill(0);
    fTotals.fill(0);
    // Four titles, texts 90 to 93, each head a pair of counters: "num0" to "num3" for the first
    // candidate and "num4" to "num7" for the second, in the order of the vote classes.
    for (std::int32_t k = 0; k < 4; ++k) {
        SetStaticTextFromList(FindSubView(MakeId("ttl0") + k), 0, 12, 3, 1, kPanelTextList, static_cast<std::int16_t>(90 + k));
        SetStaticText(FindSubView(NumberTag(k)), 0, 12, 3, -1, "0");
        SetStaticText(FindSubView(NumberTag(k + 4)), 0, 12, 3, -1, "0");
    }
    SetStaticTextFromList(FindSubView(MakeId("ttl8")), 0, 12, 3, 1, kPanelTextList, 94);
    SetStaticText(FindSubView(MakeId("num8")), 0, 12, 3, -1, "0");
    SetStaticText(FindSubView(MakeId("num9")), 0, 12, 3, -1, "0");
    // -1 stands for no candidate: the name is then blanked and the coat of arms left as it is.
    const std::int16_t candidates[2] = {diplomacy ? diplomacy->Candidate1() : std::int16_t{-1},
                                        diplomacy ? diplomacy->Candidate2() : std::int16_t{-1}};
    for (std::int32_t k = 0; k < 2; ++k) {
        const std::string name = candidates[k] >= 0 ? CountryDisplayName(candidates[k]) : std::string();
        SetStaticText(FindSubView(MakeId("can0") + k), 0, 14, 3, 1, name.c_str());
        // The template has no coats of arms: they are looked up quietly.
        if (auto* coat = dynamic_cast<TPicture*>(FindSubView(MakeId("coa0") + k)); coat && candidates[k] >= 0)
            coat->SetPicture(static_cast<std::int16_t>(kCoatPicture + candidates[k]), true);
    }
    // CountNextVotes raises the tick before comparing, so counting begins with vote order 1.
    fVoteTick = 0;
    if (!gAnimator) return;
    // One ticker: a second start replaces the first.
    if (gAnimator->FindAnimation(kTickerKey)) gAnimator->RemoveAnimation(kTickerKey);
    auto* ticker = new TCouncilTickerAnimation();
    ticker->TAnimation::Init(this, Rect{0, 0, 0, 0}, 0, 0, kTickerPeriod, kTickerKey);
    gAnimator->AddAnimation(ticker);
}

void TCouncilView::CountNextVotes() {
    // The count runs two ticks past the last order. With a last order of 60, tick 60 counts it,
    // tick 61 repaints its marker and tick 62 removes the ticker.
    ++fVoteTick;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    std::array<std::int16_t, 8> counts{};
    std::array<std::int16_t, 2> totals{};
    bool due = false;
    if (diplomacy) {
        const std::int16_t c0 = diplomacy->Candidate1();
        const std::int16_t c1 = diplomacy->Candidate2();
        for (std::int16_t p = 0; p < kProvinces; ++p) {
            const std::int16_t order = diplomacy->ProvinceMargin(p);
            // A province is due on two ticks running: at tick 5, order 5 is counted and repainted,
            // while order 4 is only repainted once more.
            if (!HasVote(p) || (order != fVoteTick && order != fVoteTick - 1)) continue;
            const Rect& r = VoteRect(p);
            // The vote's rectangle is widened by 1 at the left and top and by 2 at the right and
            // bottom, on a copy, so the stored one stays as it is.
            Rect grown{r.left - 1, r.top - 1, r.right + 2, r.bottom + 2};
            InvalidateRect(&grown);
            due = true;
            if (order != fVoteTick) continue;
            const std::uint8_t vote = diplomacy->ProvinceVote(p);
            // A vote outside the range of countries adds to no counter, although its marker has
            // been repainted and the sound will play.
            if (vote >= kCountries) continue;
            const ProvinceRec* province = gMapMgr ? gMapMgr->GetProvince(p) : nullptr;
            // Without a province record the voted country stands in as owner, so a vote for a
            // candidate falls in class 0.
            const std::int16_t owner = province ? province->fOwner : vote;
            const std::int16_t cls = VoteClass(owner, c0, c1);
            const bool second = vote == c1;
            // The second candidate's classes follow the first's: class 2 adds to index 2 for the
            // first and to index 6, shown in "num6", for the second. A vote that does not name the
            // second candidate goes to the first.
            ++counts[static_cast<std::size_t>(second ? 4 + cls : cls)];
            ++totals[second ? 1 : 0];
        }
    }
    for (std::size_t k = 0; k < counts.size(); ++k) {
        // Fields with no new votes are left alone, so only changed figures are redrawn.
        if (counts[k] == 0) continue;
        fCounters[k] = static_cast<std::int16_t>(fCounters[k] + counts[k]);
        ShowNumber(NumberTag(static_cast<std::int32_t>(k)), fCounters[k], false);
    }
    for (std::size_t k = 0; k < totals.size(); ++k) {
        if (totals[k] <= 0) continue;
        fTotals[k] = static_cast<std::int16_t>(fTotals[k] + totals[k]);
        ShowNumber(NumberTag(static_cast<std::int32_t>(8 + k)), fTotals[k], false);
    }
    // The markers are drawn at once, and the map area is then marked as painted so that the
    // rectangles invalidated above do not cause it to be painted again. Without focus they stay
    // invalid.
    if (Focus()) {
        DrawCouncilMarkers();
        Unfocus();
        ValidateRect(Rect{0, 0, GetSize().h, kDiplomacyMapHeight});
    }
    // One sound for the tick, however many provinces were due.
    if (due) PlayEffect(kActionSound);
    // The count ends: only this view's ticker goes, the other animations run on.
    if (fVoteTick == fLastOrder + 2 && gAnimator) gAnimator->RemoveAnimation(kTickerKey);
}

void TCouncilView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Only the "star" control starts a count; other events go on to the map view, including event
    // 10 from another source.
    if (eventNumber == 10 && source && source->GetId() == MakeId("star")) {
        StartVoteCount();
        return;
    }
    TDiplomacyMapView::DoEvent(eventNumber, source, data);
}

// --- nomination ----------------------------------------------------------------------------

void TNominationView::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    SetStaticTextFromList(FindSubView(MakeId("coun")), 0, 18, 5, 1, TDiplomacyMapView::kPanelTextList, 95);
    SetStaticTextFromList(FindSubView(MakeId("titl")), 0, 14, 5, 1, TDiplomacyMapView::kPanelTextList, 96);
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    const std::int16_t candidates[2] = {diplomacy ? diplomacy->Candidate1() : std::int16_t{-1},
                                        diplomacy ? diplomacy->Candidate2() : std::int16_t{-1}};
    for (std::int32_t k = 0; k < 2; ++k) {
        const std::string name = candidates[k] >= 0 ? CountryDisplayName(candidates[k]) : std::string();
        SetStaticText(FindSubView(MakeId("can0") + k), 0, 14, 5, 1, name.c_str());
    }
}

void TNominationView::DoMouseCommand(Point, InputEventRecord*, std::int32_t, std::int32_t) {
    PostShowScreenRequest(kCouncilScreen);
}

void TNominationView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Accepts event 10 from whatever source and stops there; the base class does not see it.
    if (eventNumber == 10) {
        PostShowScreenRequest(kCouncilScreen);
        return;
    }
    TPicture::DoEvent(eventNumber, source, data);
}
