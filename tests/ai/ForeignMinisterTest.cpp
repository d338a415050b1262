// The foreign minister and its six personalities in a landed game whose market records
// the deals it is asked to carry out: grants, answers to overtures, purchases, the merchant
// ship, the dependents' boycotts, each personality's priorities, offers and purchases, the
// arms minister's allowances, the diplomat's consulates, the threatened power's alliance
// and the saved records.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/FrameworkTestSupport.h"
#include "../framework/MemoryStreamSupport.h"
#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "ai/ForeignMinister.h"
#include "economy/City.h"
#include "economy/TechMgr.h"
#include "framework/Random.h"
#include "map/Unit.h"
#include "port/plat/Keys.h"

namespace foreign_minister_test {

namespace {

// A market that records the deals it is asked to carry out; the buyer's cargo shrinks by
// what it buys, as in a real deal.
class RecordingMarket : public TTradeMgr {
public:
    // Keeps just the arguments the tests compare; `closing` is the deal's clearOrder argument. A
    // deal of 0 units is kept too, and shows that the minister answered an offer without buying.
    struct Deal {
        int16_t units;
        int16_t commodity;
        bool closing;
        bool operator==(const Deal&) const = default;
    };
    // Using up the buyer's cargo is what lets a run of offers interact: the minister sees less
    // room after each purchase. With 12 free, purchases of 5 and 5 leave 2 for the third. A deal
    // of 0 units is recorded but uses no cargo, and each deal is reported as done.
    bool ExecuteDeal(int16_t buyer, int16_t, int16_t units, int32_t, int16_t commodity, bool clearOrder,
                     bool) override {
        deals.push_back({units, commodity, clearOrder});
        if (TGreatPower* power = GreatPowerCountry(buyer); power != nullptr && units > 0) {
            power->UseCargoForPurchase(units);
        }
        return true;
    }
    std::vector<Deal> deals;
};

// GoogleTest finds this by argument-dependent lookup when a comparison of deals fails, so it must
// stay in the namespace of the type it prints.
void PrintTo(const RecordingMarket::Deal& deal, std::ostream* out) {
    *out << "{" << deal.units << " of " << deal.commodity << (deal.closing ? ", closing}" : "}");
}

// A game whose great power g + 1 has foreign personality g (0..5).
class ForeignGame : public NationsGame {
public:
    // An empty body makes the fixture a concrete class, so that a test can create whole games
    // itself and run several in turn.
    void TestBody() override {}

    // The developer's set-up dialog chooses the personalities, as a developer would; the
    // powers `alsoHuman` are played by people besides power 0.
    void Build(const std::vector<int16_t>& alsoHuman = {}) {
        // The callback sets the personalities while the game is being built, so it must be in
        // place before BuildLandedGame. Power 0 is left out of the loop; power 1 gets personality
        // 0, and power 6 gets 5.
        h.services.onOptionsDialog = [] {
            GameSetup setup = kDefaultSetup;
            for (int16_t g = 1; g < kFirstMinorId; ++g) setup.fForeignPersonality[g] = static_cast<int16_t>(g - 1);
            gSimMgr->SetSetup(setup);
        };
        gDeveloperMode = true;
        h.headless.backend().setKeyDown(plat::kVkShift, true);
        BuildLandedGame(alsoHuman);
        // Shift, developer mode and the callback are needed for the set-up only. They are put back
        // so that they don't affect what the test does afterwards.
        h.headless.backend().setKeyDown(plat::kVkShift, false);
        gDeveloperMode = false;
        h.services.onOptionsDialog = nullptr;
        // Installed after the game is built, so `deals` starts empty and holds nothing from the
        // set-up. The member is a plain pointer for inspection; the fixture never deletes it.
        market = new RecordingMarket();
        ReplaceGameManager(GameManagerKind::kTrade, market);
    }

    static TAutoGreatPower* Power(int16_t id) { return dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(id)); }
    // The reverse of the assignment in Build: personality 3, for instance, is played by power 4.
    static TAutoGreatPower* WithPersonality(int16_t personality) { return Power(static_cast<int16_t>(personality + 1)); }
    static TForeignMinister& Minister(TAutoGreatPower* power) { return *power->ForeignMinister(); }

    // A merchant fleet of `total` cargo (class 1 ships carry 2), `left` of it unused.
    static void SetCargo(TGreatPower* power, int16_t total, int16_t left) {
        // The fleet is replaced, not added to, so a test may call this again to start a new phase.
        // For a total of 10 with 3 left it makes five class 1 ships and then uses 7. The total
        // should be even, since the halving drops a remainder: 11 would give only 10.
        power->City()->fShipCounts.fill(0);
        power->City()->fShipCounts[1] = static_cast<int16_t>(total / 2);
        // The orders are prepared after the ships are counted in and before the cargo is used, so
        // that the use applies to the new fleet.
        power->PrepareTradeOrders();
        power->UseCargoCapacity(static_cast<int16_t>(total - left));
    }

    static TDiplomacyMgr& Diplomacy() { return *DiplomacyMgr(); }

