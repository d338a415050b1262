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
// again. In the war game the host's power makes war on the first client's: provinces change
// hands, the client's capital falls, a minor comes under the host's power, the papers tell of
// it, and the client, whose power the computer takes on, leaves for a game of its own.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "engine/NewsMgr.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "military/NavyMgr.h"
#include "framework/StaticText.h"
#include "framework/Stream.h"
#include "framework/Window.h"
#include "net/MultiplayerMgr.h"
#include "net/NetMgr.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/DebugLog.h"
#include "port/plat/NetTransport.h"
#include "port/plat/enet/EnetLink.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "screens/setup/MapPreviewView.h"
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
// The war game's turns: time for the host's army to take the first client's capital and a
// minor's, and for the others to play on after the first client has gone.
constexpr int kWarTurns = 12;
constexpr unsigned kProcessSeconds = 250;
constexpr auto kRunLimit = std::chrono::seconds(220);

// The slots the clients pick in the lobby.
constexpr std::int16_t kClientSlots[2] = {3, 5};
// The cash the hostile process asks for every power.
constexpr std::int32_t kStolenCash = 1'999'999'999;
// The army the host's power raises for its war: cuirassiers, enough to take a capital after
// a few provinces on the way.
constexpr std::int16_t kCuirassier = 5;
constexpr int kWarArmy = 20;
// The newspaper's stories of a war: a war declared or suffered, a battle on land or at sea.
constexpr std::int32_t kWarStories[] = {-100, -101, -25, -26, -27, -28};

enum class Role { kHost, kFirstClient, kSecondClient };

// Exit codes of a machine's process.
enum MachineExit : int {
    kDone = 0,
    kNoStart = 2,
    kNoSession = 3,
    kNoLobby = 4,
    kOutOfTime = 5,
    kNoWar = 6,     // the host found no two great powers its army could march between
    kReleased = 7,  // the client left the session for a game of its own
};

// What a game of the three machines is.
struct GameSetup {
    int killInTurn = 0;   // > 0: the first client's process ends once that turn has begun
    bool hostile = false; // a hostile fourth process joins the lobby
    // The host's power makes war on the first client's, and the second client's stands by
    // (see WarSides); the host picks them on the new-world screen.
    bool war = false;
    int Turns() const { return war ? kWarTurns : kTurns; }
};

// The great powers of the war game: the host's (the attacker), the first client's (the
// victim) and the second client's (a bystander).
struct WarSides {
    std::int16_t attacker = -1;
    std::int16_t victim = -1;
    std::int16_t bystander = -1;
};

// The file of the war game's sides the host leaves for the clients (beside its own file).
std::string SidesFile(const std::string& out) { return out.substr(0, out.rfind('/')) + "/sides"; }

std::int16_t ProvinceOwner(std::int16_t province) {
    const ProvinceRec* rec = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    return rec != nullptr ? rec->fOwner : -1;
}

// The shortest way over land from a province where `start` holds to one where `goal` holds,
// through provinces where `passable` holds: the provinces in order, the start first; empty
// when there is none.
std::vector<std::int16_t> LandPath(const std::function<bool(std::int16_t)>& start, const std::function<bool(std::int16_t)>& goal,
                                   const std::function<bool(std::int16_t)>& passable) {
    std::map<std::int16_t, std::int16_t> from;
    std::deque<std::int16_t> open;
    for (std::int16_t p = 0; p < kProvinceCount; ++p) {
        if (gMapMgr->GetProvince(p) != nullptr && start(p)) {
            from[p] = -1;
            open.push_back(p);
        }
    }
    while (!open.empty()) {
        const std::int16_t here = open.front();
        open.pop_front();
        if (goal(here) && from[here] != -1) {
            std::vector<std::int16_t> path;
            for (std::int16_t p = here; p != -1; p = from[p]) path.insert(path.begin(), p);
            return path;
        }
        const ProvinceRec* rec = gMapMgr->GetProvince(here);
        for (int i = 0; i < rec->fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
            const std::int16_t next = rec->fNeighbours[i];
            if (next < 0 || from.contains(next) || gMapMgr->GetProvince(next) == nullptr || !passable(next)) continue;
            from[next] = here;
            open.push_back(next);
        }
    }
    return {};
}

