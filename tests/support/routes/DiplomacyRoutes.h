#pragma once
// Routes of the automated person through diplomacy, the council and trade: the diplomacy
// screen with each of its side panels, the Board of Trade with a bid and an offer, the
// newspaper with its briefing, the deal book turned page by page with its tabs, and the
// turn's desks (the diplomacy desk and the offer desk) answered both ways over the turns.
//
// The Visit* routes start and end on the map waiting for orders, so the turn loop can call
// them in any order. PlayOnThroughTheDesks takes the place of PlayOnToTheMap after the
// map's "DONE": it answers the desks itself and leaves the rest to PlayOnToTheMap.
//
// The council's nomination (2017) and vote (2016) come only on the first turn of every
// tenth year (turns 19 and 39); PlayOnToTheMap answers them when a long run gets there.
//
// The ministers' windows and their books (8900-8990, 9600-9720) open only from the tool
// bars' buttons "ForM", "IntM", "DefM", "deaB" and "priB", which no shipped screen carries:
// no route reaches them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/Playthrough.h"
#include "support/ScreenPlayer.h"

// What the routes did, for the test and the run's report.
struct DiplomacyRouteLog {
    // The panels the diplomacy screen showed (0 information, 1 treaties, 2 grants, 3 trade,
    // 4 council), in the order shown.
    std::vector<int> panelsShown;
    // Each choice made on a country of the map and taken back, as its flag showed it:
    // "<panel> <button> to <country>", with " still marked" when the marker stayed.
    std::vector<std::string> proposals;
    // Countries that refused a choice (no marker came; the person tried another).
    int refusals = 0;
    // The Board of Trade: the rows (commodities) bid for and the one offered, with the
    // amount shown after the arrows.
    std::vector<int> bids;
    // The open bids closed to make room for them (at most four stand at once).
    std::vector<int> bidsClosed;
    int offered = -1;
    int offerAmount = 0;
    // The answers given on the diplomacy desk (8450) and the offer desk (8500).
    int deskAccepted = 0;
    int deskRejected = 0;
    int offersAccepted = 0;
    int offersRejected = 0;
    // Pages turned in the deal book and the trade book, and tabs opened.
    int pagesTurned = 0;
    int tabsOpened = 0;
    // The briefing window came over the newspaper.
    bool briefingShown = false;
    // Offers whose desk named the commodity on offer on its switch to buy no more.
    int labelsRead = 0;
};

// The diplomacy screen: the information panel with a colouring of the map chosen, then the
// treaty, grant and trade panels, on each a seeded choice made on a country of the map and
// taken back with a second click (another country, or another button, where one refuses),
// then the council panel; back to the map.
void VisitDiplomacyPanels(ScreenPlayer& player, PlayChoices& choices, DiplomacyRouteLog& log);
// The diplomacy screen's trade key for a great power that sold finished goods in the last
// trade: the information panel's trade overlay, then the great powers clicked on the map one
// after another (the player's own, selected at first, looked at first) until the key shows
// the icons of what one sold; `snapshot`, when set, takes a picture named "2008-trade-key"
// then. Back to the map; the power whose exports showed, -1 when none sold any.
std::int16_t LookAtAnExportersTradeKey(ScreenPlayer& player, const std::function<void(const std::string&)>& snapshot);
// The Board of Trade: an offer of a commodity in stock, its amount set with the arrows, and
// bids for up to two seeded commodities (one of the open bids closed first when four stand);
// the orders stand when the screen is left.
void VisitBoardOfTradeOrders(ScreenPlayer& player, PlayChoices& choices, DiplomacyRouteLog& log);
// The query window's briefing of the newspaper over the map (a page of it opened and its
// contents again), then the query window's newspaper, whose "quer" shows that briefing;
// back to the map.
void VisitNewspaperAndBriefing(ScreenPlayer& player, DiplomacyRouteLog& log);
// The query window's deal book (from turn 2 on): turned to its last page and back, a
// seeded commodity's market tab, back to the deals; back to the map.
void VisitDealBookPages(ScreenPlayer& player, PlayChoices& choices, DiplomacyRouteLog& log);
// After the map's "DONE": answers the diplomacy desk and the offer desk (the first answer
// seeded, then each the other way from the one before, so a few turns see both), opens the
// offer desk's trade book once and turns the deal book's pages, and plays on to the map
// (true) or the game's end (false).
bool PlayOnThroughTheDesks(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& played,
                           DiplomacyRouteLog& log);
