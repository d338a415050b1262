#include "Playthrough.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/McWindow.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "port/plat/Platform.h"
#include "map/Unit.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapDialog.h"
#include "services/Names.h"
#include "services/ScreenNumbers.h"
#include "services/StringSource.h"
#include "services/TurnEngine.h"
#include "support/routes/BattleRoutes.h"
#include "support/routes/CityRoutes.h"
#include "support/routes/DiplomacyRoutes.h"
#include "support/routes/MenuRoutes.h"
#include "support/routes/NavyRoutes.h"
#include "support/routes/UnitRoutes.h"

int PlayChoices::Below(int count) {
    if (count <= 1) return 0;
    fState = fState * 214013u + 2531011u;
    return static_cast<int>(((fState >> 16) & 0x7FFF) % static_cast<std::uint32_t>(count));
}

namespace {

constexpr std::int16_t kNominationScreen = 2017;
// The developer's set-up dialog: its "human" box and OK button, numbered as dialog items are.
constexpr std::int32_t kGameSetupHumanBox = 1028;
constexpr std::int32_t kDialogOkButton = 1;
// Difficulties a seeded round plays: the introductory level and "Easy". The higher ones,
// asked for by name, first ask for the capital's site on a map of its own.
constexpr int kDifficultiesPlayed = 2;
constexpr int kCapitalChosenFrom = 2;
constexpr std::array<const char*, 8> kNationNames{"Vellmark", "Ostrand", "Carrowe", "Duneval",
                                                  "Haskeny", "Lorvath", "Pennmire", "Sarrowfield"};

std::int16_t Screen() { return ScreenPlayer::Screen(); }

// The view of the window with this id that takes a click where a person sees it.
TView* ButtonIn(TWindow* window, std::int32_t id) {
    TView* view = window ? window->FindSubView(id) : nullptr;
    if (!view || !view->IsEnabled()) return nullptr;
    TView* above = view->GetSuperView();
    if (above && above != window && !above->IsVisible()) return nullptr;
    const Rect rect = ScreenPlayer::CanvasRect(view);
    return rect.intersect(Rect{0, 0, 640, 480}).isEmpty() ? nullptr : view;
}

void ClickMiddle(ScreenPlayer& player, TView* view) {
    const Point size = view->GetSize();
    player.ClickAt(view, Point{size.h / 2, size.v / 2});
}

std::string TagOf(std::int32_t id) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    return text;
}

// A window's heading and text ("titl", "info") as one line, cut short.
std::string WindowWords(TWindow* window) {
    constexpr std::size_t kMostWords = 90;
    std::string words;
    for (const std::int32_t id : {MakeId("titl"), MakeId("info")}) {
        auto* text = dynamic_cast<TStaticText*>(window->FindSubView(id));
        std::string part;
        if (text) text->GetText(part);
        if (part.empty()) continue;
        if (!words.empty()) words += ": ";
        words += part;
    }
    std::replace_if(words.begin(), words.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    if (words.size() > kMostWords) words = words.substr(0, kMostWords) + "...";
    return words;
}

struct Answer {
    std::string what;
    std::function<void()> act;
};

// The answer to a choice between "acce" and "reje" in the window (the main window for a
// desk), seeded.
std::optional<Answer> AcceptOrReject(ScreenPlayer& player, PlayChoices& choices, TWindow* window,
                                     const std::string& where) {
    TView* accept = ButtonIn(window, MakeId("acce"));
    TView* reject = ButtonIn(window, MakeId("reje"));
    if (!accept || !reject) return std::nullopt;
    const bool yes = choices.Below(2) == 0;
    TView* chosen = yes ? accept : reject;
    return Answer{where + (yes ? " acce" : " reje"), [&player, chosen] { ClickMiddle(player, chosen); }};
}

// What waits for the person now and how it is answered; none while the program works or
// when the map waits for the turn's orders.
std::optional<Answer> WhatWaits(ScreenPlayer& player, PlayChoices& choices) {
    if (TWindow* posed = PosedWindow()) {
        if (auto answer = AcceptOrReject(player, choices, posed, "window")) return answer;
        // Its way on, or else its way out.
        for (const std::int32_t id : {MakeId("okay"), MakeId("okok"), MakeId("done"), MakeId("cncl"), MakeId("canc")}) {
            if (TView* button = ButtonIn(posed, id))
                return Answer{"window " + TagOf(id), [&player, button] { ClickMiddle(player, button); }};
        }
        return std::nullopt;
    }
    if (auto* panel = dynamic_cast<TMissingScreenPanel*>(ScreenPlayer::Find(kMissingScreenPanelId))) {
        if (!panel->CanContinue()) return std::nullopt;
        return Answer{"panel " + std::to_string(panel->GetScreen()), [&player, panel] { ClickMiddle(player, panel); }};
    }
    const std::int16_t screen = Screen();
    const std::string where = std::to_string(screen);
    const auto click = [&](const char (&tag)[5]) -> std::optional<Answer> {
        TView* button = ScreenPlayer::Find(MakeId(tag), true);
        if (!button) return std::nullopt;
        return Answer{where + " " + tag, [&player, button] { ClickMiddle(player, button); }};
    };
    TWindow* main = nullptr;
    if (TView* root = ScreenPlayer::Find(MakeId("main"))) main = root->GetWindow();
    switch (screen) {
    case kScreenNewspaper:
    case kScreenDealBook:
    case kScreenNewAdvance:
    case kScreenTechnology:
    case kScreenStatusReport:
    case TViewMgr::kCouncilScreen: return click("end ");
    case kScreenTradeResolution:
    case kScreenDiplomacyResolution: return AcceptOrReject(player, choices, main, where);
    case kScreenBattleReport: return click("okay");
    // A land battle is left to be fought out once its field waits for the person's side; the
    // other side's moves are awaited, not answered.
    case TViewMgr::kBattleScreen: return FieldWaitsForThePerson() ? click("auto") : std::nullopt;
    case TViewMgr::kNavalBattleScreen: return click("auto");
    case kNominationScreen:
    case kScreenHighScores:
    case kScreenCredits:
    case kScreenCountryIntro:
        return Answer{where + " click", [&player] { player.Click(Point{320, 240}); }};
    default: return std::nullopt;
    }
}

// A notice posed over the screen (an introductory level's hints among them) waits for its
// "okay".
bool NoticeWaits() {
    TWindow* posed = PosedWindow();
    return posed && ButtonIn(posed, MakeId("okay"));
}

// The game has ended: the title (or the high scores before it) is back.
bool GameOver() { return Screen() == kScreenTitle; }

} // namespace

