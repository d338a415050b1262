#include "DiplomacyRoutes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Platform.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/diplomacy/DiplomacyPanels.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeRows.h"
#include "services/ScreenNumbers.h"
#include "services/Text.h"
#include "support/DiplomacyWalkSupport.h"
#include "support/routes/Labels.h"

namespace {

std::int16_t Screen() { return ScreenPlayer::Screen(); }

// The screen is up with its "end " and nothing posed over it.
std::function<bool()> ScreenReady(std::int16_t screen) {
    return [screen] { return Screen() == screen && ScreenPlayer::Find(MakeId("end "), true) && !PosedWindow(); };
}

void Leave(ScreenPlayer& player) {
    player.ClickView(MakeId("end "));
    Await(player, "the map", MapWaits);
}

// The screen's main view (the one tagged "main") as its class, or null.
template <class T>
T* MainView() {
    return FindKind<T>(ScreenPlayer::Find(MakeId("main")));
}

// A seeded order of the numbers 0 .. count - 1.
std::vector<int> Shuffled(PlayChoices& choices, int count) {
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    for (int i = count - 1; i > 0; --i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(choices.Below(i + 1))]);
    return order;
}

std::vector<std::uint8_t> CanvasUnder(const Rect& rect) {
    const pixel::Surface& canvas = plat::Current().display().canvas();
    std::vector<std::uint8_t> pixels;
    for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, 480); ++y)
        for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, 640); ++x) pixels.push_back(canvas.pixel(x, y));
    return pixels;
}

// --- the diplomacy screen ------------------------------------------------------------------

struct CountryOnMap {
    std::int16_t country = -1;
    Point at; // in the map view
};

// The countries of the map other than the player's, each with a point well inside it.
std::vector<CountryOnMap> OtherCountries(const TDiplomacyMapView& map) {
    std::vector<CountryOnMap> found;
    PicHandle handle = GetPicture(static_cast<short>(TDiplomacyMapView::kFirstPattern));
    CDib* pattern = handle && *handle ? (*handle)->dib : nullptr;
    for (std::int16_t c = 0; pattern && c < TDiplomacyMapView::kCountries; ++c) {
        if (c == map.GetActingCountry() || map.Mask(c).Empty()) continue;
        const Point at = InsideCountryPoint(map, c, pattern, nullptr);
        if (at.h >= 0) found.push_back(CountryOnMap{c, at});
    }
    if (handle) DisposePicture(handle);
    return found;
}

// The panel's tab clicked; waits until the map shows the panel.
void ShowPanel(ScreenPlayer& player, TDiplomacyMapView& map, const char (&tab)[5], int panel, DiplomacyRouteLog& log) {
    player.ClickView(MakeId(tab));
    Await(player, std::string("the diplomacy panel of tab ") + tab, [&] { return map.GetShownPanel() == panel; });
    log.panelsShown.push_back(panel);
}

// A radio button of the shown panel, found inside the panel (a tag may stand elsewhere on
// the screen too).
void ClickPanelButton(ScreenPlayer& player, TDiplomacyMapView& map, const char (&panel)[5], std::int32_t button) {
    TView* owner = map.FindSubView(MakeId(panel));
    TView* view = owner ? owner->FindSubView(button) : nullptr;
    if (!view || view == owner) player.Fail("the diplomacy panel shows no button " + std::to_string(button));
    // Clicked as a person does: by what its label says.
    const char tag[5] = {static_cast<char>(button >> 24), static_cast<char>(button >> 16), static_cast<char>(button >> 8),
                         static_cast<char>(button), 0};
    ClickLabelled(player, view, kScreenDiplomacy, tag);
    player.Pass(3);
}

