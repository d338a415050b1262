/*
 * Composes report texts from the state of a civilian, an army or a map tile and puts them into the
 * text views of the windows that show them. The text functions only build strings out of numbered
 * string lists and templates, while the view methods find their subviews by tag and set text and
 * style. Some subviews are optional and skipped when absent; others go through Required, which
 * reports a missing one. Map lookups allow for there being no map or no such tile and then yield
 * empty text.
 */
#include "screens/army/UnitReports.h"

#include "framework/DeluxeText.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"
#include "military/MilitaryTexts.h"
#include "port/plat/Failure.h"
#include "services/StringSource.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TCivReport, TPicture)
KV_IMPLEMENT_CLASS(TArmyInfoView, TPicture)
KV_IMPLEMENT_CLASS(TTerrainInfoDialog, TPicture)

namespace {

constexpr std::int16_t kReportList = 10020;
constexpr std::int16_t kWorkWordList = 10021;
constexpr std::int16_t kUnitClassList = 10022;
constexpr std::int16_t kCivilianNameList = 10008;
constexpr std::int16_t kTerrainNameList = 10069;

// Entries of the report list.
constexpr std::int16_t kWhoAndWhere = 0;
// These are positions in the report list. Entries from 1 on, below these, are reached by
// arithmetic from the order number in CivilianReportText, so the list's order matters.
constexpr std::int16_t kLandWork = 5;
constexpr std::int16_t kTwoMinerals = 6;
constexpr std::int16_t kOtherWork = 7;
constexpr std::int16_t kMoving = 8;
constexpr std::int16_t kMonthsLeft = 9;
constexpr std::int16_t kOneMineral = 10;
constexpr std::int16_t kFirstTitle = 11;

// Army report classes: 0..8 (the generals are not counted).
constexpr std::size_t kReportedClasses = 9;

bool IsMineral(std::uint8_t special) {
    switch (special) {
    case 3:  // coal
    case 4:  // iron
    case 6:  // oil
    case 21: // gems
    case 22: // gold
        return true;
    default: return false;
    }
}

// Empty when there is no map, no such tile, or the tile belongs to no province, so callers can use
// the result unchecked.
std::string ProvinceOfTile(std::int16_t tile) {
    std::string name;
    if (!gMapMgr) return name;
    if (const TileRec* rec = gMapMgr->GetTile(tile); rec && rec->fProvince >= 0)
        gMapMgr->GetProvinceName(rec->fProvince, name);
    return name;
}

// What a developing civilian is doing.
std::string DevelopingText(const TCivUnit& unit) {
    const std::string typeName = GetGameString(kCivilianNameList, unit.Kind());
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(unit.Location()) : nullptr;
    // True only when rec is not null, which the loop over the specials below relies on. It singles
    // out a miner on a tile whose mine level is still 0; all other work takes the plain one-word
    // text.
    const bool unopenedMine =
        unit.Kind() == kMinerKind && rec && gMapMgr->GetDevelopmentLevel(unit.Location(), TMapMgr::kMineClass) == 0;
    if (!unopenedMine) {
        const std::int16_t entry = unit.Kind() == kDeveloperKind ? kLandWork : kOtherWork;
        const std::string word = GetGameString(kWorkWordList, unit.Kind());
        return ExpandTextTemplate(GetGameString(kReportList, entry), {std::string_view(word)});
    }
    // The first slot starts as the civilian's type name, so a tile with no mineral still fills the
    // one-name template. Specials 3 and 6 give coal and oil and the two-mineral text; 4 alone
    // replaces the type name with iron. A third mineral is ignored.
    std::string names[2] = {typeName, {}};
    int found = 0;
    for (const std::uint8_t special : rec->fSpecials)
        if (IsMineral(special) && found < 2) names[found++] = GetCommodityName(special);
    if (found == 2)
        return ExpandTextTemplate(GetGameString(kReportList, kTwoMinerals), {std::string_view(names[0]), names[1]});
    return ExpandTextTemplate(GetGameString(kReportList, kOneMineral), {std::string_view(names[0])});
}

// A view of the wrong class counts as missing, since the cast then gives null too. Callers still
// test the result before using it.
template <class V>
V* Required(TView& holder, std::int32_t tag) {
    auto* view = dynamic_cast<V*>(holder.FindSubView(tag));
    if (!view) KV_NIL_POINTER();
    return view;
}

} // namespace