// The front-most window posed modally, or null.
TWindow* PosedWindow() {
    for (TWindow* window : gWindowList)
        if (window->IsVisible() && window->IsModal() && window->IsPosed()) return window;
    return nullptr;
}

bool MapWaits() {
    return Screen() == kScreenMap && ScreenPlayer::Find(MakeId("DONE"), true) && gSimMgr &&
           gSimMgr->fPhase == kPhWaitingToEndTurn && !PosedWindow();
}

// Waits for `done`, answering the notices that come on the way.
void Await(ScreenPlayer& player, const std::string& what, const std::function<bool()>& done, int passes) {
    for (int notices = 0;; ++notices) {
        player.WaitUntil(what, [&] { return done() || NoticeWaits(); }, passes);
        if (done()) return;
        if (notices >= 50) player.Fail("50 notices while waiting for " + what);
        player.AnswerNotice();
    }
}

void ClickCloseBox(ScreenPlayer& player, TWindow* window) {
    const WindowDecoration decoration = DecorationForKind(window->GetWindowKindValue(), window->HasCloseBox());
    const Rect box = CloseBoxRect(decoration, InsetsOf(decoration), window->GetSize().h);
    if (box.isEmpty()) player.Fail("the window has no close box");
    const Point at = window->GetLocation();
    player.Click(Point{at.h + (box.left + box.right) / 2, at.v + (box.top + box.bottom) / 2});
}

