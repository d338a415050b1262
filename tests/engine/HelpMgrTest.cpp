// The help manager: which briefing opens on which screen and turn, the advisor's end-of-turn
// check and rival comparison, the one-time notices, the counters a new game starts afresh,
// the saved record and its refusals; and the briefing window built from its template,
// walked through its links and closed when the help manager goes.

#include "engine/HelpMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/RecordingServices.h"
#include "support/EnglishStrings.h"
#include "EngineTestSupport.h"
#include "../screens/ViewMgrTestSupport.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "services/ResourceStringSource.h"
#include "gfx/ResourceMgr.h"
#include "screens/HelpWindows.h"
#include "screens/MacViewMgr.h"
#include "engine/ManagerFactories.h"
#include "engine/SimMgr.h"
#include "framework/DeluxeText.h"
#include "framework/Failure.h"
#include "framework/ScrollView.h"
#include "framework/Stream.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "port/plat/Keys.h"
#include "screens/map/MapDialog.h"
#include "port/plat/ByteBuffer.h"
#include "support/paths/TestPaths.h"
#include "templates/TemplateLibrary.h"

namespace help_mgr_test {

namespace {

// Every entry of the notice lists reads "list/entry<[1]>", so a notice shows which entries it
// took and what a template put in its marker.
std::map<int32_t, std::string> NoticeStrings() {
    // The lists hold entries 0 to 69, which covers the highest entry the tests expect, 59 of list
    // 10067. An unfilled marker stays readable as "[1]", so a notice that needed no name compares
    // equal to the default of Entry.
    std::map<int32_t, std::string> strings;
    for (int16_t list : {int16_t{10060}, int16_t{10067}}) {
        for (int16_t entry = 0; entry < 70; ++entry) {
            strings[GameStringId(list, entry)] = std::to_string(list) + "/" + std::to_string(entry) + "<[1]>";
        }
    }
    return strings;
}

// Builds the text a notice should show. Entry(10067, 19, "Power5") gives "10067/19<Power5>", the
// same entry with the marker replaced, while leaving the marker out expects the template
// untouched.
std::string Entry(int list, int entry, const std::string& marker = "[1]") {
    return std::to_string(list) + "/" + std::to_string(entry) + "<" + marker + ">";
}

// One recorded notice. The defaulted equality compares the four fields, so whole lists of notices
// can be checked at once, order included.
struct Shown {
    int16_t heading;
    std::string title;
    std::string text;
    int16_t kind;
    bool operator==(const Shown&) const = default;
};

// Lets GoogleTest print the notices of a failed comparison as text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& n) {
    return out << "(" << n.heading << "; " << n.title << "; " << n.text << "; " << n.kind << ")";
}

// A help manager that records its notices and briefings, and whose rival measures are set.
class RecordingHelp : public THelpMgr {
public:
    // Each recorder starts with the full topic table, also in the tests that then load a record
    // over it.
    RecordingHelp() { BuildTopics(); }
    // Stands in for the window: the topic is noted and marked as shown. Without the mark the same
    // topic would stay due, and the tests that expect each briefing once would see it again.
    void OpenBriefingWindow(THelpTopic& topic) override {
        topic.fShown = 1;
        opened.push_back(topic.fTopic);
    }
    using THelpMgr::CompareWithRivals;

    std::vector<Shown> notices;
    std::vector<int16_t> opened;
    // A power without an entry measures 0, so a test sets just the powers it compares.
    std::map<int16_t, int32_t> measures; // by power

protected:
    // Receives the finished strings, after the entry was looked up and its marker filled, so the
    // tests check the text a player would read.
    void ShowHelpNotice(int16_t heading, const std::string& title, const std::string& text, int16_t kind) override {
        notices.push_back({heading, title, text, kind});
    }
    // The second argument is ignored: whatever a turn compares, the same figures come back. Which
    // comparison was chosen shows in the entry numbers of the notice instead.
    int32_t RivalMeasure(int16_t power, int16_t) const override {
        const auto found = measures.find(power);
        return found == measures.end() ? 0 : found->second;
    }
};

// A great power whose threats are set.
class ThreatenedPower : public TGreatPower {
public:
    // Zero asks about the land threat; other values ask about the sea.
    bool IsThreatened(int16_t naval) const override { return naval == 0 ? land : sea; }
    // With topic 0 the end-of-turn check has nothing to add of its own, so its notices depend on
    // the two threat flags alone.
    int16_t AdviceTopic() const override { return 0; }
    bool land = false;
    bool sea = false;
};

// Gives each test a simulation manager and a set of great powers of its own. Both are reached
// through globals, so the constructor remembers the previous manager and the destructor puts it
// back. Power 0 is the local one and the one whose threats can be set.
class HelpTest : public ::testing::Test {
protected:
    HelpTest() : fPreviousSim(gSimMgr) {
        gSimMgr = new TSimMgr();
        gSimMgr->fLocalPower = 0;
        gSimMgr->fDifficulty = 1;
        gSimMgr->fPrefs[kPrefEndTurnAdvisor] = 1;
        gSimMgr->fPrefs[kPrefBriefings] = 1;
        gSimMgr->fFlags = 0x1 | 0x1000; // diplomacy and transport visited
        for (int16_t id = 0; id < kGreatPowerCount; ++id) {
            // Only power 0 gets the settable threats; Local() relies on this and on fLocalPower
            // being 0.
            auto* power = id == 0 ? new ThreatenedPower() : new TGreatPower();
            power->SetName("Power" + std::to_string(id));
            SetCountryObject(id, power);
        }
        // Needs the new gSimMgr in place, since the turn is kept there.
        SetTurn(1);
    }
    // The powers go first, while the test's simulation manager still stands. The restoring flag
    // and the stream version are reset here because the record tests change them and a failed
    // assertion could leave them set.
    ~HelpTest() override {
        for (int16_t id = 0; id < kGreatPowerCount; ++id) FreeCountryObject(id);
        FreeObject(gSimMgr);
        gSimMgr = fPreviousSim;
        gRestoringGame = false;
        gStreamVersion = -1;
    }
    // Two turns make a year: odd turns fall in season 0 and even ones in season 2. Turn 11 becomes
    // year 6, season 0, and turn 4 becomes year 2, season 2. The assertion checks that TurnNumber
    // reads the same turn back.
    static void SetTurn(int16_t turn) {
        gSimMgr->fYear = static_cast<int16_t>((turn + 1) / 2);
        gSimMgr->fSeason = static_cast<int16_t>(turn % 2 == 1 ? 0 : 2);
        ASSERT_EQ(gSimMgr->TurnNumber(), turn);
    }
    // The cast holds because the constructor registers a ThreatenedPower under id 0. A test that
    // replaced that country would dereference null here.
    ThreatenedPower& Local() { return *dynamic_cast<ThreatenedPower*>(CountryObject(0)); }

