// A network game of three copies of the program, each in a process of its own, over ENet on
// 127.0.0.1: a host and two clients. Each copy starts headless as a player starts it; the
// host hosts a random world from the title's network choice, the clients join it at the
// host's address and each picks a great power in the lobby, the host begins the game. Every
// person's power is then played by automated turns and every other power by the computer.
// After every go-ahead each machine writes what it holds of the shared state to its own
// file; the test compares the files. A second case kills a client in turn 2. In the first,
// a fourth, hostile process joins the lobby without taking a great power, claims the
// computer's powers and sets their money and writes news for others; it must change
// nothing of the honest players' game, is let go when the game begins, and is not let in
// again.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "military/NavyMgr.h"
#include "framework/Stream.h"
#include "framework/Window.h"
#include "net/MultiplayerMgr.h"
#include "net/NetMgr.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/NetTransport.h"
#include "port/plat/enet/EnetLink.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "support/HeadlessGame.h"
#include "support/LoopbackPort.h"

namespace network_game_test {

namespace {

using plat::InputEvent;
using plat::InputKind;

// Turns played after the kick-off. Every wait is for what it awaits (a screen, a slot, a
// turn); the limits are only guards against a machine that hangs, generous enough for a
// sanitised build on a busy machine: a process that has not finished within its limit is
// ended by its alarm (and the case fails).
constexpr int kTurns = 3;
constexpr unsigned kProcessSeconds = 250;
constexpr auto kRunLimit = std::chrono::seconds(220);

// The slots the clients pick in the lobby.
constexpr std::int16_t kClientSlots[2] = {3, 5};
// The cash the hostile process asks for every power.
constexpr std::int32_t kStolenCash = 1'999'999'999;

enum class Role { kHost, kFirstClient, kSecondClient };

// Exit codes of a machine's process.
enum MachineExit : int { kDone = 0, kNoStart = 2, kNoSession = 3, kNoLobby = 4, kOutOfTime = 5 };

// This process's network games go over ENet on 127.0.0.1.
void UseEnetOnLoopback() {
    plat::SetNetLinkFactory([] {
        plat::EnetLinkOptions options;
        options.bindAddress = "127.0.0.1";
        // Short, so that the host notices a killed client, and the hostile process its being
        // let go, while the game still runs (the hostile tries to join the running game after).
        options.timeoutMs = 5000;
        return plat::MakeEnetLink(options);
    });
}

// The running game as the multiplayer manager sees it, with one addition: on every go-ahead
// (past the one that starts the game) the shared state's hash goes to the machine's file
// before the phase machine goes on.
class HashingGame : public INetGame {
public:
    explicit HashingGame(std::function<void()> record) : fRecord(std::move(record)) {}
    void PostNextPhase() override {
        if (fGoAheads++ > 0) fRecord();
        INetGame::PostNextPhase();
    }

private:
    std::function<void()> fRecord;
    int fGoAheads = 0;
};

// The file the hostile process leaves once it is done (beside the host's own file).
std::string HostileDoneFile(const std::string& hostOut) {
    return hostOut.substr(0, hostOut.rfind('/')) + "/hostile.done";
}

// One copy of the program, run inside a child process.
class Machine : public TestProgram {
public:
    Machine(Role role, std::uint16_t port, std::string out, bool hostile = false)
        : fRole(role), fPort(port), fOut(std::move(out)), fHostileJoins(hostile) {}