namespace {

// The fixed political map: the developer's switch, then a Shift-click on the title's new
// world; the game begins at once at the difficulty asked for, as the power its set-up makes
// human.
void StartOnTheFixedMap(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log,
                        const PlaythroughOptions& options) {
    if (!options.holdKey) player.Fail("the fixed map needs a Shift-click, and no key can be held");
    gDeveloperMode = true;
    log.power = static_cast<std::int16_t>(choices.Below(kGreatPowerCount));
    log.difficulty = options.difficulty >= 0 ? options.difficulty : choices.Below(kDifficultiesPlayed);
    gSimMgr->fLocalPower = log.power;
    gSimMgr->fDifficulty = log.difficulty;
    options.holdKey(plat::kVkShift, true);
    player.ClickView(MakeId("rand"));
    options.holdKey(plat::kVkShift, false);
    // The game is made while the Shift of the click is still held: in the developer's mode
    // that first brings the set-up of great power 0 (its player and ministers), taken as it
    // stands with its OK.
    const auto setUp = [] {
        TWindow* posed = PosedWindow();
        return posed && posed->FindSubView(kGameSetupHumanBox) ? ButtonIn(posed, kDialogOkButton) : nullptr;
    };
    Await(player, "the game to begin", [&] { return Screen() != kScreenTitle || setUp(); });
    if (TView* ok = setUp()) {
        log.answers.push_back("developer set-up okay");
        ClickMiddle(player, ok);
        Await(player, "the game to begin", [] { return Screen() != kScreenTitle; });
    }
    gDeveloperMode = false;
    // The fixed map's game gives the person the power the set-up marks human (great power 0
    // unless the developer's set-up says otherwise), whatever was chosen before.
    log.power = gSimMgr->fLocalPower;
    log.nation = gPlayerNationName;
    // From the third difficulty the capital's site is chosen on its map first, as in a new world.
    if (log.difficulty >= kCapitalChosenFrom) {
        CapitalRouteLog capital;
        ChooseTheCapitalsSite(player, choices, capital);
        log.capitalName = capital.capitalName;
        log.routes.push_back("952 capital on tile " + std::to_string(capital.tile) + " after " +
                             std::to_string(capital.siteAttempts) + " click(s); refused: " + capital.refusal);
    }
}

} // namespace

void StartNewGame(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log, const PlaythroughOptions& options) {
    Await(player, "the title screen", [] { return Screen() == kScreenTitle && ScreenPlayer::Find(MakeId("rand"), true); });
    if (options.fixedMap) return StartOnTheFixedMap(player, choices, log, options);
    player.ClickView(MakeId("rand"));
    // The world is made while the globe turns; then the panel with the nation's name comes.
    Await(player, "the new world", [] {
        return Screen() == TViewMgr::kNewGameScreen && ScreenPlayer::Find(MakeId("coun"), true) && ScreenPlayer::Find(MakeId("okay"), true);
    });
    // A great power, by a click on a tile of its colour in the world's miniature.
    const auto power = static_cast<std::int16_t>(choices.Below(kGreatPowerCount));
    TView* preview = ScreenPlayer::Find(MakeId("map "), true);
    if (!preview) player.Fail("the new world shows no miniature");
    const Rect area = ScreenPlayer::CanvasRect(preview);
    const pixel::Surface& canvas = plat::Current().display().canvas();
    const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(power));
    std::vector<Point> tiles;
    // The middle pixel of a 3 x 3 block, so a border pixel is not taken.
    for (int y = area.top + 1; y < area.bottom - 1; y += 3)
        for (int x = area.left + 1; x < area.right - 1; x += 3)
            if (canvas.pixel(x, y) == colour && canvas.pixel(x - 1, y) == colour && canvas.pixel(x + 1, y) == colour)
                tiles.push_back(Point{x, y});
    if (tiles.empty()) player.Fail("no tile of great power " + std::to_string(power) + "'s colour in the miniature");
    player.Click(tiles[static_cast<std::size_t>(choices.Below(static_cast<int>(tiles.size())))]);
    log.power = power;
    // The difficulty line.
    log.difficulty = choices.Below(kDifficultiesPlayed);
    if (options.difficulty >= 0) log.difficulty = options.difficulty;
    player.ClickView(MakeId("dif0") + log.difficulty);
    // The nation's name: into the field, its text rubbed out, a name typed.
    log.nation = kNationNames[static_cast<std::size_t>(choices.Below(static_cast<int>(kNationNames.size())))];
    if (options.historicalName) log.nation = GetGameString(kCountryNameList, power);
    TView* field = ScreenPlayer::Find(MakeId("coun"), true);
    const Rect box = ScreenPlayer::CanvasRect(field);
    player.Click(Point{box.right - 4, (box.top + box.bottom) / 2});
    player.PressKey(plat::kVkEnd);
    for (int i = 0; i < 32; ++i) player.PressKey(plat::kVkBack);
    player.Type(log.nation);
    player.ClickView(MakeId("okay"));
    if (log.difficulty >= kCapitalChosenFrom) {
        CapitalRouteLog capital;
        ChooseTheCapitalsSite(player, choices, capital);
        log.capitalName = capital.capitalName;
        log.routes.push_back("952 capital on tile " + std::to_string(capital.tile) + " after " +
                             std::to_string(capital.siteAttempts) + " click(s); refused: " + capital.refusal);
        return;
    }
    Await(player, "the game to begin", [] { return Screen() != TViewMgr::kNewGameScreen && Screen() != kScreenTitle; });
}