// The choice of the shown panel made on a seeded country and taken back with a second click
// there; false when every country refuses it. What the click did shows on the country's flag:
// a marker comes when the choice is made. A notice that comes with it (a refusal, or the
// advisor's word on the first of its kind) is answered first.
bool ProposeAndTakeBack(ScreenPlayer& player, PlayChoices& choices, TDiplomacyMapView& map, const std::string& what,
                        DiplomacyRouteLog& log) {
    const std::vector<CountryOnMap> countries = OtherCountries(map);
    if (countries.empty()) player.Fail("the diplomacy map shows no other country");
    const auto clickAndAnswer = [&](Point at) {
        player.ClickAt(&map, at);
        player.Pass(5);
        Await(player, "the diplomacy map", [] { return !PosedWindow(); });
        player.Pass(3);
    };
    for (const int pick : Shuffled(choices, static_cast<int>(countries.size()))) {
        const CountryOnMap& target = countries[static_cast<std::size_t>(pick)];
        Rect flag;
        map.GetGlobalRect(map.FlagRect(target.country), flag);
        const std::vector<std::uint8_t> before = CanvasUnder(flag);
        clickAndAnswer(target.at);
        if (CanvasUnder(flag) == before) {
            ++log.refusals;
            continue;
        }
        const std::vector<std::uint8_t> marked = CanvasUnder(flag);
        clickAndAnswer(target.at);
        const bool gone = CanvasUnder(flag) != marked;
        log.proposals.push_back(what + " to " + std::to_string(target.country) + (gone ? "" : " still marked"));
        return true;
    }
    return false;
}

// The buttons of a panel tried in a seeded order until one's choice is made on a country.
void ProposeOnPanel(ScreenPlayer& player, PlayChoices& choices, TDiplomacyMapView& map, const char (&panel)[5],
                    const std::vector<std::int32_t>& buttons, const std::string& what, DiplomacyRouteLog& log) {
    for (const int pick : Shuffled(choices, static_cast<int>(buttons.size()))) {
        ClickPanelButton(player, map, panel, buttons[static_cast<std::size_t>(pick)]);
        if (ProposeAndTakeBack(player, choices, map, what + " " + std::to_string(pick), log)) return;
    }
}

// --- the desks -------------------------------------------------------------------------------

bool DeskWaits() {
    return Screen() == kScreenDiplomacyResolution && !PosedWindow() && ScreenPlayer::Find(MakeId("acce"), true) &&
           ScreenPlayer::Find(MakeId("reje"), true);
}

bool OfferWaits() {
    auto* desk = Screen() == kScreenTradeResolution ? MainView<TOfferDeskPicture>() : nullptr;
    return desk && desk->IsDeciding() && !desk->BookShown() && !PosedWindow() && ScreenPlayer::Find(MakeId("acce"), true) &&
           ScreenPlayer::Find(MakeId("reje"), true);
}

bool DealBookWaits() { return ScreenReady(kScreenDealBook)() && MainView<TDealBookPicture>() != nullptr; }

// The next answer: seeded the first time, then the other way from the one before.
bool NextAnswer(PlayChoices& choices, int accepted, int rejected) {
    if (accepted + rejected == 0) return choices.Below(2) == 0;
    return accepted <= rejected;
}

// A tab of a strip of tabs (one commodity a tab, 25 pixels each) clicked.
void ClickTab(ScreenPlayer& player, TDealTabControl& tabs, std::int16_t tab) {
    player.ClickAt(&tabs, Point{static_cast<std::int16_t>(tabs.GetSize().h / 2),
                                static_cast<std::int16_t>(tab * TDealTabControl::kTabHeight + TDealTabControl::kTabHeight / 2)});
    player.Pass(5);
}

// The right corner clicked while it shows that another page follows, then the left one back
// to the first page; answers the pages turned.
int TurnPages(ScreenPlayer& player, TView* within) {
    int turned = 0;
    for (const std::int32_t corner : {MakeId("rcor"), MakeId("lcor")}) {
        for (int page = 0; page < 20; ++page) {
            TView* view = within->FindSubView(corner);
            if (!view || !view->IsShown() || ScreenPlayer::CanvasRect(view).intersect(Rect{0, 0, 640, 480}).isEmpty()) break;
            player.ClickAt(view, Point{static_cast<std::int16_t>(view->GetSize().h / 2), static_cast<std::int16_t>(view->GetSize().v / 2)});
            player.Pass(5);
            ++turned;
        }
    }
    return turned;
}

// The deal book on show: its pages turned, a seeded commodity's market tab and its pages, the
// market button back to the deals.
void ReadTheDealBook(ScreenPlayer& player, PlayChoices& choices, DiplomacyRouteLog& log) {
    auto* book = MainView<TDealBookPicture>();
    TView* root = ScreenPlayer::Find(MakeId("main"));
    if (!book || !root) player.Fail("the deal book shows no book");
    root = root->GetSuperView() ? root->GetSuperView() : root;
    log.pagesTurned += TurnPages(player, root);
    auto* tabs = dynamic_cast<TDealTabControl*>(ScreenPlayer::Find(MakeId("tabs"), true));
    if (!tabs) return;
    const auto tab = static_cast<std::int16_t>(choices.Below(TabCount(tabs->HasOil())));
    ClickTab(player, *tabs, tab);
    Await(player, "the deal book's market", [book] { return book->InMarket(); });
    ++log.tabsOpened;
    log.pagesTurned += TurnPages(player, root);
    player.ClickView(MakeId("mark"));
    Await(player, "the deal book's deals", [book] { return !book->InMarket(); });
}

