// The newspaper: the recorders of the turn's events, the papers built from them and from
// the general stories of news.tab, and the texts of a story.

#include "engine/NewsMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../support/PhaseHarness.h"
#include "EngineTestSupport.h"
#include "services/GameObjects.h"
#include "engine/ManagerFactories.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"
#include "services/SupplementedRecord.h"

namespace news_mgr_test {

namespace {

// Country masks hold one bit per country id, so sets of countries are joined with OR. Bit(2) |
// Bit(9) is 4 + 512 = 516, which is how a mask shows up in the logged network sends below.
int32_t Bit(int id) { return 1 << id; }
NewsArgument Countries(int32_t mask) { return {kNewsArgCountries, mask}; }
// The default argument, which is also what a story position holds when it names nothing. Comparing
// with it checks that no country or commodity was filled in.
NewsArgument None() { return {}; }

// The tables come from the test, not from the data library.
class TestNewsMgr : public TNewsMgr {
public:
    // When false, LoadTable fails and leaves the caller's bytes untouched, which stands for a game
    // without its news tables.
    bool haveTables = true;
    // The raw bytes handed out as news.tab, with those of news.tex in `texts`. Tests may change
    // either after Compile, for instance to cut a story's text off at the end.
    std::vector<uint8_t> table;
    std::vector<uint8_t> texts;

    // news.tab and news.tex compiled from source lines "key\theadline\tbody".
    void Compile(const std::vector<std::string>& lines) {
        // ASSERT_TRUE leaves only this function, so after a source error the calling test is
        // marked failed but still runs on with whatever the tables hold.
        std::string source;
        for (const std::string& line : lines) source += line + "\n";
        std::string error;
        ASSERT_TRUE(ParseNewsSource(source, table, texts, error)) << error;
    }

protected:
    // Copies the test's bytes out at each call, so a change to `table` or `texts` between two
    // builds reaches the later one.
    bool LoadTable(const char* name, std::vector<uint8_t>& bytes) override {
        if (!haveTables) return false;
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses. Names other than news.tab get the texts.
        bytes = std::string(name) == "news.tab" ? table : texts;
        return true;
    }
};

// A great power in the country table: the papers ask it whether a person plays it, and the
// story texts take its name.
class NewsPower : public TObject, public RecordingGreatPower {
public:
    // The name is taken by value and moved into the power, so a temporary such as "Power3" can be
    // passed without a second copy.
    NewsPower(int16_t id, CallLog& log, std::string displayName, bool isHuman) : RecordingGreatPower(id, log) {
        name = std::move(displayName);
        human = isHuman;
    }
};

// One line of news.tab source for the key.
std::string Story(int32_t key, const std::string& text = "T") {
    // Story(-100) gives "-100", "T [1]" and "T body [1] [2] [3]" joined by tabs. The bracketed
    // numbers are the places where the story's arguments go in, counted from 1.
    return std::to_string(key) + "\t" + text + " [1]\t" + text + " body [1] [2] [3]";
}

// "S1", "S2" ...
std::string Numbered(std::string text, int n) {
    text += std::to_string(n);
    return text;
}

// A story for every event key the papers print.
std::vector<std::string> EventStories() {
    // Treaty stories have the key -100 minus the event's kind, and kinds that merge use the next
    // key down for several countries: kind 5 prints -105 for one country and -106 for two.
    // Technologies follow -1100 minus their number, so number 17 is -1117.
    std::vector<std::string> lines;
    for (int32_t key = -100; key >= -121; --key) lines.push_back(Story(key));
    for (int32_t key : {-20, -21, -25, -26, -27, -28, -1000, -1001, -1002})
        lines.push_back(Story(key));
    for (int32_t tech = 3; tech <= 28; ++tech) lines.push_back(Story(-1100 - tech));
    return lines;
}

// The keys on the power's paper in the order of its positions (row 0 of each column, then
// row 1 ...), empty positions left out.
std::vector<int32_t> PaperKeys(const TNewsMgr& news, int power) {
    // Slot takes the column before the row, while the walk here goes across a row first. With
    // three columns, the fourth position is therefore Slot(power, 0, 1).
    std::vector<int32_t> keys;
    for (int row = 0; row < kNewsRows; ++row)
        for (int column = 0; column < kNewsColumns; ++column)
            if (!news.Slot(power, column, row).Empty()) keys.push_back(news.Slot(power, column, row).record.key);
    return keys;
}
int StoryCount(const TNewsMgr& news, int power) { return static_cast<int>(PaperKeys(news, power).size()); }

class NewsTest : public ::testing::Test {
protected:
    // Year 1 is the base the tests count on: general stories keyed to a decade then need key 10,
    // and a story printed in this turn has 1 as its last printed turn.
    NewsTest() {
        h.services.UseRealSimSteps();
        h.Sim().fYear = 1;
        h.Sim().fSeason = 1; // turn 1
    }
    // The country table lives outside the fixture, so powers left in it would still be found by
    // the next test. This body runs before the members are destroyed, while the harness is still
    // there.
    ~NewsTest() override {
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
    }

    // Puts a new power into the country table in place of the one that had this id. The reference
    // returned is good until the same id is added again or the fixture ends, since both free the
    // object.
    NewsPower& AddPower(int16_t id, bool human, std::string name = {}) {
        // Without a name of its own the power is called after its id, "Power4" for id 4, so that
        // powers remain distinct in story texts.
        if (name.empty()) name = "Power" + std::to_string(id);
        auto* power = new NewsPower(id, h.services.log, std::move(name), human);
        FreeCountryObject(id);
        SetCountryObject(id, power);
        return *power;
    }