bool PlayOnToTheMap(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log) {
    std::string lastWords; // what the last window answered said
    // The battle report's "okay" only posts the turn's next phase: its screen stays up while
    // the city's and the money lenders' phases run (which may pose a notice over it) until
    // the deal book replaces it. Once answered it is not answered or read again.
    bool reportAnswered = false;
    for (int answers = 0;; ++answers) {
        if (answers > 400) player.Fail("400 answers without the map waiting for orders");
        std::optional<Answer> answer;
        bool over = false;
        player.WaitUntil("a screen that waits for the person", [&] {
            if (Screen() != kScreenBattleReport) reportAnswered = false;
            answer = WhatWaits(player, choices);
            if (reportAnswered && !PosedWindow()) answer.reset();
            over = !answer && GameOver();
            return answer || over || MapWaits();
        });
        if (over) {
            log.gameEnded = true;
            if (log.endedBy.empty()) {
                log.endedBy = log.answers.empty() ? "the title" : log.answers.back();
                if (!lastWords.empty()) log.endedBy += " after \"" + lastWords + "\"";
            }
            return false;
        }
        if (!answer) {
            log.lastTurn = gSimMgr->TurnNumber();
            return true;
        }
        // The battle report screen is read before it is left, once no notice stands over it
        // (the notice is answered first).
        if (Screen() == kScreenBattleReport && !PosedWindow()) {
            ReadTheBattleReports(player, log.battleReports);
            reportAnswered = true;
        }
        if (TWindow* posed = PosedWindow()) lastWords = WindowWords(posed);
        // A battle's deployment notice met on the way: its "okay" lets the generals deploy.
        if (DeploymentNoticeWaits()) ++log.deploymentNotices;
        log.answers.push_back(answer->what);
        answer->act();
    }
}

void OpenFromMap(ScreenPlayer& player, std::int32_t button, std::int16_t screen) {
    player.ClickView(button);
    Await(player, "screen " + std::to_string(screen), [screen] {
        return Screen() == screen && ScreenPlayer::Find(MakeId("end "), true) && !PosedWindow();
    });
}

void LeaveToMap(ScreenPlayer& player) {
    player.ClickView(MakeId("end "));
    Await(player, "the map", MapWaits);
}

void VisitMapModesAndZoom(ScreenPlayer& player, PlaythroughLog& log,
                          const std::function<void(const std::string& name)>& snapshot) {
    // The mode is the unit tool bar that stands on the map.
    const auto noteMode = [&] {
        const std::array<std::int32_t, 3> bars{MakeId("uciv"), MakeId("uarm"), MakeId("unav")};
        for (int mode = 0; mode < 3; ++mode)
            if (ScreenPlayer::Find(bars[static_cast<std::size_t>(mode)]) &&
                std::find(log.mapModes.begin(), log.mapModes.end(), mode) == log.mapModes.end())
                log.mapModes.push_back(mode);
    };
    // The zoom button: the overview, and back to the close-up.
    if (ScreenPlayer::Find(MakeId("ZmOt"), true)) {
        player.ClickView(MakeId("ZmOt"));
        Await(player, "the overview map", [] { return ScreenPlayer::Find(MakeId("DOOG")) != nullptr; });
        log.zoomedOut = true;
        player.ClickView(MakeId("ZmIn"));
        Await(player, "the close-up map", [] { return ScreenPlayer::Find(MakeId("DLOG")) != nullptr; });
    }
    // A click on one of the power's civilians where the close-up map draws it selects it: the
    // civilians' mode, whose tool bar shows it.
    auto* closeUp = dynamic_cast<TMapDialog*>(ScreenPlayer::Find(MakeId("DLOG"), true));
    auto* power = gSimMgr ? dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower)) : nullptr;
    TCivUnit* civilian = nullptr;
    for (std::int32_t i = 1; closeUp && power && i <= power->Civilians().GetCount() && !civilian; ++i) {
        auto* unit = dynamic_cast<TCivUnit*>(power->Civilians().At(i));
        if (unit && closeUp->IsTileVisible(unit->Location())) civilian = unit;
    }
    if (civilian && !PosedWindow()) {
        std::int16_t top = 0;
        std::int16_t left = 0;
        closeUp->TileToView(civilian->Location(), closeUp->fScroll, top, left, closeUp->fZoomDivisor);
        const std::int16_t half = static_cast<std::int16_t>(closeUp->fTileSize / 2);
        player.ClickAt(closeUp, Point{left + half, top + half});
        player.Pass(5);
        noteMode();
        // The gallery's picture of the selection: the blink's lit phase drawn on the spot (no
        // pass of the loop, which would let the animations draw on the game's random numbers),
        // then the phase the blink stood at drawn again.
        if (snapshot && log.turnsPlayed == 0 && closeUp->Managers().SelectedCivilian() == civilian) {
            const std::int32_t phase = closeUp->fBlinkPhase;
            closeUp->SetBlinkPhase(1);
            snapshot(std::to_string(kScreenMap) + "-selected-civilian");
            closeUp->SetBlinkPhase(phase);
        }
    }
    Await(player, "the map", MapWaits);
}

