// Kind 39: the council vote's tables, sent by the host to every player after the vote and
// taken whole by a client. Layout after the 24-byte header:
//   +24   int16[384] the provinces' weights      +792 uint8[384] the provinces' votes
//   +1176 int16[384] the votes' margins          +1944 int16 x 2 the two candidates
//   +1948 int16 x 2 their votes                  +1952 int16 the abstentions (+1954 unused)
//   +1956 int32[7][3] the great powers' scores (military, relations, size)

#include "economy/DiplomacyMgr.h"
#include "net/MultiplayerMgr.h"

namespace {

constexpr std::size_t kWeightsAt = 24;
constexpr std::size_t kVotesAt = 792;
constexpr std::size_t kMarginsAt = 1176;
constexpr std::size_t kCountsAt = 1944;
constexpr std::size_t kScoresAt = 1956;

std::size_t At(std::size_t base, std::size_t index, std::size_t width) { return base + index * width; }

} // namespace

NetMessage MakeCouncilMessage(const TCouncilTables& tables) {
    NetMessage message(kMsgGubernatorialCouncil, KindInfo(kMsgGubernatorialCouncil).size);
    for (std::size_t p = 0; p < kProvinceCount; ++p) {
        message.Put16(At(kWeightsAt, p, 2), tables.weight[p]);
        message.Put8(At(kVotesAt, p, 1), tables.vote[p]);
        message.Put16(At(kMarginsAt, p, 2), tables.margin[p]);
    }
    const int16_t counts[5] = {tables.candidate1, tables.candidate2, tables.votes1, tables.votes2, tables.abstentions};
    for (std::size_t i = 0; i < 5; ++i) {
        message.Put16(At(kCountsAt, i, 2), counts[i]);
    }
    for (std::size_t power = 0; power < kFirstMinorId; ++power) {
        for (std::size_t kind = 0; kind < 3; ++kind) {
            message.Put32(At(kScoresAt, power * 3 + kind, 4), tables.scores[power][kind]);
        }
    }
    return message;
}

TCouncilTables ReadCouncilMessage(const NetMessage& message) {
    TCouncilTables tables;
    for (std::size_t p = 0; p < kProvinceCount; ++p) {
        tables.weight[p] = message.I16(At(kWeightsAt, p, 2));
        tables.vote[p] = message.U8(At(kVotesAt, p, 1));
        tables.margin[p] = message.I16(At(kMarginsAt, p, 2));
    }
    int16_t* counts[5] = {&tables.candidate1, &tables.candidate2, &tables.votes1, &tables.votes2, &tables.abstentions};
    for (std::size_t i = 0; i < 5; ++i) {
        *counts[i] = message.I16(At(kCountsAt, i, 2));
    }
    for (std::size_t power = 0; power < kFirstMinorId; ++power) {
        for (std::size_t kind = 0; kind < 3; ++kind) {
            tables.scores[power][kind] = message.I32(At(kScoresAt, power * 3 + kind, 4));
        }
    }
    return tables;
}

void TMultiplayerMgr::SendGubernatorialCouncil() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr) {
        return;
    }
    TCouncilTables tables;
    diplomacy->CopyCouncil(tables);
    NetMessage message = MakeCouncilMessage(tables);
    message.setDestination(kNetToEveryone);
    message.setSlot(static_cast<uint8_t>(Game().LocalSlot()));
    Send(message, false);
}

void TMultiplayerMgr::HandleCouncil(const NetMessage& message) {
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy != nullptr && !diplomacy->SetCouncil(ReadCouncilMessage(message))) {
        MessageRefused(message.sender(), NetRefusal::kBadIndex);
    }
}
