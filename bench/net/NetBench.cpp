// The network messages: building and checking each kind, and one round of synchronising
// messages (reports, slowpoke masks, the go-ahead) and a whole turn's synchronisation
// between a host and two clients over ENet on 127.0.0.1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/MultiplayerMgr.h"
#include "net/NetMessage.h"
#include "port/plat/NetTransport.h"
#include "port/plat/enet/EnetLink.h"

namespace {

void BM_EncodeAndCheckKind(benchmark::State& state) {
    const auto kind = static_cast<int32_t>(state.range(0));
    const NetKindInfo& info = KindInfo(kind);
    for (auto _ : state) {
        NetMessage message(kind, info.size);
        if (kind == kMsgDiplomacyOffer) message.Put16(26, 301);
        if (kind == kMsgGameControl) message.Put32(24, NetFourCC("newg"));
        benchmark::DoNotOptimize(CheckMessage(message.bytes(), info.sender != NetSender::kClient));
    }
}

void EveryFixedKind(benchmark::internal::Benchmark* bench) {
    for (int32_t kind = kNetFirstKind; kind <= kNetLastKind; ++kind) {
        if (KindInfo(kind).shape == NetShape::kFixed) bench->Arg(kind);
    }
}
BENCHMARK(BM_EncodeAndCheckKind)->Apply(EveryFixedKind);

struct Machine : INetGame {
    int16_t local = 0;
    int32_t remote = 0;
    int nextPhases = 0;
    TMultiplayerMgr* manager = new TMultiplayerMgr();
    bool HasCountry(int16_t) const override { return true; }
    bool IsPlayedRemotely(int16_t slot) const override { return (remote & (1 << slot)) != 0; }
    int16_t LocalSlot() const override { return local; }
    void PostNextPhase() override { ++nextPhases; }
    void CapitalSite(int16_t slot, int16_t& tile, std::string& name) const override {
        tile = static_cast<int16_t>(100 + slot);
        name = "Capital";
    }
    void ReturnToTitle() override {}
    // No war is declared: the declarations end at once with the go-ahead.
    void StartWarDeclarations() override { manager->SendGoAhead(); }
    ~Machine() override { manager->Free(); }
};

void Idle(const std::vector<std::unique_ptr<Machine>>& machines) {
    for (auto& m : machines) m->manager->DoIdle(1);
}

// Services the three machines until every one has had one more go-ahead than `before`.
void UntilEveryGoAhead(const std::vector<std::unique_ptr<Machine>>& machines, const int (&before)[3]) {
    const auto done = [&] {
        for (std::size_t i = 0; i < 3; ++i)
            if (machines[i]->nextPhases == before[i]) return false;
        return true;
    };
    while (!done()) Idle(machines);
}

// A host (slot 0) and two clients (slots 1 and 2) in session over ENet on 127.0.0.1; empty
// when the session could not be set up (the reason given to `state`).
std::vector<std::unique_ptr<Machine>> ThreeMachinesInSession(benchmark::State& state, uint16_t port) {
    plat::SetNetLinkFactory([] {
        plat::EnetLinkOptions options;
        options.bindAddress = "127.0.0.1";
        return plat::MakeEnetLink(options);
    });
    NetSettings().port = port;
    std::vector<std::unique_ptr<Machine>> machines;
    for (int16_t i = 0; i < 3; ++i) {
        machines.push_back(std::make_unique<Machine>());
        Machine& m = *machines.back();
        m.local = i;
        m.manager->Initialize(0);
        m.manager->SetGame(&m);
        m.manager->SetLocalName("Bench");
    }
    machines[0]->remote = 0b110;
    if (!machines[0]->manager->HostGame("Bench game", 1)) {
        state.SkipWithError("cannot host");
        return {};
    }
    for (int i = 1; i < 3; ++i) {
        machines[static_cast<std::size_t>(i)]->manager->JoinGame("127.0.0.1");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!machines[static_cast<std::size_t>(i)]->manager->IsClient() &&
               std::chrono::steady_clock::now() < deadline) {
            Idle(machines);
        }
    }
    for (auto& m : machines) {
        for (int16_t i = 0; i < 3; ++i) m->manager->SetSlotHolder(i, i + 1);
    }
    return machines;
}

void BM_SyncRoundOverEnet(benchmark::State& state) {
    std::vector<std::unique_ptr<Machine>> machines = ThreeMachinesInSession(state, 33170);
    if (machines.empty()) return;
    for (auto _ : state) {
        const int before = machines[2]->nextPhases;
        for (auto& m : machines) m->manager->BeginPhase(21, 13);
        for (auto& m : machines) m->manager->FinishPhase();
        while (machines[2]->nextPhases == before || machines[1]->nextPhases == before) Idle(machines);
    }
    plat::SetNetLinkFactory(nullptr);
}
BENCHMARK(BM_SyncRoundOverEnet)->Unit(benchmark::kMillisecond);

// A whole turn's synchronisation in the turn engine's order: the players' turn (each
// client's rosters, bank statement and state of the nation, the host's overtures and
// statuses), diplomacy (every power's answers, the declarations), trade, and the end of the
// military work (every roster, the matrices, the bank statements), each up to the go-ahead
// on all three machines.
void BM_WholeTurnSyncOverEnet(benchmark::State& state) {
    std::vector<std::unique_ptr<Machine>> machines = ThreeMachinesInSession(state, 33174);
    if (machines.empty()) return;
    const auto phase = [&](int32_t number, int32_t resume, auto&& report) {
        const int before[3] = {machines[0]->nextPhases, machines[1]->nextPhases, machines[2]->nextPhases};
        for (auto& m : machines) m->manager->BeginPhase(number, resume);
        report();
        UntilEveryGoAhead(machines, before);
    };
    const auto finishEverywhere = [&] {
        for (auto& m : machines) m->manager->FinishPhase();
    };
    for (auto _ : state) {
        phase(5, 6, finishEverywhere);
        phase(6, 7, [&] {
            // Every power has answered its offers (the clients' answers taken as given).
            for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) machines[0]->manager->PlayerReported(slot);
        });
        phase(7, 9, [&] { machines[0]->manager->SendGoAhead(); });
        phase(21, 13, finishEverywhere);
    }
    plat::SetNetLinkFactory(nullptr);
}
BENCHMARK(BM_WholeTurnSyncOverEnet)->Unit(benchmark::kMillisecond);

} // namespace