void VisitCity(ScreenPlayer& player) {
    OpenFromMap(player, MakeId("city"), kScreenCity);
    LeaveToMap(player);
}

void VisitTransport(ScreenPlayer& player) {
    OpenFromMap(player, MakeId("tran"), kScreenTransport);
    LeaveToMap(player);
}

void VisitTrade(ScreenPlayer& player, const std::function<void()>& shortage) {
    player.ClickView(MakeId("trad"));
    Await(player, "the Board of Trade", [] {
        return (Screen() == kScreenTrade || Screen() == kScreenTradeWithOil) && ScreenPlayer::Find(MakeId("end "), true);
    });
    if (shortage) {
        const std::array<std::int32_t, 4> markers{MakeId("food"), MakeId("clot"), MakeId("furn"), MakeId("hard")};
        const bool shown =
            std::any_of(markers.begin(), markers.end(), [](std::int32_t marker) {
                TView* view = ScreenPlayer::Find(marker);
                return view != nullptr && view->IsShown();
            });
        if (shown) shortage();
    }
    LeaveToMap(player);
}

void VisitDiplomacy(ScreenPlayer& player) {
    OpenFromMap(player, MakeId("dipl"), kScreenDiplomacy);
    LeaveToMap(player);
}

namespace {

// The query window's entry, which opens a screen of the turn; its "end " goes back to the map.
void ThroughTheQueryWindow(ScreenPlayer& player, const char (&entry)[5], std::int16_t screen, const std::string& what) {
    player.ClickView(MakeId("quer"));
    Await(player, "the query window", [] { return ScreenPlayer::Find(MakeId("char"), true) != nullptr; });
    player.ClickView(MakeId(entry));
    Await(player, what, [screen] { return Screen() == screen && ScreenPlayer::Find(MakeId("end "), true) && !PosedWindow(); });
    LeaveToMap(player);
}

// The game menu (the map's "Flag") and one of its buttons.
void FromTheGameMenu(ScreenPlayer& player, const char (&button)[5]) {
    player.ClickView(MakeId("Flag"));
    Await(player, "the game menu", [&] { return ScreenPlayer::Find(MakeId(button), true) != nullptr; });
    player.ClickView(MakeId(button));
}

} // namespace

void VisitStatusReport(ScreenPlayer& player) {
    ThroughTheQueryWindow(player, "char", kScreenStatusReport, "the status report");
}

void VisitNewspaperAgain(ScreenPlayer& player) {
    ThroughTheQueryWindow(player, "news", kScreenNewspaper, "the newspaper");
}

void VisitDealBook(ScreenPlayer& player) {
    // The book has no deals to show on the first turn: the query window says so instead.
    if (gSimMgr->TurnNumber() == 1) return;
    ThroughTheQueryWindow(player, "deal", kScreenDealBook, "the deal book");
}

void VisitPreferences(ScreenPlayer& player) {
    FromTheGameMenu(player, "pref");
    Await(player, "the preferences", [] { return Screen() == kScreenPreferences && ScreenPlayer::Find(MakeId("okay"), true); });
    player.ClickView(MakeId("okay"));
    Await(player, "the map", MapWaits);
}

void VisitCredits(ScreenPlayer& player) {
    FromTheGameMenu(player, "cred");
    Await(player, "the credits", [] { return Screen() == kScreenCredits; });
    // A click turns to the second page, the next one goes back to the game.
    for (int page = 0; page < 4 && Screen() == kScreenCredits; ++page) {
        player.Click(Point{320, 240});
        player.Pass(5);
    }
    Await(player, "the map", MapWaits);
}

namespace {

// The game menu's button (save or load), then slot `slot` on the load and save screen, then
// its "okay".
void ThroughTheSlotScreen(ScreenPlayer& player, const char (&button)[5], int slot, const std::string& name) {
    FromTheGameMenu(player, button);
    Await(player, "the load and save screen", [] { return Screen() == kScreenLoadSave && !PosedWindow(); });
    player.ClickView(MakeId("slt0") + slot);
    if (!name.empty()) {
        Await(player, "the slot's name field", [] { return ScreenPlayer::Find(MakeId("slot"), true) != nullptr; });
        player.Type(name);
    }
    Await(player, "the slot's okay", [] { return ScreenPlayer::Find(MakeId("okay"), true) != nullptr; });
    player.ClickView(MakeId("okay"));
}

} // namespace

