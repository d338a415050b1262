/*
 * Packs plain records into network messages of the fixed size their kind prescribes, and unpacks
 * them again. Each Make function and its Read partner repeat the same byte offsets by hand, so a
 * field must be moved in both, and on every machine in the session, or the values come out wrong
 * without any error. The readers check neither kind nor size, so a message must have passed those
 * checks beforehand.
 */
#include "net/NetRecords.h"

#include <algorithm>

namespace {

// The array's length decides how many bytes are filled: 23 values at offset 36 take bytes 36 to
// 81, so the next field may start at 82. Lengthening an array would overwrite what follows it.
template <std::size_t N>
void PutShorts(NetMessage& m, std::size_t at, const std::array<int16_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        m.Put16(at + 2 * i, values[i]);
    }
}

template <std::size_t N>
void GetShorts(const NetMessage& m, std::size_t at, std::array<int16_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = m.I16(at + 2 * i);
    }
}

} // namespace

NetMessage MakeInformNationality(uint8_t slot, int32_t id, const std::string& name, const std::string& secondName) {
    NetMessage message(kNetMsgInformNationality, KindInfo(kNetMsgInformNationality).size);
    message.Put8(24, slot);
    message.Put32(28, id);
    // The two string fields adjoin: 33 bytes from 32 end at 65, where the second name's 35 bytes
    // begin.
    message.PutString(32, 33, name);
    message.PutString(65, 35, secondName);
    return message;
}

NetMessage MakeDealResults(int16_t phase, const NetDeal& deal) {
    NetMessage message(kMsgDealResults, KindInfo(kMsgDealResults).size);
    message.Put16(24, phase);
    // The fields are not written in offset order: price (32) and commodity (34) lie before units
    // (36). All are 16 bits wide, so swapped offsets would still compile and run.
    message.Put16(28, deal.buyer);
    message.Put16(30, deal.seller);
    message.Put16(36, deal.units);
    message.Put16(32, deal.price);
    message.Put16(34, deal.commodity);
    message.Put16(38, deal.clearOrder);
    return message;
}

// The phase at offset 24 is not part of NetDeal, so a caller that needs it reads it from the
// message.
NetDeal ReadDealResults(const NetMessage& message) {
    NetDeal deal;
    deal.buyer = message.I16(28);
    deal.seller = message.I16(30);
    deal.units = message.I16(36);
    deal.price = message.I16(32);
    deal.commodity = message.I16(34);
    deal.clearOrder = message.I16(38);
    return deal;
}

NetMessage MakeBankStatement(const NetBankStatement& s) {
    NetMessage message(kMsgBankStatement, KindInfo(kMsgBankStatement).size);
    message.Put16(24, s.slot);
    message.Put32(28, s.cash);
    message.Put32(32, s.committedGrants);
    PutShorts(message, 36, s.transportSupply);
    PutShorts(message, 82, s.transportAllotment);
    PutShorts(message, 128, s.transportThird);
    PutShorts(message, 174, s.tradedThisTurn);
    PutShorts(message, 220, s.tradeOrder);
    for (std::size_t minor = 0; minor < s.ledger.size(); ++minor) {
        for (std::size_t c = 0; c < s.ledger[minor].size(); ++c) {
            // The ledger is laid out row by row, 23 four-byte amounts to a minor: minor 2,
            // commodity 5 is entry 51, at 268 + 204 = 472. Up to offset 1740 there is room for
            // exactly 16 rows.
            message.Put32(268 + 4 * (minor * 23 + c), s.ledger[minor][c]);
        }
    }
    message.Put32(1740, s.salesTotal);
    message.Put32(1744, s.purchasesTotal);
    message.Put32(1748, s.creditLimit);
    // One byte only; the next field starts at 1756, which keeps the 32-bit values on multiples of
    // four.
    message.Put8(1752, s.interestStep);
    message.Put32(1756, s.incomeDeduction);
    message.Put8(1760, s.debtTurns);
    return message;
}

NetBankStatement ReadBankStatement(const NetMessage& message) {
    NetBankStatement s;
    s.slot = message.I16(24);
    s.cash = message.I32(28);
    s.committedGrants = message.I32(32);
    GetShorts(message, 36, s.transportSupply);
    GetShorts(message, 82, s.transportAllotment);
    GetShorts(message, 128, s.transportThird);
    GetShorts(message, 174, s.tradedThisTurn);
    GetShorts(message, 220, s.tradeOrder);
    for (std::size_t minor = 0; minor < s.ledger.size(); ++minor) {
        for (std::size_t c = 0; c < s.ledger[minor].size(); ++c) {
            s.ledger[minor][c] = message.I32(268 + 4 * (minor * 23 + c));
        }
    }
    s.salesTotal = message.I32(1740);
    s.purchasesTotal = message.I32(1744);
    s.creditLimit = message.I32(1748);
    s.interestStep = message.U8(1752);
    s.incomeDeduction = message.I32(1756);
    s.debtTurns = message.U8(1760);
    return s;
}

NetMessage MakeStateOfTheNation(const NetStateOfTheNation& s) {
    NetMessage message(kMsgStateOfTheNation, KindInfo(kMsgStateOfTheNation).size);
    message.Put16(24, s.phase);
    message.Put16(28, s.slot);
    // The shorts run on from here without gaps, so each offset follows from the array before it:
    // the ships from 30 to 58 are 14 values, the trade orders from 104 to 138 are 17.
    PutShorts(message, 30, s.merchantShips);
    PutShorts(message, 58, s.stock);
    PutShorts(message, 104, s.tradeOrder);
    PutShorts(message, 138, s.policy);
    PutShorts(message, 184, s.grants);
    PutShorts(message, 230, s.tradePolicy);
    return message;
}

NetStateOfTheNation ReadStateOfTheNation(const NetMessage& message) {
    NetStateOfTheNation s;
    s.phase = message.I16(24);
    s.slot = message.I16(28);
    GetShorts(message, 30, s.merchantShips);
    GetShorts(message, 58, s.stock);
    GetShorts(message, 104, s.tradeOrder);
    GetShorts(message, 138, s.policy);
    GetShorts(message, 184, s.grants);
    GetShorts(message, 230, s.tradePolicy);
    return s;
}

// Judges the values after unpacking. Phase, slot and stock are not looked at here, and neither the
// ship counts nor the trade orders have an upper limit.
bool StateOfTheNationGood(const NetStateOfTheNation& s) {
    return std::ranges::all_of(s.merchantShips, [](int16_t count) { return count >= 0; }) &&
           std::ranges::all_of(s.tradeOrder, [](int16_t order) { return order >= kBuyBid; }) &&
           SharedPoliciesGood(s.policy, s.grants, s.tradePolicy);
}