    // Powers 0 and 2 played by persons, 6 by the computer, and twelve stories of kind 1
    // compiled; answers the stories' lines.
    std::vector<std::string> TwoPersonsAComputerAndTwelveStories() {
        AddPower(0, true);
        AddPower(2, true);
        AddPower(6, false);
        std::vector<std::string> lines;
        // The twelve stories share key 1 and differ only in their text, S0 to S11. A test that has
        // to tell them apart must use their headline offset or record number, not the key.
        for (int i = 0; i < 12; ++i) lines.push_back(Story(1, Numbered("S", i)));
        news.Compile(lines);
        return lines;
    }

    // The name is qualified because a plain PaperKeys inside the class finds this member and not
    // the function above. Tests that read a newspaper other than `news` qualify it for the same
    // reason.
    std::vector<int32_t> PaperKeys(int power) const { return news_mgr_test::PaperKeys(news, power); }
    int StoryCount(int power) const { return news_mgr_test::StoryCount(news, power); }

    // Declared before the newspaper so that it is built first and destroyed last; the services are
    // there for as long as `news` exists.
    PhaseHarness h;
    TestNewsMgr news;
};

// --- the recorders -----------------------------------------------------------------------

TEST_F(NewsTest, TreatyEventsGoToThePapersOfTheSidesConcerned) {
    // The expected events are written as kind, the country whose paper prints it, the mask of the
    // other countries and, for a shortage, the commodity. Treaties leave the last field 0.
    struct Case {
        const char* what;
        int16_t kind, a, b;
        std::vector<NewsEvent> events;
    };
    // Ids 0 to 6 are great powers and can have a paper; minors start at 7. Peace between 1 and 4
    // therefore gives two mirrored events, while kind 3 between minor 7 and power 1 gives one, on
    // paper 1 with the minor in its mask. An id outside the table drops the event for both sides,
    // so even power 0 gets nothing for a peace with 23.
    const std::vector<Case> cases = {
        {"war declared: no mirror", 0, 0, 3, {{0, 0, Bit(3), 0}}},
        {"war suffered by a minor: nobody's paper", 1, 12, 0, {}},
        {"peace between powers: both", 2, 1, 4, {{2, 1, Bit(4), 0}, {2, 4, Bit(1), 0}}},
        {"a minor joins an empire: the power's", 3, 7, 1, {{3, 1, Bit(7), 0}}},
        {"non-aggression: both", 5, 2, 3, {{5, 2, Bit(3), 0}, {5, 3, Bit(2), 0}}},
        {"a refusal: the offerer's alone", 7, 2, 3, {{7, 2, Bit(3), 0}}},
        {"a minor's refusal: nobody's", 9, 8, 1, {}},
        {"a consulate: the opener's alone", 18, 0, 7, {{18, 0, Bit(7), 0}}},
        {"a country beyond the table has no bit", 2, 0, 23, {}},
        {"nor one below it", 4, -1, 0, {}},
        {"the shortage kind is not a treaty", 15, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case, since an event left from the case before could merge with
        // this one. No tables are needed, as no paper is built.
        TNewsMgr fresh;
        fresh.RecordTreatyEvent(c.kind, c.a, c.b, false);
        EXPECT_EQ(fresh.Events(), c.events);
    }
}

TEST_F(NewsTest, LaterEventsOfAKindAndAShortageOfACommodityMerge) {
    // Two events of the same kind for the same paper become one with both bits set: 128 for
    // country 7 and 512 for country 9 make a mask of 640.
    news.RecordTreatyEvent(18, 0, 7, false);
    news.RecordTreatyEvent(18, 0, 9, false);
    // Both pacts are with power 2, so its two mirrored events merge into one naming 1 and 3, while
    // powers 1 and 3 each keep an event of their own.
    news.RecordTreatyEvent(5, 1, 2, false);
    news.RecordTreatyEvent(5, 3, 2, false);
    news.RecordShortageEvent(0, 4, 7, false);
    news.RecordShortageEvent(0, 5, 7, false);
    // The same country as the line before but another commodity: shortages merge only within one
    // commodity, so this stays a separate event.
    news.RecordShortageEvent(0, 5, 8, false);
    news.RecordShortageEvent(0, 30, 8, false); // no such country
    news.RecordShortageEvent(0, 5, 23, false); // no such commodity
    // Events keep the order in which each was first recorded. A merge adds to the earlier entry
    // and does not move it, so kind 18 stays ahead of kind 5 here; sorting by kind is left to the
    // building of the papers.
    EXPECT_EQ(news.Events(), (std::vector<NewsEvent>{{18, 0, Bit(7) | Bit(9), 0},
                                                     {5, 1, Bit(2), 0},
                                                     {5, 2, Bit(1) | Bit(3), 0},
                                                     {5, 3, Bit(2), 0},
                                                     {kNewsShortageKind, 0, Bit(4) | Bit(5), 7},
                                                     {kNewsShortageKind, 0, Bit(5), 8}}));
}

TEST_F(NewsTest, InANetworkGameALocalCallOnlySendsAndTheMessageRecords) {
    h.Sim().fNetMode = kNetHost;
    // Power 2 has to be played elsewhere, because the host keeps the diplomacy events of the
    // powers played on its own machine and would send nothing for this one.
    AddPower(2, true).remote = true; // a person's at a client
    news.RecordTreatyEvent(2, 0, 1, false);
    news.RecordShortageEvent(0, 3, 7, false);
    news.RecordMiscEvent(kNewsEveryPaper, kNewsOpeningFirst, false);
    news.RecordNewsEvent(2, TDiplomacyNewsEvent{306, Bit(2) | Bit(9)}, false);
    EXPECT_TRUE(news.Events().empty());
    EXPECT_TRUE(news.DiplomacyEvents(2).empty());
    // Taking the log also empties it, so the later check for an empty log covers only the second
    // round of calls. The mask 516 is Bit(2) | Bit(9).
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"SendNewsTreatyEvent 2 0 1", "SendNewsShortageEvent 0 3 7",
                                             "SendNewsMiscEvent 999 1", "SendNewsEvent 2 306 516"}));

