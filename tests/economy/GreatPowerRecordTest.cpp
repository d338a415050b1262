// A great power's own state: what a new power starts with, its saved record (read back
// whole, the fields older files lack, the checks that refuse a bad record and leave the
// power as it was), its network turn state, and the city's part of its turn.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../framework/MemoryStreamSupport.h"
#include "../map/WorldTestSupport.h"
#include "../support/PhaseHarness.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "map/HexGeometry.h"
#include "map/Town.h"
#include "map/Unit.h"

namespace great_power_record_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The great power with its saved fields open to the test.
class OpenPower : public TGreatPower {
public:
    using TGreatPower::fArriving;
    using TGreatPower::fCargoLeft;
    using TGreatPower::fCommittedGrants;
    using TGreatPower::fCredit;
    using TGreatPower::fDebtTurns;
    using TGreatPower::fFinishedGoodsSold;
    using TGreatPower::fIdleTurns;
    using TGreatPower::fInterestPaid;
    using TGreatPower::fInterestStep;
    using TGreatPower::fLedger;
    using TGreatPower::fLedgerIncome;
    using TGreatPower::fMilitaryTransport;
    using TGreatPower::fPurchases;
    using TGreatPower::fSales;
    using TGreatPower::fTradeNotices;
    using TGreatPower::fTraded;
};

// Runs the object's own WriteTo against a memory stream and returns the bytes it left there. Two
// powers are compared by comparing these byte strings, so a saved field that reads back changed
// shows as a difference.
Bytes Write(TObject& object) {
    MemoryBlockStream memory;
    memory.Open();
    object.WriteTo(memory.Stream());
    return memory.Written();
}

// Reads the record at the file version; false when it was refused.
bool Read(TObject& object, const Bytes& bytes, int32_t version = -1) {
    MemoryBlockStream memory;
    memory.Open(bytes);
    // The file version is a global that the readers consult, so it is set just for this read and
    // put back on both ways out. A version left standing here would make the next Read or ReadFrom
    // in the test take the current layout for an old one. An exception other than TFailure leaves
    // this function without the reset, and then the fixture's destructor does it.
    gStreamVersion = version;
    try {
        object.ReadFrom(memory.Stream());
    } catch (const TFailure&) {
        gStreamVersion = -1;
        return false;
    }
    gStreamVersion = -1;
    return true;
}

// Stores the value low byte first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF. The cast to
// unsigned keeps the right shift from depending on the sign. The four bytes from the offset must
// already exist, since the vector is not grown.
void PutLong(Bytes& b, size_t at, int32_t v) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Whatever follows the cut moves down by count bytes, so an offset taken in the newest layout is
// wrong for later fields after an earlier cut. The tests therefore cut from the back to the front,
// or correct the offset by what has already gone.
void Erase(Bytes& b, size_t at, size_t count) {
    b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + count));
}

// Where the great power's fields lie after the country record.
constexpr size_t kHumanAt = 0;
// The committed grants, four bytes in the newest layout with the low half first. Files up to
// version 43 are made here by cutting the two bytes at offset 14, which leaves the low 16 bits.
constexpr size_t kGrantsAt = 12;
// Counted in the newest layout. Once the grants have lost their upper two bytes the idle turns
// start at 338, which is why the version 22 record below subtracts 2.
constexpr size_t kIdleTurnsAt = 340;
constexpr size_t kPresenceAt = 2111; // with every list empty
// Counted from the start of the city's record, which begins one byte after the presence byte.
constexpr size_t kCityProductionIndexAt = 504; // in the city's record
// What follows the city: towns, civilians, war targets, credit .. turn done, events and
// the two cumulative counters.
constexpr size_t kTailSize = 130;
// The tail begins with the town count, and with no towns the civilian count follows four bytes
// later, 126 from the end. Both distances hold only for a power with neither towns nor civilians,
// because their records would lie in between.
constexpr size_t kTownCountFromEnd = kTailSize;
// The distances from here on count back from the end of a newest record, so the lengths of the
// lists and of the city before them do not matter. Credit takes bytes 30 to 27 from the end, and
// the one-byte interest step follows at 26.
constexpr size_t kCreditFromEnd = 30;
constexpr size_t kInterestStepFromEnd = 26;
constexpr size_t kDebtTurnsFromEnd = 21;
constexpr size_t kTurnDoneFromEnd = 16;

