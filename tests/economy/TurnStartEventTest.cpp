// Turn-start events: a land-sale event shows its message on the map centred on the tile,
// a power fires its events oldest first and then holds none, and the power's saved record
// keeps each event's kind, tile and winner from version 45 on, dropping what an older
// file or a bad value cannot show.

#include "economy/TurnStartEvent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../map/WorldTestSupport.h"
#include "CityFixture.h"
#include "../support/PhaseHarness.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"

namespace turn_start_event_test {

namespace {

using city_test::Bytes;

class CentringHooks : public TestWorldHooks {
public:
    void CentreMapView(int tile) override { centred.push_back(tile); }
    std::vector<int> centred;
};

// A power whose waiting events a test can see.
class EventPower : public TGreatPower {
public:
    using TGreatPower::fTurnStartEvents;

    TLandSaleEvent* Sale(int32_t i) { return dynamic_cast<TLandSaleEvent*>(fTurnStartEvents.At(i)); }
};

TLandSaleEvent* LandSale(int16_t tile, int16_t winner) {
    auto* event = new TLandSaleEvent();
    event->Init(tile, winner);
    return event;
}

constexpr int16_t kSeller = 9;
constexpr int16_t kOtherSeller = 12;
constexpr int16_t kTile = 2345;
constexpr int16_t kOtherTile = 2400;

class TurnStartEvents : public ::testing::Test {
protected:
    TurnStartEvents() {
        for (const auto& [id, name] : {std::pair<int16_t, const char*>{kSeller, "Ruritania"},
                                       {kOtherSeller, "Borduria"},
                                       {1, "Albion"},
                                       {4, "Ostmark"}}) {
            auto* country = new TCountry();
            country->Init(id);
            country->SetName(name);
            SetCountryObject(id, country);
            countries.push_back(id);
        }
        world.fMap.fTiles[kTile].fOwner = kSeller;
        world.fMap.fTiles[kOtherTile].fOwner = kOtherSeller;
        power.Init(2, 1);
        gAutoTurnCount = 0;
        gStreamVersion = -1;
        h.services.TakeLog();
    }
    ~TurnStartEvents() override {
        gAutoTurnCount = 0;
        gStreamVersion = -1;
        for (const int16_t id : countries) {
            TObject* country = Country(id);
            SetCountryObject(id, nullptr);
            FreeObject(country);
        }
    }

    Bytes Write(TObject& object) { return city_test::Record(object); }
    // Reads the record as a file of `version` would hold it; false when it was refused.
    bool Read(TObject& object, const Bytes& bytes, int32_t version = -1) {
        gStreamVersion = version;
        const bool good = city_test::ReadRecord(object, bytes);
        gStreamVersion = -1;
        return good;
    }