    // The last argument marks a call made for a message received. Such a call records and sends
    // nothing; if it sent again, each message would set off another.
    news.RecordTreatyEvent(2, 0, 1, true);
    news.RecordShortageEvent(0, 3, 7, true);
    news.RecordMiscEvent(kNewsEveryPaper, kNewsOpeningFirst, true);
    news.RecordNewsEvent(2, TDiplomacyNewsEvent{306, Bit(2) | Bit(9)}, true);
    EXPECT_TRUE(h.services.TakeLog().empty());
    // Four events from three calls: the peace is mirrored onto papers 0 and 1, and the shortage
    // and the opening news add one each. The diplomacy event is held apart, in its power's own
    // list.
    EXPECT_EQ(news.Events().size(), 4u);
    ASSERT_EQ(news.DiplomacyEvents(2).size(), 1u);
    EXPECT_EQ(news.DiplomacyEvents(2)[0].code, 306);
}

// A power's diplomacy events are kept where it is played: the host keeps those of its own
// and the computer's powers and sends a client's there; a client keeps its own and leaves
// the others' to the host (which sends them where they belong).
TEST_F(NewsTest, APowersDiplomacyEventsAreKeptWhereItIsPlayed) {
    struct Case {
        TNetRole role;
        bool remote;
        std::size_t kept;
        CallLog sent;
    };
    // The mask 520 in the one expected send is 8 for country 3 plus 512 for country 9. A client
    // asked to record for a power played elsewhere neither keeps the event nor sends it.
    const Case cases[] = {
        {kNetHost, false, 1, {}},
        {kNetHost, true, 0, {"SendNewsEvent 3 306 520"}},
        {kNetClient, false, 1, {}},
        {kNetClient, true, 0, {}},
        {kNetSingle, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << (c.remote ? ", played elsewhere" : ", played here"));
        TestNewsMgr fresh;
        h.Sim().fNetMode = c.role;
        AddPower(3, false).remote = c.remote;
        // Throws away what the setup may have logged, so that the log read after the call holds
        // that call's sends alone.
        h.services.TakeLog();
        fresh.RecordNewsEvent(3, TDiplomacyNewsEvent{306, Bit(3) | Bit(9)}, false);
        EXPECT_EQ(fresh.DiplomacyEvents(3).size(), c.kept);
        EXPECT_EQ(h.services.TakeLog(), c.sent);
    }
}

// --- the papers --------------------------------------------------------------------------