    RecordingMarket* market = nullptr;
};

class ForeignMinisters : public ForeignGame {
protected:
    ForeignMinisters() { Build(); }
};

struct MinisterDeleter {
    void operator()(TMinister* minister) const { FreeObject(minister); }
};
using OwnedMinister = std::unique_ptr<TMinister, MinisterDeleter>;

// The saved bytes serve as a snapshot of a minister: two equal records mean that each saved field
// agrees, without an accessor for each.
StreamBytes RecordOf(TMinister& minister) {
    MemoryBlockStream block;
    block.Open();
    minister.WriteTo(block.Stream());
    return block.Written();
}

// --- diplomacy ---------------------------------------------------------------------------------

TEST_F(ForeignMinisters, SurplusCashGoesToTheBestRelatedMinorsAndConsulateGrantsEarnAnEmbassy) {
    // A grant of -1 is what the power reports for a minor that gets nothing. The minister's own
    // subsidy is then 0, hence the std::max in the check below.
    struct Case {
        const char* name;
        int32_t cash;
        int16_t contact10, contact11; // minor 10 relation 140, minor 11 relation 120
        int16_t grant10, grant11;
        int16_t contactAfter10;
        int16_t policy10;
    };
    const std::vector<Case> cases = {
        {"surplus 1000 spends nothing", 12000, kContactEmbassy, kContactEmbassy, -1, -1, kContactEmbassy, kNoPolicy},
        {"one grant of 5000, to the best-related embassy", 20000, kContactEmbassy, kContactEmbassy, 5000, -1,
         kContactEmbassy, kNoPolicy},
        {"the embassies before the consulates", 20000, kContactConsulate, kContactEmbassy, -1, 5000, kContactConsulate,
         kNoPolicy},
        {"a consulate granted 5000 becomes an embassy", 20000, kContactConsulate, kContactNone, 5000, -1,
         kContactEmbassy, kProposeNonAggression},
        {"a large surplus: 10000 to the embassy, 5000 to the next", 40000, kContactEmbassy, kContactEmbassy, 10000,
         5000, kContactEmbassy, kNoPolicy},
    };
    // Each row uses a power of its own, 1 to 5, so grants and policies of one row can't show up in
    // the next. Power 6 stays unused for the last part.
    int16_t id = 1;
    for (const Case& c : cases) {
        TAutoGreatPower* power = Power(id);
        ASSERT_NE(power, nullptr);
        // The same low relation and no contact for every minor leave 10 and 11 as the only
        // candidates, ranked 140 before 120.
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
            Diplomacy().SetContact(kContactNone, id, m);
            Diplomacy().SetRelation(id, m, 100);
        }
        Diplomacy().SetRelation(id, 10, 140);
        Diplomacy().SetRelation(id, 11, 120);
        Diplomacy().SetContact(c.contact10, id, 10);
        Diplomacy().SetContact(c.contact11, id, 11);
        power->SetCash(c.cash);
        Minister(power).SpendSurplus();
        EXPECT_EQ(power->GrantTo(10), c.grant10) << c.name;
        EXPECT_EQ(power->GrantTo(11), c.grant11) << c.name;
        EXPECT_EQ(Minister(power).Subsidy(10), std::max<int16_t>(c.grant10, 0)) << c.name;
        EXPECT_EQ(Diplomacy().GetContact(id, 10), c.contactAfter10) << c.name;
        EXPECT_EQ(power->DiplomacyPolicy(10), c.policy10) << c.name;
        ++id;
    }
    // A surplus left after the grants asks a consulate of the best-related minor without
    // contact, and is used up.
    TAutoGreatPower* power = Power(6);
    // Without any contact no minor can take a grant, so the whole surplus is still there for the
    // consulate. Minor 20 is raised to 200 to be the clear first choice.
    for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) Diplomacy().SetContact(kContactNone, 6, m);
    Diplomacy().SetRelation(6, 20, 200);
    power->SetCash(20000);
    Minister(power).SpendSurplus();
    EXPECT_EQ(power->DiplomacyPolicy(20), kProposeConsulate);
    for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) EXPECT_EQ(power->GrantTo(m), -1) << m;
}

