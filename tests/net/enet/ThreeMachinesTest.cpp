// Three processes on 127.0.0.1 run the multiplayer manager over real sockets: a host and
// two clients, each with every other great power run by the computer, keep in step through
// the synchronised phases of several turns. Each process drives the manager with the
// network phase order of the turn engine (kick-off, then each turn: the players' turn,
// diplomacy, trade, the end of the military work) and writes the phases it ran; every
// process must have run the same phases in the same order. Every process has a hard time
// limit, and every wait in it is bounded.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "net/MultiplayerMgr.h"
#include "port/plat/NetTransport.h"
#include "port/plat/enet/EnetLink.h"
#include "support/LoopbackPort.h"

namespace three_machines_test {

namespace {

constexpr int kTurns = 4;
// A process that has not finished by then is ended (the case fails); far longer than a
// run takes under the sanitizers on a loaded two-core machine.
constexpr unsigned kProcessSeconds = 60;
constexpr auto kRunLimit = std::chrono::seconds(45);

// The phases of the turn engine in a network game (the numbers the engine uses).
constexpr int32_t kKickOff = 2;
constexpr int32_t kStartTurn = 16;
constexpr int32_t kPlayersTurn = 5;
constexpr int32_t kDiplomacy = 6;
constexpr int32_t kTrade = 7;
constexpr int32_t kCivilians = 9;
constexpr int32_t kEndMilitary = 21;
constexpr int32_t kBattleReport = 13;
constexpr int32_t kSync = 19;

// One machine's game: slots 0..6 all exist; its own slot is played here, the clients'
// slots (on the host) at other machines, the rest by the computer. PostNextPhase counts
// the steps to run.
struct MachineGame : INetGame {
    int16_t local = -1;
    int32_t remote = 0;
    int pending = 0;
    bool HasCountry(int16_t slot) const override { return slot >= 0 && slot < kGreatPowerCount; }
    bool IsPlayedRemotely(int16_t slot) const override { return (remote & (1 << slot)) != 0; }
    int16_t LocalSlot() const override { return local; }
    void PostNextPhase() override { ++pending; }
    void CapitalSite(int16_t slot, int16_t& tile, std::string& name) const override {
        tile = static_cast<int16_t>(100 + slot);
        name = "Capital";
    }
    void ReturnToTitle() override {}
    // No war is declared: the last (and only) step of the declarations sends the go-ahead.
    void StartWarDeclarations() override { declarationsDue = true; }
    bool declarationsDue = false;
};

// The steps of the turn engine in a network game, as far as the multiplayer manager sees
// them: each step is the phase it runs and what it tells the manager.
class PhaseMachine {
public:
    PhaseMachine(TMultiplayerMgr& manager, MachineGame& game) : fManager(manager), fGame(game) {}

    // Runs the next step; the phase it ran goes into the log.
    void Step() {
        const int32_t phase = fNext;
        fLog += std::to_string(phase) + ' ';
        switch (phase) {
        case kKickOff: EndAndSync(kKickOff, kStartTurn); break;
        case kStartTurn: Go(kPlayersTurn); break;
        case kPlayersTurn: EndAndSync(kPlayersTurn, kDiplomacy); break;
        case kDiplomacy:
            fNext = kTrade;
            fManager.BeginPhase(kDiplomacy, kTrade);
            if (fManager.IsHost()) {
                // Every great power has answered its offers (the clients' answers are
                // taken as given here).
                for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) fManager.PlayerReported(slot);
            }
            break;
        case kTrade:
            fNext = kEndMilitary;
            fManager.BeginPhase(kTrade, kCivilians);
            // The host's trade resolution ends at once and sends the go-ahead.
            if (fManager.IsHost()) fManager.SendGoAhead();
            break;
        case kEndMilitary: EndAndSync(kEndMilitary, kBattleReport); break;
        case kBattleReport:
            ++fTurnsDone;
            Go(kStartTurn);
            break;
        case kSync:
            fNext = fManager.ResumePhase();
            fManager.FinishPhase();
            fManager.PumpMessages();
            break;
        default: break;
        }
        if (fGame.declarationsDue) {
            fGame.declarationsDue = false;
            fManager.SendGoAhead();
        }
    }

    int TurnsDone() const { return fTurnsDone; }
    const std::string& Log() const { return fLog; }

private:
    void Go(int32_t next) {
        fNext = next;
        fGame.PostNextPhase();
    }
    void EndAndSync(int32_t phase, int32_t resume) {
        fManager.BeginPhase(phase, resume);
        Go(kSync);
    }

