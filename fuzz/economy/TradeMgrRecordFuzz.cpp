// The world market's saved record (TTradeMgr::ReadFrom), read into the market of a small
// game: three great powers trading coal and arms, with the deal lists built. The first
// byte of an input chooses the form: even, the record of today's files; odd, the old form
// of files before version 39 (one block of commodity images). A refused record must leave
// the market as it was; one that is taken must read back (in today's form) to the same
// market, and the market's own record is then read again, so every input meets the same
// market. Deals that tie on their key and hash may come back in another order (a list read
// in is rebuilt as its inserting rule places each record), so markets are compared with
// each list's deals in a fixed order. With KV_FUZZ_WRITE_RECORD set to a path the market's
// own record is written there first, after a 0 byte, and with KV_FUZZ_WRITE_OLD_RECORD the
// same market in the old form after a 1 byte: that is how the seeds were made.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../framework/MemoryInput.h"
#include "FuzzSupport.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

namespace {

// A great power whose orders are set here.
class Trader : public TGreatPower {
public:
    std::array<int16_t, kCommodityCount> orders{};
    int16_t GetTradeOrder(int16_t commodity) override { return orders.at(static_cast<size_t>(commodity)); }
};

std::vector<std::uint8_t> Saved(TTradeMgr& market) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    market.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// The market's state with each deal list in a fixed order.
std::vector<std::uint8_t> Canonical(TTradeMgr& market) {
    std::vector<std::uint8_t> bytes = Saved(market);
    std::size_t at = kTradedCommodityCount * kTradeCommoditySize;
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
        at += 6; // record size and count
        const auto count = static_cast<std::size_t>(market.Deals(c).GetCount());
        std::vector<std::array<std::uint8_t, kTradeDealSize>> deals(count);
        for (auto& deal : deals) {
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kTradeDealSize, deal.begin());
            at += kTradeDealSize;
        }
        std::sort(deals.begin(), deals.end());
        auto out = bytes.begin() + static_cast<std::ptrdiff_t>(at - count * kTradeDealSize);
        for (const auto& deal : deals) out = std::copy(deal.begin(), deal.end(), out);
    }
    return bytes;
}

// The record in the old form: each commodity's 158 bytes with its three tables in machine
// order (little-endian) and 2 bytes of filler, then the deal lists as they are.
std::vector<std::uint8_t> OldForm(const std::vector<std::uint8_t>& record) {
    std::vector<std::uint8_t> old;
    for (int c = 0; c < kTradedCommodityCount; ++c) {
        const std::uint8_t* image = record.data() + c * kTradeCommoditySize;
        old.insert(old.end(), image, image + 20);
        for (int i = 0; i < 3 * kCountryCount; ++i) {
            old.push_back(image[20 + 2 * i + 1]);
            old.push_back(image[20 + 2 * i]);
        }
        old.insert(old.end(), {0, 0});
    }
    old.insert(old.end(), record.begin() + kTradedCommodityCount * kTradeCommoditySize, record.end());
    return old;
}

bool Read(TTradeMgr& market, int32_t version, const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    gStreamVersion = version;
    bool taken = true;
    try {
        market.ReadFrom(memory.Stream());
    } catch (const TFailure&) {
        taken = false;
    }
    gStreamVersion = -1;
    return taken;
}

TTradeMgr& Market() {
    static TTradeMgr* market = [] {
        kvfuzz::Headless();
        gStreamVersion = -1;
        std::array<Trader*, 3> powers{};
        for (int16_t id = 0; id < 3; ++id) {
            powers[static_cast<size_t>(id)] = new Trader();
            powers[static_cast<size_t>(id)]->Init(id, 0);
            SetCountryObject(id, powers[static_cast<size_t>(id)]);
        }
        powers[0]->orders[kCoal] = 6;
        powers[0]->orders[kArms] = 3;
        powers[1]->orders[kCoal] = kBuyBid;
        powers[1]->orders[kArms] = kBuyBid;
        powers[2]->orders[kArms] = kBuyBid;
        powers[2]->orders[kSteel] = 4;
        powers[1]->orders[kSteel] = kBuyBid;
        auto* made = new TTradeMgr();
        made->ResetRound();
        made->TallyGreatPowerOffers();
        made->UpdatePrices();
        made->CalculateDealOrder();
        kvfuzz::FinishInput();
        return made;
    }();
    return *market;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::vector<std::uint8_t> record = Saved(Market());
    std::vector<std::uint8_t> seed{0};
    seed.insert(seed.end(), record.begin(), record.end());
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", seed);
    const std::vector<std::uint8_t> old = OldForm(record);
    seed.assign(1, 1);
    seed.insert(seed.end(), old.begin(), old.end());
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_OLD_RECORD", seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TTradeMgr& market = Market();
    const int32_t version = (data[0] & 1) != 0 ? kTradeRecordVersionFields - 1 : -1;
    const std::vector<std::uint8_t> saved = Saved(market);
    const std::vector<std::uint8_t> before = Canonical(market);
    if (Read(market, version, data + 1, size - 1)) {
        const std::vector<std::uint8_t> taken = Canonical(market);
        const std::vector<std::uint8_t> written = Saved(market);
        if (!Read(market, -1, written.data(), written.size())) std::abort();
        if (Canonical(market) != taken) std::abort(); // what was taken does not read back
        if (!Read(market, -1, saved.data(), saved.size())) std::abort();
    } else if (Canonical(market) != before) {
        std::abort(); // a refused record changed the market
    }
    kvfuzz::FinishInput();
    return 0;
}