// Each offer is put to the minister alone, and the answer is read from its effect: a notice to the
// person's power 0, or the new master of the minor. A refusal comes back as the negated code.
TEST_F(ForeignMinisters, OverturesAreAnsweredByTheirCode) {
    constexpr int16_t kAnswering = 2;
    constexpr int16_t kMinor = 12;
    TAutoGreatPower* power = Power(kAnswering);
    TGreatPower* human = GreatPowerCountry(0);
    ASSERT_TRUE(human->IsHuman());
    struct Case {
        int16_t code;
        int16_t from;
        bool minorAtWarElsewhere;
    };
    const std::vector<Case> cases = {
        {kInvite, 0, false},           {kProposeAlliance, 0, false}, {kProposeNonAggression, 0, false},
        {kProposePeace, 0, false},     {kDeclareWar, 0, false},      {kPerilousInvite, kMinor, false},
        {kPerilousInvite, kMinor, true}, {kProposeConsulate, 0, false}, {kProposeEmbassy, 0, false},
    };
    for (const Case& c : cases) {
        // An accepted treaty or invitation changes the status or the minor's master, so both are
        // put back before each row. The war with power 0 also gives the peace offer something to
        // end, and shows that non-aggression is accepted even from an enemy.
        Diplomacy().SetStatus(kAnswering, 0, kStatusWar, 0);
        Diplomacy().SetStatus(kMinor, 4, c.minorAtWarElsewhere ? kStatusWar : kStatusNone, 0);
        Country(kMinor)->SetOverlord(kIndependent);
        human->ClearDiplomacyNotices();
        // With older offers and notices gone, the new offer is the only one, which is what
        // AnswerOverture(1) and the count of one notice rely on. The overture is numbered from 1,
        // while NoticeAt starts at 0.
        power->ClearReceivedOffers();
        // The qualified call goes straight to the base class and skips any override, so the offer
        // is simply received and the answer comes from the explicit AnswerOverture below.
        power->TGreatPower::ReceiveOffer(c.from, c.code);
        // Worked out before the minister answers, because an accepted offer changes the state on
        // which the power's judgement rests. Alliance and peace follow that judgement,
        // non-aggression is always accepted, and a minor's invitation only if the minor is not at
        // war with power 4. The codes under default are refused.
        bool expected = false;
        switch (c.code) {
        case kProposeAlliance: expected = power->ConsiderAllianceOfferFrom(0); break;
        case kProposeNonAggression: expected = true; break;
        case kProposePeace: expected = power->WouldAcceptPeace(0); break;
        case kPerilousInvite: expected = !c.minorAtWarElsewhere; break;
        default: break;
        }
        Minister(power).AnswerOverture(1);
        if (c.from == 0) {
            ASSERT_EQ(human->Notices().GetCount(), 1) << c.code;
            const TDiplomacyRecord notice = human->NoticeAt(0);
            EXPECT_EQ(notice.country, kAnswering);
            EXPECT_EQ(notice.code, expected ? c.code : -c.code) << c.code;
        } else {
            // A country without an overlord is its own master, so after a refusal the minor's
            // master is the minor itself.
            EXPECT_EQ(Country(kMinor)->Master(), expected ? kAnswering : kMinor) << c.minorAtWarElsewhere;
        }
    }
    // The treaties the accepted codes make.
    power->ClearReceivedOffers();
    // The last row left the two powers at war, so the treaty here is seen to replace a war.
    power->TGreatPower::ReceiveOffer(0, kProposeNonAggression);
    Minister(power).AnswerOverture(1);
    EXPECT_EQ(Diplomacy().GetStatus(kAnswering, 0), kStatusNonAggression);
}

TEST_F(ForeignMinisters, DependentsBoycottThePowersTheirMasterHoldsBelow150) {
    constexpr int16_t kMaster = 3;
    // An overlord is stored as 200 plus the power's id: 203 makes country 9 a dependent of power
    // 3. Country 11 gets none and must be left alone, as must country 10, which answers to power
    // 5.
    Country(9)->SetOverlord(static_cast<int16_t>(200 + kMaster));
    Country(10)->SetOverlord(static_cast<int16_t>(200 + 5)); // another's member
    // 149 and 150 straddle the limit, so 150 itself is still acceptable; 0 checks the far end of
    // the range.
    Diplomacy().SetRelation(kMaster, 1, 149);
    Diplomacy().SetRelation(kMaster, 2, 150);
    Diplomacy().SetRelation(kMaster, 4, 0);
    Minister(Power(kMaster)).CheckRelations();
    EXPECT_EQ(Country(9)->TradePolicyTo(1), kBoycott);
    EXPECT_EQ(Country(9)->TradePolicyTo(4), kBoycott);
    EXPECT_EQ(Country(9)->TradePolicyTo(2), kNormalTrade);
    EXPECT_EQ(Country(10)->TradePolicyTo(1), kNormalTrade);
    EXPECT_EQ(Country(11)->TradePolicyTo(1), kNormalTrade);
}

TEST_F(ForeignMinisters, TheWantedCommodityIsAskedOfTheBestRelatedPowerButNeverCannedFood) {
    TAutoGreatPower* asker = Power(2);
    TAutoGreatPower* asked = Power(4);
    // Equal relations for all but power 4 leave no doubt about whom the request goes to.
    for (int16_t g = 0; g < kFirstMinorId; ++g) Diplomacy().SetRelation(2, g, 100);
    Diplomacy().SetRelation(2, 4, 200);
    asked->SetStock(kSteel, 7);
    asked->SetStock(kCannedFood, 7);
    SetCargo(asked, 12, 12);
    asked->ClearTradeOrders();
    // Power 4 holds 7 canned food and has free cargo, so an order of 0 can't be put down to a lack
    // of either; the commodity itself is what rules the request out.
    Minister(asker).SetWanted(kCannedFood, 3);
    asker->PlaceInteriorBid();
    EXPECT_EQ(asked->GetTradeOrder(kCannedFood), 0);
    Minister(asker).SetWanted(kSteel, 3);
    asker->PlaceInteriorBid();
    // Only 3 are wanted, yet the whole stock of 7 is offered: the amount follows what the asked
    // power has, not what the asker needs.
    EXPECT_EQ(asked->GetTradeOrder(kSteel), 7) << "the computer offers what it has, ten at most";
}

// A game in which power 0, played by a person, has the computer players' ministers as its
// advisers, and power 3 is played by a person too.
class AdvisedPerson : public ForeignGame {
protected:
    AdvisedPerson() {
        // The flag must be set before Build, since the ministers come into being with the game.
        h.services.advisers = true;
        Build({3});
    }
};