// Shared ground for the record tests: a simulation at a fixed difficulty, a world for towns and
// units to stand in, and the stream version set to the newest before and after each test. The
// version is global, so without the reset a test that ended early could change what the next one
// reads.
class GreatPowerRecord : public ::testing::Test {
protected:
    GreatPowerRecord() {
        h.Sim().SetDifficulty(2);
        gStreamVersion = -1;
    }
    ~GreatPowerRecord() override { gStreamVersion = -1; }

    // The length of the country record of a power of this id.
    size_t CountryRecordSize(int16_t id) {
        // A great power's record begins with its country record, so the length of a bare country's
        // record is the offset at which the power's own fields start. The country is given the
        // same id so that its record matches the one inside the power's.
        TCountry country;
        country.Init(id);
        return Write(country).size();
    }

    // The members are built in this order and destroyed in reverse, so the strings are there
    // before the harness and the world and outlast them both.
    TestStrings strings{{}};
    PhaseHarness h;
    WorldFixture world;
};

TEST_F(GreatPowerRecord, NewPowerStartsWithItsCityCreditAndNoPolicies) {
    OpenPower power;
    // The second argument decides who plays the power: 1 gives a human one, while 2 here and 0 in
    // the refusal tests do not.
    power.Init(2, 1);
    EXPECT_TRUE(power.IsHuman());
    ASSERT_NE(power.City(), nullptr);
    // The city points back at its owner. The reading tests check the same link, because a city
    // read from a file has to be tied to the new power and not to the one that was saved.
    EXPECT_EQ(power.City()->Power(), &power);
    ASSERT_NE(power.Towns(), nullptr);
    EXPECT_EQ(power.Towns()->GetCount(), 0);
    EXPECT_EQ(power.Credit(), 20000);
    EXPECT_EQ(power.fInterestStep, 12);
    EXPECT_EQ(power.fDebtTurns, 0);
    EXPECT_EQ(power.TransportCapacity(), 15);
    EXPECT_EQ(power.fMilitaryTransport, 15);
    EXPECT_TRUE(power.IsTurnDone());
    for (int16_t c = 0; c < kCountryCount; ++c) {
        EXPECT_EQ(power.DiplomacyPolicy(c), kNoPolicy) << c;
        // A grant of -1 stands for no grant. It differs from a grant of 0, which is a value a
        // power can hold and save.
        EXPECT_EQ(power.GrantTo(c), -1) << c;
    }
    for (int16_t kind = 0; kind < kRewardKinds; ++kind) {
        EXPECT_EQ(power.RewardState(kind), 0) << kind;
        EXPECT_EQ(power.RewardValue(kind), -1) << kind;
    }

    OpenPower computer;
    computer.Init(3, 2);
    EXPECT_FALSE(computer.IsHuman());
}

