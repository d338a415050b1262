#pragma once
// Builders and readers of the fixed messages whose fields come from the game's records:
// each writes field by field at its offset, little-endian, every other byte zero.

#include <array>
#include <cstdint>
#include <string>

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

// Kind 21: a great power's accounts.
struct NetBankStatement {
    int16_t slot = 0;
    int32_t cash = 0;
    int32_t committedGrants = 0;
    std::array<int16_t, 23> transportSupply{};
    std::array<int16_t, 23> transportAllotment{};
    std::array<int16_t, 23> transportThird{};
    std::array<int16_t, 23> tradedThisTurn{};
    std::array<int16_t, 23> tradeOrder{};
    std::array<std::array<int32_t, 23>, 16> ledger{}; // minor - 7, commodity
    int32_t salesTotal = 0;
    int32_t purchasesTotal = 0;
    int32_t creditLimit = 0;
    uint8_t interestStep = 0;
    int32_t incomeDeduction = 0;
    uint8_t debtTurns = 0;
};
NetMessage MakeBankStatement(const NetBankStatement& statement);
NetBankStatement ReadBankStatement(const NetMessage& message);