// The turn's resolution has every great power place its interior bid: a person's power asks
// through its foreign adviser for what is wanted, as the computer's minister does, and the
// best-related power (a person's, which hears of it in its papers) is asked.
TEST_F(AdvisedPerson, APersonsForeignAdviserAsksTheBestRelatedPowerForTheWantedCommodity) {
    TGreatPower* person = GreatPowerCountry(0);
    ASSERT_TRUE(person != nullptr && person->IsHuman());
    auto* adviser = dynamic_cast<TForeignMinister*>(person->MinisterObject(kForeignMinisterKind));
    ASSERT_NE(adviser, nullptr);
    ASSERT_TRUE(GreatPowerCountry(3)->IsHuman());
    for (int16_t g = 0; g < kFirstMinorId; ++g) Diplomacy().SetRelation(0, g, 100);
    Diplomacy().SetRelation(0, 3, 200);
    adviser->SetWanted(kSteel, 3);
    // Empties the log, so that the entry found below can only stem from this turn's resolution.
    h.services.TakeLog();
    Diplomacy().ResolveTurn();
    const CallLog log = h.services.TakeLog();
    const std::string asked = "RecordShortageEvent 3 0 " + std::to_string(kSteel) + " 0";
    EXPECT_NE(std::find(log.begin(), log.end(), asked), log.end()) << "power 3 is asked for steel";
}

// Power 5 borders power 2. Power 1 is allied with power 4, whose army is huge.
class Threats : public ForeignMinisters {
protected:
    // Lays out a case in which power 5 has one neighbour, power 2, by this added border, while the
    // big army belongs to a power that matters only through power 1's alliance. Arms stocks are
    // set to 0 so that the tests decide strength by the units they raise. Power 0, at relation
    // 200, is the ally power 5 should turn to.
    Threats() {
        Border(100 + 5, 100 + 2);
        for (int16_t g = 0; g < kFirstMinorId; ++g) GreatPowerCountry(g)->SetStock(kArms, 0);
        Diplomacy().SetStatus(1, 4, kStatusAlliance, 0);
        Raise(4, 200);
        for (int16_t g = 0; g < kFirstMinorId; ++g) Diplomacy().SetRelation(5, g, 100);
        Diplomacy().SetRelation(5, 0, 200); // the best-related, a person's power
    }
    static void Border(int16_t a, int16_t b) {
        // Each province keeps its own list of neighbours, so the border is entered on both sides;
        // with one entry, only one of the two powers would see the other as a neighbour.
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            ProvinceRec& rec = gMapMgr->fProvinces[static_cast<size_t>(from)];
            rec.fNeighbours[rec.fNeighbourCount++] = to;
        }
    }
    static void Raise(int16_t owner, int count) {
        for (int i = 0; i < count; ++i) {
            auto* unit = new TMilitaryUnit();
            unit->Init(2, static_cast<int16_t>(200 + owner), owner, 0);
        }
    }
    // Looks through the offers waiting at power `to` for one that carries both the code and power
    // 5 as its sender, so an offer made by another power doesn't count.
    static bool Offered(int16_t to, int16_t code) {
        const TGreatPower* power = GreatPowerCountry(to);
        for (int32_t i = 0; i < power->ReceivedOffers().GetCount(); ++i) {
            const TDiplomacyRecord offer = power->ReceivedOfferAt(i);
            if (offer.code == code && offer.country == 5) return true;
        }
        return false;
    }
};

TEST_F(Threats, AThreatenedPowerProposesAnAllianceFromItsOwnId) {
    // Sixty units for power 2 against none raised for power 5 make the neighbour a threat.
    Raise(2, 60);
    Minister(Power(5)).MakeOvertures();
    EXPECT_TRUE(Offered(0, kProposeAlliance)) << "power 5, not only power 3, seeks an ally";
}

TEST_F(Threats, EachRivalCountsOnlyItsOwnAllies) {
    // Power 5 is stronger than its neighbour 2 and at war with it; power 1's strong ally
    // is no threat to power 5 through power 2.
    Raise(5, 10);
    // With 10 units against none raised for power 2, power 5 should feel secure. If power 4's 200
    // units were counted towards power 2, it would ask for help, and the two checks below would
    // fail.
    Diplomacy().SetStatus(5, 2, kStatusWar, 0);
    Minister(Power(5)).MakeOvertures();
    EXPECT_FALSE(Offered(0, kProposeAlliance));
    EXPECT_FALSE(Offered(2, kProposePeace));
    // Made much the weaker, it seeks peace with power 2 and an ally.
    Raise(2, 200);
    // The offers are not cleared between the halves of the test, so the refusals to ask had to be
    // checked first. Now 200 units stand against 10.
    Minister(Power(5)).MakeOvertures();
    EXPECT_TRUE(Offered(0, kProposeAlliance));
    EXPECT_TRUE(Offered(2, kProposePeace));
}

TEST_F(Threats, AMuchStrongerNeighbourPicksItsNeighbourAsWarTarget) {
    TAutoGreatPower* power = Power(5);
    Minister(power).ConsiderWars();
    for (int16_t c = 0; c < kCountryCount; ++c) EXPECT_FALSE(power->HasWarTarget(c)) << "evenly matched: " << c;
    // Power 4's army is also outnumbered, 200 to 300, yet only the bordering power 2 becomes a
    // target; the loop checks that no other country does.
    Raise(5, 300);
    Minister(power).ConsiderWars();
    for (int16_t c = 0; c < kCountryCount; ++c) EXPECT_EQ(power->HasWarTarget(c), c == 2) << c;
}