// On the generated world: the two great powers with the shortest way over land from the
// first's provinces into the second's, and the first other great power; none when no great
// power can reach another over land.
std::optional<WarSides> ChooseWarSides() {
    std::optional<WarSides> best;
    std::size_t shortest = SIZE_MAX;
    for (std::int16_t a = 0; a < kGreatPowerCount; ++a) {
        for (std::int16_t v = 0; v < kGreatPowerCount; ++v) {
            if (a == v) continue;
            const std::vector<std::int16_t> path = LandPath([a](std::int16_t p) { return ProvinceOwner(p) == a; },
                                                            [v](std::int16_t p) { return ProvinceOwner(p) == v; },
                                                            [a](std::int16_t p) { return ProvinceOwner(p) != a; });
            if (path.empty() || path.size() >= shortest) continue;
            shortest = path.size();
            best = WarSides{a, v, -1};
        }
    }
    if (best) {
        for (std::int16_t s = 0; s < kGreatPowerCount && best->bystander < 0; ++s)
            if (s != best->attacker && s != best->victim) best->bystander = s;
    }
    return best;
}

// The password of the machines' session, this test process's own (set before the machines
// are started): a machine of another test process that picked the same free port (between
// the check and its host's listening there) is turned away from this session rather than
// taking a place in it.
std::string gSessionPassword;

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

// The file the hostile process leaves once it has sent its claims from inside the lobby.
std::string HostileClaimedFile(const std::string& hostOut) {
    return hostOut.substr(0, hostOut.rfind('/')) + "/hostile.claimed";
}

// One copy of the program, run inside a child process.
class Machine : public TestProgram {
public:
    Machine(Role role, std::uint16_t port, std::string out, const GameSetup& setup)
        : fRole(role), fPort(port), fOut(std::move(out)), fSetup(setup) {}

