/*
 * Turns task forces and sighted foreign fleets into the wording of their report windows. A
 * player's own force is written straight into the views, while a foreign fleet is first described
 * in an AttackInfoTexts, which a second step puts on the window. Both ways end in a helper that
 * finds static texts by tag and passes over those a window lacks.
 */
#include "screens/army/FleetReports.h"

#include "economy/Country.h"
#include "framework/StaticText.h"
#include "map/WorldHooks.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "framework/View.h"
#include "map/Ocean.h"
#include "military/Admiral.h"
#include "military/TaskForce.h"

namespace {

// A null zone gives an empty name, so the sentences built from it simply end early.
std::string ZoneName(const TZone* zone) {
    std::string name;
    if (zone) zone->GetName(name);
    return name;
}

// A null root, an absent tag or a view that is not a static text is skipped without notice, so a
// misspelt tag shows up only as an unfilled view.
void SetText(TView* root, const char (&tag)[5], const std::string& text) {
    if (auto* view = dynamic_cast<TStaticText*>(root ? root->FindSubView(MakeId(tag)) : nullptr))
        view->SetText(text, false);
}

} // namespace

// Sailing and blockading name the target zone, patrolling the zone the force is in. Orders without
// a case of their own read as idle.
std::string TaskForceOrdersText(const TTaskForce& force) {
    switch (force.fOrder) {
    case kOrderSail: return "Luff up handsomely to " + ZoneName(force.fTargetZone);
    case kOrderPatrol: return "Patrol the waters of the " + ZoneName(force.fZone);
    case kOrderInvade: return "Send in the Marines to some province. Semper Fi.";
    case kOrderBlockade: return "Blockade the scurvy buggers at " + ZoneName(force.fTargetZone);
    default: return "All hands to swab the decks";
    }
}

// Values outside 0 to 2 give an empty string, never null, so the result can be turned into a
// std::string.
const char* AggressionMotto(std::int32_t aggression) {
    switch (aggression) {
    case 0: return "Prey only on the weak and infirm";
    case 1: return "Catch as catch can";
    case 2: return "If it floats and it doesn't say 'quack', sink it.";
    default: return "";
    }
}

void FillTaskForceReport(TView* root, const TTaskForce& force) {
    SetText(root, "zone", ZoneName(force.fZone));
    std::string commander;
    AdmiralTitle(&force, commander);
    SetText(root, "adam", commander + " commanding");
    std::string ships;
    force.ListShipClasses(ships);
    SetText(root, "whom", ships);
    SetText(root, "ords", TaskForceOrdersText(force));
    SetText(root, "agro", AggressionMotto(force.fAggression));
    SetText(root, "titl", "Task Force Report");
    SetText(root, "lab1", "Force currently located in the");
    SetText(root, "lab2", "Composition");
    SetText(root, "lab3", "Orders");
}

// Describes the fleet as the local power sees it, not as it really is. It returns false before
// writing anything if the zone is unknown or the power is not a great power, so texts may be used
// only after true.
bool ForeignFleetTexts(std::int16_t zone, std::int16_t power, AttackInfoTexts& texts) {
    const TZone* where = FindZone(zone);
    if (!where || power < 0 || power >= kGreatPowerCount) return false;
    const int local = LocalGreatPower();
    const TCountry* country = Country(power);
    texts.owner = country ? country->GetName() : std::string();
    texts.province = ZoneName(where);
    where->SightingSource(local, texts.commander);
    std::string seen;
    DescribeSightedFleet(where->CommandingAdmiral(local), seen, where, power);
    // The quotation marks present the estimate as the observer's words; they are added even if the
    // description is empty.
    texts.estimate = "\"" + seen + "\"";
    texts.title = "Foreign Fleet Report";
    texts.ownerLabel = "Report on the naval forces of";
    texts.provinceLabel = "in the";
    texts.estimateLabel = "Foreign Shipping Observed";
    return true;
}

// Expects texts already filled by ForeignFleetTexts or in the same form; only the last label is
// fixed here.
void FillForeignReport(TView* root, const AttackInfoTexts& texts) {
    SetText(root, "gpee", texts.owner);
    SetText(root, "zone", texts.province);
    SetText(root, "adam", texts.commander);
    SetText(root, "ship", texts.estimate);
    SetText(root, "titl", texts.title);
    SetText(root, "lab1", texts.ownerLabel);
    SetText(root, "lab2", texts.provinceLabel);
    SetText(root, "lab3", texts.estimateLabel);
    SetText(root, "lab4", "as estimated by");
}