// Forty seeds are played on the same game. For each one the test predicts the minister's first
// random draw and from it the block of four minors that must receive consulates.
TEST_F(ForeignMinisters, TheDiplomatOpensFourConsecutiveConsulatesOnTurnOne) {
    TAutoGreatPower* power = WithPersonality(3);
    const int16_t id = power->Id();
    std::vector<int16_t> firsts;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Removes the consulates of the previous seed, which would otherwise be counted as opened
        // by this one.
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) Diplomacy().SetContact(kContactNone, id, m);
        SeedGameRandom(seed);
        // A copy of the generator: drawing from it leaves the game's own generator at the seed, so
        // the minister draws the same number next.
        TRuntimeRandom draws = GameRandomGenerator();
        const int32_t draw = draws.Next() % 100;
        // Each quarter of 0 to 99 selects a block: 0 to 24 gives minors 7 to 10, 25 to 49 gives 11
        // to 14, 50 to 74 gives 15 to 18, and the rest 19 to 22.
        const int16_t first = draw < 25 ? 7 : draw < 50 ? 11 : draw < 75 ? 15 : 19;
        Minister(power).PhaseHook1();
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
            const bool opened = m >= first && m < first + 4;
            EXPECT_EQ(Diplomacy().GetContact(id, m), opened ? kContactConsulate : kContactNone) << seed << " " << m;
            if (opened) {
                // Checked for the opened ones only, because policies are not reset between seeds
                // and an earlier block may still carry its proposal.
                EXPECT_EQ(power->DiplomacyPolicy(m), kProposeConsulate);
            }
        }
        if (std::find(firsts.begin(), firsts.end(), first) == firsts.end()) firsts.push_back(first);
    }
    // Without this the test could pass although some of the four blocks never came up in the forty
    // seeds.
    EXPECT_EQ(firsts.size(), 4U) << "every block was drawn";
}

// --- trade -------------------------------------------------------------------------------------

TEST_F(ForeignMinisters, TheBaseRuleBuysTheWantedCommodityAndThePleaseBuyWishesOnly) {
    TAutoGreatPower* power = WithPersonality(1);
    // The base class itself, attached to a power that also has its own minister of personality 1;
    // no personality's rule can then affect the bids and purchases.
    TForeignMinister plain;
    plain.Init(power);
    SetCargo(power, 10, 10);
    plain.SetWanted(kSteel, 4);
    plain.PleaseBuy(kCotton, 5);
    plain.PlaceBids();
    EXPECT_EQ(power->GetTradeOrder(kSteel), kBuyBid);
    // Placing the bids turns the wanted 4 steel into a wish as well. The priorities were taken
    // from the wishes before that, which is why steel is not among them.
    EXPECT_EQ(plain.PleaseBuyAmount(kSteel), 4);
    EXPECT_EQ(plain.ImportPriority(0), kCotton) << "the wishes made before the bids";
    EXPECT_EQ(plain.ImportPriority(1), kNoWantedCommodity);
    plain.BuyOffered(8, 6, 100, kSteel);  // the wanted amount
    plain.BuyOffered(8, 3, 100, kCotton); // all of the offer
    plain.BuyOffered(8, 9, 100, kCotton); // the rest of the wish
    plain.BuyOffered(8, 9, 100, kCotton); // nothing left to buy
    plain.BuyOffered(8, 5, 100, kFabric); // not asked for
    // Three steel are bought although 4 were bought before: the wanted amount is not used up by a
    // purchase, unlike the cotton wish, which goes from 5 to 2 to 0. The deal is the least of the
    // offer 6, the wanted 4 and the cargo 3.
    SetCargo(power, 10, 3);
    plain.BuyOffered(8, 6, 100, kSteel); // the cargo is short
    const std::vector<RecordingMarket::Deal> expected = {{4, kSteel, false}, {3, kCotton, false}, {2, kCotton, false},
                                                         {0, kCotton, false}, {0, kFabric, false}, {3, kSteel, false}};
    EXPECT_EQ(market->deals, expected);
    EXPECT_EQ(plain.PleaseBuyAmount(kCotton), 0);
    // The end of the trade phase clears the wishes and keeps the priorities.
    plain.EndTrade();
    EXPECT_EQ(plain.WantedCommodity(), kNoWantedCommodity);
    EXPECT_EQ(plain.PleaseBuyAmount(kSteel), 0);
    EXPECT_EQ(plain.ImportPriority(0), kCotton);
}

// The counter rises at the end of a trade phase that leaves no cargo free, and is acted on when
// the next bids are placed. With an interval of 4, four full phases pass without a request and the
// fifth PlaceBids makes it, then sets the counter back to 0.
TEST_F(ForeignMinisters, AMerchantShipIsAskedForAfterIntervalPhasesWithoutFreeCargo) {
    for (const int16_t personality : {0, 1}) {
        TAutoGreatPower* power = WithPersonality(personality);
        TForeignMinister& minister = Minister(power);
        TCityInteriorMinister* interior = power->InteriorMinister();
        const int16_t interval = minister.MerchantShipInterval();
        EXPECT_EQ(interval, personality == 0 ? 4 : 5);
        for (const int16_t c : {kClothing, kFurniture, kHardware}) power->SetStock(c, 0);
        ASSERT_EQ(interior->MerchantShipRequest(), 0);
        for (int phase = 0; phase < interval; ++phase) {
            // Cargo is free while the bids are placed and gone when the phase ends, as if
            // purchases had filled the holds between the two calls.
            SetCargo(power, 10, 10);
            minister.PlaceBids();
            EXPECT_EQ(interior->MerchantShipRequest(), 0) << phase;
            SetCargo(power, 10, 0); // every hold filled
            minister.EndTrade();
        }
        EXPECT_EQ(minister.MerchantShipCounter(), interval);
        SetCargo(power, 10, 10);
        minister.PlaceBids();
        EXPECT_EQ(interior->MerchantShipRequest(), minister.MerchantShipClass());
        EXPECT_EQ(minister.MerchantShipCounter(), 0);
        // A phase with room left counts nothing.
        minister.EndTrade();
        EXPECT_EQ(minister.MerchantShipCounter(), 0);
    }
}