// The offer on the desk: once, a tab opens the trade book and its pages are turned before
// the offer is answered.
void AnswerTheOffer(ScreenPlayer& player, PlayChoices& choices, DiplomacyRouteLog& log, bool readTheBook) {
    auto* desk = MainView<TOfferDeskPicture>();
    if (readTheBook) {
        if (auto* tabs = dynamic_cast<TDealTabControl*>(ScreenPlayer::Find(MakeId("tabs"), true))) {
            ClickTab(player, *tabs, static_cast<std::int16_t>(choices.Below(TabCount(tabs->HasOil()))));
            Await(player, "the trade book", [desk] { return desk->BookShown(); });
            ++log.tabsOpened;
            if (TView* book = ScreenPlayer::Find(MakeId("book"))) log.pagesTurned += TurnPages(player, book);
            player.ClickView(MakeId("done"));
            Await(player, "the offer again", OfferWaits);
        }
    }
    // The desk's switch to buy no more names the commodity on offer, as the person reads it.
    if (TView* noMore = ScreenPlayer::Find(MakeId("nomo"), true); desk && noMore) {
        const std::string wanted = "Buy no more " + GetCommodityName(desk->OfferedCommodity());
        const std::vector<std::string> read = LabelsOn(player, noMore);
        if (std::find(read.begin(), read.end(), wanted) == read.end())
            player.Fail("the offer desk's \"nomo\" is to say \"" + wanted + "\" and says \"" +
                        (read.empty() ? std::string() : read.front()) + "\"");
        ++log.labelsRead;
    }
    const bool accept = NextAnswer(choices, log.offersAccepted, log.offersRejected);
    player.ClickView(MakeId(accept ? "acce" : "reje"));
    ++(accept ? log.offersAccepted : log.offersRejected);
}

} // namespace

void VisitDiplomacyPanels(ScreenPlayer& player, PlayChoices& choices, DiplomacyRouteLog& log) {
    OpenFromMap(player, MakeId("dipl"), kScreenDiplomacy);
    auto* map = MainView<TDiplomacyMapView>();
    if (!map) player.Fail("the diplomacy screen shows no map");

    // The information panel: a colouring of the map.
    player.Pass(5);
    ShowPanel(player, *map, "inft", 0, log);
    constexpr std::array<std::int32_t, 4> kOverlays{MakeId("ovr0"), MakeId("ovr1"), MakeId("ovr2"), MakeId("ovr4")};
    player.ClickView(kOverlays[static_cast<std::size_t>(choices.Below(4))]);
    player.Pass(3);

    // The treaties: a proposal, a consulate or an embassy.
    ShowPanel(player, *map, "trtt", 1, log);
    std::vector<std::int32_t> treaties;
    for (int k = 0; k < 7; ++k) treaties.push_back(MakeId("scr0") + k);
    ProposeOnPanel(player, choices, *map, "trty", treaties, "treaty", log);

    // A grant: one of four amounts, once or every turn.
    ShowPanel(player, *map, "grat", 2, log);
    std::vector<std::int32_t> grants;
    for (int k = 0; k < 8; ++k) grants.push_back(MakeId("doc0") + k);
    ProposeOnPanel(player, choices, *map, "gran", grants, "grant", log);

    // A trade policy (the panel's fourth level, "trad", shares its tag with the panel).
    ShowPanel(player, *map, "trat", 3, log);
    ProposeOnPanel(player, choices, *map, "trad",
                   {MakeId("traa"), MakeId("trab"), MakeId("trac"), MakeId("trae"), MakeId("traf"), MakeId("trag"), MakeId("link")},
                   "trade level", log);

    ShowPanel(player, *map, "cout", 4, log);
    ShowPanel(player, *map, "inft", 0, log);
    Leave(player);
}

