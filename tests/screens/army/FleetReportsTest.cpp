// The fleet report windows: the task force report's texts by order and aggression, what its
// two buttons do to the task force, the foreign fleet report's texts, and the templates.

#include "screens/army/FleetReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../BuiltTemplates.h"
#include "../ViewMgrTestSupport.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/Ocean.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "services/MapScreen.h"
#include "services/Services.h"

namespace fleet_reports_test {

namespace {

constexpr int kSeaKind = 7; // "<name> Sea"

// Two named sea zones for the life of the object.
class NamedZones {
public:
    NamedZones() {
        fOcean.CreateZones(2);
        Here()->fKind = kSeaKind;
        Here()->fBaseName = "North";
        There()->fKind = kSeaKind;
        There()->fBaseName = "Irish";
    }
    // The zones stay in fOcean, so a task force or a map screen may hold these pointers no longer
    // than the NamedZones object lives.
    TZone* Here() { return fOcean.fZones[0]; }
    TZone* There() { return fOcean.fZones[1]; }

private:
    TOcean fOcean;
};

// The force stands in the North Sea and aims at the Irish Sea, so the name in a text tells which
// zone the order reads: sailing and blockading name the target, patrolling names the force's own
// zone. The last three orders share one text.
TEST(FleetReportTexts, TheOrdersAndTheMottoFollowTheTaskForce) {
    NamedZones zones;
    TTaskForce force(zones.Here(), 0);
    force.fTargetZone = zones.There();
    struct Case {
        std::int32_t order;
        const char* text;
    };
    const Case cases[] = {
        {kOrderSail, "Luff up handsomely to Irish Sea"},
        {kOrderPatrol, "Patrol the waters of the North Sea"},
        {kOrderInvade, "Send in the Marines to some province. Semper Fi."},
        {kOrderBlockade, "Blockade the scurvy buggers at Irish Sea"},
        {kOrderNone, "All hands to swab the decks"},
        {kOrderPatrolThisTurn, "All hands to swab the decks"},
        {kOrderSwabDecks, "All hands to swab the decks"},
    };
    for (const Case& c : cases) {
        force.fOrder = c.order;
        EXPECT_EQ(TaskForceOrdersText(force), c.text) << c.order;
    }
    // A sail order with a null target has to be accepted: the sentence stops after "to", trailing
    // blank included.
    force.fOrder = kOrderSail;
    force.fTargetZone = nullptr;
    EXPECT_EQ(TaskForceOrdersText(force), "Luff up handsomely to ") << "no target: no name";

    struct Motto {
        std::int32_t aggression;
        const char* text;
    };
    // Aggression has mottoes from 0 to 2. A value past either end, here 3 and -1, gives an empty
    // string rather than null, since EXPECT_STREQ treats the two as different.
    for (const Motto m : {Motto{0, "Prey only on the weak and infirm"}, Motto{1, "Catch as catch can"},
                          Motto{2, "If it floats and it doesn't say 'quack', sink it."}, Motto{3, ""}, Motto{-1, ""}})
        EXPECT_STREQ(AggressionMotto(m.aggression), m.text) << m.aggression;
}

TEST(FleetReportTexts, TheForeignReportNeedsAZoneAndAGreatPower) {
    NamedZones zones;
    AttackInfoTexts texts;
    const auto zone = static_cast<std::int16_t>(GetZoneId(zones.There()));
    // The first two calls fail on the zone: -1, and an id 50 past the second of only two zones.
    // The next two use a good zone and fail on the nation, 7 and -1, while 6 passes below, so 6 is
    // the last great power.
    EXPECT_FALSE(ForeignFleetTexts(-1, 2, texts));
    EXPECT_FALSE(ForeignFleetTexts(static_cast<std::int16_t>(zone + 50), 2, texts));
    EXPECT_FALSE(ForeignFleetTexts(zone, 7, texts));
    EXPECT_FALSE(ForeignFleetTexts(zone, -1, texts));
    ASSERT_TRUE(ForeignFleetTexts(zone, 6, texts));
    EXPECT_EQ(texts.province, "Irish Sea");
    EXPECT_EQ(texts.commander, "anonymous phone call") << "no ship of ours there";
    EXPECT_EQ(texts.estimate, "\"Forces of unknown type, apparently few in number\"");
    EXPECT_EQ(texts.title, "Foreign Fleet Report");
    EXPECT_EQ(texts.ownerLabel, "Report on the naval forces of");
    EXPECT_EQ(texts.provinceLabel, "in the");
    EXPECT_EQ(texts.estimateLabel, "Foreign Shipping Observed");
}

// A map screen that records the zones whose fleet it selects.
class RecordingMapScreen : public IMapScreen {
public:
    bool IsOpen() const override { return true; }
    // Keeps the zones in call order, so a test can tell both that nothing was selected and that a
    // zone was selected exactly once.
    void SelectFleet(TZone* zone) override { selected.push_back(zone); }
    std::vector<TZone*> selected;
};

class TaskForceReportWindow : public ViewMgrFixture {
protected:
    TaskForceReportWindow() {
        SetMapScreenService(&fMap);
        // The window carries just the tags the report fills and its two buttons. The texts start
        // as four blanks, so one the report failed to fill would not match the expected string.
        Window(TViewMgr::kTaskForceReportWindow, {350, 250}, [](TWindow* window) {
            for (const char* tag : {"zone", "adam", "whom", "ords", "agro", "titl", "lab1", "lab2", "lab3"})
                Add<TStaticText>(window, "    ", {10, 10}, {200, 15})->SetId(IdOf(tag));
            Button(window, "canc", {187, 213});
            Button(window, "okay", {268, 213});
        });
    }
    // The service still points at fMap here; members are destroyed after this body, so it is
    // cleared before that pointer can dangle.
    ~TaskForceReportWindow() override { SetMapScreenService(nullptr); }