// Every personality with the same stocks, prices, cargo and seed.
class Personalities : public ForeignMinisters {
protected:
    struct Good {
        int16_t commodity, price, stock;
    };
    // Together with a fixed seed this table decides the expected rows of the tests below; a
    // changed price or stock can change priorities, offers and deals at once.
    static constexpr std::array<Good, 10> kGoodsHeld = {{{kCotton, 100, 5},
                                                          {kWool, 120, 3},
                                                          {kTimber, 90, 4},
                                                          {kCoal, 110, 2},
                                                          {kIron, 95, 6},
                                                          {kOil, 200, 1},
                                                          {kClothing, 900, 8},
                                                          {kFurniture, 1000, 3},
                                                          {kHardware, 800, 20},
                                                          {kArms, 1600, 30}}};
    Personalities() {
        // The base constructor has already built the game and installed the market, so the prices
        // go to the recording market.
        for (const Good& good : kGoodsHeld) market->SetPrice(good.commodity, good.price);
    }
    static void Stock(TGreatPower* power) {
        // Clears everything first, since the power starts with stocks of its own that would sway
        // the choices.
        for (int16_t c = 0; c < kCommodityCount; ++c) power->SetStock(c, 0);
        for (const Good& good : kGoodsHeld) power->SetStock(good.commodity, good.stock);
    }
};

TEST_F(Personalities, EachChoosesItsPrioritiesOffersAndPurchases) {
    using Deal = RecordingMarket::Deal;
    struct Expected {
        std::array<int16_t, 4> priorities;
        std::array<int16_t, 4> offers; // clothing, furniture, hardware, arms
        std::vector<Deal> deals;
    };
    SeedGameRandom(11);
    // Reads the first number of seed 11 from a copy. The same seed is set again before each
    // personality places its bids, so one draw serves for all three fibre and mineral choices,
    // each by its own rule: odd or even for one, upper or lower half for the others.
    TRuntimeRandom draws = GameRandomGenerator();
    const int32_t draw = draws.Next();
    const int16_t armsFibre = draw % 2 == 0 ? kWool : kCotton;
    const int16_t diplomatMineral = draw > 16381 ? kIron : kCoal;
    const int16_t orskFibre = draw >= 16382 ? kWool : kCotton;
    // Rows are in order of personality. In the first, 12 cargo gives a cotton allowance of a
    // third, 4, then a coal allowance of half the remaining 8, again 4; the second coal offer
    // finds it spent, and fabric takes the last 4, so iron gets 0. The third row shows plain
    // buying: 5 and 5, then the 2 that still fit. The fourth never takes more than 2 of an offer.
    const std::array<Expected, 6> expected = {{
        {{kTimber, kCoal, kIron, armsFibre},
         {3, 3, 0, 0},
         {{4, kCotton, true}, {4, kCoal, true}, {0, kCoal, true}, {4, kFabric, true}, {0, kIron, true}}},
        {{kIron, kTimber, kCoal, kCotton},
         {0, 3, 0, 2},
         {{5, kCotton, false}, {5, kCoal, false}, {2, kCoal, true}, {0, kFabric, true}, {0, kIron, true}}},
        {{kCotton, kWool, kCoal, kTimber},
         {0, 3, 0, 3},
         {{5, kCotton, false}, {5, kCoal, false}, {2, kCoal, false}, {0, kFabric, false}, {0, kIron, false}}},
        {{kTimber, kCotton, kWool, diplomatMineral},
         {2, 2, 2, 2},
         {{2, kCotton, false}, {2, kCoal, false}, {2, kCoal, false}, {2, kFabric, false}, {2, kIron, false}}},
        {{kCoal, kTimber, kIron, kNoWantedCommodity},
         {2, 2, 2, 3},
         {{0, kCotton, false}, {5, kCoal, false}, {5, kCoal, false}, {0, kFabric, false}, {2, kIron, true}}},
        {{kCoal, kTimber, kIron, orskFibre},
         {0, 0, 12, 3},
         {{1, kCotton, false}, {5, kCoal, false}, {0, kCoal, true}, {0, kFabric, false}, {5, kIron, false}}},
    }};
    for (int16_t personality = 0; personality < kForeignPersonalities; ++personality) {
        TAutoGreatPower* power = WithPersonality(personality);
        TForeignMinister& minister = Minister(power);
        ASSERT_EQ(minister.Personality(), personality);
        const Expected& e = expected[static_cast<size_t>(personality)];
        Stock(power);
        SetCargo(power, 12, 12);
        power->ClearTradeOrders();
        SeedGameRandom(11);
        minister.PlaceBids();
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(minister.ImportPriority(n), e.priorities[static_cast<size_t>(n)]) << personality << " " << n;
            // A list may end early, as in the fifth row; an empty place has no bid to check.
            if (e.priorities[static_cast<size_t>(n)] != kNoWantedCommodity) {
                EXPECT_EQ(power->GetTradeOrder(e.priorities[static_cast<size_t>(n)]), kBuyBid) << personality;
            }
        }
        const std::array<int16_t, 4> goods = {kClothing, kFurniture, kHardware, kArms};
        for (size_t n = 0; n < goods.size(); ++n) {
            // Bids and offers share one order value, and a negative one is no offer, so it is
            // compared as 0.
            EXPECT_EQ(std::max<int16_t>(power->GetTradeOrder(goods[n]), 0), e.offers[n]) << personality << " " << n;
        }
        market->deals.clear();
        // Coal comes twice to show what the first purchase leaves for the second. Fabric is in
        // none of the priority lists, so it shows how each personality treats an offer it did not
        // ask for.
        for (const auto& [commodity, amount] : std::vector<std::pair<int16_t, int16_t>>{
                 {kCotton, 5}, {kCoal, 5}, {kCoal, 5}, {kFabric, 5}, {kIron, 5}}) {
            minister.BuyOffered(8, amount, 100, commodity);
        }
        EXPECT_EQ(market->deals, e.deals) << personality;
    }
}