TEST_F(NewsTest, EachEventPrintsTheStoryOfItsKey) {
    // An army manager with a single battle report, which the case fills in. The newspaper pulls
    // battles from this interface when it builds the papers; they are not recorded beforehand like
    // treaties and shortages.
    struct FakeArmy : IArmyMgr {
        void DoLandBattlePhase() override {}
        bool HasNewBattleReport() const override { return false; }
        void DeleteBattleReports() override {}
        int32_t ProvinceArmyValue(int16_t) const override { return 0; }
        int32_t BattleReportCount() const override { return 1; }
        // Positions count from 1, in step with a report count of 1. The report is copied out
        // whatever the position, and only the return value says whether there is one there.
        bool BattleReportAt(int32_t position, TBattleReportNews& out) const override {
            out = report;
            return position == 1;
        }
        TBattleReportNews report;
    };
    struct Case {
        const char* what;
        // Each case gets both the newspaper and the army, so that one table can hold events that
        // are recorded and battles that are only reported.
        std::function<void(TNewsMgr&, FakeArmy&)> record;
        int32_t key;
        std::vector<NewsArgument> arguments;
    };
    // The arguments start with the paper's own country whichever way round the event was given:
    // the alliance is recorded as 5 with 0, yet paper 0 names 0 first and 5 second. Shortages and
    // battles put the commodity or the place first. Country 40, which is outside the table,
    // becomes an empty argument, and news meant for every paper names no country.
    const std::vector<Case> cases = {
        {"war declared", [](TNewsMgr& n, FakeArmy&) { n.RecordTreatyEvent(0, 0, 3, true); }, -100,
         {Countries(Bit(0)), Countries(Bit(3))}},
        {"war suffered", [](TNewsMgr& n, FakeArmy&) { n.RecordTreatyEvent(1, 0, 3, true); }, -101,
         {Countries(Bit(0)), Countries(Bit(3))}},
        {"alliance", [](TNewsMgr& n, FakeArmy&) { n.RecordTreatyEvent(4, 5, 0, true); }, -104,
         {Countries(Bit(0)), Countries(Bit(5))}},
        {"non-aggression with one", [](TNewsMgr& n, FakeArmy&) { n.RecordTreatyEvent(5, 0, 3, true); }, -105,
         {Countries(Bit(0)), Countries(Bit(3))}},
        {"non-aggression with two",
         [](TNewsMgr& n, FakeArmy&) {
             // Two pacts of the same kind merge into one event with two countries in its mask, and
             // this moves the key from -105 to -106.
             n.RecordTreatyEvent(5, 0, 3, true);
             n.RecordTreatyEvent(5, 0, 8, true);
         },
         -106, {Countries(Bit(0)), Countries(Bit(3) | Bit(8))}},
        {"peace refused by one", [](TNewsMgr& n, FakeArmy&) { n.RecordTreatyEvent(7, 0, 2, true); }, -107,
         {Countries(Bit(0)), Countries(Bit(2))}},
        {"an embassy in two countries",
         [](TNewsMgr& n, FakeArmy&) {
             n.RecordTreatyEvent(20, 0, 10, true);
             n.RecordTreatyEvent(20, 0, 11, true);
         },
         -121, {Countries(Bit(0)), Countries(Bit(10) | Bit(11))}},
        {"one country short", [](TNewsMgr& n, FakeArmy&) { n.RecordShortageEvent(0, 3, 7, true); }, -20,
         {{kNewsArgCommodities, Bit(7)}, Countries(Bit(3))}},
        {"a land battle, flag set",
         [](TNewsMgr&, FakeArmy& a) { a.report = {2, 9, true, 0, 117}; }, -25,
         {{kNewsArgProvince, 117}, Countries(Bit(2)), Countries(Bit(9))}},
        {"a land battle, flag clear",
         [](TNewsMgr&, FakeArmy& a) { a.report = {2, 9, false, 0, 117}; }, -26,
         {{kNewsArgProvince, 117}, Countries(Bit(2)), Countries(Bit(9))}},
        {"a naval battle of kind 1", [](TNewsMgr&, FakeArmy& a) { a.report = {1, 0, false, 1, 5}; }, -27,
         {{kNewsArgSeaZone, 5}, Countries(Bit(1)), Countries(Bit(0))}},
        {"a naval battle of another kind", [](TNewsMgr&, FakeArmy& a) { a.report = {1, 40, true, 2, 5}; }, -28,
         {{kNewsArgSeaZone, 5}, Countries(Bit(1)), None()}},
        {"a developer disbanded here", [](TNewsMgr& n, FakeArmy&) { n.RecordMiscEvent(0, 0, true); }, -1000,
         {Countries(Bit(0))}},
        {"the opening news, for every paper",
         [](TNewsMgr& n, FakeArmy&) { n.RecordMiscEvent(kNewsEveryPaper, 2, true); }, -1002, {None()}},
        {"a technology released",
         [](TNewsMgr& n, FakeArmy&) { n.RecordMiscEvent(kNewsEveryPaper, kNewsTechSubKind + 17, true); }, -1117,
         {None()}},
        {"opening news given to this paper alone", [](TNewsMgr& n, FakeArmy&) { n.RecordMiscEvent(0, 1, true); },
         -1001, {Countries(Bit(0))}},
    };
    AddPower(0, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestNewsMgr paper;
        paper.Compile(EventStories());
        FakeArmy army;
        // A first country of -1 means that the case has no battle. The battle cases overwrite it
        // when they fill in the report.
        army.report.firstCountry = -1;
        // Takes the present army manager out, so that cases without a battle are built with none
        // and cannot pick up a report from elsewhere.
        IArmyMgr* previous = std::exchange(Services().armyMgr, nullptr);
        c.record(paper, army);
        // This has to come after the case's record step, which is what fills the report and so
        // decides whether the fake army is used at all.
        if (army.report.firstCountry >= 0) Services().armyMgr = &army;
        paper.BuildPapers();
        // Put back before `army` goes out of scope, or the services would be left pointing at a
        // destroyed object.
        Services().armyMgr = previous;

        const NewsSlot& first = paper.Slot(0, 0, 0);
        EXPECT_EQ(first.record.key, c.key);
        // The array starts out as empty arguments and the case's list is copied over its front, so
        // positions that a case does not list are checked to be empty as well.
        std::array<NewsArgument, kNewsArguments> arguments{};
        std::copy(c.arguments.begin(), c.arguments.end(), arguments.begin());
        EXPECT_EQ(first.arguments, arguments);
        // The small headline belongs to the general stories; a story printed for an event has the
        // large one.
        EXPECT_FALSE(first.smallHeadline);
        EXPECT_TRUE(paper.Slot(0, 1, 0).Empty()) << "one event, one story";
        EXPECT_TRUE(paper.Events().empty()) << "the papers use up the turn's events";
    }
}

TEST_F(NewsTest, StoriesFillTheColumnsAcrossInTheirOrderUntilThePaperIsFull) {
    AddPower(0, true);
    news.Compile(EventStories());
    // The events are recorded roughly in reverse of the order expected on the page, so the result
    // can only come from the sorting: treaties by kind, then shortages, then the paper's own news,
    // then the news for every paper.
    news.RecordMiscEvent(kNewsEveryPaper, 1, true);   // misc of every paper: last
    news.RecordMiscEvent(0, 0, true);                 // misc of this paper: before them
    news.RecordShortageEvent(0, 3, 7, true);          // shortages after the treaties
    news.RecordTreatyEvent(20, 0, 9, true);           // kinds in increasing order
    news.RecordTreatyEvent(0, 0, 1, true);
    news.RecordTreatyEvent(2, 0, 1, true);
    news.RecordTreatyEvent(2, 0, 2, true);            // kinds below 5 do not merge
    news.RecordTreatyEvent(2, 5, 6, true);            // another paper's
    news.BuildPapers();
    EXPECT_EQ(PaperKeys(0), (std::vector<int32_t>{-100, -102, -102, -120, -20, -1000, -1001}));
    EXPECT_EQ(news.Slot(0, 0, 0).record.key, -100);
    EXPECT_EQ(news.Slot(0, 1, 0).record.key, -102);
    // The fourth and seventh of the seven stories begin the second and third rows, as a row has
    // three columns.
    EXPECT_EQ(news.Slot(0, 0, 1).record.key, -120);
    EXPECT_EQ(news.Slot(0, 0, 2).record.key, -1001);

    // Six pacts merge into a single story, -106, which names all six powers.
    for (int16_t other = 1; other <= 6; ++other) news.RecordTreatyEvent(5, 0, other, true);
    // Odd minors get kind 20 and even ones kind 18, five of each from 7 to 16, so ten calls make
    // only the two stories -121 and -119.
    for (int16_t minor = 7; minor <= 16; ++minor) news.RecordTreatyEvent(18 + 2 * (minor % 2), 0, minor, true);
    // Eight commodities make eight separate stories. With the three treaty stories that is eleven
    // for nine positions, so six shortages are printed and the last two are dropped.
    for (int16_t commodity = 0; commodity < 8; ++commodity) news.RecordShortageEvent(0, 3, commodity, true);
    news.BuildPapers();
    EXPECT_EQ(PaperKeys(0), (std::vector<int32_t>{-106, -119, -121, -20, -20, -20, -20, -20, -20}));
}