std::string CivilianReportText(const TCivUnit& unit) {
    const std::string typeName = GetGameString(kCivilianNameList, unit.Kind());
    const std::string province = ProvinceOfTile(unit.Location());
    std::string text = ExpandTextTemplate(GetGameString(kReportList, kWhoAndWhere), {std::string_view(typeName), province});
    text += '\n';
    const std::int32_t order = unit.Order();
    // A moving civilian gets no line for the months left, so this returns before that part is
    // reached.
    if (order == kCivMoved) return text + GetGameString(kReportList, kMoving);
    // The orders from kCivBuildRail to kCivProspect must stay consecutive and in the order of the
    // list: the first takes entry 1, the next entry 2. An order outside every case adds no line of
    // its own and goes straight to the months.
    if (order >= kCivBuildRail && order <= kCivProspect) {
        text += GetGameString(kReportList, static_cast<std::int16_t>(order - kCivBuildRail + 1));
        text += '\n';
    } else if (order == kCivDevelop) {
        text += DevelopingText(unit);
        text += '\n';
    }
    // One turn is three months, so 4 turns left reads 12.
    const std::string months = std::to_string(3 * unit.TurnsLeft());
    return text + ExpandTextTemplate(GetGameString(kReportList, kMonthsLeft), {std::string_view(months)});
}

std::string ArmyCompositionText(const std::array<std::int16_t, 10>& countsByClass) {
    std::string text;
    for (std::size_t j = 0; j < kReportedClasses; ++j) {
        const std::int16_t count = countsByClass[j];
        if (count == 0) continue;
        // The separator depends on the text so far, not on the class number, so skipped classes
        // leave no stray comma. Counts of 2, 0 and 1 give the plural of class 0, a comma, then the
        // singular of class 2.
        if (!text.empty()) text += ", ";
        // The class's singular for one unit, its plural for more.
        const auto entry = static_cast<std::int16_t>(count == 1 ? j : j + kPluralClassOffset);
        text += std::to_string(count) + " " + GetGameString(kUnitClassList, entry);
    }
    return text;
}

// --- the civilian report -------------------------------------------------------------------

void TCivReport::SetUnit(const TCivUnit& unit) {
    if (auto* info = dynamic_cast<TDeluxeText*>(FindSubView(MakeId("info")))) {
        info->SetTextQuiet(CivilianReportText(unit));
        info->SetStyleAndColor(MakeTextStyle(0, 12, 3), false);
        info->SetJustification(kJustCenter, false);
        info->CenterVertically(false);
    }
    // Adding i to the packed tag changes its last character, giving "ttl0", "ttl1" and "ttl2",
    // which take report entries 11, 12 and 13.
    for (std::int16_t i = 0; i < 3; ++i) {
        auto* title = dynamic_cast<TStaticText*>(FindSubView(MakeId("ttl0") + i));
        if (!title) continue;
        title->SetTextStyle(MakeTextStyle(0, i == 0 ? 14 : 12, 3), false);
        title->SetJustification(kJustCenter, false);
        title->SetText(GetGameString(kReportList, static_cast<std::int16_t>(kFirstTitle + i)), true);
    }
}

// --- the army report -----------------------------------------------------------------------

void TArmyInfoView::SetCounts(const std::array<std::int16_t, 10>& countsByClass) {
    const std::pair<std::int32_t, std::string> texts[] = {
        {MakeId("whom"), ArmyCompositionText(countsByClass)},
        {MakeId("gene"), "Commanded by some poor schmuck"},
        {MakeId("ords"), "Step lively there"},
    };
    for (const auto& [tag, text] : texts)
        if (auto* view = Required<TStaticText>(*this, tag)) view->SetText(text, true);
}

// --- the tile information --------------------------------------------------------------------

void TTerrainInfoDialog::ShowTile(std::int16_t tile) {
    // Without the title view nothing else is filled in; the other two views are optional.
    auto* title = Required<TStaticText>(*this, MakeId("titl"));
    if (!title) return;
    // A non-null rec also means that gMapMgr is not null, so the title below can use it after
    // testing rec alone. With no rec the title and specials are set to empty text, which clears
    // what an earlier tile left there.
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // The terrain names are listed by the tile's kind, the sea first.
    title->SetText(rec ? GetGameString(kTerrainNameList, static_cast<std::int16_t>(gMapMgr->TileVariant(tile) + 1)) : std::string(),
                   true);
    if (auto* place = dynamic_cast<TStaticText*>(FindSubView(MakeId("loca"))))
        place->SetText(ProvinceOfTile(tile), true);
    std::string specials;
    if (rec)
        for (const std::uint8_t special : rec->fSpecials) {
            if (special == kNoSpecial) continue;
            if (!specials.empty()) specials += ", ";
            specials += GetCommodityName(special);
        }
    if (auto* info = dynamic_cast<TStaticText*>(FindSubView(MakeId("info")))) info->SetText(specials, true);
}