void SaveAndLoad(ScreenPlayer& player, int slot, PlaythroughLog& log) {
    const std::int16_t turn = gSimMgr->TurnNumber();
    ThroughTheSlotScreen(player, "save", slot, "Turn " + std::to_string(turn));
    Await(player, "the map after the save", MapWaits);
    log.savedTurn = turn;
    const std::uint32_t serial = gSimMgr->GameSerial();
    ThroughTheSlotScreen(player, "load", slot, "");
    Await(player, "the loaded game's map", [serial] { return gSimMgr && gSimMgr->GameSerial() != serial && MapWaits(); });
    if (gSimMgr->TurnNumber() != turn)
        player.Fail("the game saved on turn " + std::to_string(turn) + " loaded on turn " +
                    std::to_string(gSimMgr->TurnNumber()));
    log.reloaded = true;
}

namespace {

// An army sent toward the enemy's border, noted in the log.
Approach SendTheArmyOn(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log) {
    MarchLog march;
    const auto approach = ApproachTheEnemy(player, choices, log.enemy, march);
    if (approach == Approach::OnTheWay)
        log.routes.push_back("army from province " + std::to_string(march.from) + " toward the border, sent to " +
                             std::to_string(march.to));
    else if (approach == Approach::NoWay)
        log.routes.push_back("no army reaches the border of " + std::to_string(log.enemy));
    return approach;
}

// What a turn of the landing did, for the log.
std::string LandingLine(Landing landing, const SeaRouteLog& sea) {
    switch (landing) {
    case Landing::NoFleet: return "landing: no fleet yet";
    case Landing::Sailing: return "landing: fleet sent to zone " + std::to_string(sea.voyage.empty() ? -1 : sea.voyage.back());
    case Landing::AwaitingWar: return "landing: the war on " + std::to_string(sea.enemy) + " declared again";
    case Landing::Invading: return "landing: fleet off province " + std::to_string(sea.target) + " under orders to land";
    case Landing::ArmyOrdered:
        return "landing: " + std::to_string(sea.landed) + " units from province " + std::to_string(sea.armyFrom) + " ordered onto " +
               std::to_string(sea.target) + " (" + std::to_string(sea.heldBack) + " held back)";
    case Landing::NoWay: break;
    }
    return "landing: no way over the sea" + (sea.refusal.empty() ? std::string() : " (\"" + sea.refusal + "\", " + std::to_string(sea.heldBack) + " held back)");
}

} // namespace

bool EndTurn(ScreenPlayer& player) {
    const std::int16_t turn = gSimMgr->TurnNumber();
    player.ClickView(MakeId("DONE"));
    // The turn's phases run, or a notice comes first and the map waits again.
    player.WaitUntil("the turn to end", [turn] { return !MapWaits() || gSimMgr->TurnNumber() != turn; });
    return gSimMgr->TurnNumber() != turn || gSimMgr->fPhase != kPhWaitingToEndTurn;
}

void StartAGameToItsFirstMap(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log,
                             const PlaythroughOptions& options) {
    StartNewGame(player, choices, log, options);
    if (!PlayOnToTheMap(player, choices, log)) player.Fail("the game ended before its first map");
}

void PlayOnToTheNextMap(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log) {
    const int turn = gSimMgr->TurnNumber();
    const std::string ended = "the game ended before the map after turn " + std::to_string(turn);
    while (!EndTurn(player))
        if (!PlayOnToTheMap(player, choices, log)) player.Fail(ended);
    if (!PlayOnToTheMap(player, choices, log)) player.Fail(ended);
}

