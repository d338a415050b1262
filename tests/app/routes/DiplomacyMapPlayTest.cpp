// The diplomacy screen as a player meets it, on the program's own loop with the headless
// backend: a new game, then the person clicks the map's countries and the panels' buttons and
// looks at what the screen shows for it: the trade key's commodity icons, the markers the
// proposals leave on the countries' flags, and what an embassy costs.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/Window.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Platform.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/diplomacy/DiplomacyPanels.h"
#include "services/ScreenNumbers.h"
#include "services/TurnEngine.h"
#include "support/DiplomacyWalkSupport.h"
#include "support/Playthrough.h"
#include "support/SymbolShapes.h"
#include "support/routes/Labels.h"
#include "RoutesProgram.h"

namespace diplomacy_map_play_test {

namespace {

constexpr std::int16_t kFirstCommodityIcon = 700;
constexpr std::uint8_t kKeyIndex = 16;

class DiplomacyMapPlay : public RoutesProgram {
protected:
    DiplomacyMapPlay() { FixTheClock(1000000); }
};

TGreatPower* Player() { return GreatPowerCountry(gSimMgr->fLocalPower); }

// The diplomacy screen opened from the map, drawn.
TDiplomacyMapView& OpenDiplomacy(ScreenPlayer& player) {
    OpenFromMap(player, MakeId("dipl"), kScreenDiplomacy);
    auto* map = FindKind<TDiplomacyMapView>(ScreenPlayer::Find(MakeId("main")));
    if (!map) player.Fail("the diplomacy screen shows no map");
    player.Pass(5);
    return *map;
}

// Where a person clicks the country on the map; fails when the map shows none.
Point PointOf(ScreenPlayer& player, const TDiplomacyMapView& map, std::int16_t country) {
    PicHandle handle = GetPicture(static_cast<short>(TDiplomacyMapView::kFirstPattern));
    const Point at = handle && *handle ? CountryPointToClick(map, country, (*handle)->dib) : Point{-1, -1};
    if (handle) DisposePicture(handle);
    if (at.h < 0) player.Fail("the map shows no point of country " + std::to_string(country));
    return at;
}

// The country clicked on the map, and the notices the click brings answered.
void ClickCountry(ScreenPlayer& player, TDiplomacyMapView& map, std::int16_t country) {
    player.ClickAt(&map, PointOf(player, map, country));
    player.Pass(5);
    Await(player, "the diplomacy map", [] { return !PosedWindow(); });
    player.Pass(3);
}

std::int32_t IdOf(const char* tag) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(tag[0]) << 24 | static_cast<std::uint32_t>(tag[1]) << 16 |
                                     static_cast<std::uint32_t>(tag[2]) << 8 | static_cast<std::uint32_t>(tag[3]));
}

// A button of the panel, clicked by its label.
void ClickPanelButton(ScreenPlayer& player, TDiplomacyMapView& map, const char (&panel)[5], const char* tag) {
    TView* owner = map.FindSubView(MakeId(panel));
    TView* button = owner ? owner->FindSubView(IdOf(tag)) : nullptr;
    if (!button || button == owner) player.Fail(std::string("the panel shows no ") + tag);
    ClickLabelled(player, button, kScreenDiplomacy, tag);
    player.Pass(3);
}

std::uint8_t CanvasPixel(int x, int y) { return plat::Current().display().canvas().pixel(x, y); }

// Where the picture's part `source` (its own pixels, its see-through key left out) and the
// canvas from `at` differ: the first such canvas point, or "" when they agree.
std::string DiffersFromPicture(std::int16_t picture, const Rect& source, Point at) {
    PicHandle handle = GetPicture(picture);
    CDib* dib = handle && *handle ? (*handle)->dib : nullptr;
    std::string differs = dib ? "" : "picture " + std::to_string(picture) + " does not load";
    for (std::int32_t y = source.top; dib && differs.empty() && y < source.bottom; ++y)
        for (std::int32_t x = source.left; differs.empty() && x < source.right; ++x) {
            const std::uint8_t* pixel = dib->PixelAddress(x, y);
            const int h = at.h + x - source.left, v = at.v + y - source.top;
            if (pixel && *pixel != kKeyIndex && CanvasPixel(h, v) != *pixel)
                differs = std::to_string(h) + "," + std::to_string(v);
        }
    if (handle) DisposePicture(handle);
    return differs;
}