TEST_F(GreatPowerRecord, ReadsBackWholeWithItsCityAndWithoutItsHistory) {
    // Gives the fields values that differ from those of a new power, so that a field lost on the
    // way back cannot pass by holding its starting value.
    OpenPower power;
    power.Init(4, 1);
    power.SetCash(1234);
    power.fCommittedGrants = 40000; // above 16 bits: kept whole
    power.fCargoLeft = 7;
    power.SetSupply(kCoal, 9);
    power.SetTransport(kCoal, 5);
    power.fIdleTurns[3] = 2;
    power.fArriving[kIron] = 6;
    power.fTraded[kSteel] = -4;
    power.fSales = 900;
    power.fPurchases = -300;
    power.fLedger[2][kArms] = 4500;
    // Granting reward 7 with the value 3 leaves its state at the character '2', not the number 2,
    // and its value at 3. Both are checked on the copy.
    power.GrantReward(7, 3);
    power.SetPolicyValue(9, kProposeEmbassy);
    // The recurring mark is a bit set in the same 16 bits as the amount of 200, so the two are
    // saved as one number.
    power.SetGrantValue(10, static_cast<int16_t>(kGrantRecurring | 200));
    power.SetWarTarget(5);
    power.ReceiveOffer(1, kProposeAlliance);
    power.AddDiplomacyNotice(6, kInvite);
    const int16_t notice[5] = {1, 8, 3, kCoal, 120};
    power.fTradeNotices[kCoal].AppendCopy(notice);
    power.fCredit = 15000;
    power.fInterestStep = 14;
    power.fInterestPaid = 88;
    power.fDebtTurns = 3;
    power.fMilitaryTransport = 4;
    power.SetTurnDone(false);
    power.fFinishedGoodsSold = 31;
    power.fLedgerIncome = 7700;
    power.City()->SetStock(kSteel, 12);
    // History is kept in memory but is not part of the record: the event added here must be
    // missing from the copy, whose history count is expected to be 0.
    power.RecordHistoryEvent(3, 1, 2);
    const Bytes saved = Write(power);

    OpenPower copy;
    ASSERT_TRUE(Read(copy, saved));
    // Writing the copy again compares the whole record at once. The checks by name after it tell
    // which value is meant, and they cover what the bytes cannot show, such as the city's link to
    // its owner.
    EXPECT_EQ(Write(copy), saved);
    EXPECT_EQ(copy.Id(), 4);
    EXPECT_EQ(copy.Cash(), 1234);
    EXPECT_EQ(copy.fCommittedGrants, 40000);
    EXPECT_EQ(copy.GetTransport(kCoal), 5);
    // Coal is the one commodity given a transport order, 5 units, so the transport in use comes to
    // 5 as well.
    EXPECT_EQ(copy.TransportUsed(), 5);
    EXPECT_EQ(copy.fLedger[2][kArms], 4500);
    EXPECT_EQ(copy.RewardState(7), '2');
    EXPECT_EQ(copy.RewardValue(7), 3);
    EXPECT_TRUE(copy.HasWarTarget(5));
    EXPECT_EQ(copy.ReceivedOfferAt(0).code, kProposeAlliance);
    EXPECT_EQ(copy.NoticeAt(0).country, 6);
    EXPECT_EQ(copy.fTradeNotices[kCoal].GetCount(), 1);
    EXPECT_FALSE(copy.IsTurnDone());
    ASSERT_NE(copy.City(), nullptr);
    EXPECT_EQ(copy.City()->Power(), &copy);
    EXPECT_EQ(copy.City()->Stock(kSteel), 12);
    EXPECT_EQ(copy.History().GetCount(), 0);
    // An action standing in a saved game was paid for when chosen: dropping it refunds the
    // fee (the power written had it set without one, and would refund nothing).
    EXPECT_TRUE(copy.SetDiplomacyPolicy(9, kNoPolicy));
    EXPECT_EQ(copy.Cash(), 1234 + kEmbassyFee);
    EXPECT_TRUE(power.SetDiplomacyPolicy(9, kNoPolicy));
    EXPECT_EQ(power.Cash(), 1234);
}

// The notice, offer and trade-notice lists read back in the order they were kept, however
// their records lie in memory; a list record of another record size is refused.
TEST_F(GreatPowerRecord, ItsRecordListsReadBackInTheirOwnOrder) {
    OpenPower power;
    power.Init(4, 1);
    // The values are scrambled on purpose: offer codes step by 5 modulo 8 (0, 5, 2, 7, 4, 1, 6, 3)
    // and notice countries by 11 modulo 23 (0, 11, 22, 10, 21). Neither rises nor falls steadily,
    // so a list that came back sorted or reversed would differ from the one written.
    for (int16_t i = 0; i < 40; ++i) {
        power.ReceiveOffer(static_cast<int16_t>(i % 7), static_cast<int16_t>(kInvite + (i * 5) % 8));
        power.AddDiplomacyNotice(static_cast<int16_t>((i * 11) % 23), static_cast<int16_t>(kInvite + i % 8));
        const int16_t notice[5] = {static_cast<int16_t>(i % 3), static_cast<int16_t>(7 + i % 16), i, kArms,
                                   static_cast<int16_t>(900 - i)};
        power.fTradeNotices[kArms].AppendCopy(notice);
    }
    const Bytes saved = Write(power);
    OpenPower copy;
    ASSERT_TRUE(Read(copy, saved));
    EXPECT_EQ(Write(copy), saved);
    for (int32_t i = 0; i < 40; ++i) {
        // Offers and notices are counted from 0 here, whereas the town, civilian and trade-notice
        // lists are counted from 1.
        EXPECT_EQ(copy.ReceivedOfferAt(i).code, power.ReceivedOfferAt(i).code) << i;
        EXPECT_EQ(copy.NoticeAt(i).country, power.NoticeAt(i).country) << i;
    }

    TRecordList list;
    list.SetRecordSize(4);
    MemoryBlockStream memory;
    // The header says records of 2 bytes and a count of 1, and the bytes 9 9 are that record. The
    // list was set up for records of 4 bytes, so it must throw and stay empty instead of taking
    // bytes of the wrong length.
    memory.Open({2, 0, 1, 0, 0, 0, 9, 9}); // records of 2 bytes
    EXPECT_THROW(list.ReadFrom(memory.Stream()), TFailure);
    EXPECT_EQ(list.GetCount(), 0);
}