    TMultiplayerMgr& fManager;
    MachineGame& fGame;
    int32_t fNext = kKickOff;
    int fTurnsDone = 0;
    std::string fLog;
};

// Services the manager until `done` or the run's time is up; true when done.
template <class Done> bool IdleUntil(TMultiplayerMgr& manager, std::chrono::steady_clock::time_point end, Done done) {
    while (std::chrono::steady_clock::now() < end) {
        manager.DoIdle(1);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// One machine's run in its own process: hosts (clients = 0) or joins, plays the turns and
// writes its phase log to `out`. The exit code: 0 done, 3 could not join, 4 ran out of time.
int RunMachine(bool host, uint16_t port, int out) {
    ::alarm(kProcessSeconds);
    plat::SetNetLinkFactory([] {
        plat::EnetLinkOptions options;
        options.bindAddress = "127.0.0.1";
        options.timeoutMs = 10000;
        return plat::MakeEnetLink(options);
    });
    NetSettings().port = port;
    NetSettings().password = "tern";
    const auto end = std::chrono::steady_clock::now() + kRunLimit;

    MachineGame game;
    auto* manager = new TMultiplayerMgr();
    manager->Initialize(0);
    manager->SetGame(&game);
    manager->SetLocalName(host ? "Host" : "Client");
    bool ready = false;
    if (host) {
        ready = manager->HostGame("Three machines", 12345) &&
                IdleUntil(*manager, end, [&] { return manager->NetMgr()->Transport()->players().size() == 3; });
        game.local = 0;
        game.remote = (1 << 1) | (1 << 2);
    } else {
        // The host may not listen yet: try again until let in. A try ends by itself, let
        // in or given up within the join's limits.
        while (!ready && std::chrono::steady_clock::now() < end) {
            if (!manager->JoinGame("127.0.0.1")) break;
            ready = IdleUntil(*manager, end, [&] { return manager->IsClient() || manager->State() == kNetStateNone; }) &&
                    manager->IsClient();
        }
        game.local = static_cast<int16_t>(manager->LocalPlayerId() - 1);
    }
    if (!ready) {
        manager->Free();
        return 3;
    }
    // Who plays which slot: player 1 slot 0, players 2 and 3 slots 1 and 2 (the lobby's
    // work).
    for (int16_t slot = 0; slot < 3; ++slot) manager->SetSlotHolder(slot, slot + 1);

    PhaseMachine machine(*manager, game);
    game.PostNextPhase();
    bool finished = false;
    while (std::chrono::steady_clock::now() < end) {
        if (machine.TurnsDone() >= kTurns) {
            finished = true;
            break;
        }
        if (game.pending > 0) {
            --game.pending;
            machine.Step();
            continue;
        }
        manager->DoIdle(1);
        if (game.pending == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The host stays until the clients have had the last go-ahead: it leaves when they do.
    if (finished && host) {
        IdleUntil(*manager, end, [&] { return manager->NetMgr()->Transport()->players().size() == 1; });
    }
    const std::string line = machine.Log() + '\n';
    const ssize_t written = ::write(out, line.data(), line.size());
    manager->Free();
    return finished && written == static_cast<ssize_t>(line.size()) ? 0 : 4;
}

struct Child {
    pid_t pid = -1;
    int read = -1;
};

Child Start(bool host, uint16_t port) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        ::_exit(RunMachine(host, port, ends[1]));
    }
    ::close(ends[1]);
    return {pid, ends[0]};
}

// The child's log and its exit code (-1 when it did not exit by itself).
std::pair<std::string, int> Finish(const Child& child) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(child.read, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(child.read);
    int status = 0;
    int code = -1;
    if (::waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status)) code = WEXITSTATUS(status);
    return {text, code};
}

TEST(ThreeMachines, EveryMachineRunsTheSamePhasesInTheSameOrder) {
    const uint16_t port = FreePortPair();
    ASSERT_NE(port, 0);
    const Child host = Start(true, port);
    const Child first = Start(false, port);
    const Child second = Start(false, port);
    ASSERT_GT(host.pid, 0);
    ASSERT_GT(first.pid, 0);
    ASSERT_GT(second.pid, 0);
    const auto [hostLog, hostCode] = Finish(host);
    const auto [firstLog, firstCode] = Finish(first);
    const auto [secondLog, secondCode] = Finish(second);
    EXPECT_EQ(hostCode, 0);
    EXPECT_EQ(firstCode, 0);
    EXPECT_EQ(secondCode, 0);

    // Kick-off and its synchronisation, then per turn the start, the players' turn and its
    // synchronisation, diplomacy, trade, the end of the military work and its
    // synchronisation, the battle report.
    std::string expected = "2 19 ";
    for (int turn = 0; turn < kTurns; ++turn) expected += "16 5 19 6 7 21 19 13 ";
    expected += '\n';
    EXPECT_EQ(hostLog, expected);
    EXPECT_EQ(firstLog, expected);
    EXPECT_EQ(secondLog, expected);
}

} // namespace

} // namespace three_machines_test