TEST_F(NewsTest, AnEventWithoutItsStoryOrWithItsTextOutsideTheTableLeavesThePositionFree) {
    AddPower(0, true);
    // The alliance story is put last so that its body ends the texts. Taking one byte off then
    // spoils this story and leaves the other two whole.
    news.Compile({Story(-100), Story(-1001), Story(-104)});
    // The alliance story's body lies beyond news.tex.
    news.texts.resize(news.texts.size() - 1);
    news.RecordTreatyEvent(0, 0, 3, true);
    news.RecordTreatyEvent(2, 0, 3, true); // no story of its key
    news.RecordTreatyEvent(4, 0, 3, true);
    news.RecordMiscEvent(kNewsEveryPaper, 1, true);
    news.BuildPapers();
    EXPECT_EQ(PaperKeys(0), (std::vector<int32_t>{-100, -1001}));

    // Recorded again because the first build used the events up, including the alliance whose
    // story could not be printed.
    news.RecordTreatyEvent(4, 0, 3, true);
    news.RecordMiscEvent(kNewsEveryPaper, 1, true);
    // Brings the texts back to their full length. The byte itself does not matter here, since the
    // test looks at which stories are placed and not at their wording.
    news.texts.push_back('x');
    news.BuildPapers();
    EXPECT_EQ(PaperKeys(0), (std::vector<int32_t>{-104, -1001}));
}

TEST_F(NewsTest, TwoCountriesShortOfOneCommodityMakeOneStoryNamingBoth) {
    AddPower(0, true, "Ostmark");
    AddPower(3, false, "Vallenia");
    AddPower(5, false, "Thule");
    TestStrings strings({{GameStringId(kCommodityNameList, 7), "Food"}});
    // Key -20 is the story for one country and -21 the one for several. Both are compiled, so the
    // test shows that the choice follows the number of countries.
    news.Compile({"-20\tWant of [1]\t[2] is short of [1].", "-21\tScarcity of [1]\t[2] are short of [1]."});
    news.RecordShortageEvent(0, 3, 7, true);
    news.RecordShortageEvent(0, 5, 7, true);
    news.BuildPapers();
    ASSERT_EQ(PaperKeys(0), (std::vector<int32_t>{-21}));
    const std::vector<NewsStory> page = news.PaperStories(0);
    // The page has an entry for each of the nine positions, with empty texts where no story was
    // placed, so an index into it always means the same place on the paper.
    ASSERT_EQ(page.size(), 9u);
    EXPECT_EQ(page[0].headline, "Scarcity of Food");
    EXPECT_EQ(page[0].body, "Vallenia and Thule are short of Food.");
    EXPECT_FALSE(page[0].smallHeadline);
    for (std::size_t i = 1; i < page.size(); ++i) EXPECT_TRUE(page[i].headline.empty() && page[i].body.empty()) << i;
    // Names come in the order of their ids, with commas between them and "and" before the last.
    EXPECT_EQ(NewsArgumentText(Countries(Bit(0) | Bit(3) | Bit(5))), "Ostmark, Vallenia and Thule");
}

// A headline set in capitals sets the names in it in capitals ("BATTLE IN Norrath Keep" kept
// the name as written); the body and a headline in small letters keep the names as they are.
TEST_F(NewsTest, AHeadlineInCapitalsSetsItsNamesInCapitals) {
    AddPower(0, true, "Ostmark");
    AddPower(3, false, "Vallenia");
    TestStrings strings({{GameStringId(kCommodityNameList, 7), "Food"}});
    const struct {
        const char* name;
        const char* headline;
        const char* shown;
    } cases[] = {
        {"in capitals", "SCARCITY OF [1] IN [2]", "SCARCITY OF FOOD IN VALLENIA"},
        {"in small letters", "Scarcity of [1] in [2]", "Scarcity of Food in Vallenia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        news.Compile({std::string("-20\t") + c.headline + "\t[2] is short of [1]."});
        // Recorded anew in each round, as building the paper for the case before used up its
        // event.
        news.RecordShortageEvent(0, 3, 7, true);
        news.BuildPapers();
        const std::vector<NewsStory> page = news.PaperStories(0);
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page[0].headline, c.shown);
        EXPECT_EQ(page[0].body, "Vallenia is short of Food.");
    }
}

TEST_F(NewsTest, AComputerRunPowerGetsNoPaperAndKeepsItsDiplomacyEvents) {
    AddPower(0, true);
    AddPower(1, false);
    news.Compile(EventStories());
    // The peace is mirrored, so an event waits for power 1 as well. Its paper staying empty is
    // therefore due to the computer playing it, not to a lack of news.
    news.RecordTreatyEvent(2, 0, 1, true);
    news.RecordNewsEvent(0, TDiplomacyNewsEvent{301, Bit(0) | Bit(1)}, false);
    news.RecordNewsEvent(1, TDiplomacyNewsEvent{302, Bit(0) | Bit(1)}, false);
    news.BuildPapers();
    EXPECT_EQ(PaperKeys(0), (std::vector<int32_t>{-102}));
    EXPECT_EQ(StoryCount(1), 0);
    EXPECT_TRUE(news.DiplomacyEvents(0).empty()) << "emptied with its paper";
    EXPECT_EQ(news.DiplomacyEvents(1).size(), 1u);
}

// --- general stories ---------------------------------------------------------------------

