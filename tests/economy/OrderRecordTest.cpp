// The saved records of the production orders: their layout per class, the round trip,
// and the records refused without taking any of their values.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "OrderFixture.h"

namespace order_test {
namespace {

// Offsets in a record.
constexpr std::size_t kQuantityAt = 2;
constexpr std::size_t kLimitAt = 4;
constexpr std::size_t kProductAgainAt = 6;
// One 16-bit amount per commodity starts here and runs up to the total: (54 - 8) / 2 = 23 of them,
// so the last one sits at offset 52.
constexpr std::size_t kHeldAt = 8;
constexpr std::size_t kTotalMadeAt = 54;
// The shared part is 54 + 4 = 58 bytes long, so a class whose record is 58 bytes adds no fields of
// its own.
constexpr std::size_t kExtraAt = 58; // the class's own fields

// The cast to int16_t brings the sign back: bytes FF FF read as -1, not 65535.
int GetLE16(const Bytes& bytes, std::size_t at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); }
// The top byte is widened to unsigned before its shift, since a byte of 0x80 or more shifted by 24
// would not fit a signed int.
int32_t GetLE32(const Bytes& bytes, std::size_t at) {
    return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                (static_cast<uint32_t>(bytes[at + 3]) << 24));
}
// Keeps only the low 16 bits of the value, so -1 is written as FF FF and GetLE16 reads it back as
// -1.
void PutLE16(Bytes& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
// Low half first. The high half is shifted as unsigned, so -1 gives 0xFFFF in both halves.
void PutLE32(Bytes& bytes, std::size_t at, int32_t value) {
    PutLE16(bytes, at, value & 0xFFFF);
    PutLE16(bytes, at + 2, static_cast<int>(static_cast<uint32_t>(value) >> 16));
}

// The records' kinds of order: a kind of the city, the size its class writes.
struct RecordKind {
    const char* name;
    int16_t kind;
    std::size_t size;
};

// Sizes are the shared 58 bytes plus the class's own fields: 60 adds one 16-bit field, 66 adds
// four, and 74 adds six and a 32-bit flag (58 + 12 + 4).
const RecordKind kRecordKinds[] = {
    {"food", kCannedFood, 58},         {"fabric", kFabric, 66},        {"steel", kSteel, 66},
    {"training", kOrderProfessionals, 58}, {"units", 27, 74},          {"civilians", 38, 74},
    {"ships", 44, 58},                 {"transport", kOrderTransportCap, 66}, {"power", kOrderPower, 60},
    {"expansion", 55, 66},             {"new population", kOrderNewPop, 58},
};

class OrderRecord : public OrderTest {
protected:
    // Gives every order of the city something other than its start values.
    void Busy() {
        // Workers, goods, capacity and cash have to be in place before the quantities are set
        // below, because an order that refuses its quantity fails the test.
        Workers(30, 20, 10);
        Stock({{kTimber, 40}, {kIron, 40}, {kCoal, 40}, {kArms, 40}, {kHorses, 40}, {kFuel, 40}, {kLumber, 40},
               {kSteel, 40}, {kWool, 40}, {kCotton, 40}, {kPaper, 40}, {kGrain, 40}, {kProduce, 40}, {kLivestock, 40},
               {kClothing, 40}, {kFurniture, 40}, {kCannedFood, 40}, {kFabric, 40}});
        for (int16_t b = 0; b < kBuildingCount; ++b) Capacity(b, 10);
        power->SetCash(200000);
        for (const RecordKind& k : kRecordKinds) {
            TProductionOrder& order = *city->Order(k.kind);
            ASSERT_TRUE(order.SetQuantity(2)) << k.name;
            // 70000 does not fit 16 bits, so a total cut to half its width would show, and adding
            // the kind gives each order a different total.
            order.fTotalMade = 70000 + k.kind;
        }
    }
};

TEST_F(OrderRecord, EveryClassWritesItsLayoutAndReadsItBack) {
    Busy();
    for (const RecordKind& k : kRecordKinds) {
        TProductionOrder& order = *city->Order(k.kind);
        const Bytes saved = RecordOf(order);
        ASSERT_EQ(saved.size(), k.size) << k.name;
        EXPECT_EQ(GetLE16(saved, 0), order.Product()) << k.name;
        EXPECT_EQ(GetLE16(saved, kQuantityAt), order.Quantity()) << k.name;
        EXPECT_EQ(GetLE16(saved, kLimitAt), order.LimitFactor()) << k.name;
        EXPECT_EQ(GetLE16(saved, kProductAgainAt), order.Product()) << k.name;
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            EXPECT_EQ(GetLE16(saved, kHeldAt + 2 * static_cast<size_t>(c)), order.Held(c)) << k.name << " " << c;
        }
        EXPECT_EQ(GetLE32(saved, kTotalMadeAt), 70000 + k.kind) << k.name;

        // Read into a copy of the order.
        TObject* fresh = order.Clone();
        ASSERT_NE(fresh, nullptr);
        // The reference cast throws if the clone is not a production order, so the read never runs
        // on a wrong object.
        auto& copy = dynamic_cast<TProductionOrder&>(*fresh);
        ASSERT_TRUE(ReadInto(copy, saved)) << k.name;
        EXPECT_EQ(RecordOf(copy), saved) << k.name;
        FreeObject(fresh);
    }

    const Bytes steel = RecordOf(*city->Order(kSteel));
    // Busy set a quantity of 2, and the standing field carries the same number.
    EXPECT_EQ(GetLE16(steel, kExtraAt), 2);          // standing
    EXPECT_EQ(GetLE16(steel, kExtraAt + 2), kIron);  // inputs
    EXPECT_EQ(GetLE16(steel, kExtraAt + 4), kCoal);
    EXPECT_EQ(GetLE16(steel, kExtraAt + 6), kSteelMill);
    const Bytes units = RecordOf(*city->Order(27));
    // In record order: the two inputs (arms and none), their amounts 1 and 0, the cash of 1000 and
    // the labour grade 2.
    const int expected[] = {kArms, kNoInput, 1, 0, 1000, 2};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(GetLE16(units, kExtraAt + 2 * i), expected[i]) << i;
    // The military flag follows the six 16-bit fields, at 58 + 12 = 70, and is 32 bits wide: 1 for
    // units, 0 for civilians.
    EXPECT_EQ(GetLE32(units, kExtraAt + 12), 1);
    EXPECT_EQ(GetLE32(RecordOf(*city->Order(38)), kExtraAt + 12), 0);
    EXPECT_EQ(GetLE16(RecordOf(*city->Order(kOrderPower)), kExtraAt), 2);
}