std::int16_t LookAtAnExportersTradeKey(ScreenPlayer& player, const std::function<void(const std::string&)>& snapshot) {
    OpenFromMap(player, MakeId("dipl"), kScreenDiplomacy);
    auto* map = MainView<TDiplomacyMapView>();
    auto* info = map ? dynamic_cast<TInfoPanelView*>(map->Panel(0)) : nullptr;
    auto* key = info ? dynamic_cast<TMapKey*>(info->FindSubView(MakeId("mkey"))) : nullptr;
    if (!key) player.Fail("the diplomacy screen shows no map key");
    player.Pass(5);
    player.ClickView(MakeId("ovr2"));
    Await(player, "the trade key", [key] { return key->GetKind() == 2; });
    PicHandle handle = GetPicture(static_cast<short>(TDiplomacyMapView::kFirstPattern));
    CDib* pattern = handle && *handle ? (*handle)->dib : nullptr;
    std::int16_t shown = -1;
    std::vector<std::int16_t> powers{map->GetActingCountry()};
    for (std::int16_t g = 0; g < kGreatPowerCount; ++g)
        if (g != map->GetActingCountry()) powers.push_back(g);
    for (const std::int16_t g : powers) {
        if (!Country(g) || map->Mask(g).Empty()) continue;
        if (map->GetSelectedCountry() != g) {
            const Point at = pattern ? CountryPointToClick(*map, g, pattern) : Point{-1, -1};
            if (at.h < 0) continue;
            player.ClickAt(map, at);
            Await(player, "the great power selected", [map, g] { return map->GetSelectedCountry() == g; });
            player.Pass(3);
        }
        if (info->Icons().front() >= 0) {
            shown = g;
            break;
        }
    }
    if (handle) DisposePicture(handle);
    if (shown >= 0 && snapshot) snapshot("2008-trade-key");
    Leave(player);
    return shown;
}

void VisitBoardOfTradeOrders(ScreenPlayer& player, PlayChoices& choices, DiplomacyRouteLog& log) {
    player.ClickView(MakeId("trad"));
    Await(player, "the Board of Trade", [] {
        return (Screen() == kScreenTrade || Screen() == kScreenTradeWithOil) && ScreenPlayer::Find(MakeId("end "), true) &&
               !PosedWindow();
    });
    // The rows on show, and which of them show a bid button and an offer button.
    std::vector<TTradeCluster*> bidRows;
    std::vector<TTradeCluster*> offerRows;
    for (const std::int32_t tag : kTradeRowTags) {
        auto* row = dynamic_cast<TTradeCluster*>(ScreenPlayer::Find(tag));
        if (!row || row->IsBidding() || row->IsOffering()) continue;
        TView* card = row->FindSubView(MakeId("card"));
        TView* offer = row->FindSubView(MakeId("offr"));
        if (card && card->IsShown()) bidRows.push_back(row);
        if (offer && offer->IsShown()) offerRows.push_back(row);
    }
    const auto clickIn = [&](TView* view) {
        player.ClickAt(view, Point{static_cast<std::int16_t>(view->GetSize().h / 2), static_cast<std::int16_t>(view->GetSize().v / 2)});
        player.Pass(3);
    };
    // The offer first, so that no bid takes its row.
    TTradeCluster* offered = nullptr;
    if (!offerRows.empty()) {
        offered = offerRows[static_cast<std::size_t>(choices.Below(static_cast<int>(offerRows.size())))];
        clickIn(offered->FindSubView(MakeId("offr")));
        if (offered->IsOffering()) {
            // Up with the right arrow, one step back with the left.
            const int ups = 1 + choices.Below(3);
            for (int i = 0; i < ups; ++i) clickIn(offered->FindSubView(MakeId("rght")));
            clickIn(offered->FindSubView(MakeId("left")));
            log.offered = offered->fCommodity;
            log.offerAmount = offered->GetOfferAmount();
        }
    }
    // Four bids open already: one of them closed (its wide card clicked) makes room.
    if (bidRows.empty()) {
        std::vector<TTradeCluster*> open;
        for (const std::int32_t tag : kTradeRowTags)
            if (auto* row = dynamic_cast<TTradeCluster*>(ScreenPlayer::Find(tag)); row && row->IsBidding()) open.push_back(row);
        if (!open.empty()) {
            TTradeCluster* closed = open[static_cast<std::size_t>(choices.Below(static_cast<int>(open.size())))];
            clickIn(closed->FindSubView(MakeId("card")));
            if (!closed->IsBidding()) log.bidsClosed.push_back(closed->fCommodity);
            for (const std::int32_t tag : kTradeRowTags) {
                auto* row = dynamic_cast<TTradeCluster*>(ScreenPlayer::Find(tag));
                TView* card = row ? row->FindSubView(MakeId("card")) : nullptr;
                if (row && row != closed && !row->IsBidding() && !row->IsOffering() && card && card->IsShown()) bidRows.push_back(row);
            }
        }
    }
    for (const int pick : Shuffled(choices, static_cast<int>(bidRows.size()))) {
        TTradeCluster* row = bidRows[static_cast<std::size_t>(pick)];
        if (row == offered || log.bids.size() >= 2 || row->IsBidding()) continue;
        clickIn(row->FindSubView(MakeId("card")));
        if (row->IsBidding()) log.bids.push_back(row->fCommodity);
    }
    Leave(player);
}

