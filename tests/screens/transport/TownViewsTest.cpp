// The town-name picture of window 7250, and the transport, new-town and railhead views that
// no template places (built here by hand, as a screen would lay them out).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TransportFixture.h"
#include "framework/Cluster.h"
#include "framework/EditText.h"
#include "framework/Failure.h"
#include "framework/NumberText.h"
#include "framework/Random.h"
#include "framework/UpDownPictureButton.h"
#include "map/HexGeometry.h"
#include "map/Town.h"
#include "screens/city/CityLink.h"
#include "screens/toolbar/IconBar.h"
#include "screens/transport/TownViews.h"
#include "services/StringSource.h"

namespace transport_test {
namespace {

// Drives four views through what they read and write in their subviews. The town-name window comes
// from its template; the others get a hand-made window and children tagged as the view looks them
// up. A test prepares the model first, then calls Show or Setup, changes a field or a choice as a
// player would, and ends with Close or DoCommand. The outcome is read from the power, the town or
// a receiver, and the window is freed last.
class TownViews : public TransportFixture {
protected:
    // The window is returned unopened, which is enough for tests that read values and positions
    // but no pixels. The caller has to Free it.
    TWindow* MakeWindow(Point size) {
        auto* window = new TWindow();
        window->IView(0, nullptr, Point{20, 20}, size, 0, 0, 1);
        window->SetTemplateWindow(2, 0, 0);
        return window;
    }
    template <class V> V* Make(TView* in, const char* tag, Point location, Point size) {
        auto* view = MakeView<V>(in, location, size, 1);
        view->SetId(IdOf(tag));
        return view;
    }
    // All number fields lie on the same spot, since nothing here is painted or clicked; only their
    // tags tell them apart.
    TNumberText* Number(TView* in, std::int32_t tag) {
        auto* number = new TNumberText();
        number->INumberText(in, Point{0, 0}, Point{30, 12}, 0, -32768, 32767);
        number->SetId(tag);
        return number;
    }
};

// --- the town name ----------------------------------------------------------------------------

TEST_F(TownViews, TheNameWindowSuggestsOneOfItsEightNamesReadyToBeTypedOver) {
    std::set<std::string> names;
    // List entries count from 1. Being a set, the names also answer below whether an empty one is
    // among them.
    for (std::int16_t entry = 1; entry <= 8; ++entry) names.insert(GetGameString(TTownNameDialog::kNameList, entry));
    std::set<std::string> suggested;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // The seed has to be set before the window is built, because the suggestion is drawn by
        // the time the field is read.
        SeedGameRandom(seed);
        auto* window = dynamic_cast<TWindow*>(fTemplates.Build(7250));
        ASSERT_NE(window, nullptr);
        auto* dialog = dynamic_cast<TTownNameDialog*>(window->FindSubView(MakeId("DLOG")));
        ASSERT_NE(dialog, nullptr) << "the window's picture is the town-name dialog";
        auto* field = dynamic_cast<TEditText*>(dialog->FindSubView(MakeId("name")));
        ASSERT_NE(field, nullptr);
        std::string name;
        field->GetEditText(name);
        EXPECT_EQ(names.count(name), 1U) << name;
        suggested.insert(name);
        window->Free();
    }
    // Forty seeds need to give only two different names, so the check does not depend on which
    // seed picks which name.
    EXPECT_GT(suggested.size(), 1U) << "the suggestion varies with the game's random numbers";
    EXPECT_EQ(names.count(""), 0U) << "every suggestion has a text";
}

TEST_F(TownViews, TheNameFieldStandsOnAPlainGround) {
    auto* window = dynamic_cast<TWindow*>(fTemplates.Build(7250));
    ASSERT_NE(window, nullptr);
    // At the origin the window's coordinates are also the canvas' coordinates, so the field's
    // position can be used for the pixel as it stands.
    window->SetLocation(Point{0, 0}, false);
    window->Open();
    h.headless.drain();
    // The field at (40, 95), 174 x 23: its ground is the view manager's colour 15 wherever
    // no letter stands, so its right end shows it.
    EXPECT_EQ(Pixel(40 + 170, 95 + 20), Nation(15));
    window->Free();
}

// --- the transport view -----------------------------------------------------------------------

// Typed allotments are kept within 0..the supply when the view closes.
TEST_F(TownViews, TheTransportViewWritesTheTypedAllotmentsBackWithinTheSupply) {
    TWindow* window = MakeWindow({300, 200});
    auto* view = Make<TTransportView>(window, "DLOG", {0, 0}, {300, 200});
    // Both groups hold children with the same commodity tags, so a figure has to be looked up in
    // its group; a search from the view could not tell supply from allotment.
    TView* supplies = Make<TView>(view, "supp", {0, 0}, {100, 100});
    TView* allotments = Make<TView>(view, "tran", {100, 0}, {100, 100});
    for (std::int16_t c = 0; c < kCommodityCount; ++c) {
        Number(supplies, kCommodityTags[static_cast<std::size_t>(c)]);
        Number(allotments, kCommodityTags[static_cast<std::size_t>(c)]);
    }
    Number(view, MakeId("tota"));
    Supply({{kCoal, 5}, {kIron, 4}, {kTimber, 6}});
    Allot({{kCoal, 1}, {kIron, 2}, {kTimber, 3}});
    view->Show(power);
    const auto number = [&](TView* group, std::int16_t c) {
        return dynamic_cast<TNumberText*>(group->FindSubView(kCommodityTags[static_cast<std::size_t>(c)]));
    };
    EXPECT_EQ(number(supplies, kCoal)->GetValue(), 5);
    EXPECT_EQ(number(allotments, kIron)->GetValue(), 2);
    // The total shows the capacity of 100 that the fixture's constructor gives the power, not the
    // 6 units allotted.
    EXPECT_EQ(dynamic_cast<TNumberText*>(view->FindSubView(MakeId("tota")))->GetValue(), 100);

    // Coal typed as 9 is cut to its supply of 5, iron at -3 rises to 0, and timber at 4 fits under
    // 6 and stays. Gold is given no supply, so even 70000, too large for 16 bits, ends as 0.
    const struct {
        std::int16_t commodity;
        std::int32_t typed;
        std::int16_t stored;
    } cases[] = {{kCoal, 9, 5}, {kIron, -3, 0}, {kTimber, 4, 4}, {kGold, 70000, 0}};
    for (const auto& c : cases) number(allotments, c.commodity)->SetValue(c.typed, 0);
    view->Close();
    for (const auto& c : cases) EXPECT_EQ(power->GetTransport(c.commodity), c.stored) << "typed " << c.typed;
    // 5 coal, 0 iron and 4 timber: the commodities nobody typed into add nothing.
    EXPECT_EQ(power->TransportUsed(), 9);
    window->Free();
}

// --- the new town -----------------------------------------------------------------------------

TEST_F(TownViews, TheNewTownViewGrowsByARowPerGatheredGoodAndTakesTheName) {
    PaintLand(world.fMap, 0, 0, 30, 30, 0, 5);
    const auto tile = static_cast<std::int16_t>(TileIndex(12, 12));
    // Two neighbours of the town's tile carry one good each, which makes two gathered goods and so
    // two rows.
    const auto next = HexNeighbours(tile);
    world.fMap.fTiles[static_cast<std::size_t>(next[0])].fSpecials[0] = kTimber;
    world.fMap.fTiles[static_cast<std::size_t>(next[1])].fSpecials[0] = kCotton;
    TTown town;
    // The town starts without a name, so the name found at the end can only have come from the
    // edit field.
    town.Init("", tile, false, 0);

    TWindow* window = MakeWindow({300, 150});
    auto* view = Make<TNewTownView>(window, "DLOG", {0, 0}, {300, 150});
    TView* cancel = Make<TUpDownPictureButton>(view, "cncl", {20, 110}, {61, 24});
    TView* okay = Make<TUpDownPictureButton>(view, "okay", {200, 110}, {61, 24});
    auto* name = Make<TEditText>(view, "name", {20, 30}, {150, 20});
    name->SetEditText("Newbridge", false);
    view->Show(&town);

    EXPECT_EQ(view->GetSize().v, 150 + 2 * 32) << "timber and cotton";
    EXPECT_EQ(window->GetSize().v, 150 + 2 * 32);
    // The buttons move down by the same 64 pixels as the view grows, from 110 to 174, which keeps
    // them below the added rows.
    EXPECT_EQ(cancel->GetLocation().v, 110 + 64);
    EXPECT_EQ(okay->GetLocation().v, 110 + 64);
    std::vector<std::pair<std::int16_t, std::int16_t>> bars; // icon, top
    for (TView* sub : Subviews(view))
        if (auto* bar = dynamic_cast<TIconBar*>(sub)) bars.emplace_back(bar->GetIcon(), bar->GetLocation().v);
    // Sorting by icon makes the comparison independent of the order in which the view holds its
    // bars. The tops are still checked: 64 and 96, one row of 32 apart.
    std::sort(bars.begin(), bars.end());
    EXPECT_EQ(bars, (std::vector<std::pair<std::int16_t, std::int16_t>>{{kCotton, 64}, {kTimber, 96}}));

    view->Close();
    EXPECT_EQ(std::string(town.Name()), "Newbridge");
    window->Free();
}

// --- the railhead -----------------------------------------------------------------------------

class Receiver : public IRailheadReceiver {
public:
    explicit Receiver(bool minerals) : fMinerals(minerals) {}
    bool MineralsAvailable() const override { return fMinerals; }
    void TakeCommodity(std::int16_t commodity) override { taken.push_back(commodity); }
    bool fMinerals;
    // Keeps the commodities in order of arrival, so a test sees how often the dialog answered as
    // well as what.
    std::vector<std::int16_t> taken;
};

TEST_F(TownViews, TheRailheadDialogAnswersTheCommodityAndHoldsBackMineralsWithoutAvailability) {
    for (const bool minerals : {false, true}) {
        SCOPED_TRACE(minerals ? "minerals available" : "no minerals");
        TWindow* window = MakeWindow({300, 200});
        auto* dialog = Make<TRailheadDialog>(window, "DLOG", {0, 0}, {300, 200});
        auto* choice = Make<TCluster>(dialog, "choi", {0, 0}, {300, 150});
        for (std::int16_t c = 0; c < kCommodityCount; ++c) {
            auto* button = MakeView<TUpDownPictureButton>(choice, Point{static_cast<std::int16_t>(12 * c), 0},
                                                         Point{12, 12}, 1);
            button->SetId(kCommodityTags[static_cast<std::size_t>(c)]);
        }
        // The dialog uses the receiver again at DoCommand, so it has to live until the window is
        // freed at the end of the pass.
        Receiver receiver(minerals);
        dialog->Setup(&receiver);
        // Setup makes a choice of its own, so the dialog can be answered without a click.
        EXPECT_EQ(choice->GetSelectedId(), MakeId("cott"));
        for (std::int16_t c = 0; c < kCommodityCount; ++c) {
            // Only these four count as minerals; gems stay enabled in both passes.
            const bool mineral = c == kCoal || c == kIron || c == kGold || c == kOil;
            EXPECT_EQ(choice->FindSubView(kCommodityTags[static_cast<std::size_t>(c)])->IsEnabled(),
                      minerals || !mineral)
                << c;
        }
        choice->SelectById(MakeId("timb"));
        EXPECT_FALSE(dialog->DoCommand(MakeId("cncl")));
        EXPECT_TRUE(receiver.taken.empty()) << "another command passes through";
        EXPECT_TRUE(dialog->DoCommand(MakeId("okay")));
        EXPECT_EQ(receiver.taken, (std::vector<std::int16_t>{kTimber}));
        // No button has this tag. The failure has to come before the receiver is called, so the
        // count stays at the one timber taken above.
        choice->SelectById(MakeId("zzzz"));
        EXPECT_THROW(dialog->DoCommand(MakeId("okay")), TFailure) << "a choice that is no commodity";
        EXPECT_EQ(receiver.taken.size(), 1U);
        window->Free();
    }
}

} // namespace
} // namespace transport_test
