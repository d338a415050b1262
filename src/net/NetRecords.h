#pragma once
// Builders and readers of the fixed messages whose fields come from the game's records:
// each writes field by field at its offset, little-endian, every other byte zero.

#include <array>
#include <cstdint>
#include <string>

#include "economy/GreatPower.h"
#include "net/NetMessage.h"

// Kind 9: slot `slot` (0..6, or kNetSelfSlot) is now held by player `id` (0 nobody).
NetMessage MakeInformNationality(uint8_t slot, int32_t id, const std::string& name, const std::string& secondName);

// Kind 28: the six values of a carried-out deal.
struct NetDeal {
    int16_t buyer = 0;
    int16_t seller = 0;
    int16_t units = 0;
    int16_t price = 0;
    int16_t commodity = 0;
    int16_t clearOrder = 0;
};
NetMessage MakeDealResults(int16_t phase, const NetDeal& deal);
NetDeal ReadDealResults(const NetMessage& message);

// Kind 21: a great power's accounts and its slot.
struct NetBankStatement : TGreatPowerAccounts {
    int16_t slot = 0;
};
NetMessage MakeBankStatement(const NetBankStatement& statement);
NetBankStatement ReadBankStatement(const NetMessage& message);

// Kind 25: a client's own power at the end of its turn on the map.
struct NetStateOfTheNation {
    int16_t phase = 0;
    int16_t slot = 0;
    std::array<int16_t, kShipClassCount> merchantShips{};
    std::array<int16_t, kCommodityCount> stock{};
    std::array<int16_t, kTradedCommodityCount> tradeOrder{};
    // Without a power to read them from, what a power holds toward every country at the
    // start: no diplomacy action, no grant, the normal trade policy.
    std::array<int16_t, kCountryCount> policy = Filled(kNoPolicy);
    std::array<int16_t, kCountryCount> grants = Filled(-1);
    std::array<int16_t, kCountryCount> tradePolicy = Filled(100);

private:
    static constexpr std::array<int16_t, kCountryCount> Filled(int16_t value) {
        std::array<int16_t, kCountryCount> values{};
        values.fill(value);
        return values;
    }
};
NetMessage MakeStateOfTheNation(const NetStateOfTheNation& state);
NetStateOfTheNation ReadStateOfTheNation(const NetMessage& message);
// Values the power can hold: no ship count below 0, every order a bid (-1), nothing or
// units, policies SharedPoliciesGood takes.
bool StateOfTheNationGood(const NetStateOfTheNation& state);