TEST_F(OrderRecord, HeldLabourIsNotSaved) {
    Busy();
    TProductionOrder& steel = *city->Order(kSteel);
    const Bytes saved = RecordOf(steel);
    // 99 differs from the value at the time of saving, so equal bytes prove that the field has no
    // place in the record. Comparing two records therefore says nothing about held labour.
    steel.fHeldLabor = 99;
    EXPECT_EQ(RecordOf(steel), saved);
}

struct BadRecord {
    const char* name;
    int16_t kind;
    std::size_t at;
    int32_t value;
    // Only the total and the military flag need this; the other cases patch a 16-bit field.
    bool wide = false; // a 32-bit field
};

// Each case spoils one value of a record the order has just written, so a refusal can only come
// from that value. The orders are shared between the cases, which works because a refused read
// leaves them as they were.
TEST_F(OrderRecord, BadRecordsAreRefusedAndChangeNothing) {
    const BadRecord cases[] = {
        {"products differ", kSteel, kProductAgainAt, kFuel},
        {"negative quantity", kSteel, kQuantityAt, -1},
        {"unknown limit factor", kSteel, kLimitAt, 4},
        {"negative limit factor", kSteel, kLimitAt, -1},
        {"negative held good", kSteel, kHeldAt + 2 * kIron, -3},
        {"negative total", kSteel, kTotalMadeAt, -1, true},
        {"item product no commodity", kSteel, 0, 23},
        {"negative standing", kSteel, kExtraAt, -2},
        {"input beyond the commodities", kSteel, kExtraAt + 2, 23},
        {"input below none", kFabric, kExtraAt + 4, -2},
        {"building beyond the city", kSteel, kExtraAt + 6, 16},
        {"transport product no building", kOrderTransportCap, 0, 16},
        {"expansion product no building", 55, 0, -1},
        {"unit type beyond the table", 27, 0, 30},
        {"civilian kind beyond the table", 38, 0, 9},
        {"negative amount", 27, kExtraAt + 4, -1},
        {"negative cash", 27, kExtraAt + 8, -100},
        {"labour grade 3", 27, kExtraAt + 10, 3},
        {"labour grade 0", 38, kExtraAt + 10, 0},
        {"military flag 2", 27, kExtraAt + 12, 2, true},
        {"unit input beyond the commodities", 38, kExtraAt, 40},
        {"ship class beyond the table", 44, 0, 14},
        {"negative ship class", 44, 0, -1},
        {"training level 3", kOrderProfessionals, 0, 3},
        {"food of another product", kCannedFood, 0, kFabric},
        {"power product", kOrderPower, 0, 1},
        {"negative power standing", kOrderPower, kExtraAt, -6},
        {"new population product", kOrderNewPop, 0, 2},
    };
    Busy();
    for (const BadRecord& c : cases) {
        TProductionOrder& order = *city->Order(c.kind);
        const Bytes saved = RecordOf(order);
        Bytes bad = saved;
        if (c.wide) {
            PutLE32(bad, c.at, c.value);
        } else {
            PutLE16(bad, c.at, static_cast<int>(c.value));
            // Without the second write a bad product would already be refused because the two
            // fields differ, and its range check would go untested. The "products differ" case
            // patches offset 6 alone for that reason.
            if (c.at == 0) PutLE16(bad, kProductAgainAt, static_cast<int>(c.value)); // both product fields
        }
        EXPECT_FALSE(ReadInto(order, bad)) << c.name;
        // Catches a read that stores the fields ahead of the bad one before it refuses the record.
        EXPECT_EQ(RecordOf(order), saved) << c.name;
    }
}