TEST_F(NewsTest, AGeneralStoryPrintsOnlyInTheYearsOfItsKey) {
    AddPower(0, true);
    AddPower(4, false);
    struct Case {
        int16_t year;
        int32_t key;
    };
    // A decade's key is ten times the number of the decade, counted from 1: years 0 to 9 need 10,
    // years 10 to 19 need 20 and year 20 needs 30. The cases sit on both sides of each change.
    for (const Case c : {Case{0, 10}, Case{9, 10}, Case{10, 20}, Case{19, 20}, Case{20, 30}}) {
        SCOPED_TRACE(c.year);
        TestNewsMgr paper;
        // The story -100 is there to show that event stories are not drawn as general ones: no war
        // is declared, so it must not appear.
        paper.Compile({Story(10), Story(20), Story(30), Story(-100)});
        h.Sim().fYear = c.year;
        SeedGameRandom(7);
        paper.BuildPapers();
        // A single story, since only one of the table's fits the year and a paper does not print a
        // story twice.
        EXPECT_EQ(news_mgr_test::PaperKeys(paper, 0), std::vector<int32_t>{c.key});
        const NewsSlot& story = paper.Slot(0, 0, 0);
        EXPECT_TRUE(story.smallHeadline);
        EXPECT_EQ(story.arguments[0], Countries(Bit(0)));
        EXPECT_EQ(story.arguments[1], Countries(Bit(4))) << "the one other great power";
    }
}

TEST_F(NewsTest, FourMissesInARowEndThePaperAndAPlacedStoryStartsTheCountAgain) {
    AddPower(0, true); // alone: no draws for another great power
    // One printable story: it is placed at the first draw, and then every draw misses.
    news.Compile({Story(1), Story(-100), Story(-101)});
    SeedGameRandom(11);
    news.BuildPapers();
    EXPECT_EQ(PaperKeys(0), std::vector<int32_t>{1});
    EXPECT_EQ(news.LastPrinted(0, 0), 1);
    // A second generator with the same seed replays the draws the newspaper should make. Equal
    // states at the end show that it took exactly that many numbers.
    TRuntimeRandom expected(11);
    // Placing draws until it meets the general story, then four misses; each draw takes two numbers.
    int draws = 0;
    for (;;) {
        ++draws;
        // Taking the smaller of two draws favours the front of the list, where the stories printed
        // longest ago stand. With three records, position 0 comes up in 5 of 9 cases, position 1
        // in 3 and position 2 in 1.
        const int32_t a = expected.Next() % 3;
        const int32_t b = expected.Next() % 3;
        if (std::min(a, b) == 0) break; // the story sorts first: never printed
    }
    // The order is set once per paper, so position 0 is still the story just printed and drawing
    // it is a miss. Positions 1 and 2 are event stories: drawing one uses two numbers but does not
    // count towards the four.
    for (int miss = 0; miss < 4;) {
        const int32_t a = expected.Next() % 3;
        const int32_t b = expected.Next() % 3;
        miss += std::min(a, b) == 0 ? 1 : 0;
    }
    EXPECT_EQ(GameRandomGenerator().State(), expected.State());

    // Two printable stories: a miss before the second is placed does not count towards the
    // four that end the paper.
    TestNewsMgr two;
    two.Compile({Story(1, "A"), Story(1, "B")});
    // Looks for a seed with which the already printed story is drawn at least once before the
    // other one, as only then does it matter whether the count starts again.
    for (uint32_t seed = 1; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        TRuntimeRandom r(seed);
        auto draw = [&r] { const int32_t a = r.Next() % 2, b = r.Next() % 2; return std::min(a, b); };
        // Both stories are unprinted each turn below, so the order is the table's.
        const int32_t first = draw();
        int missesBefore = 0;
        while (draw() == first) ++missesBefore;
        // With no miss in between there is nothing to tell apart, and with four the paper would
        // end before its second story.
        if (missesBefore == 0 || missesBefore >= 4) continue;
        // With both stories printed each further draw misses, so four more end the paper. For two
        // misses in between, that makes 1 + 2 + 1 + 4 = 8 draws; if placing a story did not reset
        // the count, there would be only 6 and the states would differ.
        for (int miss = 0; miss < 4; ++miss) draw();

        h.Sim().fYear = static_cast<int16_t>(1 + seed); // a new turn: nothing printed in it yet
        SeedGameRandom(seed);
        two.BuildPapers();
        EXPECT_EQ(news_mgr_test::StoryCount(two, 0), 2);
        EXPECT_EQ(GameRandomGenerator().State(), r.State());
        // One fitting seed settles the matter. The failure after the loop is reached only when
        // none of the 199 seeds fits, so the test cannot pass without having checked anything.
        return;
    }
    FAIL() << "no seed made a miss before the second story";
}

TEST_F(NewsTest, NoStoryIsPrintedTwiceInOnePaperAndLeastRecentStoriesComeFirst) {
    TwoPersonsAComputerAndTwelveStories();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedGameRandom(seed);
        // The year moves on with the seed, so each round is a later turn and the stories just
        // printed fall behind those not printed for longer.
        h.Sim().fYear = static_cast<int16_t>(seed);
        news.BuildPapers();
        // Only the two powers played by persons have papers. Power 6 is there as a country the
        // stories may name.
        for (const int power : {0, 2}) {
            // Stories are told apart by where their headline begins in the texts, as they all have
            // the same key.
            std::set<int32_t> offsets;
            for (int column = 0; column < kNewsColumns; ++column)
                for (int row = 0; row < kNewsRows; ++row) {
                    const NewsSlot& slot = news.Slot(power, column, row);
                    if (slot.Empty()) continue;
                    EXPECT_TRUE(offsets.insert(slot.record.headlineOffset).second) << "printed twice";
                    EXPECT_NE(slot.arguments[1], Countries(Bit(power))) << "the other power is another";
                }
            EXPECT_GE(offsets.size(), 1u);
        }
    }
    // Every story got its turn on each paper over twenty turns of nine stories at most.
    for (int record = 0; record < 12; ++record) EXPECT_GT(news.LastPrinted(0, record), 0) << record;
}