TEST_F(Personalities, WithOilKnownThePrioritiesTakeOil) {
    // Starts from a technology manager of its own, so each power knows just the oil technology
    // that the loop applies to it.
    auto* techs = new TTechMgr();
    ReplaceGameManager(GameManagerKind::kTech, techs);
    SeedGameRandom(5);
    TRuntimeRandom draws = GameRandomGenerator();
    const int32_t draw = draws.Next();
    const std::array<std::array<int16_t, 4>, 6> expected = {{
        {kOil, kTimber, kCoal, kIron},
        {kIron, kTimber, kCoal, kCotton}, // oil stays dear
        {kCotton, kWool, kOil, kCoal},
        {kTimber, kCoal, kOil, draw % 2 == 0 ? kWool : kCotton},
        {kCoal, kTimber, kOil, kIron},
        {kCoal, kOil, kTimber, draw >= 16382 ? kWool : kCotton},
    }};
    for (int16_t personality = 0; personality < kForeignPersonalities; ++personality) {
        TAutoGreatPower* power = WithPersonality(personality);
        techs->ApplyTech(kOilTechnology, power->Id());
        Stock(power);
        // Drops wishes left from before, so that the priorities come from stocks, prices and the
        // draw alone. They are then chosen directly, without placing bids.
        Minister(power).EndTrade();
        SeedGameRandom(5);
        Minister(power).ChooseImportPriorities();
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(Minister(power).ImportPriority(n), expected[static_cast<size_t>(personality)][static_cast<size_t>(n)])
                << personality << " " << n;
        }
    }
}

TEST_F(Personalities, ArmsAreNeverOfferedBeyondTheStock) {
    // At least two are offered of a tenth of the stock, but not more than there is.
    for (const int16_t personality : {0, 2, 4, 5}) {
        TAutoGreatPower* power = WithPersonality(personality);
        Stock(power);
        // A tenth of 1 rounds down to 0, the minimum raises it to 2, and the stock brings it back
        // to 1. Without that last limit the power would offer arms it doesn't have.
        power->SetStock(kArms, 1);
        SetCargo(power, 12, 12);
        power->ClearTradeOrders();
        // Personality 0 offers no arms in the table above, where this was not set; here it must
        // offer the one it has.
        Minister(power).SetInvolved();
        Minister(power).PlaceBids();
        EXPECT_EQ(power->GetTradeOrder(kArms), 1) << personality;
    }
}

TEST_F(Personalities, APleaseBuyWishIsBoughtByTheBaseRuleWhateverThePersonality) {
    // These two buy no fabric of their own accord in the table above, so the 3 bought here are due
    // to the wish. The second offer finds the wish fulfilled and buys 0.
    for (const int16_t personality : {4, 5}) {
        TAutoGreatPower* power = WithPersonality(personality);
        TForeignMinister& minister = Minister(power);
        SetCargo(power, 12, 12);
        minister.EndTrade();
        minister.PleaseBuy(kFabric, 3);
        EXPECT_TRUE(power->ImportWanted(kFabric));
        market->deals.clear();
        minister.BuyOffered(8, 5, 100, kFabric);
        minister.BuyOffered(8, 5, 100, kFabric);
        const std::vector<RecordingMarket::Deal> expected = {{3, kFabric, false}, {0, kFabric, false}};
        EXPECT_EQ(market->deals, expected) << personality;
    }
}