// Files older than the newest lack fields, which keep their constructed values; the
// committed grants come as their low 16 bits.
TEST_F(GreatPowerRecord, OlderFilesLeaveTheFieldsTheyLackAtTheirStart) {
    OpenPower power;
    power.Init(1, 1);
    power.fCommittedGrants = 1000;
    power.fIdleTurns[2] = 5;
    power.fFinishedGoodsSold = 12;
    power.fLedgerIncome = 34;
    const Bytes newest = Write(power);
    const size_t c = CountryRecordSize(1);

    // The amount 1000 is 0x03E8, stored as E8 03 00 00. Cutting the last two bytes leaves E8 03,
    // which a version 43 reader takes as the whole amount.
    Bytes v43 = newest;
    Erase(v43, c + kGrantsAt + 2, 2); // the committed grants as 16 bits
    OpenPower read43;
    ASSERT_TRUE(Read(read43, v43, 43));
    EXPECT_EQ(read43.fCommittedGrants, 1000);
    EXPECT_EQ(read43.fFinishedGoodsSold, 12);

    Bytes v37 = v43;
    // The two cumulative counters close the record, eight bytes in all. Cutting them first moves
    // nothing in front of them, so the next offset still counts from the start.
    Erase(v37, v37.size() - 8, 8);
    // From the newest presence offset, 2 goes off for the grant bytes already cut, 1 is added to
    // step over the presence byte, and 504 leads into the city's record.
    Erase(v37, c + kPresenceAt - 2 + 1 + kCityProductionIndexAt, 4); // the city's, from version 40
    OpenPower read37;
    ASSERT_TRUE(Read(read37, v37, 37));
    EXPECT_EQ(read37.fFinishedGoodsSold, 0);
    EXPECT_EQ(read37.fLedgerIncome, 0);
    EXPECT_EQ(read37.fIdleTurns[2], 5);

}

// Before the presence byte a colony's record holds no city, and an independent power's holds
// its ministers first (which this game cannot read yet: refused).
TEST_F(GreatPowerRecord, BeforeThePresenceByteAColonyHasNoCityAndOlderFilesNoIdleTurns) {
    OpenPower colony;
    colony.Init(1, 1);
    // Having an overlord makes this power a colony, and that decides how a file without the
    // presence byte is understood: no ministers and no city come before the towns.
    colony.SetOverlord(102);
    colony.fIdleTurns[2] = 5;
    Bytes v28 = Write(colony);
    const size_t c = CountryRecordSize(1);
    Erase(v28, v28.size() - 8, 8);                                  // no cumulative counters
    // Cuts from the presence byte up to the town count. The counters are already gone, so the tail
    // is now 130 - 8 = 122 bytes long and starts at size - 122. The grants are cut afterwards,
    // because doing it first would shift the presence offset by 2.
    Erase(v28, c + kPresenceAt, v28.size() - kTailSize + 8 - (c + kPresenceAt)); // no byte, no city
    Erase(v28, c + kGrantsAt + 2, 2);
    OpenPower read;
    // The reader is set up with a city of its own, so the null city expected below shows that the
    // read took it away. A power that was only constructed would not prove that.
    read.Init(1, 1);
    ASSERT_TRUE(Read(read, v28, 28));
    EXPECT_EQ(read.City(), nullptr);
    EXPECT_EQ(read.Overlord(), 102);
    EXPECT_EQ(read.fIdleTurns[2], 5);

    Bytes v22 = v28;
    // The idle turns fill 46 bytes, and leaving them out gives the version 22 layout. The value 5
    // held by the saved colony must then come back as the starting 0.
    Erase(v22, c + kIdleTurnsAt - 2, 46);
    OpenPower read22;
    read22.Init(1, 1);
    ASSERT_TRUE(Read(read22, v22, 22));
    EXPECT_EQ(read22.fIdleTurns[2], 0);
    EXPECT_EQ(read22.City(), nullptr);

    OpenPower independent;
    independent.Init(1, 1);
    Bytes b = Write(independent);
    Erase(b, b.size() - 8, 8);
    b.erase(b.begin() + static_cast<long>(c + kPresenceAt)); // the ministers would come here
    Erase(b, c + kGrantsAt + 2, 2);
    OpenPower target;
    target.Init(1, 1);
    EXPECT_FALSE(Read(target, b, 28));
    // The target had a city from Init, and it must still be there, since the refusal comes before
    // anything is replaced.
    EXPECT_NE(target.City(), nullptr);
}

