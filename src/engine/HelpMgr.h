#pragma once
// THelpMgr: teaches and advises the player of this machine.
//
// - Briefings: 23 numbered topics, each tied to a screen and a first turn, shown in the
//   floating briefing window (template 3000, HelpWindows.h) the first time the player enters
//   the topic's screen once its turn has come (with the briefing preference on; the
//   newspaper's topic opens whatever the preference), and on request.
// - One-time tutorial notices at the easiest difficulty, when the player first meets a
//   situation (the map, many provinces, a technology bought, a war, a grant, reports of
//   civilians, ...).
// - The advisor (preference kPrefEndTurnAdvisor): at the start of the turn the diplomatic
//   setbacks of the last turn and starving workers; on the city screen a comparison with
//   the strongest rival; at the end of the turn threats and neglected screens, once a turn
//   and never in turn 1.
//
// Texts: topic t has string list t (its title at resource index 1, its page titles at 2 ..
// pages + 1) and its page n text in the single string t + n. Notices take entries of the
// lists 10060 and 10067 (counted from 0).
//
// The saved record is the topic list (which topics were shown) and five report counters;
// the one-time notice flags and the advisor's turn counters are not saved, so a loaded game
// starts them afresh, as a new game does: they live with the help manager of each game.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/Services.h"
#include "framework/Object.h"

class TGreatPower;
class THelpWindow;

// One briefing topic. Its saved form is 20 bytes, little-endian:
//   0 fTopic, 2 fPrev, 4 fNext, 6 fScreen, 8 fTurn (int16 each), 10 two reserved bytes,
//   12 fShown (int32), 16 fPages (int16), 18 two reserved bytes.
struct THelpTopic {
    int16_t fTopic = 0;  // topic number: its string list and the base of its page strings
    int16_t fPrev = 0;   // previous topic of the chain, 0 none
    int16_t fNext = 0;   // next topic of the chain, 0 none
    int16_t fScreen = 0; // the screen it belongs to
    int16_t fTurn = 0;   // first turn in which it opens by itself
    int32_t fShown = 0;  // 1 once opened in the briefing window
    int16_t fPages = 1;  // 1..5

    bool operator==(const THelpTopic&) const = default;
};

inline constexpr int16_t kHelpTopicRecordSize = 20;
inline constexpr int kHelpTopicCount = 23;
inline constexpr int16_t kHelpMaxPages = 5;
// The first version of the saved game whose help record holds the report counters.
inline constexpr int32_t kHelpCountersVersion = 43;

// The topic table, in table order, none shown.
const std::array<THelpTopic, kHelpTopicCount>& HelpTopicTable();

// The briefing window's template and the terrain help's.
inline constexpr int16_t kBriefingWindowTemplate = 3000;
inline constexpr int16_t kTerrainHelpTemplate = 3005;
// The newspaper screen, whose topic opens whatever the briefing preference.
inline constexpr int16_t kHelpNewspaperScreen = 8451;

class THelpMgr : public TObject, public IHelpMgr {
    KV_DECLARE_CLASS(THelpMgr)

public:
    THelpMgr() = default;
    THelpMgr(const THelpMgr&) = delete;
    THelpMgr& operator=(const THelpMgr&) = delete;
    ~THelpMgr() override;

    // Empties the topic list and, unless a saved or network game is being rebuilt (the
    // record read then fills it), appends the table's 23 topics.
    virtual void BuildTopics();

    // The root object's part, the topic list (int16 record size, int32 count, the records),
    // then the five report counters (int16 big-endian each; read from version 43 on).
    // ReadFrom checks everything before it changes anything: a record size other than 20,
    // a count above 23, a topic that is not one of the table's or comes twice, a chain link
    // to a topic not in the list, a page count outside 1..5, a shown flag other than 0 or 1,
    // and a negative counter are refused (a stream failure), and the manager stays as it was.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // Closes and frees an open briefing window first: it shows records of this manager.
    void Free() override;

    // --- IHelpMgr ----------------------------------------------------------------------
    // By the running phase: the start of the turn on the map (rewards, new units and the
    // advisor's turn-start notices) and the city screen (the comparison with the rivals).
    void CheckPhase() override;
    // Opens the briefing due on the screen, or closes the window when none is; then the
    // tutorial notices of the map and city screens. EnterScreen answers whether a briefing
    // opened.
    void ScreenEntered(int16_t screen) override { EnterScreen(screen); }
    bool EnterScreen(int16_t screen);
    void ScreenShown(int16_t /*screen*/) override {}
    // 1 when the advisor showed advice at the end of the turn (the turn is held once).
    int32_t CheckEndOfTurn() override;
    void OnGameEvent(int16_t code, int16_t country, bool accepted) override;
    // A civilian of `kind` selected with its pending report `report`.
    void OnCivilianReport(int16_t kind, int16_t report) override;