void VisitNewspaperAndBriefing(ScreenPlayer& player, DiplomacyRouteLog& log) {
    // The query window's briefing of the newspaper, over the map.
    player.ClickView(MakeId("quer"));
    Await(player, "the query window", [] { return ScreenPlayer::Find(MakeId("oref"), true) != nullptr; });
    player.ClickView(MakeId("oref"));
    Await(player, "the briefing", [] { return ScreenPlayer::Find(MakeId("nam1"), true) != nullptr && !PosedWindow(); });
    log.briefingShown = true;
    // A page of the briefing, then its contents again.
    player.ClickView(MakeId("nam1"));
    Await(player, "the briefing's page", [] { return ScreenPlayer::Find(MakeId("togl"), true) != nullptr; });
    player.ClickView(MakeId("togl"));
    Await(player, "the briefing's contents", [] { return ScreenPlayer::Find(MakeId("nam1"), true) != nullptr; });
    // The newspaper, whose own "quer" shows its briefing.
    player.ClickView(MakeId("quer"));
    Await(player, "the query window", [] { return ScreenPlayer::Find(MakeId("news"), true) != nullptr; });
    player.Pass(5);
    player.ClickView(MakeId("news"));
    Await(player, "the newspaper", ScreenReady(kScreenNewspaper));
    player.ClickView(MakeId("quer"));
    Await(player, "the newspaper's briefing", [] { return ScreenPlayer::Find(MakeId("nam1"), true) != nullptr; });
    Leave(player);
}

void VisitDealBookPages(ScreenPlayer& player, PlayChoices& choices, DiplomacyRouteLog& log) {
    // The book has no deals on the first turn: the query window says so instead.
    if (gSimMgr->TurnNumber() == 1) return;
    player.ClickView(MakeId("quer"));
    Await(player, "the query window", [] { return ScreenPlayer::Find(MakeId("deal"), true) != nullptr; });
    player.ClickView(MakeId("deal"));
    Await(player, "the deal book", DealBookWaits);
    ReadTheDealBook(player, choices, log);
    Leave(player);
}

bool PlayOnThroughTheDesks(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& played, DiplomacyRouteLog& log) {
    bool bookRead = false;
    bool dealsRead = false;
    for (int answers = 0; answers < 200; ++answers) {
        player.WaitUntil("a desk, the deal book, the map or another screen", [] {
            const std::int16_t screen = Screen();
            const bool mine = screen == kScreenDiplomacyResolution || screen == kScreenTradeResolution ||
                              screen == kScreenDealBook || screen == kScreenMap;
            return DeskWaits() || OfferWaits() || DealBookWaits() || MapWaits() || PosedWindow() || !mine;
        });
        if (DeskWaits()) {
            const bool accept = NextAnswer(choices, log.deskAccepted, log.deskRejected);
            played.answers.push_back(std::string("8450 ") + (accept ? "acce" : "reje") + " (routes)");
            player.ClickView(MakeId(accept ? "acce" : "reje"));
            ++(accept ? log.deskAccepted : log.deskRejected);
        } else if (OfferWaits()) {
            AnswerTheOffer(player, choices, log, !bookRead);
            bookRead = true;
            played.answers.push_back("8500 answered (routes)");
        } else if (DealBookWaits() && !dealsRead) {
            ReadTheDealBook(player, choices, log);
            dealsRead = true;
            played.answers.push_back("8800 read (routes)");
            player.ClickView(MakeId("end "));
        } else {
            // Whatever else the turn brings (the newspaper among it), and the map.
            return PlayOnToTheMap(player, choices, played);
        }
        player.Pass(3);
    }
    player.Fail("200 answers on the desks without the map");
}