    int Run(int killInTurn) {
        UseEnetOnLoopback();
        AddLanguage({}, true);
        Store("ENGLISH", 0);
        if (!Start({"/nologo"})) return kNoStart;
        NetSettings().port = fPort;
        headless.drain();
        fEnd = std::chrono::steady_clock::now() + kRunLimit;
        if (!(fRole == Role::kHost ? Host() : Join())) return kNoSession;
        if (!Lobby()) return kNoLobby;
        // Every person's power is played by automated turns from here on.
        gAutoTurnCount = 999;
        return Play(killInTurn);
    }

private:
    static TMultiplayerMgr* Manager() {
        return dynamic_cast<TMultiplayerMgr*>(ProgramManager(ProgramManagerKind::kMultiplayer));
    }
    std::int16_t Screen() const { return Services().viewMgr ? Services().viewMgr->CurrentScreen() : 0; }
    bool TimeLeft() const { return std::chrono::steady_clock::now() < fEnd; }
    void Click(int x, int y) {
        headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseDown, x, y, plat::MouseButton::Left));
        headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseUp, x, y, plat::MouseButton::Left));
        headless.drain();
    }
    static TWindow* PosedWith(std::int32_t tag) {
        for (TWindow* window : gWindowList)
            if (window->IsPosed() && window->FindSubView(tag)) return window;
        return nullptr;
    }
    // Answers a posed window holding a view of tag `holding` by a click on its view `answer`,
    // as a person does.
    void Answer(std::int32_t holding, std::int32_t answer) {
        TWindow* window = PosedWith(holding);
        TView* button = window != nullptr ? window->FindSubView(answer) : nullptr;
        if (button == nullptr) return;
        Point global;
        button->PointToGlobal(button->GetSize().h / 2, button->GetSize().v / 2, global);
        const int x = window->GetLocation().h + global.h;
        const int y = window->GetLocation().v + global.v;
        headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseDown, x, y, plat::MouseButton::Left));
        headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseUp, x, y, plat::MouseButton::Left));
    }
    // One pass of the loop (the network is serviced on the idle passes), a short real
    // sleep when there was nothing to do: the sockets need real time.
    void Step() {
        if (headless.loop().pumpOne() != plat::LoopStatus::Pumped)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    template <class Done> bool StepUntil(Done done) {
        while (TimeLeft() && !headless.loop().quitRequested()) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // The title's network choice, the connection screen's random world (its name offered
    // and taken), the new-world screen's "okay": the lobby.
    bool Host() {
        Click(530, 330);
        if (Screen() != 1509 || Manager() == nullptr) return false;
        // The name window is answered with its offered name.
        headless.backend().setPlayer([this] { Answer(MakeId("plan"), MakeId("okay")); });
        Click(510, 300);
        headless.backend().setPlayer({});
        if (Screen() != 1501 || !Manager()->IsHost()) return false;
        Click(460, 437);
        return Screen() == kScreenLobby;
    }

    // The title's network choice, then a join at the host's address: the lobby. The host
    // may not listen yet, or be too busy to let this machine in within the limits: the
    // notice of the lost session is answered, as a person does, and the join tried again
    // until let in.
    bool Join() {
        Click(530, 330);
        if (Screen() != 1509 || Manager() == nullptr) return false;
        Manager()->SetLocalName(fRole == Role::kFirstClient ? "First" : "Second");
        headless.backend().setPlayer([this] { Answer(MakeId("info"), MakeId("okay")); });
        while (TimeLeft()) {
            if (Manager()->ConnectProvider(0, false) && Manager()->JoinSession("127.0.0.1")) {
                if (StepUntil([] { return Manager()->IsClient() || Manager()->State() == kNetStateNone; }) &&
                    Manager()->IsClient())
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        const bool inLobby = Manager()->IsClient() && StepUntil([this] { return Screen() == kScreenLobby; });
        headless.backend().setPlayer({});
        return inLobby;
    }

    // In the lobby: a client asks for its slot; the host begins once both clients hold
    // theirs.
    bool Lobby() {
        TMultiplayerMgr* manager = Manager();
        manager->SetGame(&fGame);
        if (fRole == Role::kHost) {
            // The hostile process, when there is one, is in the session too before the start.
            const std::size_t players = fHostileJoins ? 4 : 3;
            const bool ready = StepUntil([manager, players] {
                return manager->SlotHolder(kClientSlots[0]) != 0 && manager->SlotHolder(kClientSlots[1]) != 0 &&
                       manager->NetMgr()->Transport()->players().size() >= players;
            });
            if (!ready) return false;
            manager->StartGame();
            return true;
        }
        const std::int16_t slot = kClientSlots[fRole == Role::kFirstClient ? 0 : 1];
        // The host's game options first (the slot table), then the request.
        const auto anyHeld = [manager] {
            for (std::int16_t s = 0; s < 7; ++s)
                if (manager->SlotHolder(s) != 0) return true;
            return false;
        };
        if (!StepUntil(anyHeld)) return false;
        manager->RequestSlot(slot);
        return StepUntil([manager, slot] { return manager->SlotHolder(slot) == manager->LocalPlayerId(); });
    }

    // Plays until turn kTurns + 1 begins; after every go-ahead (the manager's phase going
    // back to none) a line "turn phase hash" goes to the machine's file.
    int Play(int killInTurn) {
        TMultiplayerMgr* manager = Manager();
        while (TimeLeft() && !headless.loop().quitRequested()) {
            if (gSimMgr != nullptr && gSimMgr->TurnNumber() > kTurns) {
                // The host stays until the clients have had the last go-ahead: it leaves
                // when they do (a client whose host leaves goes back to the title).
                if (manager->IsHost()) {
                    // Who plays the first client's power at the end.
                    std::ofstream end(fOut + ".end");
                    end << "slot " << kClientSlots[0] << " held by " << (manager->SlotHolder(kClientSlots[0]) != 0 ? "a player" : "nobody")
                        << ", played " << (INetGame().IsPlayedRemotely(kClientSlots[0]) ? "remotely" : "here") << '\n';
                    // With a hostile process, the game stays up until that process has
                    // tried to come back in: on a busy machine it may get there only after
                    // the last turn, and a host already gone would answer nothing.
                    if (fHostileJoins) StepUntil([this] { return std::filesystem::exists(HostileDoneFile(fOut)); });
                    StepUntil([manager] { return manager->NetMgr()->Transport()->players().size() == 1; });
                }
                return kDone;
            }
            if (killInTurn > 0 && gSimMgr != nullptr && gSimMgr->TurnNumber() >= killInTurn) ::raise(SIGKILL);
            Step();
        }
        std::ofstream out(fOut, std::ios::app);
        out << "out of time in turn " << (gSimMgr ? gSimMgr->TurnNumber() : -1) << " phase "
            << (gSimMgr ? gSimMgr->fPhase : -1) << " synchronising " << manager->CurrentPhase() << std::endl;
        return kOutOfTime;
    }

    void RecordHash() {
        if (gSimMgr->TurnNumber() > kTurns) return; // the host waiting for the clients to leave
        std::ofstream out(fOut, std::ios::app);
        ++fRecorded;
        out << "turn " << gSimMgr->TurnNumber() << " go-ahead " << fRecorded << SharedState() << Parts(fRecorded) << std::endl;
        std::ofstream cash(fOut + ".cash", std::ios::app);
        cash << "turn " << gSimMgr->TurnNumber() << " go-ahead " << fRecorded << Cash() << std::endl;
    }

    // What every machine holds of the tiles and provinces (of the fields their news
    // carries: owners, service areas, railways, development, prospecting, claims and sites;
    // town levels, forts, the turn a capital was served, the development counters and
    // landings), and what the capitals' set-up made of them (terrain, specials, the
    // provinces' capitals), the minors' among them.
    static std::string SharedState() {
        std::uint64_t tiles = 1469598103934665603ull;
        std::uint64_t provinces = tiles;
        const auto mix = [](std::uint64_t& hash, std::int64_t value) { hash = (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ull; };
        if (gMapMgr != nullptr) {
            for (int tile = 0; tile < 108 * 60; ++tile)
                if (const TileRec* rec = gMapMgr->GetTile(tile))
                    for (const std::int64_t v : {std::int64_t{rec->fOwner}, std::int64_t{rec->fServiceArea}, std::int64_t{rec->fRailLinks},
                                                 std::int64_t{rec->fDevelopment}, std::int64_t{rec->fProspectedBy},
                                                 std::int64_t{rec->fClaim}, std::int64_t{rec->fSite}, std::int64_t{rec->fTerrain},
                                                 std::int64_t{rec->fSpecials[0]}, std::int64_t{rec->fSpecials[1]}})
                        mix(tiles, v);
            for (int province = 0; province < kProvinceCount; ++province)
                if (const ProvinceRec* rec = gMapMgr->GetProvince(province)) {
                    for (const std::int64_t v : {std::int64_t{rec->fOwner}, std::int64_t{rec->fTownLevel}, std::int64_t{rec->fForts},
                                                 std::int64_t{rec->fTurnStamp}, std::int64_t{rec->fMarks}, std::int64_t{rec->fCapitalTile}})
                        mix(provinces, v);
                    for (const std::int16_t counter : rec->fDevelopCounters) mix(provinces, counter);
                }
        }
        return " tiles " + std::to_string(tiles) + " provinces " + std::to_string(provinces);
    }

    // What `write` puts into a stream, hashed into `hash`.
    static void MixWritten(std::uint64_t& hash, const std::function<void(TStream&)>& write) {
        plat::ByteBuffer block;
        THandleStream stream;
        stream.SetHandle(&block, 1 << 12);
        write(stream);
        for (std::int64_t at = 0; at < stream.GetPosition(); ++at)
            hash = (hash ^ block.bytes()[static_cast<std::size_t>(at)]) * 1099511628211ull;
    }

    // Every unit's saved form, hashed into `hash`.
    static void MixUnits(std::uint64_t& hash, const TList& units) {
        for (int32_t i = 1; i <= units.GetCount(); ++i)
            MixWritten(hash, [&units, i](TStream& stream) { static_cast<TObject*>(units.At(i))->WriteTo(stream); });
    }

    // The rest of the shared state: every power's diplomacy actions, grants and trade
    // policies, the market (prices, each commodity's counts, orders and offers, its deals)
    // and the council tables after every go-ahead; every country's army (each unit's
    // record), every great power's civilians (each unit's record), the navies (the roster
    // the host sends) and the diplomacy matrices after the go-aheads that follow the host's
    // rosters and matrices (the kick-off and the end of the military work: in between, a
    // client's own moves and the host's diplomacy and trade change them first on one
    // machine, and a computer power's civilian made at the start of a turn reaches the
    // clients with the host's civilian roster at its end). Not
    // compared: the market's largest offer of each country, which the host raises at the end
    // of its trade, after it has sent the market.
    static std::string Parts(int goAhead) {
        const auto fresh = [] { return std::uint64_t{1469598103934665603ull}; };
        const auto mix = [](std::uint64_t& hash, std::int64_t value) { hash = (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ull; };
        std::uint64_t matrices = fresh(), policies = fresh(), armies = fresh(), civilians = fresh(), trade = fresh();
        std::uint64_t navies = fresh(), market = fresh(), council = fresh();
        const bool afterHostsRosters = goAhead % 4 == 1; // the kick-off's (1), then each turn's last
        if (gNavyMgr != nullptr && afterHostsRosters) {
            MixWritten(navies, [](TStream& stream) { gNavyMgr->WriteRoster(stream, -1); });
        }
        if (const TTradeMgr* manager = TradeMgr()) {
            for (std::int16_t c = 0; c < kTradedCommodityCount; ++c) {
                const TradeCommodityRec& r = manager->CommodityRecord(c);
                for (const std::int64_t v : {std::int64_t{r.fPreviousPrice}, std::int64_t{r.fBidCount}, std::int64_t{r.fOfferCount},
                                             static_cast<std::int64_t>(std::llround(r.fWeightedSupply * 1024)), std::int64_t{r.fTotalOffered},
                                             std::int64_t{r.fBasePrice}})
                    mix(market, v);
                for (const auto* values : {&r.fAmounts, &r.fOffered})
                    for (const std::int16_t v : *values) mix(market, v);
                const TDealList& deals = manager->Deals(c);
                mix(market, deals.GetCount());
                for (std::int32_t i = 1; i <= deals.GetCount(); ++i) {
                    const TradeDealRec d = deals.DealAt(i);
                    for (const std::int16_t v : {d.buyer, d.seller, d.amount, d.relation, d.price, d.commodity}) mix(market, v);
                }
            }
        }
        if (TDiplomacyMgr* diplomacy = DiplomacyMgr()) {
            TCouncilTables tables;
            diplomacy->CopyCouncil(tables);
            for (std::size_t p = 0; p < tables.weight.size(); ++p) {
                mix(council, tables.weight[p]);
                mix(council, tables.vote[p]);
                mix(council, tables.margin[p]);
            }
            for (const std::int16_t v : {tables.candidate1, tables.candidate2, tables.votes1, tables.votes2, tables.abstentions})
                mix(council, v);
            for (const auto& scores : tables.scores)
                for (const std::int32_t v : scores) mix(council, v);
        }
        if (TDiplomacyMgr* diplomacy = DiplomacyMgr(); diplomacy != nullptr && afterHostsRosters) {
            std::array<std::int16_t, TDiplomacyMgr::kMatrixValues> values{};
            diplomacy->CopyMatrices(values);
            for (const std::int16_t v : values) mix(matrices, v);
        }
        for (int id = 0; id < kCountryCount; ++id) {
            auto* country = dynamic_cast<TCountry*>(CountryObject(id));
            if (country == nullptr) continue;
            if (afterHostsRosters) {
                mix(armies, country->Army().GetCount());
                MixUnits(armies, country->Army());
            }
            if (auto* power = dynamic_cast<TGreatPower*>(country)) {
                if (afterHostsRosters) {
                    mix(civilians, power->Civilians().GetCount());
                    MixUnits(civilians, power->Civilians());
                }
                for (std::int16_t c = 0; c < kCountryCount; ++c) {
                    mix(policies, power->DiplomacyPolicy(c));
                    mix(policies, power->GrantTo(c));
                    mix(policies, power->TradePolicyTo(c));
                }
            }
        }
        if (TTradeMgr* market = TradeMgr()) {
            for (std::int16_t c = 0; c < kTradedCommodityCount; ++c) mix(trade, market->GetPrice(c));
        }
        return " matrices " + std::to_string(matrices) + " policies " + std::to_string(policies) + " armies " +
               std::to_string(armies) + " civilians " + std::to_string(civilians) + " prices " + std::to_string(trade) +
               " navies " + std::to_string(navies) + " market " + std::to_string(market) + " council " + std::to_string(council);
    }

    // Each great power's accounts as "cash/fingerprint" (the fingerprint over every field
    // of its bank statement), "-" for none.
    static std::string Cash() {
        std::string text;
        for (int power = 0; power < 7; ++power) {
            const auto* country = dynamic_cast<const TGreatPower*>(GreatPowerObject(power));
            if (country == nullptr) {
                text += " -";
                continue;
            }
            const TGreatPowerAccounts a = country->Accounts();
            std::uint64_t hash = 1469598103934665603ull;
            const auto mix = [&hash](std::int64_t value) { hash = (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ull; };
            for (const std::int64_t v : {std::int64_t{a.cash}, std::int64_t{a.committedGrants}, std::int64_t{a.salesTotal},
                                         std::int64_t{a.purchasesTotal}, std::int64_t{a.creditLimit},
                                         std::int64_t{a.interestStep}, std::int64_t{a.incomeDeduction}, std::int64_t{a.debtTurns}})
                mix(v);
            for (const auto* values : {&a.transportSupply, &a.transportAllotment, &a.transportThird, &a.tradedThisTurn, &a.tradeOrder})
                for (const std::int16_t v : *values) mix(v);
            for (const auto& row : a.ledger)
                for (const std::int32_t v : row) mix(v);
            text += ' ' + std::to_string(a.cash) + '/' + std::to_string(hash);
        }
        return text;
    }

    Role fRole;
    std::uint16_t fPort;
    std::string fOut;
    bool fHostileJoins = false;
    std::chrono::steady_clock::time_point fEnd;
    int fRecorded = 0;
    HashingGame fGame{[this] { RecordHash(); }};
};

pid_t StartMachine(Role role, std::uint16_t port, const std::string& out, int killInTurn = 0, bool hostile = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(kProcessSeconds);
        int code = kNoStart;
        {
            Machine machine(role, port, out, hostile);
            code = machine.Run(killInTurn);
        }
        ::_exit(code);
    }
    return pid;
}

// The hostile process: only the multiplayer manager over the network, with a game of its
// own that holds nothing. It joins the lobby and takes no great power; there it claims every
// great power as a loaded game's player would ('repo') and sends each power's accounts with
// the stolen cash and news for each power's paper. Holding no power, it is let go when the
// game begins; last it tries to join the running game again. Its file says what happened, a
// line each.
struct HostileGame : INetGame {
    bool HasCountry(int16_t) const override { return true; }
    bool IsPlayedRemotely(int16_t) const override { return false; }
    int16_t LocalSlot() const override { return -1; }
    void PostNextPhase() override { ++goAheads; }
    void ReturnToTitle() override {}
    void GenerateWorld(const std::string&) override {}
    void SlotsChanged() override {}
    int goAheads = 0;
};

int RunHostile(std::uint16_t port, const std::string& out) {
    // Tells the host, on every way out, that this process has done all it came to do.
    struct Done {
        std::string path;
        ~Done() { std::ofstream{path}; }
    } done{out + ".done"};
    UseEnetOnLoopback();
    NetSettings().port = port;
    const auto end = std::chrono::steady_clock::now() + kRunLimit;
    const auto idleUntil = [end](TMultiplayerMgr& manager, const std::function<bool()>& done) {
        while (std::chrono::steady_clock::now() < end) {
            manager.DoIdle(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    std::ofstream file(out);
    HostileGame game;
    auto* manager = new TMultiplayerMgr();
    manager->Initialize(0);
    manager->SetGame(&game);
    manager->SetLocalName("Hostile");
    const auto join = [&] {
        while (std::chrono::steady_clock::now() < end) {
            if (!manager->JoinGame("127.0.0.1")) return false;
            if (idleUntil(*manager, [manager] { return manager->IsClient() || manager->State() == kNetStateNone; }) &&
                manager->IsClient())
                return true;
            if (manager->NetMgr()->Transport()->lastError() == "the game has begun") return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    };
    if (!join()) {
        file << "could not join the lobby\n";
        manager->Free();
        return kNoSession;
    }
    file << "joined the lobby\n";
    const auto toHost = [manager](NetMessage message) {
        message.setDestination(kNetToHost);
        manager->NetMgr()->Send(message, false);
    };
    const auto toEveryone = [manager](NetMessage message) {
        message.setDestination(kNetToEveryone);
        manager->NetMgr()->Send(message, false);
    };
    for (std::int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        NetMessage repo(kMsgGameControl, KindInfo(kMsgGameControl).size);
        repo.Put32(24, NetFourCC("repo"));
        repo.Put32(28, slot);
        toHost(repo);
        NetMessage statement(kMsgBankStatement, KindInfo(kMsgBankStatement).size);
        statement.Put16(24, slot);
        statement.Put32(28, kStolenCash);
        statement.Put32(1748, 20000); // credit
        statement.Put8(1752, 12);     // interest step
        toHost(statement);
        NetMessage news(kMsgNewsMiscEvent, KindInfo(kMsgNewsMiscEvent).size);
        news.Put8(24, static_cast<std::uint8_t>(slot));
        toEveryone(news);
        NetMessage treaty(kMsgNewsTreatyEvent, KindInfo(kMsgNewsTreatyEvent).size);
        treaty.Put16(24, 2);
        treaty.Put8(26, static_cast<std::uint8_t>(slot));
        treaty.Put8(27, 9);
        toEveryone(treaty);
    }
    file << "claimed every power\n";
    if (idleUntil(*manager, [manager] { return manager->State() == kNetStateNone; })) {
        file << (game.goAheads == 0 ? "let go at the start\n" : "let go after the start\n");
    }
    // The running game takes no new player.
    if (!join()) file << "not let in again: " << manager->NetMgr()->Transport()->lastError() << '\n';
    file.close();
    manager->Free();
    return kDone;
}

int ExitCode(pid_t pid) {
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Game {
    int exits[3] = {-1, -1, -1};
    std::string logs[3];   // what every machine agrees on, a line per go-ahead
    std::string cash[3];   // each great power's cash as the machine holds it, a line per go-ahead
    std::string hostEnd;   // who plays the first client's power when the host is done
    int hostileExit = -1;
    std::string hostile;   // what the hostile process saw, a line each
};

// The host and the two clients play; `killInTurn` > 0 ends the first client's process once
// that turn has begun; with `hostile` the hostile process joins them.
Game PlayThreeMachines(int killInTurn = 0, bool hostile = false) {
    TempFolder temp;
    // KV_DEBUG_NETGAME names a folder that keeps the machines' files (a second run there appends).
    const char* keep = std::getenv("KV_DEBUG_NETGAME");
    const std::string folder = keep != nullptr ? std::string(keep) : temp.Path();
    const std::string names[3] = {folder + "/host", folder + "/first", folder + "/second"};
    Game game;
    const std::uint16_t port = FreePortPair();
    if (port == 0) return game;
    const pid_t host = StartMachine(Role::kHost, port, names[0], 0, hostile);
    const pid_t first = StartMachine(Role::kFirstClient, port, names[1], killInTurn);
    const pid_t second = StartMachine(Role::kSecondClient, port, names[2]);
    pid_t fourth = -1;
    if (hostile) {
        std::filesystem::remove(HostileDoneFile(names[0]));
        fourth = ::fork();
        if (fourth == 0) {
            ::alarm(kProcessSeconds);
            ::_exit(RunHostile(port, folder + "/hostile"));
        }
    }
    const pid_t pids[3] = {host, first, second};
    for (int m = 0; m < 3; ++m) {
        game.exits[m] = ExitCode(pids[m]);
        game.logs[m] = Contents(names[m]);
        game.cash[m] = Contents(names[m] + ".cash");
    }
    game.hostEnd = Contents(names[0] + ".end");
    if (hostile) {
        game.hostileExit = ExitCode(fourth);
        game.hostile = Contents(folder + "/hostile");
    }
    return game;
}

// With the hostile process among them: it is refused everything, let go at the start and
// not let in again, and the game of the three honest machines goes on as ever: every turn
// played, the same state everywhere, no power's money touched.
TEST(NetworkGame, ThreeMachinesAgreeAfterEveryGoAheadWhateverAHostileFourthSends) {
    const Game game = PlayThreeMachines(0, true);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(game.exits[m], kDone) << "machine " << m << "\n" << game.logs[m];
    // The kick-off's go-ahead, then four a turn (the players' turn, diplomacy, trade, the
    // end of the military work).
    EXPECT_EQ(std::count(game.logs[0].begin(), game.logs[0].end(), '\n'), 1 + 4 * kTurns) << game.logs[0];
    EXPECT_EQ(game.logs[1], game.logs[0]);
    EXPECT_EQ(game.logs[2], game.logs[0]);
    EXPECT_EQ(game.hostEnd, "slot 3 held by a player, played remotely\n");
    EXPECT_EQ(game.hostileExit, kDone) << game.hostile;
    EXPECT_EQ(game.hostile,
              "joined the lobby\nclaimed every power\nlet go at the start\nnot let in again: the game has begun\n");
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(game.cash[m].find(' ' + std::to_string(kStolenCash) + '/'), std::string::npos) << game.cash[m];
    }
}

// Column `slot` of a machine's accounts lines ("turn t go-ahead n a0 .. a6"): one a line.
std::vector<std::string> CashOf(const std::string& lines, int slot) {
    std::vector<std::string> column;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        for (int i = 0; i < 4 + slot + 1 && words >> word; ++i) {
        }
        column.push_back(word);
    }
    return column;
}

// A person's power has the same cash on the host and on its player's machine after every
// go-ahead, and the same accounts (every field of its bank statement) after the go-aheads
// that follow the statements: the player's machine sends its accounts with its turn on the
// map, the host sends them back after the military work, and every deal and payment in
// between reaches both. (At the kick-off the client's opening orders, and after the trade
// the host's cleared orders, stay apart until the next statement; the other powers'
// accounts go to no client, so a client's copy of them is not compared.)
TEST(NetworkGame, EachPersonsPowerHasTheSameAccountsOnTheHostAndOnItsPlayersMachine) {
    const Game game = PlayThreeMachines();
    for (int m = 0; m < 3; ++m) ASSERT_EQ(game.exits[m], kDone) << "machine " << m << "\n" << game.logs[m];
    for (int client = 0; client < 2; ++client) {
        const int slot = kClientSlots[client];
        SCOPED_TRACE(slot);
        const std::vector<std::string> host = CashOf(game.cash[0], slot);
        const std::vector<std::string> own = CashOf(game.cash[1 + client], slot);
        ASSERT_EQ(host.size(), 1u + 4 * kTurns) << game.cash[0];
        ASSERT_EQ(own.size(), host.size()) << game.cash[1 + client];
        for (std::size_t line = 0; line < host.size(); ++line) {
            const std::size_t goAhead = line + 1;
            const std::string hostCash = host[line].substr(0, host[line].find('/'));
            EXPECT_EQ(own[line].substr(0, own[line].find('/')), hostCash) << "go-ahead " << goAhead;
            if (goAhead != 1 && goAhead % 4 != 0) {
                EXPECT_EQ(own[line], host[line]) << "go-ahead " << goAhead;
            }
        }
    }
}

// A client's process killed in turn 2: the computer takes its power, the game goes on,
// the host and the other client still agree.
TEST(NetworkGame, AClientKilledInTurnTwoIsPlayedByTheComputerAndTheOthersGoOn) {
    const Game game = PlayThreeMachines(2);
    EXPECT_EQ(game.exits[0], kDone) << game.logs[0];
    EXPECT_EQ(game.exits[2], kDone) << game.logs[2];
    EXPECT_EQ(std::count(game.logs[0].begin(), game.logs[0].end(), '\n'), 1 + 4 * kTurns) << game.logs[0];
    EXPECT_EQ(game.logs[2], game.logs[0]);
    EXPECT_EQ(game.hostEnd, "slot 3 held by nobody, played here\n");
    // The killed client agreed with them while it ran.
    EXPECT_EQ(game.logs[0].compare(0, game.logs[1].size(), game.logs[1]), 0) << game.logs[1];
}

} // namespace

} // namespace network_game_test