TEST_F(GreatPowerRecord, BadRecordsAreRefusedAndThePowerKeepsWhatItHad) {
    OpenPower source;
    source.Init(3, 1);
    const Bytes good = Write(source);
    const size_t c = CountryRecordSize(3);
    // One damaged spot in an otherwise good record. With fromEnd set, the offset counts back from
    // the end: the turn-done flag sits at size - 16. The width is 4 for a number stored low byte
    // first and 1 for a single byte.
    struct Bad {
        const char* what;
        size_t at;
        bool fromEnd;
        int32_t value;
        int width;
    };
    // The damage is spread from the first field after the country record to the events near the
    // end, so refusals are tried both before and after the city has been read. The presence bytes
    // 0x09 and 0x18 share one bit and each add another.
    const Bad cases[] = {
        {"human flag 5", c + kHumanAt, false, 5, 4},
        {"a minister present", c + kPresenceAt, false, 0x09, 1},
        {"an unknown presence bit", c + kPresenceAt, false, 0x18, 1},
        {"a town missing", kTownCountFromEnd, true, 1, 4},
        {"a negative town count", kTownCountFromEnd, true, -1, 4},
        {"a civilian missing", kTownCountFromEnd - 4, true, 1, 4},
        {"a negative civilian count", kTownCountFromEnd - 4, true, -1, 4},
        {"a negative credit", kCreditFromEnd, true, -1, 4},
        {"interest step 3", kInterestStepFromEnd, true, 3, 1},
        {"interest step 51", kInterestStepFromEnd, true, 51, 1},
        {"debt turns -1", kDebtTurnsFromEnd, true, -1, 1},
        {"debt turns 7", kDebtTurnsFromEnd, true, 7, 1},
        {"turn done 2", kTurnDoneFromEnd, true, 2, 4},
        {"a turn-start event", 12, true, 1, 4},
    };
    for (const Bad& bad : cases) {
        Bytes b = good;
        const size_t at = bad.fromEnd ? b.size() - bad.at : bad.at;
        if (bad.width == 1) {
            b[at] = static_cast<uint8_t>(bad.value);
        } else {
            PutLong(b, at, bad.value);
        }
        OpenPower target;
        // The target differs from the saved power in its human flag and its cash. The flag is the
        // first of the power's own fields, so a reader that stored values as it went would turn
        // the target human before reaching the damage.
        target.Init(3, 0);
        target.SetCash(77);
        // The pointer is kept to show that the very same city object survives, not a rebuilt one
        // with equal contents.
        TCity* city = target.City();
        EXPECT_FALSE(Read(target, b)) << bad.what;
        EXPECT_EQ(target.Cash(), 77) << bad.what;
        EXPECT_EQ(target.City(), city) << bad.what;
        EXPECT_FALSE(target.IsHuman()) << bad.what;
    }
    OpenPower cut;
    cut.Init(3, 0);
    // The record ends three bytes short, inside the last counter. Everything before it reads well,
    // so this is the latest point at which a read can still fail and have to leave the power
    // alone.
    EXPECT_FALSE(Read(cut, Bytes(good.begin(), good.end() - 3)));
    // The money lenders' bounds themselves are good.
    for (const int8_t step : {kLowestInterestStep, kHighestInterestStep}) {
        Bytes b = good;
        b[b.size() - kInterestStepFromEnd] = static_cast<uint8_t>(step);
        PutLong(b, b.size() - kCreditFromEnd, 0);
        b[b.size() - kDebtTurnsFromEnd] = static_cast<uint8_t>(kMostDebtTurns);
        OpenPower target;
        target.Init(3, 0);
        ASSERT_TRUE(Read(target, b)) << int{step};
        EXPECT_EQ(target.InterestStep(), step);
        EXPECT_EQ(target.Credit(), 0);
        EXPECT_EQ(target.DebtTurns(), kMostDebtTurns);
    }
}