// The trade key shows, for the country the person selects on the map, the commodity icons of
// the information panel's list (a great power's finished goods sold in the last trade, a
// minor's raw materials with most deposits left to develop) one beside the other, and the
// key's own picture where the list has none; a colony shows none. Back from another panel,
// which selects the player's country again, the key shows the player's icons.
TEST_F(DiplomacyMapPlay, TheTradeKeyShowsTheSelectedCountrysCommodityIcons) {
    std::vector<std::string> faults;
    int powersShown = 0, minorsShown = 0;
    const std::string failure = Play([&](ScreenPlayer& player) {
        PlayChoices choices(1);
        PlaythroughLog log;
        StartAGameToItsFirstMap(player, choices, log);
        // A turn played, so that the great powers have sold in a trade.
        PlayOnToTheNextMap(player, choices, log);
        TDiplomacyMapView& map = OpenDiplomacy(player);
        auto* info = dynamic_cast<TInfoPanelView*>(map.Panel(0));
        auto* key = dynamic_cast<TMapKey*>(info ? info->FindSubView(MakeId("mkey")) : nullptr);
        if (!key) player.Fail("the information panel shows no map key");
        const auto showTheTradeKey = [&] {
            player.ClickView(MakeId("ovr2"));
            Await(player, "the trade key", [key] { return key->GetKind() == 2; });
        };
        // Each of the four places shows the icon of the list's commodity, or the bare key.
        const auto check = [&](std::int16_t c, const std::array<std::int16_t, 4>& icons) {
            const Rect keyOnCanvas = ScreenPlayer::CanvasRect(key);
            const std::int16_t overlord = Country(c)->Overlord();
            const bool colony = overlord >= 100 && overlord <= 199;
            bool shown = false;
            for (std::size_t n = 0; n < icons.size(); ++n) {
                const std::int16_t icon = colony ? std::int16_t{-1} : icons[n];
                const Point at{static_cast<std::int16_t>(TMapKey::kIconsAt.h + TMapKey::kIconWidth * static_cast<int>(n)),
                               TMapKey::kIconsAt.v};
                const Rect slot{0, 0, TMapKey::kIconWidth, TMapKey::kIconHeight};
                const Rect keyPart{at.h - keyOnCanvas.left, at.v - keyOnCanvas.top, at.h - keyOnCanvas.left + slot.right,
                                   at.v - keyOnCanvas.top + slot.bottom};
                const std::string differs = icon >= 0
                                                ? DiffersFromPicture(static_cast<std::int16_t>(kFirstCommodityIcon + icon), slot, at)
                                                : DiffersFromPicture(key->GetPictureId(), keyPart, at);
                if (!differs.empty())
                    faults.push_back("country " + std::to_string(c) + ", place " + std::to_string(n) +
                                     (icon >= 0 ? ": not the icon of commodity " + std::to_string(icon) : ": not the bare key") +
                                     " at " + differs);
                shown = shown || icon >= 0;
            }
            return shown;
        };
        showTheTradeKey();
        // Every country of the map, the player's own last (selected at first).
        const std::int16_t own = map.GetActingCountry();
        std::vector<std::int16_t> countries;
        for (std::int16_t c = 0; c < TDiplomacyMapView::kCountries; ++c)
            if (c != own && Country(c) && !map.Mask(c).Empty()) countries.push_back(c);
        countries.push_back(own);
        std::map<std::int16_t, std::array<std::int16_t, 4>> seen;
        for (const std::int16_t c : countries) {
            ClickCountry(player, map, c);
            if (map.GetSelectedCountry() != c) player.Fail("a click did not select country " + std::to_string(c));
            seen[c] = info->Icons();
            if (check(c, seen[c])) ++(c < kGreatPowerCount ? powersShown : minorsShown);
        }
        // Another country's icons on the key, then the treaties and the information again.
        for (const std::int16_t c : countries)
            if (seen[c] != seen[own]) {
                ClickCountry(player, map, c);
                break;
            }
        player.ClickView(MakeId("trtt"));
        Await(player, "the treaties", [&map] { return map.GetShownPanel() == 1; });
        player.ClickView(MakeId("inft"));
        Await(player, "the information", [&map] { return map.GetShownPanel() == 0; });
        showTheTradeKey();
        check(own, seen[own]);
        LeaveToMap(player);
    });
    ASSERT_EQ(failure, "");
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    EXPECT_GT(powersShown, 0) << "no great power sold finished goods";
    EXPECT_GT(minorsShown, 0) << "no minor shows a raw material";
}