    // Members are built before the constructor's body runs and destroyed after the destructor's,
    // so services and strings are there for the whole life of the managers and powers.
    RecordingServices fServices;
    TestStrings fStrings{NoticeStrings()};
    TSimMgr* fPreviousSim;
};

// --- briefings -------------------------------------------------------------------------------

TEST_F(HelpTest, BriefingsOpenOnceEachOnTheirScreenFromTheirTurn) {
    // The screens are entered in order on one manager; opened lists the topics that should follow,
    // with no entry for a visit that opens nothing.
    struct Case {
        const char* name;
        bool briefings;
        int16_t turn;
        std::vector<int16_t> screens;
        std::vector<int16_t> opened;
    };
    // In the turn 4 case five map entries open four topics in chain order and the fifth opens
    // nothing. With the preference off, the two visits to screen 8451 still open 3040, but just
    // once.
    const Case cases[] = {
        {"preference off: only the newspaper", false, 1, {2013, 2011, 8451, 8451}, {3040}},
        {"first map entry in turn 4 starts at the chain's head", true, 4, {2013, 2013, 2013, 2013, 2013},
         {3010, 3020, 3220, 3230}},
        {"a topic of turn 0", true, 1, {4150, 4150}, {3250}},
        {"later topics wait for their turn", true, 1, {2011, 2011, 2009}, {3030, 3050}},
        {"a screen without topics", true, 9, {1234}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSimMgr->fPrefs[kPrefBriefings] = c.briefings ? 1 : 0;
        SetTurn(c.turn);
        // A fresh manager for each case, because the shown marks and the count of map visits would
        // otherwise carry over.
        RecordingHelp help;
        for (int16_t screen : c.screens) help.ScreenEntered(screen);
        EXPECT_EQ(help.opened, c.opened);
    }
}

TEST_F(HelpTest, ABriefingOnRequestPrefersTheDueTopicThenTheLastShownThenTheLastChainHead) {
    struct Case {
        const char* name;
        int16_t screen;
        int16_t turn;
        std::vector<int16_t> shownBefore;
        int16_t opened; // 0: none
    };
    // The order of choice, step by step: on screen 2013 in turn 3 the first request gives 3010,
    // and 3020 once that is marked. With all five marked, the last, 3240, opens again. In turn 0
    // nothing on screen 2009 is due yet, so the head of the last chain, 3050, opens early.
    const Case cases[] = {
        {"the unshown topic due soonest", 2013, 3, {}, 3010},
        {"the next one once that is shown", 2013, 3, {3010}, 3020},
        {"every topic shown: the last of them", 2013, 9, {3010, 3020, 3220, 3230, 3240}, 3240},
        {"every topic still to come: the last chain head", 2009, 0, {}, 3050},
        {"a screen without topics", 1234, 5, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTurn(c.turn);
        // A request takes no screen argument; the manager asks the services which screen is
        // current.
        fServices.currentScreen = c.screen;
        RecordingHelp help;
        // The marks are set directly rather than by opening, so that opened holds the result of
        // the request and nothing else.
        for (int16_t topic : c.shownBefore) help.FindTopic(topic)->fShown = 1;
        help.ShowBriefingForScreen();
        // A case with 0 expects an empty list, not a list with topic 0 in it.
        EXPECT_EQ(help.opened, c.opened ? std::vector<int16_t>{c.opened} : std::vector<int16_t>{});
    }
}

// --- the advisor ----------------------------------------------------------------------------

TEST_F(HelpTest, TheEndOfTurnCheckRunsOncePerTurnAndNeverInTheFirst) {
    RecordingHelp help;
    // The threat is already there in turn 1, so the silence that follows can come only from the
    // rule about the first turn.
    Local().land = true;
    EXPECT_EQ(help.CheckEndOfTurn(), 0) << "turn 1";
    EXPECT_TRUE(help.notices.empty());

    SetTurn(2);
    EXPECT_EQ(help.CheckEndOfTurn(), 1);
    // A land threat uses entries 40 and 41, a threat at sea 42 and 43; both come under heading 3
    // with kind 1. The result 1 tells the caller that something was shown.
    EXPECT_EQ(help.notices, (std::vector<Shown>{{3, Entry(10067, 40), Entry(10067, 41), 1}}));
    EXPECT_EQ(help.CheckEndOfTurn(), 0) << "the second end of the turn passes";
    EXPECT_EQ(help.notices.size(), 1u);

    SetTurn(3);
    Local().land = false;
    EXPECT_EQ(help.CheckEndOfTurn(), 0) << "nothing to say";
    // A check that finds nothing still uses up its turn, so the return value alone does not tell
    // whether the check ran.
    EXPECT_EQ(help.LastEndTurnAdviceTurn(), 3) << "checked all the same";

    SetTurn(4);
    Local().sea = true;
    // With the advisor off the check must return before it records the turn. That is why switching
    // the advisor on again, still in turn 4, brings the notice.
    gSimMgr->fPrefs[kPrefEndTurnAdvisor] = 0;
    EXPECT_EQ(help.CheckEndOfTurn(), 0) << "the advisor is off";
    gSimMgr->fPrefs[kPrefEndTurnAdvisor] = 1;
    EXPECT_EQ(help.CheckEndOfTurn(), 1);
    EXPECT_EQ(help.notices.back(), (Shown{3, Entry(10067, 42), Entry(10067, 43), 1}));
}

TEST_F(HelpTest, ARivalIsReportedOnlyWhenItHasMoreThanTwiceTheLocalMeasure) {
    struct Case {
        const char* name;
        int16_t turn;
        int32_t local;
        int32_t rival;
        bool reported;
    };
    // The limit is strict: 21 is more than twice 10 and 20 is not. With 0 on the local side a
    // single unit is enough, but 0 against 0 is no lead. On turn 19 even 100 against 1 stays
    // silent, because no comparison is made.
    const Case cases[] = {
        {"21 against 10", 11, 10, 21, true},  {"20 against 10", 11, 10, 20, false},
        {"a tie", 11, 0, 0, false},           {"a rival where the local power has none", 13, 0, 1, true},
        {"turns ending in 9", 19, 1, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTurn(c.turn);
        RecordingHelp help;
        // Power 0 is the local power and power 3 the rival; the others measure 0 and so can never
        // lead.
        help.measures = {{0, c.local}, {3, c.rival}};
        EXPECT_EQ(help.CompareWithRivals(), c.reported);
        EXPECT_EQ(help.notices.size(), c.reported ? 1u : 0u);
    }
    // Turn 11 compares armies: the army title and text, kind 1, the leader named.
    SetTurn(11);
    RecordingHelp help;
    // Both rivals pass the limit of 20, and the larger, 30, decides who is named. A search that
    // stopped at the first match would report Power3.
    help.measures = {{0, 10}, {3, 21}, {5, 30}};
    ASSERT_TRUE(help.CompareWithRivals());
    EXPECT_EQ(help.notices[0], (Shown{5, Entry(10067, 18), Entry(10067, 19, "Power5"), 1}));
}

// With the game's own texts, the mills are compared truly where the city has none: a rival
// with a steel mill over a power without one was told "Expand your steel mill". The text
// offers to build one as well as to enlarge it, and names the rival.
TEST_F(HelpTest, TheMillComparisonsReadTrueWhereTheCityHasNoMill) {
    // Takes the place of the numbered test strings for this test, so the real wording can be
    // searched.
    const ScopedEnglishStrings english;
    ASSERT_TRUE(english.Opened());
    for (const int16_t turn : {12, 15, 17}) { // textile, steel and lumber mills
        SCOPED_TRACE(turn);
        SetTurn(turn);
        // A rival with 4 is over twice 0 and over twice 1, so the notice appears in both cases and
        // its one text has to fit a city with a mill and a city without.
        for (const int32_t own : {0, 1}) {
            RecordingHelp help;
            help.measures = {{0, own}, {3, 4}};
            ASSERT_TRUE(help.CompareWithRivals());
            const std::string& text = help.notices.at(0).text;
            EXPECT_NE(text.find("Power3"), std::string::npos) << text;
            EXPECT_NE(text.find("Build a"), std::string::npos) << "the city has no mill to expand: " << text;
        }
    }
}

TEST_F(HelpTest, TheCityScreenComparesOnceATurnAndTriesAgainAfterNothingWasShown) {
    // CheckPhase looks at the running phase to choose its work; in the city phase that is the
    // comparison with the rivals.
    gSimMgr->fPhaseRunning = kOptPhCity;
    SetTurn(11);
    RecordingHelp help;
    help.measures = {{0, 10}, {3, 20}};
    // 20 against 10 is not over the limit. The turn must not be recorded here, or the next call
    // with 21 would be skipped.
    help.CheckPhase();
    EXPECT_TRUE(help.notices.empty());
    help.measures[3] = 21;
    help.CheckPhase();
    EXPECT_EQ(help.notices.size(), 1u) << "tried again in the same turn";
    // The rival still leads, so only the recorded turn keeps this third call quiet.
    help.CheckPhase();
    EXPECT_EQ(help.notices.size(), 1u) << "at most once a turn";
    EXPECT_EQ(help.LastRivalAdviceTurn(), 11);
}

TEST_F(HelpTest, TheMapAtTheStartOfTheTurnReportsLastTurnsSetbacksWhenTheAdvisorIsOn) {
    gSimMgr->fPhaseRunning = kPhStartMap;
    // The notices are added once for both passes of the loop. The pass with the advisor off comes
    // first and must leave them in place for the second.
    Local().AddDiplomacyNotice(3, 305); // war declared on us
    Local().AddDiplomacyNotice(4, 301); // nothing to report
    for (bool advisor : {false, true}) {
        SCOPED_TRACE(advisor ? "advisor on" : "advisor off");
        gSimMgr->fPrefs[kPrefEndTurnAdvisor] = advisor ? 1 : 0;
        RecordingHelp help;
        help.CheckPhase();
        // Of the two notices only code 305 is reported, with the sender's name in the marker. This
        // advice has kind 0, unlike the kind 1 of the end-of-turn check.
        const std::vector<Shown> war{{3, Entry(10067, 28), Entry(10067, 29, "Power3"), 0}};
        EXPECT_EQ(help.notices, advisor ? war : std::vector<Shown>{});
    }
}

// --- one-time notices and report counters ---------------------------------------------------

TEST_F(HelpTest, GameEventsExplainThemselvesOnceAtTheEasiestDifficulty) {
    gSimMgr->fDifficulty = 0;
    RecordingHelp help;
    // Neither a grant with the 0x4000 flag nor a refused one may use up the explanation: the plain
    // accepted grant below still has to bring it.
    help.OnGameEvent(5000 | 0x4000, 9, true); // a recurring grant
    help.OnGameEvent(5000, 9, false);         // refused
    EXPECT_TRUE(help.notices.empty());
    help.OnGameEvent(5000, 9, true);
    help.OnGameEvent(1000, 9, true);
    help.OnGameEvent(90, 9, true);
    help.OnGameEvent(90, 9, true);
    help.OnGameEvent(305, 3, true);
    help.OnGameEvent(305, 12, true);
    // Six accepted events leave three notices. A repeated event adds nothing, and neither does the
    // same event from another power: 305 comes from 3 and from 12 but is explained once.
    EXPECT_EQ(help.notices, (std::vector<Shown>{{5, Entry(10060, 1), Entry(10060, 21), 0},
                                                {5, Entry(10060, 1), Entry(10060, 20), 0},
                                                {5, Entry(10060, 19), Entry(10060, 18), 0}}));
    gSimMgr->fDifficulty = 1;
    // A new manager has explained nothing yet, so its silence is due to the difficulty and not to
    // an earlier notice.
    RecordingHelp harder;
    harder.OnGameEvent(5000, 9, true);
    EXPECT_TRUE(harder.notices.empty());
}

TEST_F(HelpTest, CivilianReportsCountAndSpeakAtTheirLimits) {
    gSimMgr->fDifficulty = 0;
    RecordingHelp help;
    // The first argument is the kind of civilian and the second what it reports; for kind 4 the
    // second picks the counter, as 9001 does for railways.
    for (int i = 0; i < 4; ++i) help.OnCivilianReport(4, 9001); // railways
    for (int i = 0; i < 4; ++i) help.OnCivilianReport(1, 0);    // fruitless prospecting
    help.OnCivilianReport(1, 9007);
    help.OnCivilianReport(4, 9002);
    // A code of kind 4 that matches no counter is dropped: it neither counts nor speaks, and it
    // does not fall through to the other reports.
    help.OnCivilianReport(4, 9999); // nothing counted
    help.OnCivilianReport(2, 1);
    help.OnCivilianReport(2, 1);
    // This advice shares its list, heading 5 and kind 2, so only the title and text entries
    // differ.
    const auto advice = [](int title, int text) { return Shown{5, Entry(10067, title), Entry(10067, text), 2}; };
    EXPECT_EQ(help.notices, (std::vector<Shown>{advice(46, 47), advice(56, 57), advice(56, 58), advice(56, 59),
                                                advice(44, 45), advice(50, 51), advice(48, 49)}));
    // The counters run finds, railways, depots, ports, others. Thirteen reports came in: eight are
    // counted here, four are the fruitless prospects kept apart, and 9999 is in neither. Counting
    // goes on after the advice was given, so four railways stand beside fewer railway notices.
    EXPECT_EQ(help.Counters(), (THelpMgr::ReportCounters{1, 4, 1, 0, 2}));
    EXPECT_EQ(help.FruitlessProspects(), 4);
}

TEST_F(HelpTest, ANewGameStartsTheAdvisorsCountersAfresh) {
    gSimMgr->fDifficulty = 0;
    gSimMgr->fPrefs[kPrefBriefings] = 0; // no briefing window here
    SetTurn(10);
    // Goes through the factory as the game does, because whether the topics are built is decided
    // when the manager is created.
    auto* first = dynamic_cast<THelpMgr*>(GameFactory().CreateManager(GameManagerKind::kHelp));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Topics().size(), static_cast<std::size_t>(kHelpTopicCount));
    // Leaves a mark in each counter of the first manager, so that a value which outlived it would
    // show in the next one.
    first->CheckEndOfTurn();
    first->OnCivilianReport(1, 0);
    // Visits to the map are counted even though the preference is off and no briefing opens.
    first->ScreenEntered(2013);
    first->ScreenEntered(2013);
    gSimMgr->fPhaseRunning = kOptPhCity;
    first->CheckPhase();
    EXPECT_EQ(first->LastEndTurnAdviceTurn(), 10);
    EXPECT_EQ(first->FruitlessProspects(), 1);
    EXPECT_EQ(first->MapVisits(), 2);
    first->Free();

    for (bool restoring : {false, true}) {
        SCOPED_TRACE(restoring ? "a loaded game" : "a new game");
        // Has to be set before the manager is created, since creation reads it.
        gRestoringGame = restoring;
        auto* next = dynamic_cast<THelpMgr*>(GameFactory().CreateManager(GameManagerKind::kHelp));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->LastEndTurnAdviceTurn(), 0);
        EXPECT_EQ(next->LastRivalAdviceTurn(), 0);
        EXPECT_EQ(next->FruitlessProspects(), 0);
        EXPECT_EQ(next->MapVisits(), 0);
        // While a game is being restored the table starts empty, and ReadFrom fills it from the
        // record.
        EXPECT_EQ(next->Topics().size(), restoring ? 0u : static_cast<std::size_t>(kHelpTopicCount))
            << "a rebuilt game's topics come from its record";
        // Nothing is reported, so 0 proves little by itself. The recorded turn does: it moves from
        // 0 to 10, which it could not do if the first manager's check in turn 10 still counted.
        EXPECT_EQ(next->CheckEndOfTurn(), 0);
        EXPECT_EQ(next->LastEndTurnAdviceTurn(), 10) << "the check ran in the turn the last game reached";
        next->Free();
    }
}

// --- the saved record -----------------------------------------------------------------------

std::vector<std::uint8_t> Save(THelpMgr& help) {
    plat::ByteBuffer bytes;
    THandleStream stream;
    stream.SetHandle(&bytes, 64);
    help.WriteTo(stream);
    return std::vector<std::uint8_t>(bytes.data(), bytes.data() + stream.GetPosition());
}

// Reads a record from a buffer of exactly its size, so a shortened record runs out of data instead
// of reading on. ReadFrom also depends on gStreamVersion, which the caller sets beforehand.
void Load(THelpMgr& help, const std::vector<std::uint8_t>& record) {
    plat::ByteBuffer bytes(record.size());
    std::copy(record.begin(), record.end(), bytes.data());
    THandleStream stream;
    stream.SetHandle(&bytes, 64);
    help.ReadFrom(stream);
}

TEST_F(HelpTest, TheRecordRoundTripsWithItsLayout) {
    gSimMgr->fDifficulty = 0;
    RecordingHelp help;
    // Two marks in different chains, so the round trip has flags of both values to carry.
    help.FindTopic(3020)->fShown = 1;
    help.FindTopic(3250)->fShown = 1;
    help.OnCivilianReport(4, 9003);
    help.OnCivilianReport(9, 1);
    const std::vector<std::uint8_t> record = Save(help);
    // Two bytes for the size of a topic record, four for the count, 23 topics of 20 bytes and five
    // counters of two bytes: 476 in all.
    ASSERT_EQ(record.size(), 2u + 4u + 23u * 20u + 10u);
    // The first topic, little-endian: 3010, no previous, next 3020, screen 2013, turn 1,
    // not shown, 5 pages.
    const std::vector<std::uint8_t> first(record.begin() + 6, record.begin() + 26);
    // The low byte comes first: C2 0B is 0x0BC2, or 3010, and DD 07 is 2013. The shown flag starts
    // at byte 12 and the page count at byte 16, the places the tests of bad records overwrite.
    EXPECT_EQ(first, (std::vector<std::uint8_t>{0xC2, 0x0B, 0, 0, 0xCC, 0x0B, 0xDD, 0x07, 1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}));
    // The counters, big-endian: finds, railways, depots, ports, other reports.
    const std::vector<std::uint8_t> counters(record.end() - 10, record.end());
    // Report 9003 raised the ports and the report of kind 9 the others. The high byte comes first
    // here, unlike in the topics, so the 1 is the second byte of its pair.
    EXPECT_EQ(counters, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 0, 1}));