// The actions, grants and reward states a power can hold read back; any other value
// refuses the record and the power keeps what it had.
TEST_F(GreatPowerRecord, DiplomacyValuesAPowerCannotHoldAreRefused) {
    OpenPower source;
    source.Init(3, 1);
    // These setters store the value directly. The values chosen reach the edges of what is
    // accepted: the largest 16-bit grant, a grant of 0, and for rewards 0 and 1 states above '4',
    // which the other kinds may not have.
    source.SetPolicyValue(4, kProposeEmbassy);
    source.SetPolicyValue(5, kInvite);
    source.SetGrantValue(6, 0x7FFF);
    source.SetGrantValue(7, 0);
    source.SetRewardState(0, static_cast<char>('3' + kHighestRewardLevel));
    source.SetRewardState(1, '3' + 4);
    source.SetRewardState(3, '2');
    source.SetRewardState(7, '4');
    const Bytes good = Write(source);
    OpenPower copy;
    ASSERT_TRUE(Read(copy, good));
    EXPECT_EQ(Write(copy), good);
    EXPECT_EQ(copy.DiplomacyPolicy(4), kProposeEmbassy);
    EXPECT_EQ(copy.GrantTo(6), 0x7FFF);
    EXPECT_EQ(copy.RewardState(0), '3' + kHighestRewardLevel);
    EXPECT_EQ(copy.RewardState(7), '4');

    // Where the actions (23 x 2 BE), the grants (23 x 2 BE) and the reward states (13 bytes)
    // lie after the country record.
    const size_t c = CountryRecordSize(3);
    const size_t policyAt = c + 18;
    const size_t grantAt = c + 64;
    const size_t rewardAt = c + 1958;
    // Joins two bytes with the high one first, the order in which actions and grants are stored:
    // 7F FF gives 0x7FFF. The four-byte numbers patched elsewhere run the other way.
    const auto shortAt = [&good](size_t at) { return static_cast<int16_t>(good[at] << 8 | good[at + 1]); };
    // Makes sure that the offsets point at the fields meant before anything is damaged. With a
    // wrong offset the record might still be refused, but for some other reason, and the cases
    // would prove nothing.
    ASSERT_EQ(shortAt(policyAt + 2 * 4), kProposeEmbassy);
    ASSERT_EQ(shortAt(grantAt + 2 * 6), 0x7FFF);
    ASSERT_EQ(good[rewardAt + 7], '4');
    struct Bad {
        const char* what;
        size_t at;
        int value;
        int width; // 2: a big-endian short, 1: a byte
    };
    const Bad cases[] = {
        {"action 300", policyAt + 2 * 4, 300, 2},
        {"action 309", policyAt + 2 * 4, 309, 2},
        {"action 0", policyAt, 0, 2},
        {"action -2", policyAt + 2 * 22, -2, 2},
        {"grant -2", grantAt + 2 * 6, -2, 2},
        {"grant -32768", grantAt, -32768, 2},
        {"reward state '1'", rewardAt + 2, '1', 1},
        {"reward state '5' of kind 2", rewardAt + 2, '5', 1},
        {"reward state '5' of kind 7", rewardAt + 7, '5', 1},
        {"reward 0 above the highest level", rewardAt, '3' + kHighestRewardLevel + 1, 1},
        {"reward 1 state 0x80", rewardAt + 1, 0x80, 1},
    };
    for (const Bad& bad : cases) {
        Bytes b = good;
        if (bad.width == 1) {
            b[bad.at] = static_cast<uint8_t>(bad.value);
        } else {
            // Going through the unsigned 16-bit type gives a negative value its two's complement
            // bytes: -2 is written as FF FE, and 300 as 01 2C.
            b[bad.at] = static_cast<uint8_t>(static_cast<uint16_t>(bad.value) >> 8);
            b[bad.at + 1] = static_cast<uint8_t>(bad.value);
        }
        OpenPower target;
        target.Init(3, 0);
        // Different from the values in the saved record (an embassy and 0x7FFF), so a value taken
        // over from the refused record could not be mistaken for the one kept.
        target.SetPolicyValue(4, kProposePeace);
        target.SetGrantValue(6, 100);
        EXPECT_FALSE(Read(target, b)) << bad.what;
        EXPECT_EQ(target.DiplomacyPolicy(4), kProposePeace) << bad.what;
        EXPECT_EQ(target.GrantTo(6), 100) << bad.what;
        EXPECT_FALSE(target.IsHuman()) << bad.what;
    }
}

