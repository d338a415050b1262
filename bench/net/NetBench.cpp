// The network messages: building and checking each kind, and one round of synchronising
// messages (reports, slowpoke masks, the go-ahead) between a host and two clients over
// ENet on 127.0.0.1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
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
    ~Machine() override { manager->Free(); }
};

void BM_SyncRoundOverEnet(benchmark::State& state) {
    plat::SetNetLinkFactory([] {
        plat::EnetLinkOptions options;
        options.bindAddress = "127.0.0.1";
        return plat::MakeEnetLink(options);
    });
    NetSettings().port = 33170;
    std::vector<std::unique_ptr<Machine>> machines;
    for (int16_t i = 0; i < 3; ++i) {
        machines.push_back(std::make_unique<Machine>());
        Machine& m = *machines.back();
        m.local = i;
        m.manager->Initialize(0);
        m.manager->SetGame(&m);
        m.manager->SetLocalName("Bench");
    }
    auto idle = [&] {
        for (auto& m : machines) m->manager->DoIdle(1);
    };
    machines[0]->remote = 0b110;
    if (!machines[0]->manager->HostGame("Bench game", 1)) {
        state.SkipWithError("cannot host");
        return;
    }
    for (int i = 1; i < 3; ++i) {
        machines[static_cast<std::size_t>(i)]->manager->JoinGame("127.0.0.1");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!machines[static_cast<std::size_t>(i)]->manager->IsClient() &&
               std::chrono::steady_clock::now() < deadline) {
            idle();
        }
    }
    for (auto& m : machines) {
        for (int16_t i = 0; i < 3; ++i) m->manager->SetSlotHolder(i, i + 1);
    }
    for (auto _ : state) {
        const int before = machines[2]->nextPhases;
        for (auto& m : machines) m->manager->BeginPhase(21, 13);
        for (auto& m : machines) m->manager->FinishPhase();
        while (machines[2]->nextPhases == before || machines[1]->nextPhases == before) idle();
    }
    plat::SetNetLinkFactory(nullptr);
}
BENCHMARK(BM_SyncRoundOverEnet)->Unit(benchmark::kMillisecond);

} // namespace