// The arms minister's allowance in two games run one after the other in this process.
TEST(ArmsForeignMinister, OneAllowancePerTurnAThirdTheFirstTimeThenHalfInEveryGame) {
    for (int game = 0; game < 2; ++game) {
        // The first game is destroyed at the end of its pass, before the second is built. A count
        // kept anywhere but in the minister would survive into the second game and make its first
        // allowance a half, 6, where a third, 4, is expected.
        auto run = std::make_unique<ForeignGame>();
        run->Build();
        TAutoGreatPower* power = ForeignGame::WithPersonality(0);
        auto& minister = dynamic_cast<TArmsForeignMinister&>(ForeignGame::Minister(power));
        EXPECT_EQ(minister.AllowancesSet(0), 0) << "a new game starts afresh: " << game;
        ForeignGame::SetCargo(power, 12, 12);
        minister.PlaceBids();
        run->market->deals.clear();
        // The allowance is 12 / 3 = 4. The first offer of 2 leaves 2 of it, the second buys those
        // and closes the order, and the third finds nothing. All three draw on one allowance, so
        // the count goes up by 1 only.
        minister.BuyOffered(8, 2, 100, kCoal); // the first coal offer: a third of 12
        minister.BuyOffered(8, 5, 100, kCoal); // the rest of the same allowance
        minister.BuyOffered(8, 5, 100, kCoal); // nothing is left of it
        std::vector<RecordingMarket::Deal> expected = {{2, kCoal, false}, {2, kCoal, true}, {0, kCoal, true}};
        EXPECT_EQ(run->market->deals, expected) << game;
        EXPECT_EQ(minister.AllowancesSet(0), 1);

        // The record carries the counts (after the base record, little-endian), so a
        // loaded game goes on with half.
        const StreamBytes record = RecordOf(minister);
        // 136 bytes of base record and two counts of four bytes each, at 136 and 140.
        ASSERT_EQ(record.size(), 144U);
        EXPECT_EQ(record[136], 1);
        EXPECT_EQ(record[140], 0);
        MemoryBlockStream block;
        block.Open(record);
        OwnedMinister read(ReadMinister(block.Stream(), kForeignMinisterKind, power));
        EXPECT_EQ(RecordOf(*read), record);

        // The next turn: half of the cargo left.
        ForeignGame::SetCargo(power, 12, 12);
        minister.PlaceBids();
        run->market->deals.clear();
        // Half of 12 allows 6 of the 7 coal and closes the order. Of the 6 cargo left, timber may
        // take half, 3, so its single unit fits and the order stays open. Two more allowances
        // bring the count from 1 to 3.
        minister.BuyOffered(8, 7, 100, kCoal);
        minister.BuyOffered(8, 1, 100, kTimber); // its own allowance: half again
        expected = {{6, kCoal, true}, {1, kTimber, false}};
        EXPECT_EQ(run->market->deals, expected) << game;
        EXPECT_EQ(minister.AllowancesSet(0), 3);
    }
}

// --- the saved record --------------------------------------------------------------------------

TEST_F(ForeignMinisters, EveryPersonalitysRecordReadsBackAndABadOneChangesNothing) {
    for (int16_t personality = 0; personality < kForeignPersonalities; ++personality) {
        TAutoGreatPower* power = WithPersonality(personality);
        TForeignMinister& minister = Minister(power);
        SetCargo(power, 12, 12);
        // The calls from here to SpendSurplus give the record varied contents, so that a field
        // lost or swapped in saving has a value that shows it.
        minister.PleaseBuy(kIron, 3);
        minister.SetWanted(kSteel, 4);
        minister.SetInvolved();
        minister.PlaceBids();
        minister.BuyOffered(8, 1, 100, kCoal);
        minister.BuyOffered(8, 1, 100, kTimber);
        power->SetCash(30000);
        Diplomacy().SetContact(kContactEmbassy, power->Id(), 14);
        minister.SpendSurplus();
        const StreamBytes record = RecordOf(minister);
        // Personality 0 adds its two allowance counts and personality 4 adds four bytes; both
        // follow the common 136 bytes, so the offsets used below hold for all six.
        const size_t extra = personality == 0 ? 8U : personality == 4 ? 4U : 0U;
        ASSERT_EQ(record.size(), 2U + 14U + 34U + 8U + 4U + 28U + 46U + extra) << personality;
        EXPECT_EQ(record[0], personality);
        EXPECT_EQ(record[2], kSteel) << "the wanted commodity, little-endian";
        EXPECT_EQ(record[16 + 2 * kIron], 0) << "please-buy, big-endian";
        EXPECT_EQ(record[16 + 2 * kIron + 1], 3);

        MemoryBlockStream block;
        block.Open(record);
        OwnedMinister read(ReadMinister(block.Stream(), kForeignMinisterKind, power));
        // The class is not passed to ReadMinister; it follows from the personality number at the
        // start of the record.
        EXPECT_EQ(read->GetRuntimeClass(), minister.GetRuntimeClass());
        EXPECT_EQ(RecordOf(*read), record) << personality;

        // Out-of-range fields and a short record are refused; the minister keeps its own.
        const std::vector<std::pair<size_t, uint8_t>> faults = {
            {2, 23},             // wanted commodity
            {6, 2},              // involved flag
            {12, 0},             // interval 0
            {14, 14},            // ship class
            {51, 17},            // an import priority (low byte of the first)
            {58, 2},             // the setting
            {65, 2},             // a first-offer flag (low byte of the first)
            {90, 0x80},          // a negative subsidy (high byte of the first)
        };
        // One byte is changed in a fresh copy each time, so the refusal can only be due to that
        // field. The same minister is read into throughout and must still equal the record:
        // ReadFrom has to check all fields before it keeps any.
        for (const auto& [at, value] : faults) {
            StreamBytes bad = record;
            bad[at] = value;
            block.Open(bad);
            ExpectStreamFailure(kStreamParameterError, [&] { read->ReadFrom(block.Stream()); });
            EXPECT_EQ(RecordOf(*read), record) << personality << " at " << at;
        }
        // Even a single missing byte at the very end must be refused after the rest has been read,
        // again without leaving the minister half changed.
        StreamBytes shortRecord(record.begin(), record.end() - 1);
        block.Open(shortRecord);
        EXPECT_ANY_THROW(read->ReadFrom(block.Stream()));
        EXPECT_EQ(RecordOf(*read), record) << personality;
    }
}

} // namespace

} // namespace foreign_minister_test