    gRestoringGame = true;
    RecordingHelp loaded;
    Load(loaded, record);
    EXPECT_EQ(loaded.Topics(), help.Topics());
    EXPECT_EQ(loaded.Counters(), help.Counters());
    // Saving the loaded manager again must give the same bytes, which also covers fields the
    // comparisons above might not look at.
    EXPECT_EQ(Save(loaded), record);

    // A file older than version 43 has no counters.
    gStreamVersion = 42;
    RecordingHelp old;
    // The last ten bytes are the counters. With version 42 the reader must stop after the topics;
    // trying to read on would run past the end.
    Load(old, std::vector<std::uint8_t>(record.begin(), record.end() - 10));
    EXPECT_EQ(old.Topics(), help.Topics());
    EXPECT_EQ(old.Counters(), THelpMgr::ReportCounters{});
}

TEST_F(HelpTest, ABadRecordIsRefusedAndChangesNothing) {
    RecordingHelp source;
    const std::vector<std::uint8_t> good = Save(source);
    // Offset of a field in the whole record: six bytes of header, then 20 for each topic. The page
    // count of the first topic is at 6 + 16 = 22, and the second topic's number is at 26.
    const auto topicField = [](int record, int offset) { return 6 + 20 * record + offset; };
    // Each case overwrites the good record from position at with its bytes, so a single field is
    // wrong and the rest stays valid.
    struct Case {
        const char* name;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    // The values sit just outside what is allowed where there is a range: 0 and 6 pages, a flag of
    // 2, 24 topics for 23. C3 0B is 3011, which the table lacks, and 80 00 read high byte first is
    // -32768.
    const Case cases[] = {
        {"record size 19", 0, {19, 0}},
        {"24 records", 2, {24, 0, 0, 0}},
        {"a negative count", 2, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a topic not in the table", static_cast<std::size_t>(topicField(0, 0)), {0xC3, 0x0B}},
        {"a topic twice", static_cast<std::size_t>(topicField(1, 0)), {0xC2, 0x0B}},
        {"no pages", static_cast<std::size_t>(topicField(0, 16)), {0, 0}},
        {"six pages", static_cast<std::size_t>(topicField(0, 16)), {6, 0}},
        {"a shown flag of 2", static_cast<std::size_t>(topicField(0, 12)), {2, 0, 0, 0}},
        {"a link to no topic", static_cast<std::size_t>(topicField(0, 4)), {0x01, 0x01}},
        {"a negative counter", good.size() - 2, {0x80, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.at));
        RecordingHelp help;
        // The manager gets a state the good record does not have, a shown topic and a counted
        // report. A load that changed the manager before it had checked everything would be seen.
        help.FindTopic(3040)->fShown = 1;
        help.OnCivilianReport(2, 1);
        const std::vector<THelpTopic> before = help.Topics();
        const THelpMgr::ReportCounters counters = help.Counters();
        // The exception alone is not enough: a refused record must leave topics and counters as
        // they were, so the reader may take over its values only after the last check.
        EXPECT_THROW(Load(help, bad), TFailure);
        EXPECT_EQ(help.Topics(), before);
        EXPECT_EQ(help.Counters(), counters);
    }
    SCOPED_TRACE("cut short");
    RecordingHelp help;
    // Only the last byte is missing, so the failure comes in the final counter, after the topics
    // were read. The table must still be complete.
    EXPECT_THROW(Load(help, std::vector<std::uint8_t>(good.begin(), good.end() - 1)), TFailure);
    EXPECT_EQ(help.Topics().size(), static_cast<std::size_t>(kHelpTopicCount));
}

// --- the briefing window --------------------------------------------------------------------

class BriefingWindowTest : public ViewMgrFixture {
protected:
    BriefingWindowTest() : fPreviousLibrary(CurrentTemplateLibrary()) {
        // The templates name their view classes, and the factory can build only those with a
        // registered creator.
        for (const TViewCreator builder : TemplateBuilders()) fFactory.RegisterCreator(builder);
        std::stringstream source;
        for (const char* number : {"3000", "3005"}) {
            std::ifstream file(std::string(KV_SOURCE_DIR) + "/assets/templates/" + number + ".txt");
            // The newline keeps the last line of one source from joining the first line of the
            // next.
            source << file.rdbuf() << "\n";
        }
        auto library = std::make_shared<TemplateTableRead>();
        std::string error;
        // A constructor cannot use the ASSERT macros, which return a value-less return from the
        // function, so a parse error is reported with its text and construction goes on.
        EXPECT_TRUE(ParseTemplateSource(source.str(), library->templates, error)) << error;
        SetTemplateLibrary(library);
        gSimMgr->fLocalPower = 2;
        gSimMgr->fPrefs[kPrefBriefings] = 1;
        gSimMgr->fYear = 1;
        gSimMgr->fSeason = 0; // turn 1
        fHelp = new THelpMgr();
        fHelp->BuildTopics();
        SetGameManager(GameManagerKind::kHelp, fHelp);
    }
    // Asks for the running manager instead of using fHelp, because a test may have freed it
    // already and fHelp would then dangle. The manager is unregistered before it is freed, so
    // nothing finds it half gone, and the library stays until its window is closed.
    ~BriefingWindowTest() override {
        if (THelpMgr* help = RunningHelpMgr()) {
            SetGameManager(GameManagerKind::kHelp, nullptr);
            help->Free();
        }
        SetTemplateLibrary(fPreviousLibrary);
    }
    // Counts in the global list of windows and not through the manager, so a window the manager
    // has forgotten but not closed is still found.
    static int BriefingWindows() {
        int count = 0;
        TWindowIterator windows;
        for (TWindow* window = windows.First(); windows.More(); window = windows.Next()) {
            count += dynamic_cast<THelpWindow*>(window) != nullptr;
        }
        return count;
    }
    // Call it only while a briefing is open; the window is used without a check for null.
    THelpPicture* Page() const {
        return dynamic_cast<THelpPicture*>(fHelp->GetBriefingWindow()->FindSubView(MakeId("DLOG")));
    }
    // MakeId takes a literal of four characters and its terminator, so a tag held in a pointer is
    // copied into that form. The tag must have at least four characters.
    static std::int32_t Tag(const char* tag) {
        return MakeId({tag[0], tag[1], tag[2], tag[3], '\0'});
    }
    // A link counts as visible when it is both shown and enabled; a tag the page does not contain
    // gives false.
    bool Visible(const char* tag) const {
        TView* view = Page()->FindSubView(Tag(tag));
        return view && view->IsShown() && view->IsEnabled();
    }
    // Sends the page the event a click on the link would raise, with the link as its source, so no
    // mouse position is needed.
    void Click(const char* tag) { Page()->DoEvent(kHelpTextClickEvent, Page()->FindSubView(Tag(tag)), nullptr); }

    THelpMgr* fHelp;
    std::shared_ptr<const TemplateTableRead> fPreviousLibrary;
};

TEST_F(BriefingWindowTest, OpensOnItsScreenWalksItsLinksAndClosesWhereNoTopicIsDue) {
    ASSERT_TRUE(fHelp->EnterScreen(2013));
    THelpWindow* window = fHelp->GetBriefingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpened());
    EXPECT_EQ(window->IsModal(), 0);
    EXPECT_EQ(Page()->fCurrentTopic, fHelp->FindTopic(3010));
    EXPECT_EQ(fHelp->FindTopic(3010)->fShown, 1);
    auto* coat = dynamic_cast<TPicture*>(window->FindSubView(MakeId("coat")));
    ASSERT_NE(coat, nullptr);
    // The picture goes with local power 2, set by the fixture.
    EXPECT_EQ(coat->GetPictureId(), 9502);
    // Topic 3010 has five pages, and each gets a link of its own.
    for (const auto& tag : {"nam1", "nam2", "nam3", "nam4", "nam5"}) EXPECT_TRUE(Visible(tag)) << tag;
    EXPECT_FALSE(Visible("next")) << "3020 has not been shown yet";
    EXPECT_FALSE(Visible("prev"));
    EXPECT_FALSE(Page()->FindSubView(MakeId("swin"))->IsShown());

    // Choosing a page swaps the list of links for the scrolling text; the togl link swaps them
    // back.
    Click("nam2");
    EXPECT_TRUE(Page()->FindSubView(MakeId("swin"))->IsShown());
    EXPECT_TRUE(Page()->fText->IsShown());
    EXPECT_TRUE(Visible("togl"));
    EXPECT_FALSE(Visible("nam1"));
    Click("togl");
    EXPECT_TRUE(Visible("nam1"));

    // The next entry of the map brings 3020 into the same window; from there 3010 is the
    // previous topic, and 3010 now offers 3020 as the next.
    gSimMgr->fSeason = 2; // turn 2
    // Turn 2 makes 3020 due. The page must change inside the open window, so the pointer taken at
    // the start stays valid for the comparison.
    ASSERT_TRUE(fHelp->EnterScreen(2013));
    EXPECT_EQ(fHelp->GetBriefingWindow(), window) << "reused";
    EXPECT_EQ(Page()->fCurrentTopic, fHelp->FindTopic(3020));
    EXPECT_FALSE(Visible("next")) << "3020 ends its chain although 3220 names it as previous";
    // Going back needs no new screen entry, and 3010 now offers a next link because 3020 has been
    // shown in the meantime.
    Click("prev");
    EXPECT_EQ(Page()->fCurrentTopic, fHelp->FindTopic(3010));
    EXPECT_TRUE(Visible("next"));

    // A screen without topics closes the open briefing and returns false; window must not be used
    // after this.
    EXPECT_FALSE(fHelp->EnterScreen(1234));
    EXPECT_EQ(fHelp->GetBriefingWindow(), nullptr);
    EXPECT_EQ(BriefingWindows(), 0);
}

TEST_F(BriefingWindowTest, GoesWithItsHelpManagerOrWhenThePlayerClosesIt) {
    fHelp->ShowNewspaperBriefing();
    ASSERT_NE(fHelp->GetBriefingWindow(), nullptr);
    // The window closes itself, as when the player dismisses it. The manager has to forget it at
    // that moment, or the next briefing would reuse a freed window.
    fHelp->GetBriefingWindow()->CloseAndFree();
    EXPECT_EQ(fHelp->GetBriefingWindow(), nullptr);
    EXPECT_EQ(BriefingWindows(), 0);

    // The newspaper briefing opens again on request although its topic was shown before.
    fHelp->ShowNewspaperBriefing();
    ASSERT_EQ(BriefingWindows(), 1);
    // Unregistered first, so the fixture's destructor finds no running manager and does not free
    // it a second time.
    SetGameManager(GameManagerKind::kHelp, nullptr);
    fHelp->Free(); // the game ends
    EXPECT_EQ(BriefingWindows(), 0);
}

// --- the terrain help -----------------------------------------------------------------------

class TerrainHelpTest : public BriefingWindowTest {
protected:
    // Puts an empty map of its own in the global pointer, so each test sets up just the tiles it
    // needs.
    TerrainHelpTest() : fPreviousMap(gMapMgr) {
        fMap.ClearWorld();
        gMapMgr = &fMap;
    }
    // Runs before fMap is destroyed, so the global never points to a dead map.
    ~TerrainHelpTest() override { gMapMgr = fPreviousMap; }
    TileRec& Tile(int tile) { return *fMap.GetTile(tile); }

    TMapMgr fMap;
    TMapMgr* fPreviousMap;
};

TEST_F(TerrainHelpTest, ATileListsItsFeaturesInOrder) {
    using Items = std::array<std::int16_t, TTerrainHelpPicture::kItemSlots>;
    struct Case {
        const char* name;
        // Changes a blank tile; what a case does not set stays at its default.
        std::function<void(TileRec&)> set;
        Items items;
    };
    // The tile's kind is listed as its variant plus one: 3 gives 4, 10 gives 11. Only a capital
    // comes before it. The same development bit 0x01 gives 24 on variant 3 and 26 on variant 10,
    // so the kind decides what was built. Slots beyond the listed items must be 0.
    const Case cases[] = {
        {"nothing but its kind", [](TileRec& t) { t.fVariant = 3; }, {4}},
        {"capital, river, border, port, rights",
         [](TileRec& t) {
             t.fVariant = 0;
             t.fSite = 0x01 | 0x04;
             t.fRiver = 2;
             t.fCountryBorders = 0x03;
             t.fProvinceBorders = 0x03; // the same as the country's: no province border
             t.fClaim = 1;
         },
         {16, 1, 21, 18, 19, 27}},
        {"province border, capital site, a developed forest",
         [](TileRec& t) {
             t.fVariant = 10;
             t.fProvinceBorders = 0x04;
             t.fSite = 0x20;
             t.fDevelopment = 0x01;
         },
         {11, 17, 28, 26}},
        {"a developed mine", [](TileRec& t) { t.fVariant = 13, t.fDevelopment = 0x20; }, {14, 23}},
        {"a developed pasture beside a city site: the ranch is not the site",
         [](TileRec& t) {
             t.fVariant = 3;
             t.fSite = 0x20;
             t.fDevelopment = 0x01;
         },
         {4, 28, 24}},
        {"a sea tile whose variant was never worked out is the sea",
         [](TileRec& t) {
             t.fTerrain = kTerrainSea;
             t.fVariant = kVariantNotComputed;
         },
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped before each case, or the river and borders of an earlier one would appear in the
        // next list.
        Tile(700) = TileRec{};
        c.set(Tile(700));
        EXPECT_EQ(TerrainHelpItems(700), c.items);
    }
    // A number outside the map gives an empty list instead of reading a tile.
    EXPECT_EQ(TerrainHelpItems(-1), Items{}) << "outside the map";
}

// With the game's own texts, the first item names the tile's kind and the text explains it,
// the sea included; the development items name what was built.
TEST_F(TerrainHelpTest, TheItemsNameWhatTheTileIs) {
    TResourceMgr texts;
    ASSERT_NE(texts.OpenStringLibrary(std::string(KV_GAME_DIR) + "/english.klb"), nullptr);
    TResourceMgr* previousMgr = gResourceMgr;
    IStringSource* previousSource = GetStringSource();
    // Looks the strings up in the local resource manager, so both globals are pointed at locals of
    // this test and have to be put back before it ends.
    TResourceStringSource source(&texts);
    gResourceMgr = &texts;
    SetStringSource(&source);
    struct Case {
        std::int16_t terrain;
        std::uint8_t special;
        int row;
        std::uint8_t development;
        std::vector<std::string> items;
        const char* info;
    };
    // Row 5 turns the same desert terrain into tundra that row 30 leaves a desert. A development
    // of 0x01 reads as farm, lumber camp, ranch, mine or oil well according to the terrain under
    // it.
    const Case cases[] = {
        {kTerrainSea, kNoSpecial, 30, 0, {"Sea"}, "The sea carries your ships."},
        {kTerrainOpen, kNoSpecial, 30, 0, {"Grassland"}, "Open grassland feeds farms and herds."},
        {kTerrainOpen, kCotton, 30, 0x01, {"Cotton Fields", "Farm"}, "Cotton fields yield cotton."},
        {kTerrainForest, kNoSpecial, 30, 0x01, {"Forest", "Lumber Camp"}, "Forests give timber to foresters."},
        {kTerrainHills, kWool, 30, 0x01, {"Sheep Hills", "Ranch"}, "Sheep hills yield wool."},
        {kTerrainMountains, kNoSpecial, 30, 0x01, {"Mountains", "Mine"}, "Mountains hold gold, gems and iron; rails need dynamite."},
        {kTerrainDesert, kNoSpecial, 30, 0x01, {"Desert", "Oil Well"}, "Deserts may hide oil."},
        {kTerrainDesert, kNoSpecial, 5, 0, {"Tundra"}, "Tundra yields little."},
        {kTerrainFarmland, kGrain, 30, 0, {"Grain Fields"}, "Grain fields yield grain."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.front());
        const int tile = c.row * HexGrid::kColumns + 20;
        TileRec& record = Tile(tile);
        record = TileRec{};
        record.fTerrain = static_cast<std::uint8_t>(c.terrain);
        record.fSpecials[0] = c.special;
        record.fDevelopment = c.development;
        // Worked out last, because it is derived from the terrain and special just set and from
        // the tile's row.
        record.fVariant = static_cast<TTileVariant>(fMap.TileVariant(tile));
        fVm->ShowTerrainHelp(static_cast<std::int16_t>(tile));
        TWindow* window = nullptr;
        TWindowIterator windows;
        // The window is recognised by its first item view, which the briefing pages are not
        // expected to supply here.
        for (TWindow* w = windows.First(); windows.More(); w = windows.Next())
            if (w->FindSubView(MakeId("i00a"))) window = w;
        ASSERT_NE(window, nullptr);
        // Gives an empty string for a missing or hidden view, so unused slots drop out of the list
        // below.
        const auto text = [window](std::int32_t tag) {
            std::string out;
            if (auto* view = dynamic_cast<TStaticText*>(window->FindSubView(tag)); view && view->IsShown()) view->GetText(out);
            return out;
        };
        std::vector<std::string> items;
        // The item tags follow one another: adding the slot to the tag i00a gives i00b, i00c and
        // so on.
        for (int slot = 0; slot < TTerrainHelpPicture::kItemSlots; ++slot)
            if (std::string item = text(MakeId("i00a") + slot); !item.empty()) items.push_back(item);
        EXPECT_EQ(items, c.items);
        // The first item is the one chosen when the window opens, so the heading repeats it and
        // the info text explains it.
        EXPECT_EQ(text(MakeId("item")), c.items.front());
        std::string info;
        if (auto* view = dynamic_cast<TDeluxeText*>(window->FindSubView(MakeId("info")))) view->GetText(info);
        EXPECT_EQ(info, c.info);
        // Closed in every pass, so the next search finds the window of its own tile and not this
        // one.
        window->CloseAndFree();
    }
    // Both globals go back before the local source and resource manager are destroyed.
    SetStringSource(previousSource);
    gResourceMgr = previousMgr;
}

TEST_F(TerrainHelpTest, TheWindowShowsTheTilesItemsAndSwitchesBetweenThem) {
    Tile(700).fVariant = 3;
    Tile(700).fRiver = 1;
    fVm->ShowTerrainHelp(700);
    TWindow* window = nullptr;
    TWindowIterator windows;
    for (TWindow* w = windows.First(); windows.More(); w = windows.Next()) {
        if (w->FindSubView(MakeId("i00a"))) window = w;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpened());
    auto* help = dynamic_cast<TTerrainHelpPicture*>(window->FindSubView(MakeId("DLOG")));
    ASSERT_NE(help, nullptr);
    // Item 21 is the river, second after the tile's kind, which leaves the third slot empty and
    // hidden.
    EXPECT_EQ(help->Items()[1], 21);
    EXPECT_EQ(dynamic_cast<TLonelyTileView*>(help->FindSubView(MakeId("til2")))->fTile, 700);
    auto* first = dynamic_cast<TStaticText*>(help->FindSubView(MakeId("i00a")));
    auto* second = dynamic_cast<TStaticText*>(help->FindSubView(MakeId("i00b")));
    EXPECT_TRUE(second->IsShown());
    EXPECT_FALSE(help->FindSubView(MakeId("i00c"))->IsShown()) << "an empty slot";
    // The first item is chosen at the start, so its colour is the mark of a chosen link. After the
    // click the second has to carry it and the first has to lose it.
    const std::uint32_t chosen = first->GetTextStyle().colour;
    help->DoEvent(kHelpTextClickEvent, second, nullptr);
    EXPECT_EQ(second->GetTextStyle().colour, chosen) << "the chosen item's link";
    EXPECT_NE(first->GetTextStyle().colour, chosen);
    window->CloseAndFree();
}

TEST_F(TerrainHelpTest, AShiftClickOnTheMapOpensTheTerrainHelpOfThatTile) {
    IViewMgr* previous = Services().viewMgr;
    // The map dialog reaches the view manager through the services, so the real one takes its
    // place there while the click is handled.
    Services().viewMgr = fVm;
    auto* window = new TWindow();
    window->IView(0, nullptr, Point{0, 0}, Point{640, 480});
    window->SetTemplateWindow(2, 0, 0);
    auto* map = new TMapDialog();
    map->IView(0, window, Point{0, 0}, Point{512, 448});
    map->FinishCreate(0);
    map->ScrollTo(50, 6); // tile 700 (column 52 of even row 6) at view x 128..191
    // The shift state comes from the backend's keyboard and not from the click record, which stays
    // at its defaults. It is released afterwards so that later input is not taken as shifted.
    fHeadless.backend().setKeyDown(plat::kVkShift, true);
    InputEventRecord click;
    // View x 140 lies between 128 and 191, inside tile 700 as scrolled above.
    map->HandleMouseDown(Point{140, 10}, &click, 0, 0);
    fHeadless.backend().setKeyDown(plat::kVkShift, false);
    Services().viewMgr = previous;
    EXPECT_EQ(map->fPendingTile, 700);
    TLonelyTileView* tile = nullptr;
    TWindowIterator windows;
    for (TWindow* w = windows.First(); windows.More(); w = windows.Next()) {
        if (auto* view = dynamic_cast<TLonelyTileView*>(w->FindSubView(MakeId("til2")))) tile = view;
    }
    ASSERT_NE(tile, nullptr) << "event 120 opened the terrain help";
    EXPECT_EQ(tile->fTile, 700);
}

TEST_F(TerrainHelpTest, TheTileViewsShowTheTilesTerrainFrameOfTheTileArt) {
    // Tile art whose 48 frames are each filled with their number + 1.
    TMacViewMgr sprites;
    // 48 frames of 64 pixels side by side make the width of 3072.
    const Rect artBounds{0, 0, 3072, 64};
    NewGWorld(&sprites.fTileArtWorld, 8, &artBounds, nullptr, nullptr, 0);
    ASSERT_NE(sprites.fTileArtWorld, nullptr);
    // Frame n is filled with n + 1, so a pixel names the frame it came from and 0 is left to mean
    // that nothing was drawn.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 3072; ++x) *sprites.fTileArtWorld->dib->PixelAddress(x, y) = static_cast<std::uint8_t>(x / 64 + 1);
    TMacViewMgr* previous = gMacViewMgr;
    gMacViewMgr = &sprites;
    Tile(700).fVariant = 3;
    // TerrainArtFrame gives the left edge of the frame in pixels; divided by 64 it is the frame's
    // number.
    const int frame = fMap.TerrainArtFrame(700) / 64;
    // Were the tile to use frame 0, a view that always drew the first frame would pass as well.
    ASSERT_GT(frame, 0) << "a fixture that tells the frame from the first";

    fVm->ShowTerrainHelp(700);
    TWindow* window = nullptr;
    TWindowIterator windows;
    for (TWindow* w = windows.First(); windows.More(); w = windows.Next()) {
        if (w->FindSubView(MakeId("til2"))) window = w;
    }
    ASSERT_NE(window, nullptr);
    auto* tile = dynamic_cast<TLonelyTileView*>(window->FindSubView(MakeId("til2")));
    ASSERT_NE(tile, nullptr);
    GWorldPtr target = nullptr;
    const Rect screen{0, 0, 640, 480};
    NewGWorld(&target, 8, &screen, nullptr, nullptr, 0);
    ASSERT_NE(target, nullptr);
    // Drawing goes to the current world, so the target is set just for the call and released again
    // before the pixels are read.
    SetGWorld(target, nullptr);
    Rect extent;
    tile->GetExtent(extent);
    tile->Draw(extent);
    SetGWorld(nullptr, nullptr);
    Rect global;
    // The view draws at its place in the window, so the pixels are looked up by its global
    // rectangle.
    tile->GetGlobalExtent(global);
    EXPECT_EQ(*target->dib->PixelAddress(global.left, global.top), frame + 1);
    // The right and bottom edges lie outside the rectangle, hence the minus one. Two opposite
    // corners show that the frame fills the whole square.
    EXPECT_EQ(*target->dib->PixelAddress(global.right - 1, global.bottom - 1), frame + 1);

    // A sea tile shows the sea's frames as the close-up map draws it: the open sea's
    // decoration, and by a coast the plain sea under the shore's corner pieces.
    struct SeaCase {
        std::uint8_t artVariant, edgeSides;
        int middleFrame; // the frame whose pixels fill the middle of the square
    };
    // Frames 39 and 41 are the decorated open sea and frame 5 the plain one. Art variant 3 with a
    // coast on one side still has frame 5 in the middle, as the shore pieces cover only the rim.
    for (const SeaCase& c : {SeaCase{2, 0, 2496 / 64}, SeaCase{4, 0, 2624 / 64}, SeaCase{0, 0, 320 / 64}, SeaCase{3, 0x01, 320 / 64}}) {
        SCOPED_TRACE("art variant " + std::to_string(c.artVariant) + ", sides " + std::to_string(c.edgeSides));
        TileRec& sea = Tile(700);
        sea.fTerrain = kTerrainSea;
        sea.fArtVariant = c.artVariant;
        sea.fEdgeSides = c.edgeSides;
        // Worked out after the terrain is set, so that the tile no longer carries the land variant
        // from above.
        sea.fVariant = fMap.TileVariant(700);
        SetGWorld(target, nullptr);
        tile->Draw(extent);
        SetGWorld(nullptr, nullptr);
        EXPECT_EQ(*target->dib->PixelAddress((global.left + global.right) / 2, (global.top + global.bottom) / 2), c.middleFrame + 1);
        // By a coast, the shore's pieces lie over the sea's frame; the open sea is one frame.
        int shore = 0;
        // Counts the pixels of the square that do not belong to the middle frame.
        for (int y = global.top; y < global.bottom; ++y)
            for (int x = global.left; x < global.right; ++x) shore += *target->dib->PixelAddress(x, y) != c.middleFrame + 1;
        // Compares two conditions, so it fails both when a coast shows no shore pieces and when
        // the open sea shows any.
        EXPECT_EQ(shore > 0, c.edgeSides != 0) << shore << " pixels of other frames";
    }

    // Without tile art the view draws nothing.
    gMacViewMgr = nullptr;
    *target->dib->PixelAddress(global.left, global.top) = 0;
    // The corner was cleared to 0, a value no frame contains, so finding 0 after the call means
    // that nothing was drawn there.
    SetGWorld(target, nullptr);
    tile->Draw(extent);
    SetGWorld(nullptr, nullptr);
    EXPECT_EQ(*target->dib->PixelAddress(global.left, global.top), 0);
    // Restored before sprites goes out of scope, since the global pointed to that local.
    gMacViewMgr = previous;
    DisposeGWorld(target);
    window->CloseAndFree();
}

} // namespace

} // namespace help_mgr_test