// The civilians of a power's list: kind and tile.
std::vector<std::pair<int16_t, int16_t>> CiviliansOf(TGreatPower& power) {
    std::vector<std::pair<int16_t, int16_t>> found;
    // The list counts from 1, so the loop runs up to and including the count. Casting to a
    // reference throws if an entry is not a civilian, which fails the test.
    for (int32_t i = 1; i <= power.Civilians().GetCount(); ++i) {
        const auto& unit = dynamic_cast<const TCivUnit&>(*power.Civilians().At(i));
        found.emplace_back(unit.Kind(), unit.Location());
    }
    return found;
}

bool StandsOn(TMapMgr& map, int tile, const TObject* unit) {
    // Follows the chain of civilians hanging from the tile and compares addresses, so an equal
    // unit of another power on the same tile does not count. This checks the map's side of the
    // placement; the unit's own Location is checked separately.
    for (const TCivUnit* on = map.GetTile(tile)->fCivilians; on != nullptr; on = on->NextOnTile()) {
        if (on == unit) return true;
    }
    return false;
}

// A power of the game's table with three towns and two civilians.
class PowerWithLand : public GreatPowerRecord {
protected:
    static constexpr int16_t kId = 4;
    PowerWithLand() {
        power.Init(kId, 1);
        // The power has to be in the game's table before the units are made: a unit's Init is
        // given just the owner's id, and nothing else here adds the unit to the power's civilians,
        // which are used a few lines below.
        SetCountryObject(kId, &power);
        for (const auto& [name, tile, port] : {std::tuple{"Capital", 300, true}, std::tuple{"Depot", 410, false},
                                               std::tuple{"Harbour", 520, true}}) {
            auto* town = new TTown();
            town->Init(name, static_cast<int16_t>(tile), port, kId);
            power.Towns()->AddTail(town);
        }
        for (const auto& [kind, tile] : {std::pair{kEngineerKind, 301}, std::pair{kMinerKind, 302}}) {
            auto* unit = new TCivUnit();
            unit->Init(kind, static_cast<int16_t>(tile), kId);
        }
        dynamic_cast<TCivUnit&>(*power.Civilians().At(1)).SetOrder(10, 301);
    }
    // Takes the power out of the table while it still exists. It is a member, destroyed right
    // after this body, and the table would otherwise keep a pointer to a dead object.
    ~PowerWithLand() override { SetCountryObject(kId, nullptr); }

    OpenPower power;
};

TEST_F(PowerWithLand, TownsAndCiviliansReadBackWithTheCapitalTownAndTheTiles) {
    const Bytes saved = Write(power);
    OpenPower copy;
    ASSERT_TRUE(Read(copy, saved));
    EXPECT_EQ(Write(copy), saved);
    ASSERT_EQ(copy.Towns()->GetCount(), 3);
    const auto& first = dynamic_cast<const TTown&>(*copy.Towns()->At(1));
    EXPECT_EQ(std::string(first.Name()), "Capital");
    // The capital town must be the copy's own first town, compared by address, so the link has to
    // be made anew after the towns are read.
    EXPECT_EQ(copy.City()->CapitalTown(), &first);
    EXPECT_EQ(std::string(dynamic_cast<const TTown&>(*copy.Towns()->At(3)).Name()), "Harbour");
    EXPECT_EQ(CiviliansOf(copy), (std::vector<std::pair<int16_t, int16_t>>{{kEngineerKind, 301}, {kMinerKind, 302}}));
    EXPECT_EQ(dynamic_cast<const TCivUnit&>(*copy.Civilians().At(1)).TurnsLeft(), 2);
    // The saved power is still alive with its units on the same tiles, so the chain may hold units
    // of both. The search is for the copy's own objects.
    EXPECT_TRUE(StandsOn(world.fMap, 301, copy.Civilians().At(1)));
    EXPECT_TRUE(StandsOn(world.fMap, 302, copy.Civilians().At(2)));
}