namespace {

void PlayTheTurns(ScreenPlayer& player, const PlaythroughOptions& options, PlaythroughLog& log, MenuRouteLog& menus) {
    PlayChoices choices(options.seed);
    VisitTitleScreens(player, menus);
    StartNewGame(player, choices, log, options);
    const int saveTurn = options.saveTurn > 0 ? options.saveTurn
                         : options.turns > 0 ? std::max(1, (options.turns + 1) / 2)
                                             : 20;
    // The gallery's picture of the Board of Trade with a shortage marker, the first time one shows.
    bool shortageShown = false;
    const auto visitTrade = [&](ScreenPlayer& person) {
        VisitTrade(person, [&] {
            if (options.snapshot && !shortageShown) options.snapshot(std::to_string(kScreenTrade) + "-shortage-marker");
            shortageShown = true;
        });
    };
    const std::array<std::function<void(ScreenPlayer&)>, 9> routes{
        VisitCity,           VisitTransport, visitTrade,       VisitDiplomacy, VisitStatusReport,
        VisitNewspaperAgain, VisitDealBook,  VisitPreferences, VisitCredits};
    CityRouteLog city;
    DiplomacyRouteLog diplomacy;
    UnitRouteLog units;
    NavyRouteLog navy;
    PlayChoices navyChoices(options.seed + 1);
    // The routes that use a screen rather than only open it: every building's window, the
    // diplomacy panels, trade orders, the papers and books, the units' orders and windows.
    // They run on the first turn (the deal book's pages on the second, once it holds a turn's
    // deals); their own tests take them over several turns.
    const auto deeperRoutes = [&] {
        VisitCityBuildings(player, choices, city);
        ExpandAFactory(player, choices, city);
        VisitDiplomacyPanels(player, choices, diplomacy);
        VisitBoardOfTradeOrders(player, choices, diplomacy);
        VisitNewspaperAndBriefing(player, diplomacy);
        VisitCivilianJobs(player, choices, units);
        VisitTechnology(player, choices, menus);
        VisitStatusReportTabs(player, choices, menus);
        VisitTransportShare(player, choices, units);
        VisitBriefing(player, units);
        if (options.holdKey) VisitTerrainHelp(player, options.holdKey, units);
    };
    bool marched = false;
    int battleTurn = -1; // the turn the army attacked, counted as `played`
    auto approach = Approach::AtTheFront;
    SeaRouteLog sea;
    auto landing = Landing::NoFleet;
    SeaBattleLog seaBattle;
    for (int played = 0; options.turns == 0 || played < options.turns; ++played) {
        const bool onTheMap = played == 0 ? PlayOnToTheMap(player, choices, log)
                                          : PlayOnThroughTheDesks(player, choices, log, diplomacy);
        if (!onTheMap) return;
        const int turn = gSimMgr->TurnNumber();
        // The navy, with choices of its own so the other routes' stay as they were: warships
        // ordered first thing, while the warehouse still holds their lumber.
        if (played == 0) {
            OrderWarships(player, navyChoices, navy);
            log.routes.push_back("warships ordered: " + std::to_string(navy.ordered));
        }
        if (options.everyRouteEveryTurn || played == 0) {
            VisitMapModesAndZoom(player, log, options.snapshot);
            for (const auto& route : routes) route(player);
            if (played == 0) deeperRoutes();
            if (played == 1) VisitDealBookPages(player, choices, diplomacy);
        } else {
            routes[static_cast<std::size_t>(played) % routes.size()](player);
        }
        // From the second turn, once the powers have sold in a trade, the trade key of one
        // that sold finished goods.
        if (played >= 1 && !log.exportsSeen) {
            const std::int16_t exporter = LookAtAnExportersTradeKey(player, options.snapshot);
            log.exportsSeen = exporter >= 0;
            if (log.exportsSeen) log.routes.push_back("the trade key shows the exports of " + std::to_string(exporter));
        }
        if (turn == saveTurn && !log.reloaded) SaveAndLoad(player, options.slot, log);
        // The war: land battles chosen on the field and war declared on a neighbour on the
        // first turn, an army sent toward its border when none stands there; once the war
        // holds and an army stands beside the enemy it marches, and the battle is fought
        // through its screens.
        // A power that reaches no enemy over land goes to war over the sea: its fleet sails to
        // the enemy's coast and lands there, and the army follows from the capital's port.
        if (played == 0) {
            ChooseLandBattlesOnScreen(player);
            log.enemy = DeclareWarOnANeighbour(player, choices);
            if (log.enemy < 0) {
                log.enemy = DeclareWarOverTheSea(player, navyChoices, sea);
                log.overTheSea = log.enemy >= 0;
            }
            log.routes.push_back("war declared on " + std::to_string(log.enemy) + (log.overTheSea ? " over the sea" : ""));
            if (log.enemy >= 0 && !log.overTheSea) approach = SendTheArmyOn(player, choices, log);
        } else if (log.overTheSea && battleTurn < 0 && landing != Landing::NoWay) {
            landing = GoOnWithTheLanding(player, navyChoices, sea);
            marched = landing == Landing::ArmyOrdered;
            if (marched) battleTurn = played;
            log.routes.push_back(LandingLine(landing, sea));
        } else if (log.enemy >= 0 && !log.overTheSea && battleTurn < 0 && approach != Approach::NoWay) {
            MarchLog march;
            marched = MarchOnTheEnemy(player, choices, log.enemy, march);
            if (marched) {
                battleTurn = played;
                log.routes.push_back("army from province " + std::to_string(march.from) + " on " + std::to_string(march.target));
            } else {
                approach = SendTheArmyOn(player, choices, log);
            }
        }
        if (played == 1 && log.enemy < 0) VisitArmy(player, choices, units);
        // The query window's entries, the battle's report among them when it came on the
        // second turn.
        if (played == 2) VisitQueryEntries(player, menus);
        // The garrison of a town and its units' orders, once the march is over.
        if (battleTurn >= 0 && played == battleTurn + 1) VisitArmy(player, choices, units);
        // The fleet ordered on the first turn, sent to sea on the third with its roster and
        // report read, and foreign forces seen.
        if (played == 2 && !log.overTheSea) {
            const bool fleet = CommandTheFleet(player, navyChoices, navy);
            const bool foreign = SeeForeignForces(player, navyChoices, navy);
            log.routes.push_back("fleet of " + std::to_string(navy.fleetShips) +
                                 (fleet ? " sent to zone " + std::to_string(navy.target) : " not on the map") +
                                 "; foreign forces seen: " + (foreign ? navy.foreignFleet ? "a fleet" : "a town" : "none"));
        }
        // Once the fleet is free (sent to sea on the third turn, or the landing over), it goes
        // for a foreign great power's fleet the map shows, or seeks one out in its home waters,
        // the war on that power declared first where there is none.
        const bool fleetFree = log.overTheSea ? battleTurn >= 0 && played > battleTurn : played > 2;
        const bool declaredBefore = seaBattle.warDeclared;
        if (fleetFree && SeekOutAForeignFleet(player, navyChoices, seaBattle))
            log.routes.push_back("fleet sent against the fleet of " + std::to_string(seaBattle.foe) + " to zone " +
                                 std::to_string(seaBattle.zone));
        if (!declaredBefore && seaBattle.warDeclared)
            log.routes.push_back("war declared on " + std::to_string(seaBattle.foe) + " for its fleet");
        // Later on the world releases technologies for sale: every fifth turn the person
        // looks for one and buys it (the next turn shows it as a new advance).
        if (played >= 4 && played % 5 == 4 && menus.techBought.empty()) {
            VisitTechnology(player, choices, menus);
            if (!menus.techBought.empty()) log.routes.push_back("technology bought: " + menus.techBought);
        }
        if (marched) {
            // The battle's own way ends the turn and plays on to the next map.
            // The first war's battles are deployed by clicks, later ones by the generals.
            BattleLog battle;
            battle.letTheGeneralsDeploy = log.fieldBattles > 0;
            const bool onTheMap = FightTheLandBattle(player, choices, battle, log, options.snapshot);
            log.battleFought = battle.fought;
            log.fieldBattles += battle.battles;
            log.deploymentNotices += battle.notices;
            log.routes.push_back("battle fought: " + std::string(battle.fought ? "yes" : "no") + "; battles on the field " +
                                 std::to_string(battle.battles) + "; deployment notices " + std::to_string(battle.notices) +
                                 (battle.letTheGeneralsDeploy ? " (the generals deployed)" : " (deployed by clicks)"));
            marched = false;
            ++log.turnsPlayed;
            if (!onTheMap) return;
            continue;
        }
        // The end-of-turn advisor may hold the turn once with a notice: answered, "DONE"
        // again ends it.
        while (!EndTurn(player)) {
            log.answers.push_back("turn " + std::to_string(turn) + " held by the advisor");
            if (!PlayOnToTheMap(player, choices, log)) return;
        }
        ++log.turnsPlayed;
    }
    // The last turn ended: play on to the next map (or the game's end).
    PlayOnThroughTheDesks(player, choices, log, diplomacy);
    log.routes.push_back(std::to_string(city.windows.size()) + " building windows");
}

} // namespace

void PlayAGame(ScreenPlayer& player, const PlaythroughOptions& options, PlaythroughLog& log) {
    MenuRouteLog menus;
    PlayTheTurns(player, options, log, menus);
    // Once the game is over and the title back, a new world named by the person (with the
    // Shift held on its globe), left for the title again.
    if (log.gameEnded && options.holdKey) {
        const std::string name = kNationNames[options.seed % kNationNames.size()];
        NameANewWorld(player, options.holdKey, name, menus);
        log.routes.push_back("world named " + menus.worldMade + " after the game");
    }
}