    int Run() {
        // What the machine logs (its refusals among it) goes to its own file.
        if (std::freopen((fOut + ".log").c_str(), "w", stderr) != nullptr) {
            std::setvbuf(stderr, nullptr, _IOLBF, 0); // the process ends without flushing
            plat::SetDebugLog(true);
        }
        UseEnetOnLoopback();
        TestLanguage language;
        // The papers print their stories.
        language.dataTables = {"news.tab", "news.tex"};
        AddLanguage(language, true);
        Store("ENGLISH", 0);
        if (!Start({"/nologo"})) return kNoStart;
        NetSettings().port = fPort;
        NetSettings().password = gSessionPassword;
        headless.drain();
        fEnd = std::chrono::steady_clock::now() + kRunLimit;
        if (fRole == Role::kHost ? !Host() : !Join()) return fSetup.war && fRole == Role::kHost && !fSides ? kNoWar : kNoSession;
        if (!Lobby()) return kNoLobby;
        // Every person's power is played by automated turns from here on.
        gAutoTurnCount = 999;
        const int code = Play();
        WriteTallies();
        return code;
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

    // Clicks the view at its point (h, v).
    void ClickIn(TView* view, int h, int v) {
        TWindow* window = view->GetWindow();
        Point global;
        view->PointToGlobal(h, v, global);
        Click(window->GetLocation().h + global.h, window->GetLocation().v + global.v);
    }

    // The title's network choice, the connection screen's random world (its name offered
    // and taken), the new-world screen's "okay": the lobby. For the war game the host first
    // picks the sides on the world shown (another world while this one has none), clicks
    // its power on the world's picture and leaves the sides for the clients.
    bool Host() {
        Click(530, 330);
        if (Screen() != 1509 || Manager() == nullptr) return false;
        // The name window is answered with its offered name.
        headless.backend().setPlayer([this] { Answer(MakeId("plan"), MakeId("okay")); });
        Click(510, 300);
        headless.backend().setPlayer({});
        if (Screen() != 1501 || !Manager()->IsHost()) return false;
        if (fSetup.war) {
            // A guard only: almost every world has two great powers a march apart.
            for (int world = 0; world < 20 && !(fSides = ChooseWarSides()); ++world) {
                if (TView* globe = Root()->FindSubView(MakeId("glob"))) ClickIn(globe, 4, 4);
            }
            auto* preview = dynamic_cast<TMapPreviewView*>(Root()->FindSubView(MakeId("map ")));
            if (!fSides || preview == nullptr) return false;
            for (int tile = 0; tile < TMapPreviewView::kTiles; ++tile) {
                if (gMapMgr->GetTile(tile)->fOwner != fSides->attacker) continue;
                const int block = TMapPreviewView::kBlock;
                ClickIn(preview, tile % TMapPreviewView::kColumns * block + block / 2,
                        tile / TMapPreviewView::kColumns * block + block / 2);
                break;
            }
            std::ofstream(SidesFile(fOut) + ".part") << fSides->attacker << ' ' << fSides->victim << ' ' << fSides->bystander << '\n';
            std::filesystem::rename(SidesFile(fOut) + ".part", SidesFile(fOut));
        }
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

    // The slot of the first or second client.
    std::int16_t ClientSlot(int client) const {
        if (!fSides) return kClientSlots[client];
        return client == 0 ? fSides->victim : fSides->bystander;
    }

    // In the lobby: a client asks for its slot; the host begins once both clients hold
    // theirs. In the war game a client takes the slot of its side, from the host's file.
    bool Lobby() {
        TMultiplayerMgr* manager = Manager();
        manager->SetGame(&fGame);
        if (fRole == Role::kHost) {
            if (fSides) {
                // The host announces its power to itself first: it holds the power it clicked.
                const auto holds = [manager] {
                    for (std::int16_t slot = 0; slot < kGreatPowerCount; ++slot)
                        if (manager->SlotHolder(slot) == manager->LocalPlayerId()) return slot;
                    return std::int16_t{-1};
                };
                if (!StepUntil([&holds] { return holds() >= 0; }) || holds() != fSides->attacker) return false;
            }
            // The hostile process, when there is one, has sent its claims from inside the
            // session before the start (or given up, and the test tells why). A count of the
            // session's players is not enough: on a busy machine the host could count a
            // connection the hostile process has not yet seen let in (or already gave up on),
            // start, and close the session before that process is in.
            const bool ready = StepUntil([this, manager] {
                const bool hostileDone = !fSetup.hostile || std::filesystem::exists(HostileClaimedFile(fOut)) ||
                                         std::filesystem::exists(HostileDoneFile(fOut));
                return manager->SlotHolder(ClientSlot(0)) != 0 && manager->SlotHolder(ClientSlot(1)) != 0 &&
                       manager->NetMgr()->Transport()->players().size() >= 3 && hostileDone;
            });
            if (!ready) return false;
            manager->StartGame();
            return true;
        }
        if (fSetup.war) {
            if (!StepUntil([this] { return std::filesystem::exists(SidesFile(fOut)); })) return false;
            WarSides sides;
            std::ifstream(SidesFile(fOut)) >> sides.attacker >> sides.victim >> sides.bystander;
            fSides = sides;
        }
        const std::int16_t slot = ClientSlot(fRole == Role::kFirstClient ? 0 : 1);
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

    // Plays until the turn after the last begins; after every go-ahead (the manager's phase
    // going back to none) a line "turn phase hash" goes to the machine's file. The host of
    // the war game gives its power's orders at each turn on the map; a client the host sends
    // to a game of its own stops there.
    int Play() {
        TMultiplayerMgr* manager = Manager();
        const bool client = manager->IsClient();
        while (TimeLeft() && !headless.loop().quitRequested()) {
            if (client && !manager->IsClient()) return Released();
            if (gSimMgr != nullptr && gSimMgr->TurnNumber() > fSetup.Turns()) {
                // The host stays until the clients have had the last go-ahead: it leaves
                // when they do (a client whose host leaves goes back to the title).
                if (manager->IsHost()) {
                    // Who plays the first client's power at the end.
                    const std::int16_t first = ClientSlot(0);
                    std::ofstream end(fOut + ".end");
                    end << "slot " << first << " held by " << (manager->SlotHolder(first) != 0 ? "a player" : "nobody")
                        << ", played " << (INetGame().IsPlayedRemotely(first) ? "remotely" : "here") << '\n';
                    // With a hostile process, the game stays up until that process has
                    // tried to come back in: on a busy machine it may get there only after
                    // the last turn, and a host already gone would answer nothing.
                    if (fSetup.hostile) StepUntil([this] { return std::filesystem::exists(HostileDoneFile(fOut)); });
                    StepUntil([manager] { return manager->NetMgr()->Transport()->players().size() == 1; });
                }
                return kDone;
            }
            if (gSimMgr != nullptr) {
                const std::int16_t turn = gSimMgr->TurnNumber();
                if (fSetup.killInTurn > 0 && fRole == Role::kFirstClient && turn >= fSetup.killInTurn) ::raise(SIGKILL);
                // The host's person gives its orders while its turn on the map is open: once
                // it has ended the turn (the machines synchronising), a change of policy would
                // miss the overtures already sent, as no person can make it then.
                if (fSides && manager->IsHost() && gSimMgr->fPhase == kPhWaitingToEndTurn && manager->CurrentPhase() < 0 &&
                    fOrdersTurn != turn) {
                    fOrdersTurn = turn;
                    GiveWarOrders();
                }
                if (client) fLastTurn = turn;
            }
            if (client && fSides && !fWatching && OwnPowerLost()) Watch();
            Step();
        }
        std::ofstream out(fOut, std::ios::app);
        out << "out of time in turn " << (gSimMgr ? gSimMgr->TurnNumber() : -1) << " phase "
            << (gSimMgr ? gSimMgr->fPhase : -1) << " synchronising " << manager->CurrentPhase() << std::endl;
        return kOutOfTime;
    }

    // The host sent this client to a game of its own: out of the session, it goes to the
    // title. Its file says in which turn it left, whether its player was shown that the
    // power was lost (the high scores) and whether the title came.
    int Released() {
        const bool title = StepUntil([this] { return Screen() == kScreenTitle; });
        std::ofstream released(fOut + ".released");
        released << "left in turn " << fLastTurn << (title ? ", at the title" : ", not at the title") << '\n';
        for (const std::string& notice : fNotices) released << "told: " << notice << '\n';
        return kReleased;
    }

    // This machine's power has lost its capital.
    static bool OwnPowerLost() {
        const auto* own = gSimMgr != nullptr ? dynamic_cast<const TGreatPower*>(GreatPowerObject(gSimMgr->fLocalPower)) : nullptr;
        return own != nullptr && own->IsOusted();
    }

    // The person at the beaten client's machine plays no more automated turns: the screens
    // and notices show, and each notice is read (its text kept) and answered.
    void Watch() {
        fWatching = true;
        gAutoTurnCount = 0;
        headless.backend().setPlayer([this] {
            TWindow* window = PosedWith(MakeId("info"));
            if (window == nullptr) return;
            if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("info")))) {
                std::string text;
                info->GetText(text);
                fNotices.push_back(text);
            }
            Answer(MakeId("info"), MakeId("okay"));
        });
    }