    static TWindow* Newest() { return gWindowList.empty() ? nullptr : gWindowList.front(); }
    // A missing tag or a view that is no static text yields "<missing>", which then shows up in
    // the comparison instead of a null access.
    static std::string Text(TWindow* window, const char* tag) {
        auto* view = dynamic_cast<TStaticText*>(window->FindSubView(IdOf(tag)));
        return view ? view->Text() : "<missing>";
    }

    NamedZones fZones;
    RecordingMapScreen fMap;
};

// The same force goes through both reports: the first is closed with okay and must leave order,
// ship and selection alone, which the second relies on when cancel takes the ship out of the
// force.
TEST_F(TaskForceReportWindow, OkayChangesNothingAndCancelDisbandsAndSelectsTheZonesLooseShips) {
    auto* force = new TTaskForce(fZones.Here(), 0);
    auto* ship = new TShip();
    ship->fClass = 13;
    ship->fName = "Dauntless";
    ship->fZone = fZones.Here();
    ship->SetTaskForce(force);
    force->fOrder = kOrderPatrol;
    force->fAggression = 2;

    std::vector<std::string> shown;
    // Both tasks are posted before ShowTaskForceReport because that call returns only after a
    // button closes the window. They run in the order posted, so the texts are read before the
    // click takes the window away.
    fHeadless.loop().post([&] {
        for (const char* tag : {"zone", "ords", "agro", "titl", "lab1", "lab2", "lab3"}) shown.push_back(Text(Newest(), tag));
    });
    fHeadless.loop().post([this] {
        const Point at = On(Newest()->FindSubView(MakeId("okay")));
        Click(at.h, at.v);
    });
    fVm->ShowTaskForceReport(force);
    EXPECT_EQ(shown, (std::vector<std::string>{"North Sea", "Patrol the waters of the North Sea",
                                               "If it floats and it doesn't say 'quack', sink it.", "Task Force Report",
                                               "Force currently located in the", "Composition", "Orders"}));
    EXPECT_EQ(ship->fTaskForce, force) << "okay leaves the task force as it was";
    EXPECT_EQ(force->fOrder, kOrderPatrol);
    EXPECT_TRUE(fMap.selected.empty());

    fHeadless.loop().post([this] {
        const Point at = On(Newest()->FindSubView(MakeId("canc")));
        Click(at.h, at.v);
    });
    fVm->ShowTaskForceReport(force);
    EXPECT_EQ(ship->fTaskForce, nullptr) << "disbanded: the ship is loose";
    EXPECT_EQ(fMap.selected, (std::vector<TZone*>{fZones.Here()})) << "the zone's loose ships are selected";
    ship->Free();
}

TEST(FleetReportTemplates, EachBuildsTheViewsOfItsTable) {
    BuiltTemplates templates;
    struct Case {
        TemplateNumber number;
        int views;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {9474, 13, {"titl", "lab1", "lab2", "lab3", "whom", "ords", "agro", "adam", "zone"}},
        {9475, 12, {"titl", "gpee", "lab1", "lab2", "lab3", "lab4", "ship", "zone", "adam"}},
    };
    for (const Case& c : cases) {
        TView* root = templates.Build(c.number);
        ASSERT_NE(dynamic_cast<TWindow*>(root), nullptr) << c.number;
        EXPECT_EQ(CountTemplateViews(root), c.views) << c.number;
        for (const char* tag : c.texts)
            EXPECT_NE(dynamic_cast<TStaticText*>(root->FindSubView(IdOf(tag))), nullptr) << c.number << " " << tag;
        EXPECT_NE(root->FindSubView(MakeId("okay")), nullptr) << c.number;
        root->Free();
    }
    // The foreign report's "lab3" and "lab4" stand in the window, not in the picture.
    TView* foreign = templates.Build(9475);
    // Finding a tag does not tell which view holds it, so the direct parent is compared with the
    // root.
    for (const char* tag : {"lab3", "lab4"})
        EXPECT_EQ(foreign->FindSubView(IdOf(tag))->GetSuperView(), foreign) << tag;
    foreign->Free();
}

} // namespace

} // namespace fleet_reports_test