TEST_F(OrderRecord, ProductsAreCheckedAgainstTheOrdersOwnRange) {
    Busy();
    // A military record's product may be any unit type, beyond the civilian kinds.
    TProductionOrder& units = *city->Order(27);
    Bytes record = RecordOf(units);
    // 29 is the highest unit type accepted: 30 is refused above, as is 9 for a civilian order.
    // Both product fields change together, or the record would be refused for their difference.
    PutLE16(record, 0, 29);
    PutLE16(record, kProductAgainAt, 29);
    EXPECT_TRUE(ReadInto(units, record));
    EXPECT_EQ(units.Product(), 29);
    // A ship slot may be re-targeted at any class, and have none.
    TProductionOrder& ships = *city->Order(44);
    record = RecordOf(ships);
    // 0 is the lower end of the ship range; the cases above refuse -1 and 14.
    PutLE16(record, 0, 0);
    PutLE16(record, kProductAgainAt, 0);
    EXPECT_TRUE(ReadInto(ships, record));
    EXPECT_EQ(ships.Product(), 0);
}

TEST_F(OrderRecord, ShortRecordsAreRefused) {
    Busy();
    for (const RecordKind& k : kRecordKinds) {
        TProductionOrder& order = *city->Order(k.kind);
        const Bytes saved = RecordOf(order);
        // An empty record, one that ends a byte short of the shared part, and one lacking only its
        // last byte. For a class of 58 bytes the last two are the same cut.
        for (const std::size_t cut : {std::size_t{0}, std::size_t{57}, k.size - 1}) {
            // Running out of bytes has to surface as a TFailure, the one exception ReadInto turns
            // into false; another kind would escape and fail the test.
            EXPECT_FALSE(ReadInto(order, Bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cut))))
                << k.name << " " << cut;
            // With a cut at size - 1 nearly all fields could be read, so this shows that none is
            // kept until the whole record has arrived.
            EXPECT_EQ(RecordOf(order), saved) << k.name << " " << cut;
        }
    }
}

} // namespace
} // namespace order_test