TEST_F(NewsTest, TablesWithoutAPrintableGeneralStoryOrWithoutRecordsEndThePaperShort) {
    AddPower(0, true);
    struct Case {
        const char* what;
        std::function<void(TestNewsMgr&)> tables;
    };
    // In year 1 a decade story needs key 10, so the one with key 50 cannot be printed. The 23
    // bytes are less than one record and must count as no record at all.
    const std::vector<Case> cases = {
        {"no tables", [](TestNewsMgr& n) { n.haveTables = false; }},
        {"empty tables", [](TestNewsMgr& n) { n.table.clear(); n.texts.clear(); }},
        {"a partial record only", [](TestNewsMgr& n) { n.table.assign(23, 0); }},
        {"event stories only", [](TestNewsMgr& n) { n.Compile({Story(-100), Story(-1001)}); }},
        {"another decade only", [](TestNewsMgr& n) { n.Compile({Story(-100), Story(50)}); }},
        {"every text outside news.tex", [](TestNewsMgr& n) { n.Compile({Story(1)}); n.texts.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestNewsMgr paper;
        c.tables(paper);
        SeedGameRandom(3);
        paper.BuildPapers();
        EXPECT_EQ(news_mgr_test::StoryCount(paper, 0), 0);
        // The generator has not moved, so the paper is ended before the first draw when no story
        // can be printed, not after a run of misses.
        EXPECT_EQ(GameRandomGenerator().State(), TRuntimeRandom(3).State()) << "no story drawn";
    }
}

TEST_F(NewsTest, InAOnePowerGameTheGeneralStoriesNameNoOtherPower) {
    AddPower(3, true);
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) lines.push_back(Story(1, Numbered("S", i)));
    news.Compile(lines);
    SeedGameRandom(5);
    news.BuildPapers();
    // Without this the checks below would pass on an empty paper, since they skip empty positions.
    ASSERT_GT(StoryCount(3), 0);
    for (int column = 0; column < kNewsColumns; ++column)
        for (int row = 0; row < kNewsRows; ++row) {
            const NewsSlot& slot = news.Slot(3, column, row);
            if (slot.Empty()) continue;
            EXPECT_EQ(slot.arguments[0], Countries(Bit(3)));
            EXPECT_EQ(slot.arguments[1], None());
        }
}

// --- the saved game's supplement ---------------------------------------------------------

// What `write` writes to a stream.
std::vector<uint8_t> Written(const std::function<void(TStream&)>& write) {
    // The buffer starts empty and grows with what the stream writes into it.
    plat::ByteBuffer bytes;
    THandleStream stream;
    stream.SetHandle(&bytes, 64);
    write(stream);
    // The length comes from the stream's position and not from the buffer's size, so nothing
    // beyond the last byte written gets into the section.
    return std::vector<uint8_t>(bytes.data(), bytes.data() + stream.GetPosition());
}

// Reads a section as loading a saved game would. The buffer is exactly as long as the section, so
// a part cut short runs out of bytes, and the TFailure this raises passes on to the caller.
void ReadNewsSupplement(TNewsMgr& news, const std::vector<uint8_t>& section) {
    plat::ByteBuffer bytes(section.size());
    std::copy(section.begin(), section.end(), bytes.data());
    THandleStream stream;
    stream.SetHandle(&bytes, 64);
    news.ReadSupplement(stream);
}

// The headline offsets of the power's paper, position by position (-1 where it is empty).
std::vector<int32_t> PaperStoriesOf(const TNewsMgr& news, int power) {
    // Empty positions are kept as -1 so that two papers with the same stories in different places
    // do not compare equal. The walk goes down each column, unlike that of PaperKeys, which is
    // harmless as long as its lists are compared with each other.
    std::vector<int32_t> offsets;
    for (int column = 0; column < kNewsColumns; ++column)
        for (int row = 0; row < kNewsRows; ++row) {
            const NewsSlot& slot = news.Slot(power, column, row);
            offsets.push_back(slot.Empty() ? -1 : slot.record.headlineOffset);
        }
    return offsets;
}

// The turns in which each paper last printed each story decide which stories the next paper
// draws: a newspaper given them by the saved game's supplement prints the next papers as the
// newspaper that was saved, and draws the same random numbers (one without them does not).
TEST_F(NewsTest, TheTurnsTheStoriesLastPrintedSurviveASaveAndTheNextPapersAreTheSame) {
    // The same source lines are compiled into all three newspapers, because the turns are kept by
    // record number and mean nothing with another table.
    const std::vector<std::string> lines = TwoPersonsAComputerAndTwelveStories();
    for (uint32_t turn = 1; turn <= 4; ++turn) {
        SeedGameRandom(turn);
        h.Sim().fYear = static_cast<int16_t>(turn);
        news.BuildPapers();
    }
    // An event of the turn waits for the next papers.
    news.RecordMiscEvent(0, kNewsDeveloperDisbanded, true);
    const std::vector<uint8_t> saved = Written([this](TStream& s) { news.WriteSupplement(s); });
    TestNewsMgr loaded;
    loaded.Compile(lines);
    // Rebuilding a loaded game's countries records the opening events; the saved ones hold.
    loaded.RecordMiscEvent(kNewsEveryPaper, kNewsOpeningFirst, true);
    ReadNewsSupplement(loaded, saved);
    // The saved events replace the opening news recorded just before; had they been added to it,
    // the lists would differ.
    EXPECT_EQ(loaded.Events(), news.Events());
    // No event story is compiled, so the waiting event that this newspaper lacks could not be
    // printed anyway. Only the missing turns can make its paper differ.
    TestNewsMgr forgetful; // a newspaper that read no supplement
    forgetful.Compile(lines);
    for (const int power : {0, 2}) {
        for (int record = 0; record < 12; ++record) {
            EXPECT_EQ(loaded.LastPrinted(power, record), news.LastPrinted(power, record)) << power << " " << record;
        }
    }

    h.Sim().fYear = 5;
    const auto next = [](TNewsMgr& paper) {
        // Each newspaper starts from the same seed, as the build before it has already moved the
        // shared generator on.
        SeedGameRandom(99);
        paper.BuildPapers();
        return std::make_pair(GameRandomGenerator().State(), PaperStoriesOf(paper, 0));
    };
    const auto printed = next(news);
    EXPECT_EQ(next(loaded), printed);
    // This guards the check above it: if a newspaper without the turns printed the same paper, the
    // equality would not prove that the turns were loaded.
    EXPECT_NE(next(forgetful), printed) << "the turns made no difference to the paper: the check shows nothing";
}

// A supplement whose counts, turns or events are out of range refuses the load, and the
// newspaper keeps what it held.
TEST_F(NewsTest, ASupplementOutOfRangeIsRefusedAndChangesNothing) {
    AddPower(0, true);
    news.Compile({Story(1, "A"), Story(1, "B")});
    SeedGameRandom(3);
    news.BuildPapers();
    // Both turns are 0 while nothing is printed, so a sum above 0 shows that the newspaper holds
    // something a refused load could destroy.
    const int16_t kept = news.LastPrinted(0, 0) + news.LastPrinted(0, 1);
    ASSERT_GT(kept, 0);
    news.RecordMiscEvent(kNewsEveryPaper, kNewsOpeningFirst, true);
    // A copy, because the list has to be compared after the loads that fail.
    const std::vector<NewsEvent> events = news.Events();
    // Paper 0's count and turns, the other papers' none, then the events' count and fields
    // (none written after the turns when `eventCount` is absent), as the part holds them.
    const auto part = [](int32_t firstCount, std::vector<int16_t> firstTurns, std::optional<int32_t> eventCount = {},
                         std::vector<int32_t> eventFields = {}) {
        return Written([&](TStream& s) {
            WriteSupplementPart(s, [&](TStream& fields) {
                fields.WriteLong(firstCount);
                for (const int16_t turn : firstTurns) fields.WriteShort(turn);
                // The format has a count for every great power, so the other papers must each
                // write a 0 or the event count would be read from the wrong place.
                for (int power = 1; power < kNewsPowers; ++power) fields.WriteLong(0);
                if (!eventCount) return;
                fields.WriteLong(*eventCount);
                for (const int32_t field : eventFields) fields.WriteLong(field);
            });
        });
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> section;
    };
    // The one complete part: two turns for paper 0, then one event for country 4 with mask 7,
    // which is countries 0, 1 and 2. The cut case drops its last byte.
    const std::vector<uint8_t> good = part(2, {1, 0}, 1, {kNewsMiscKind, 4, 7, 0});
    // Counts are tried one past their limit, at the edge of what is accepted. A count of 3 with
    // two turns written takes its third turn from the next paper's count, so the rest shifts by
    // two bytes and the part ends too early.
    for (const Case& c :
         {Case{"a count below 0", part(-1, {})},
          Case{"a count beyond the most records", part(kMaxNewsRecordTurns + 1, {})},
          Case{"a turn below 0", part(2, {1, -1})},
          Case{"more turns counted than held", part(3, {1, 0})},
          Case{"an event count below 0", part(2, {1, 0}, -1)},
          Case{"an event count beyond the most events", part(2, {1, 0}, static_cast<int32_t>(kNewsMostEvents) + 1)},
          Case{"an event of no kind", part(2, {1, 0}, 1, {kNewsLastEventKind + 1, 4, 7, 0})},
          Case{"an event of no country", part(2, {1, 0}, 1, {kNewsMiscKind, kCountryCount, 7, 0})},
          Case{"more events counted than held", part(2, {1, 0}, 2, {kNewsMiscKind, 4, 7, 0})},
          Case{"a part cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)}}) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ReadNewsSupplement(news, c.section), TFailure);
        // Several cases fail only at the events, after valid turns have been read, so the turns
        // must not be taken over before the whole part has been checked.
        EXPECT_EQ(news.LastPrinted(0, 0) + news.LastPrinted(0, 1), kept);
        EXPECT_EQ(news.Events(), events);
    }
    // A part without the events leaves them.
    ReadNewsSupplement(news, part(2, {1, 0}));
    EXPECT_EQ(news.Events(), events);
    ReadNewsSupplement(news, good);
    EXPECT_EQ(news.LastPrinted(0, 0), 1);
    EXPECT_EQ(news.LastPrinted(0, 1), 0);
    EXPECT_EQ(news.Events(), (std::vector<NewsEvent>{NewsEvent{kNewsMiscKind, 4, 7, 0}}));
}

// --- the game's newspaper ----------------------------------------------------------------

TEST_F(NewsTest, TheGameMakesTheNewspaperManager) {
    TObject* manager = TGameFactory().CreateManager(GameManagerKind::kNews);
    ASSERT_NE(dynamic_cast<TNewsMgr*>(manager), nullptr);
    SetGameManager(GameManagerKind::kNews, manager);
    // The manager is compared through the interface the services hold, which dynamic_cast finds
    // from the TObject pointer; the two may be different base parts of one object.
    EXPECT_EQ(Services().newsMgr, dynamic_cast<INewsMgr*>(manager));
    // Takes the manager out of the services again, so that the tests that follow do not find this
    // one's newspaper.
    ReplaceGameManager(GameManagerKind::kNews, nullptr);
}

} // namespace

} // namespace news_mgr_test