// The ink of the canvas inside the rectangle, `inset` pixels in from its edges, as a shape.
std::vector<bool> CanvasInkShape(const Rect& r, int inset) {
    const std::array<std::uint32_t, 256>& colours = plat::Current().display().colourTable();
    return symbol_shapes::InkShape(r.right - r.left - 2 * inset, r.bottom - r.top - 2 * inset, [&](int x, int y) {
        const std::uint32_t c = colours[CanvasPixel(r.left + inset + x, r.top + inset + y)];
        return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 150;
    });
}

// Each proposal leaves a marker on the flag of the country it is made to, which shows the
// symbol of the treaty button that made it: of the seven buttons on the screen it looks most
// like that one.
TEST_F(DiplomacyMapPlay, EachProposalsMarkerShowsTheSymbolOfTheButtonThatMadeIt) {
    struct Proposal {
        const char* tag;
        std::int16_t target; // set once the game has begun
    };
    std::vector<std::string> faults;
    int marked = 0;
    const std::string failure = Play([&](ScreenPlayer& player) {
        PlayChoices choices(1);
        PlaythroughLog log;
        StartAGameToItsFirstMap(player, choices, log);
        TGreatPower* power = Player();
        TDiplomacyMgr* diplomacy = DiplomacyMgr();
        // A great power to propose treaties to and one at war with the player's (for peace);
        // a minor without contact (for a consulate) and one with a consulate (for an embassy);
        // a treasury that pays for both.
        std::vector<std::int16_t> powers, minors;
        for (std::int16_t c = 0; c < kCountryCount; ++c)
            if (c != power->Id() && Country(c) && diplomacy->GetContact(power->Id(), c) == (c < kGreatPowerCount ? 2 : 0) &&
                !diplomacy->IsAtWar(power->Id(), c))
                (c < kGreatPowerCount ? powers : minors).push_back(c);
        if (powers.size() < 2 || minors.size() < 2) player.Fail("too few countries to propose to");
        player.OnLoop("the world set for every proposal", [=] {
            diplomacy->SetStatusOnly(power->Id(), powers[1], kStatusWar);
            diplomacy->SetContact(kContactConsulate, power->Id(), minors[1]);
            power->SetCash(1000000);
        });
        const Proposal proposals[] = {{"scr0", powers[0]}, {"scr1", powers[0]}, {"scr2", powers[0]}, {"scr3", powers[1]},
                                      {"scr4", powers[0]}, {"scr5", minors[0]}, {"scr6", minors[1]}};
        TDiplomacyMapView& map = OpenDiplomacy(player);
        player.ClickView(MakeId("trtt"));
        Await(player, "the treaties", [&map] { return map.GetShownPanel() == 1; });
        TView* panel = map.FindSubView(MakeId("trty"));
        std::vector<std::vector<bool>> buttons;
        for (const Proposal& p : proposals)
            buttons.push_back(CanvasInkShape(ScreenPlayer::CanvasRect(panel->FindSubView(IdOf(p.tag))), 4));
        for (std::size_t k = 0; k < std::size(proposals); ++k) {
            const Proposal& p = proposals[k];
            ClickPanelButton(player, map, "trty", p.tag);
            ClickCountry(player, map, p.target);
            if (power->DiplomacyPolicy(p.target) == kNoPolicy) {
                faults.push_back(std::string(p.tag) + " made no proposal to " + std::to_string(p.target));
                continue;
            }
            Rect flag;
            map.GetGlobalRect(map.FlagRect(p.target), flag);
            const std::vector<bool> marker = CanvasInkShape(flag, 2);
            std::size_t nearest = 0;
            for (std::size_t b = 1; b < buttons.size(); ++b)
                if (symbol_shapes::ShapeDistance(marker, buttons[b]) < symbol_shapes::ShapeDistance(marker, buttons[nearest])) nearest = b;
            if (nearest != k) faults.push_back(std::string(p.tag) + "'s marker looks like " + proposals[nearest].tag);
            ++marked;
            // Taken back, so that the next proposal to the same country is a new one.
            ClickCountry(player, map, p.target);
        }
        LeaveToMap(player);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(marked, 7);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The treasury figure of the screen's tool bar, as the person reads it.
std::string TreasuryShown(ScreenPlayer& player) {
    const std::vector<std::string> texts = TextsWithin(player, ScreenPlayer::Find(MakeId("trea")));
    return texts.empty() ? std::string() : texts.back();
}

std::string Money(std::int32_t amount) {
    std::string text;
    gSimMgr->FormatMoney(amount, text);
    return text;
}

// An embassy is chosen on a country where a consulate stands. When the treasury cannot pay
// its $5,000, a notice says so and nothing changes; once it can, the treasury shows $5,000
// less at once and the country's flag the pending embassy's marker.
TEST_F(DiplomacyMapPlay, AnEmbassyTheTreasuryCannotPaySaysSoAndOnePaidShowsItsPriceAndMarker) {
    std::vector<std::string> notice;
    std::string treasuryAfterRefusal, treasuryBefore, treasuryAfter, expectedAfter, marker = "(not drawn)";
    std::int16_t policyAfterRefusal = 0, policyAfter = 0;
    const std::string failure = Play([&](ScreenPlayer& player) {
        PlayChoices choices(1);
        PlaythroughLog log;
        PlaythroughOptions options;
        options.difficulty = 2; // a treasury of $5,000
        StartAGameToItsFirstMap(player, choices, log, options);
        TGreatPower* power = Player();
        TDiplomacyMgr* diplomacy = DiplomacyMgr();
        // A consulate opened in a minor as a person opens one: chosen on the map, built over
        // the turn.
        TDiplomacyMapView* map = &OpenDiplomacy(player);
        std::int16_t minor = -1;
        for (std::int16_t c = kGreatPowerCount; c < kCountryCount && minor < 0; ++c)
            if (Country(c) && !map->Mask(c).Empty() && diplomacy->GetContact(power->Id(), c) == kContactNone) minor = c;
        if (minor < 0) player.Fail("no minor without contact");
        player.ClickView(MakeId("trtt"));
        Await(player, "the treaties", [map] { return map->GetShownPanel() == 1; });
        ClickPanelButton(player, *map, "trty", "scr5");
        ClickCountry(player, *map, minor);
        LeaveToMap(player);
        PlayOnToTheNextMap(player, choices, log);
        if (diplomacy->GetContact(power->Id(), minor) != kContactConsulate) player.Fail("the consulate was not opened");
        if (power->Cash() >= 5000) player.Fail("the treasury can pay the embassy: " + std::to_string(power->Cash()));

        map = &OpenDiplomacy(player);
        player.ClickView(MakeId("trtt"));
        Await(player, "the treaties", [map] { return map->GetShownPanel() == 1; });
        ClickPanelButton(player, *map, "trty", "scr6");
        const std::string before = TreasuryShown(player);
        player.ClickAt(map, PointOf(player, *map, minor));
        player.Pass(5);
        if (TWindow* posed = PosedWindow()) {
            notice = TextsWithin(player, posed);
            Await(player, "the diplomacy map", [] { return !PosedWindow(); });
        }
        treasuryAfterRefusal = TreasuryShown(player) == before ? "unchanged" : TreasuryShown(player);
        policyAfterRefusal = power->DiplomacyPolicy(minor);

        // Money for it, then the embassy chosen again.
        player.OnLoop("the treasury filled", [power] { power->SetCash(20000); });
        treasuryBefore = Money(power->Cash());
        ClickCountry(player, *map, minor);
        treasuryAfter = TreasuryShown(player);
        expectedAfter = Money(20000 - 5000);
        policyAfter = power->DiplomacyPolicy(minor);
        Rect flag;
        map->GetGlobalRect(map->FlagRect(minor), flag);
        const std::int16_t cell = ProposalMarkerCell(kProposeEmbassy);
        marker = DiffersFromPicture(TDiplomacyMapView::kMarkerStripPicture, Rect{cell * 16, 0, cell * 16 + 16, 16},
                                    Point{flag.left, flag.top});
        LeaveToMap(player);
    });
    ASSERT_EQ(failure, "");
    std::string said;
    for (const std::string& text : notice) said += (said.empty() ? "" : " / ") + text;
    EXPECT_NE(said.find("$5,000"), std::string::npos) << "the notice says: " << (said.empty() ? "(no notice came)" : said);
    EXPECT_EQ(treasuryAfterRefusal, "unchanged");
    EXPECT_EQ(policyAfterRefusal, kNoPolicy);
    EXPECT_EQ(treasuryAfter, expectedAfter) << "from " << treasuryBefore;
    EXPECT_EQ(policyAfter, kProposeEmbassy);
    EXPECT_EQ(marker, "") << "the flag does not show the pending embassy's marker";
}

} // namespace

} // namespace diplomacy_map_play_test