    PhaseHarness h;
    WorldFixture world;
    CentringHooks hooks;
    std::vector<int16_t> countries;
    EventPower power;
};

TEST_F(TurnStartEvents, EventsFireOldestFirstEachWithItsMessageAndThenAreGone) {
    hooks.fMapViewOpen = true;
    power.AddTurnStartEvent(LandSale(kTile, 1));
    power.AddTurnStartEvent(LandSale(kOtherTile, 4));
    power.AddTurnStartEvent(nullptr);
    EXPECT_EQ(power.TurnStartEventCount(), 2);

    power.FireTurnStartEvents();
    EXPECT_EQ(h.services.TakeLog(),
              (CallLog{"ShowMessage \"Ruritania has decided to sell this land to Albion.  Our money has been refunded.\"",
                       "ShowMessage \"Borduria has decided to sell this land to Ostmark.  Our money has been refunded.\""}));
    EXPECT_EQ(hooks.centred, (std::vector<int>{kTile, kOtherTile}));
    EXPECT_EQ(power.TurnStartEventCount(), 0);

    // Fired once only.
    power.FireTurnStartEvents();
    EXPECT_TRUE(h.services.TakeLog().empty());
}

TEST_F(TurnStartEvents, MessageShowsWithoutAMapAndNotDuringAutomatedTurns) {
    struct Case {
        const char* name;
        bool mapOpen;
        int16_t autoTurns;
        int16_t tile;
        int16_t winner;
        bool shown;
    };
    const Case cases[] = {
        {"no map screen open", false, 0, kTile, 1, true},
        {"automated turns", true, 3, kTile, 1, false},
        {"a tile of no country", false, 0, 100, 1, false},
        {"a winner that is not in the game", false, 0, kTile, 5, false},
        {"a tile off the map", true, 0, -1, 1, false},
    };
    for (const Case& c : cases) {
        hooks.fMapViewOpen = c.mapOpen;
        hooks.centred.clear();
        gAutoTurnCount = c.autoTurns;
        power.AddTurnStartEvent(LandSale(c.tile, c.winner));
        power.FireTurnStartEvents();
        EXPECT_EQ(h.services.TakeLog().size(), c.shown ? 1U : 0U) << c.name;
        EXPECT_EQ(hooks.centred.size(), c.mapOpen && c.tile >= 0 ? 1U : 0U) << c.name;
        EXPECT_EQ(power.TurnStartEventCount(), 0) << c.name;
    }
}

TEST_F(TurnStartEvents, RecordKeepsKindTileAndWinnerAndDropsBadEvents) {
    power.AddTurnStartEvent(LandSale(kTile, 1));
    power.AddTurnStartEvent(LandSale(kOtherTile, 6));
    const Bytes record = Write(power);
    // Each event: 'land', the tile and the winner, before the two closing counters.
    const Bytes tail(record.end() - 8 - 16, record.end() - 8);
    EXPECT_EQ(tail, (Bytes{'d', 'n', 'a', 'l', 0x29, 0x09, 1, 0, 'd', 'n', 'a', 'l', 0x60, 0x09, 6, 0}));

    EventPower read;
    read.Init(2, 1);
    ASSERT_TRUE(Read(read, record));
    ASSERT_EQ(read.TurnStartEventCount(), 2);
    EXPECT_EQ(read.Sale(1)->fTile, kTile);
    EXPECT_EQ(read.Sale(1)->fWinner, 1);
    EXPECT_EQ(read.Sale(2)->fTile, kOtherTile);
    EXPECT_EQ(read.Sale(2)->fWinner, 6);
    EXPECT_EQ(Write(read), record);

    // Out-of-range values and events of no known kind are read and dropped.
    struct Case {
        const char* name;
        int16_t tile;
        int16_t winner;
        bool plain;
    };
    const Case cases[] = {
        {"a tile below the map", -1, 1, false},
        {"a tile past the map", 6480, 1, false},
        {"a winner below 0", kTile, -1, false},
        {"a winner past the great powers", kTile, 7, false},
        {"an event of another kind", 0, 0, true},
    };
    for (const Case& c : cases) {
        EventPower bad;
        bad.Init(2, 1);
        if (c.plain) {
            bad.AddTurnStartEvent(new TTurnStartEvent());
        } else {
            auto* event = new TLandSaleEvent();
            event->Init(c.tile, c.winner);
            bad.AddTurnStartEvent(event);
        }
        bad.AddTurnStartEvent(LandSale(kTile, 3));
        ASSERT_TRUE(Read(read, Write(bad))) << c.name;
        ASSERT_EQ(read.TurnStartEventCount(), 1) << c.name;
        EXPECT_EQ(read.Sale(1)->fWinner, 3) << c.name;
    }

    // A negative count or one beyond any list is refused and the power keeps its events.
    ASSERT_TRUE(Read(read, record));
    Bytes badCount = record;
    const size_t countAt = record.size() - 8 - 16 - 4;
    for (const uint8_t top : {0xFF, 0x7F}) {
        badCount[countAt + 3] = top;
        EXPECT_FALSE(Read(read, badCount)) << int{top};
        EXPECT_EQ(Write(read), record) << int{top};
    }
}

TEST_F(TurnStartEvents, FilesBeforeVersionFortyFiveKeepReadingAndTheirEventsAreDropped) {
    power.AddTurnStartEvent(LandSale(kTile, 1));
    Bytes record = Write(power);
    // Such a file stored the event as its class alone, which a memory stream carries not.
    record.erase(record.end() - 8 - 8, record.end() - 8);
    EventPower read;
    read.Init(2, 1);
    read.AddTurnStartEvent(LandSale(kOtherTile, 4));
    ASSERT_TRUE(Read(read, record, 44));
    EXPECT_EQ(read.TurnStartEventCount(), 0);
    // The same bytes are not a record of this version.
    EXPECT_FALSE(Read(read, record, kTurnStartEventFieldsVersion));
}

} // namespace

} // namespace turn_start_event_test