TEST_F(PowerWithLand, BadTownOrCivilianRefusesTheRecordAndKeepsTheLists) {
    const Bytes good = Write(power);
    // From the end: the civilians' count and their two 20-byte records come before the tail
    // that follows the civilians (war targets .. counters); the towns' 88-byte records before.
    const size_t afterCivilians = kTailSize - 8;
    // Counting back from the end: 122 bytes follow the civilians, each civilian takes 20, and
    // their count takes 4. The second civilian thus starts at size - 142, the count at size - 166,
    // and the third town 88 bytes before that.
    const size_t secondCivilianAt = good.size() - afterCivilians - 20;
    const size_t civilianCountAt = good.size() - afterCivilians - 44;
    const size_t thirdTownAt = civilianCountAt - 88;
    struct Bad {
        const char* what;
        size_t at;
        int16_t value;
    };
    // The damage is in the last town or the last civilian, so good ones have been read before it
    // and must be dropped again. Tile 6480 is 0x1950 and goes in as 50 19.
    const Bad cases[] = {
        {"a civilian on tile 6480", secondCivilianAt + 2, 6480},
        {"a civilian of another power", secondCivilianAt + 6, 5},
        {"a town of another power", thirdTownAt + 24, 5},
        {"a town beyond the map", thirdTownAt + 16, -1},
    };
    const TObject* held = power.Civilians().At(2);
    for (const Bad& bad : cases) {
        Bytes b = good;
        b[bad.at] = static_cast<uint8_t>(bad.value & 0xFF);
        b[bad.at + 1] = static_cast<uint8_t>((bad.value >> 8) & 0xFF);
        // Reads into the power that was saved, whose towns and units are in use. After the refusal
        // its record, the unit object itself and that unit's place on the tile must be as before.
        EXPECT_FALSE(Read(power, b)) << bad.what;
        EXPECT_EQ(Write(power), good) << bad.what;
        EXPECT_EQ(power.Civilians().At(2), held) << bad.what;
        EXPECT_TRUE(StandsOn(world.fMap, 302, held)) << bad.what;
    }
}

TEST_F(PowerWithLand, TurnStateCarriesTheCountryPartAndTheCivilians) {
    power.SetCash(4321);
    power.SetCapitalTile(300);
    MemoryBlockStream out;
    out.Open();
    power.WriteTurnState(out.Stream());
    Bytes state = out.Written();
    // The fixed part takes 16 bytes, of which the last two are the civilian count, and 20 bytes
    // follow for each of the two civilians: 56 in all.
    ASSERT_EQ(state.size(), 16u + 2 * 20);
    EXPECT_EQ(state[14], 2); // the civilian count

    // This power has the same id as the one in the game's table but is not in the table itself.
    // The civilians read must still end up in its own list.
    OpenPower other;
    other.Init(kId, 0);
    const auto readState = [&](const Bytes& bytes) {
        MemoryBlockStream in;
        in.Open(bytes);
        other.ReadTurnState(in.Stream());
    };
    readState(state);
    EXPECT_EQ(other.Cash(), 4321);
    EXPECT_EQ(other.CapitalTile(), 300);
    EXPECT_EQ(CiviliansOf(other), CiviliansOf(power));
    EXPECT_TRUE(StandsOn(world.fMap, 302, other.Civilians().At(2)));

    // A bad civilian refuses the state: the cash and the civilians stay.
    const TObject* held = other.Civilians().At(1);
    Bytes bad = state;
    // Also changes the country part, which comes ahead of the civilians, so the state holds
    // something that could be taken over before the bad tile is met.
    bad[2] = 9;
    // Past the 16 fixed bytes and the first civilian's 20, the tile lies 2 bytes into the second
    // civilian's record.
    bad[16 + 20 + 2] = 0x50; // tile 0x1950 = 6480 (little-endian)
    bad[16 + 20 + 3] = 0x19;
    EXPECT_THROW(readState(bad), TFailure);
    EXPECT_EQ(other.Cash(), 4321);
    EXPECT_EQ(other.Civilians().At(1), held);
    EXPECT_EQ(other.Civilians().GetCount(), 2);
    bad = state;
    bad[14] = 0xFF; // a count of -1
    bad[15] = 0xFF;
    EXPECT_THROW(readState(bad), TFailure);
}

TEST_F(GreatPowerRecord, PendingShipRewardAddsTwoShipsOfItsClassEachTurn) {
    OpenPower power;
    power.Init(0, 1);
    // A turn before the reward is granted adds nothing. After the grant two turns add 2 ships
    // each, giving 4, and once the state is '3' a further turn leaves the count at 4.
    power.UpdateCityAndRewards();
    EXPECT_EQ(power.City()->fShipCounts[kRewardShipClass], 0);
    power.GrantReward(kRewardShips, -1);
    power.UpdateCityAndRewards();
    power.UpdateCityAndRewards();
    EXPECT_EQ(power.City()->fShipCounts[kRewardShipClass], 4);
    power.SetRewardState(kRewardShips, '3');
    power.UpdateCityAndRewards();
    EXPECT_EQ(power.City()->fShipCounts[kRewardShipClass], 4);
}

} // namespace

} // namespace great_power_record_test