    // The host's power at its turn on the map in the war game, as its player would order
    // it: at the first turn it raises an army on its border, then marches it a province a
    // turn to the victim's capital and on to the nearest minor's, declaring war on every
    // country on the way before it attacks it.
    void GiveWarOrders() {
        const std::int16_t us = fSides->attacker;
        auto* own = dynamic_cast<TGreatPower*>(GreatPowerObject(us));
        TDiplomacyMgr* diplomacy = DiplomacyMgr();
        if (own == nullptr || diplomacy == nullptr || gMapMgr == nullptr) return;
        // The army is where it was sent when the province is ours (else it came back).
        if (fArmyTo >= 0 && ProvinceOwner(fArmyTo) == us) fArmyAt = fArmyTo;
        fArmyTo = -1;
        std::vector<std::int16_t> path;
        for (; fGoal < 2; ++fGoal) {
            const std::int16_t goal = Goal();
            if (goal < 0 || ProvinceOwner(goal) == us) continue;
            const auto atGoal = [goal](std::int16_t p) { return p == goal; };
            path = fArmyAt >= 0 ? LandPath([this](std::int16_t p) { return p == fArmyAt; }, atGoal, [](std::int16_t) { return true; })
                                : LandPath([us](std::int16_t p) { return ProvinceOwner(p) == us; }, atGoal,
                                           [us](std::int16_t p) { return ProvinceOwner(p) != us; });
            if (!path.empty()) break; // this goal stays until it is taken
        }
        if (path.size() < 2) return;
        if (fArmyAt < 0) {
            fArmyAt = path.front();
            for (int n = 0; n < kWarArmy; ++n) (new TMilitaryUnit())->Init(kCuirassier, fArmyAt, us, 0);
        }
        for (std::size_t i = 1; i < path.size(); ++i) {
            const std::int16_t owner = ProvinceOwner(path[i]);
            if (owner != us && owner < kCountryCount && !diplomacy->IsAtWar(us, owner)) own->SetDiplomacyPolicy(owner, kDeclareWar);
        }
        const std::int16_t next = path[1];
        const std::int16_t holder = ProvinceOwner(next);
        if (holder != us && holder < kCountryCount && !diplomacy->IsAtWar(us, holder)) return; // the war first
        for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(fArmyAt); unit != nullptr; unit = unit->NextInProvince()) {
            if (unit->Owner() == us && unit->GetClass() != 0) unit->SetOrder(kUnitMoving, next);
        }
        fArmyTo = next;
    }

    // The province of the war's goal: the victim's capital (fGoal 0), then the capital of the
    // minor nearest the army, chosen once (fGoal 1); -1 none.
    std::int16_t Goal() {
        if (fGoal == 0) {
            const auto* victim = dynamic_cast<const TCountry*>(CountryObject(fSides->victim));
            return victim != nullptr ? victim->GetCapitalProvince() : -1;
        }
        if (fMinorCapital < 0 && fArmyAt >= 0) {
            const std::vector<std::int16_t> way = LandPath(
                [this](std::int16_t p) { return p == fArmyAt; },
                [](std::int16_t p) {
                    const std::int16_t owner = ProvinceOwner(p);
                    const auto* minor = owner >= kFirstMinorId ? dynamic_cast<const TCountry*>(CountryObject(owner)) : nullptr;
                    return minor != nullptr && minor->GetCapitalProvince() == p;
                },
                [](std::int16_t) { return true; });
            if (!way.empty()) fMinorCapital = way.back();
        }
        return fMinorCapital;
    }

    void RecordHash() {
        if (gSimMgr->TurnNumber() > fSetup.Turns()) return; // the host waiting for the clients to leave
        std::ofstream out(fOut, std::ios::app);
        ++fRecorded;
        out << "turn " << gSimMgr->TurnNumber() << " go-ahead " << fRecorded << SharedState() << Parts(fRecorded) << std::endl;
        std::ofstream cash(fOut + ".cash", std::ios::app);
        cash << "turn " << gSimMgr->TurnNumber() << " go-ahead " << fRecorded << Cash() << std::endl;
        CountEvents();
    }

    // What changed since the last go-ahead: the provinces that changed hands, the great
    // powers that became colonies (their capitals fell), the minors that changed masters;
    // and, once a turn, the stories of war in this machine's own paper.
    void CountEvents() {
        std::vector<int> owners;
        std::vector<int> overlords;
        for (std::int16_t p = 0; p < kProvinceCount; ++p) owners.push_back(ProvinceOwner(p));
        for (int id = 0; id < kCountryCount; ++id) {
            const auto* country = dynamic_cast<const TCountry*>(CountryObject(id));
            overlords.push_back(country != nullptr ? country->Overlord() : -2);
        }
        if (!fOwners.empty()) {
            for (std::size_t p = 0; p < owners.size(); ++p) fTally.owners += owners[p] != fOwners[p] ? 1 : 0;
            for (int id = 0; id < kCountryCount; ++id) {
                const int was = fOverlords[static_cast<std::size_t>(id)];
                const int now = overlords[static_cast<std::size_t>(id)];
                if (now == was) continue;
                if (id >= kFirstMinorId) ++fTally.masters;
                if (id < kFirstMinorId && now >= kColonyBase && now < kEmpireBase) ++fTally.capitals;
            }
        }
        fOwners = owners;
        fOverlords = overlords;
        // The paper is built at the start of a turn; the turn's first go-ahead ends its map.
        const auto* news = dynamic_cast<const TNewsMgr*>(Services().newsMgr);
        const std::int16_t local = gSimMgr->fLocalPower;
        if (fRecorded % 4 != 2 || news == nullptr || local < 0 || local >= kNewsPowers) return;
        for (int column = 0; column < kNewsColumns; ++column) {
            for (int row = 0; row < kNewsRows; ++row) {
                const std::int32_t key = news->Slot(local, column, row).record.key;
                if (std::find(std::begin(kWarStories), std::end(kWarStories), key) != std::end(kWarStories)) ++fTally.stories;
            }
        }
    }

    // The events counted, as one line "owners n capitals n masters n stories n", and the
    // failures reported on this machine, a line each.
    void WriteTallies() {
        std::ofstream out(fOut + ".tally");
        out << "owners " << fTally.owners << " capitals " << fTally.capitals << " masters " << fTally.masters << " stories "
            << fTally.stories << '\n';
        for (const plat::MessageBoxRequest& box : Boxes()) out << "box: " << box.text << '\n';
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
                    for (const char c : rec->fName) mix(provinces, c);
                }
        }
        // Each country: its overlord, capital, name (a colony takes its master's title) and its
        // provinces. (The great powers' trade policies are among the policies below; the
        // minors' are the host's own: no message carries them.)
        std::uint64_t countries = 1469598103934665603ull;
        for (int id = 0; id < kCountryCount; ++id) {
            const auto* country = dynamic_cast<const TCountry*>(CountryObject(id));
            mix(countries, country != nullptr ? 1 : 0);
            if (country == nullptr) continue;
            mix(countries, country->Overlord());
            mix(countries, country->CapitalTile());
            for (const char c : country->GetName()) mix(countries, c);
            std::vector<std::int32_t> held = country->Provinces().Values();
            std::sort(held.begin(), held.end()); // in the order they came, which may differ
            for (const std::int32_t province : held) mix(countries, province);
        }
        return " tiles " + std::to_string(tiles) + " provinces " + std::to_string(provinces) + " countries " + std::to_string(countries);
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

    // The rest of the shared state: every power's diplomacy actions and grants, the market (prices, each commodity's counts, orders and offers, its deals),
    // the council tables and every great power's technologies after every go-ahead; every
    // country's army and every great power's civilians (each unit's record), the navies (the
    // roster the host sends), the diplomacy matrices and the turn's battle reports after the
    // go-aheads that follow the host's rosters, matrices and reports (the kick-off and the end
    // of the military work: in between, a client's own moves, the host's diplomacy and trade
    // and the units each city makes change them first on one machine, and the next rosters
    // bring them to the others); the trade policies after the go-aheads that follow the
    // host's overtures (the kick-off and each turn's first: a computer power that goes to war
    // in the war declarations sets its terms of trade with its enemies on the host, and the
    // next overtures bring them). Not compared: the market's largest offer of each country,
    // which the host raises at the end of its trade, after it has sent the market.
    static std::string Parts(int goAhead) {
        const auto fresh = [] { return std::uint64_t{1469598103934665603ull}; };
        const auto mix = [](std::uint64_t& hash, std::int64_t value) { hash = (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ull; };
        std::uint64_t matrices = fresh(), policies = fresh(), armies = fresh(), civilians = fresh(), trade = fresh();
        std::uint64_t navies = fresh(), market = fresh(), council = fresh();
        const bool afterHostsRosters = goAhead % 4 == 1; // the kick-off's (1), then each turn's last
        const bool afterHostsOvertures = goAhead == 1 || goAhead % 4 == 2; // the kick-off's, then each turn's first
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
                    if (afterHostsOvertures) mix(policies, power->TradePolicyTo(c));
                }
            }
        }
        if (TTradeMgr* market = TradeMgr()) {
            for (std::int16_t c = 0; c < kTradedCommodityCount; ++c) mix(trade, market->GetPrice(c));
        }
        std::uint64_t techs = fresh(), reports = fresh();
        if (const TTechMgr* technologies = TechMgr()) {
            for (std::int16_t power = 0; power < kTechPowerCount; ++power)
                for (std::int16_t t = 0; t < kTechCount; ++t) mix(techs, technologies->State(t, power));
        }
        if (const IArmyMgr* army = Services().armyMgr; army != nullptr && afterHostsRosters) {
            mix(reports, army->BattleReportCount());
            for (std::int32_t at = 1; at <= army->BattleReportCount(); ++at) {
                TBattleReportNews report;
                if (!army->BattleReportAt(at, report)) continue;
                for (const std::int64_t v : {std::int64_t{report.firstCountry}, std::int64_t{report.secondCountry},
                                             std::int64_t{report.landFlag}, std::int64_t{report.navalKind}, std::int64_t{report.site}})
                    mix(reports, v);
            }
        }
        return " matrices " + std::to_string(matrices) + " policies " + std::to_string(policies) + " armies " +
               std::to_string(armies) + " civilians " + std::to_string(civilians) + " prices " + std::to_string(trade) +
               " navies " + std::to_string(navies) + " market " + std::to_string(market) + " council " + std::to_string(council) +
               " techs " + std::to_string(techs) + " reports " + std::to_string(reports);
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
    GameSetup fSetup;
    std::optional<WarSides> fSides; // the war game's
    std::chrono::steady_clock::time_point fEnd;
    int fRecorded = 0;
    // The host's war: the turn it last gave orders in, the goal (0 the victim's capital, 1 a
    // minor's, 2 none left), where its army stands and where it was sent (-1 none).
    std::int16_t fOrdersTurn = -1;
    int fGoal = 0;
    std::int16_t fArmyAt = -1;
    std::int16_t fArmyTo = -1;
    std::int16_t fMinorCapital = -1;
    // A client's last turn in the session; whether its person watches (its power lost), and
    // the texts of the notices shown since.
    std::int16_t fLastTurn = 0;
    bool fWatching = false;
    std::vector<std::string> fNotices;
    struct {
        int owners = 0;
        int capitals = 0;
        int masters = 0;
        int stories = 0;
    } fTally;
    std::vector<int> fOwners;
    std::vector<int> fOverlords;
    HashingGame fGame{[this] { RecordHash(); }};
};