    // --- briefings on request ----------------------------------------------------------
    // The briefing of the current screen: its unshown topic due soonest, else the last
    // shown one, else the last chain head still to come.
    void ShowBriefingForScreen() override;
    // The newspaper's topic, shown or not.
    void ShowNewspaperBriefing();
    // Marks the topic shown and shows its contents in the briefing window, built and opened
    // when there is none.
    virtual void OpenBriefingWindow(THelpTopic& topic);
    // The record of topic number `topic`; null when the list has none.
    THelpTopic* FindTopic(int16_t topic);

    // The window closed itself (THelpWindow::Close): forget it when it is ours.
    void BriefingWindowClosed(const THelpWindow* window);
    THelpWindow* GetBriefingWindow() const { return fBriefingWindow; }

    const std::vector<THelpTopic>& Topics() const { return fTopics; }

    // --- state (tests and the developer's tools) ---------------------------------------
    struct ReportCounters {
        int16_t fProspectorFinds = 0;
        int16_t fRailsBuilt = 0;
        int16_t fDepotsBuilt = 0;
        int16_t fPortsBuilt = 0;
        int16_t fOtherReports = 0;
        bool operator==(const ReportCounters&) const = default;
    };
    const ReportCounters& Counters() const { return fCounters; }
    int16_t MapVisits() const { return fMapVisits; }
    int16_t LastRivalAdviceTurn() const { return fLastRivalAdviceTurn; }
    int32_t LastEndTurnAdviceTurn() const { return fLastEndTurnAdviceTurn; }
    int16_t FruitlessProspects() const { return fFruitlessProspects; }

protected:
    // --- what the manager reads of the game and how it speaks (a test replaces them) ----
    // A notice (heading, title, text, kind) through the view manager's notice window.
    virtual void ShowHelpNotice(int16_t heading, const std::string& title, const std::string& text, int16_t kind);
    // The measure of great power `power` compared in turns whose last digit is `digit`
    // (0..8): rail capacity, army strength, textile mill, cargo, navy, steel mill, labour,
    // lumber mill, refinery.
    virtual int32_t RivalMeasure(int16_t power, int16_t digit) const;

    // The advisor's turn-start notices; how many were shown.
    int16_t ReportTurnStartNotices();
    void RemindTechnology();
    // True when a rival's lead was reported.
    bool CompareWithRivals();

private:
    // The tutorial notices of the map and city screens.
    void TutorialNotices(int16_t screen);
    void MapNotices(TGreatPower& power);
    void CityNotices(TGreatPower& power);
    // Entries of list 10060 or 10067 (counted from 0).
    void Notice(int16_t heading, int16_t titleList, int16_t title, int16_t textList, int16_t text, int16_t kind);
    // Shows the notice once: nothing when the flag is set; else the notice and the flag.
    void NoticeOnce(int32_t& flag, int16_t heading, int16_t titleList, int16_t title, int16_t textList,
                    int16_t text, int16_t kind);
    void CloseBriefingWindow();

    std::vector<THelpTopic> fTopics;
    THelpWindow* fBriefingWindow = nullptr;
    ReportCounters fCounters;

    // One-time notices (not saved).
    int32_t fToldHistory = 0;
    int32_t fToldCityBuilding = 0;
    int32_t fToldProvinces = 0;
    int32_t fToldTechnology = 0;
    int32_t fToldFoodTransport = 0;
    int32_t fToldFoodNeeds = 0;
    int32_t fToldLabor = 0;
    int32_t fToldCoalIron = 0;
    int32_t fToldNonAggression = 0;
    int32_t fToldConsulate = 0;
    int32_t fToldEmbassy = 0;
    int32_t fToldWar = 0;
    int32_t fToldGrant = 0;
    int32_t fToldTradePolicy = 0;
    int32_t fToldTransportCapacity = 0;

    // The advisor's counters (not saved; a new or loaded game starts them at 0).
    int16_t fMapVisits = 0;             // first-visit map notices given
    int16_t fLastRivalAdviceTurn = 0;   // turn of the last rival comparison shown
    int32_t fLastEndTurnAdviceTurn = 0; // turn of the last end-of-turn check
    int16_t fFruitlessProspects = 0;    // prospecting reports that found nothing
};

// The running game's help manager; null when it has none (or a stand-in).
THelpMgr* RunningHelpMgr();