pid_t StartMachine(Role role, std::uint16_t port, const std::string& out, const GameSetup& setup) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(kProcessSeconds);
        int code = kNoStart;
        {
            Machine machine(role, port, out, setup);
            code = machine.Run();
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
    NetSettings().password = gSessionPassword;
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
    std::string refusals; // why each attempt to join failed
    const auto join = [&] {
        while (std::chrono::steady_clock::now() < end) {
            if (!manager->JoinGame("127.0.0.1")) return false;
            if (idleUntil(*manager, [manager] { return manager->IsClient() || manager->State() == kNetStateNone; }) &&
                manager->IsClient())
                return true;
            const std::string error = manager->NetMgr()->Transport()->lastError();
            refusals += " [" + error + "]";
            if (error == "the game has begun") return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    };
    if (!join()) {
        file << "could not join the lobby:" << refusals << '\n';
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
    std::ofstream{out + ".claimed"};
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
    std::string logs[3];     // what every machine agrees on, a line per go-ahead
    std::string cash[3];     // each great power's cash as the machine holds it, a line per go-ahead
    std::string tallies[3];  // the events each machine saw, and the failures it reported
    std::string debugLogs[3]; // what each machine logged
    std::string hostEnd;     // who plays the first client's power when the host is done
    std::string sides;       // the war game's sides: attacker, victim, bystander
    std::string released;    // how the first client left the session, when the host let it go
    int hostileExit = -1;
    std::string hostile;     // what the hostile process saw, a line each
};

// The host and the two clients play the game of `setup`.
Game PlayThreeMachines(const GameSetup& setup) {
    TempFolder temp;
    // KV_DEBUG_NETGAME names a folder that keeps the machines' files (a second run there appends).
    const char* keep = std::getenv("KV_DEBUG_NETGAME");
    const std::string folder = keep != nullptr ? std::string(keep) : temp.Path();
    const std::string names[3] = {folder + "/host", folder + "/first", folder + "/second"};
    Game game;
    const std::uint16_t port = FreePortPair();
    if (port == 0) return game;
    gSessionPassword = "game of " + std::to_string(::getpid());
    std::filesystem::remove(SidesFile(names[0]));
    std::filesystem::remove(names[1] + ".released");
    const pid_t host = StartMachine(Role::kHost, port, names[0], setup);
    const pid_t first = StartMachine(Role::kFirstClient, port, names[1], setup);
    const pid_t second = StartMachine(Role::kSecondClient, port, names[2], setup);
    pid_t fourth = -1;
    if (setup.hostile) {
        std::filesystem::remove(HostileDoneFile(names[0]));
        std::filesystem::remove(HostileClaimedFile(names[0]));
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
        game.tallies[m] = Contents(names[m] + ".tally");
        game.debugLogs[m] = Contents(names[m] + ".log");
    }
    game.hostEnd = Contents(names[0] + ".end");
    game.sides = Contents(SidesFile(names[0]));
    game.released = Contents(names[1] + ".released");
    if (setup.hostile) {
        game.hostileExit = ExitCode(fourth);
        game.hostile = Contents(folder + "/hostile");
    }
    return game;
}

// With the hostile process among them: it is refused everything, let go at the start and
// not let in again, and the game of the three honest machines goes on as ever: every turn
// played, the same state everywhere, no power's money touched.
TEST(NetworkGame, ThreeMachinesAgreeAfterEveryGoAheadWhateverAHostileFourthSends) {
    const Game game = PlayThreeMachines({.hostile = true});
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

// The first line where a client's file differs from the host's, "" when none does (a
// client's shorter file is compared as far as it goes, when `prefix`).
std::string FirstDifference(const std::string& host, const std::string& client, bool prefix = false) {
    std::istringstream a(host);
    std::istringstream b(client);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreB && (prefix || !moreA)) return "";
        if (!moreA || !moreB || lineA != lineB) {
            return "line " + std::to_string(line) + ":\n  host:   " + (moreA ? lineA : "(none)") + "\n  client: " + (moreB ? lineB : "(none)");
        }
    }
}

// A count of a machine's tally line ("owners n capitals n masters n stories n").
int TallyOf(const std::string& tally, const std::string& name) {
    std::istringstream words(tally.substr(0, tally.find('\n')));
    std::string word;
    int value = 0;
    while (words >> word >> value)
        if (word == name) return value;
    return -1;
}

// The war game: the host's power raises an army at its border with the first client's land
// and marches it to that power's capital, then to the nearest minor's. At every go-ahead
// every machine holds the same world (the first client as long as it plays); provinces
// changed hands, the first client's capital fell, a minor came under the host's power, and
// every machine's paper told of the war. The beaten client was shown its power lost, left
// the session and came to its title; the others played on, and no machine refused a message
// or a deal of the host's, or reported a failure.
TEST(NetworkGame, AWarChangesTheSameWorldEverywhereAndTheBeatenClientLeavesForAGameOfItsOwn) {
    const Game game = PlayThreeMachines({.war = true});
    ASSERT_EQ(game.exits[0], kDone) << game.logs[0] << game.debugLogs[0];
    std::istringstream sides(game.sides);
    std::int16_t attacker = -1;
    std::int16_t victim = -1;
    sides >> attacker >> victim;
    SCOPED_TRACE("the host's power " + std::to_string(attacker) + " at war with the first client's " + std::to_string(victim));
    EXPECT_EQ(game.exits[1], kReleased) << game.logs[1] << game.debugLogs[1];
    EXPECT_EQ(game.exits[2], kDone) << game.logs[2] << game.debugLogs[2];
    EXPECT_EQ(std::count(game.logs[0].begin(), game.logs[0].end(), '\n'), 1 + 4 * kWarTurns) << game.logs[0];
    EXPECT_EQ(FirstDifference(game.logs[0], game.logs[2]), "");
    EXPECT_FALSE(game.logs[1].empty());
    EXPECT_EQ(FirstDifference(game.logs[0], game.logs[1], true), "");
    for (const char* kind : {"owners", "capitals", "masters"}) EXPECT_GT(TallyOf(game.tallies[0], kind), 0) << kind << ": " << game.tallies[0];
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE("machine " + std::to_string(m));
        EXPECT_GT(TallyOf(game.tallies[m], "stories"), 0) << game.tallies[m];
        EXPECT_EQ(game.tallies[m].find("box: "), std::string::npos) << game.tallies[m];
        // Nothing another machine sent was refused: no message, and no deal of the host's.
        EXPECT_EQ(game.debugLogs[m].find("refused"), std::string::npos) << game.debugLogs[m];
    }
    EXPECT_NE(game.released.find(", at the title\ntold: I'm afraid we are no longer in power."), std::string::npos) << game.released;
    EXPECT_EQ(game.hostEnd, "slot " + std::to_string(victim) + " held by nobody, played here\n");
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
    const Game game = PlayThreeMachines({});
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
    const Game game = PlayThreeMachines({.killInTurn = 2});
    EXPECT_EQ(game.exits[0], kDone) << game.logs[0] << game.debugLogs[0];
    EXPECT_EQ(game.exits[2], kDone) << game.logs[2] << game.debugLogs[2] << game.released;
    EXPECT_EQ(std::count(game.logs[0].begin(), game.logs[0].end(), '\n'), 1 + 4 * kTurns) << game.logs[0];
    EXPECT_EQ(game.logs[2], game.logs[0]);
    EXPECT_EQ(game.hostEnd, "slot 3 held by nobody, played here\n");
    // The killed client agreed with them while it ran.
    EXPECT_EQ(game.logs[0].compare(0, game.logs[1].size(), game.logs[1]), 0) << game.logs[1];
}

} // namespace

} // namespace network_game_test
