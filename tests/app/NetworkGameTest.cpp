// A network game of three copies of the program, each in a process of its own, over ENet on
// 127.0.0.1: a host and two clients. Each copy starts headless as a player starts it; the
// host hosts a random world from the title's network choice, the clients join it and each
// picks a great power in the lobby, the host begins the game. Every person's power is then
// played by automated turns and every other power by the computer. After every go-ahead each
// machine writes the shared state's hash (the saved game past its header) to its own file;
// the test compares the files.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "framework/Window.h"
#include "net/MultiplayerMgr.h"
#include "net/NetMgr.h"
#include "port/plat/File.h"
#include "port/plat/NetTransport.h"
#include "port/plat/enet/EnetLink.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "support/HeadlessGame.h"

namespace {

using plat::InputEvent;
using plat::InputKind;

// Turns played after the kick-off; a process that has not finished within the limit is
// ended by its alarm (and the case fails).
constexpr int kTurns = 3;
constexpr unsigned kProcessSeconds = 40;
constexpr auto kRunLimit = std::chrono::seconds(30);

// The slots the clients pick in the lobby.
constexpr std::int16_t kClientSlots[2] = {3, 5};

// A port whose number and the next one (the session probe's) are free on 127.0.0.1 now.
std::uint16_t FreePortPair() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int first = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (first < 0 || ::bind(first, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(first, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (first >= 0) ::close(first);
            continue;
        }
        const std::uint16_t port = ntohs(address.sin_port);
        const int second = ::socket(AF_INET, SOCK_DGRAM, 0);
        address.sin_port = htons(static_cast<std::uint16_t>(port + 1));
        const bool pair = port < 65535 && second >= 0 &&
                          ::bind(second, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(first);
        if (second >= 0) ::close(second);
        if (pair) return port;
    }
    return 0;
}

enum class Role { kHost, kFirstClient, kSecondClient };

// Exit codes of a machine's process.
enum MachineExit : int { kDone = 0, kNoStart = 2, kNoSession = 3, kNoLobby = 4, kOutOfTime = 5 };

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

// One copy of the program, run inside a child process.
class Machine : public TestProgram {
public:
    Machine(Role role, std::uint16_t port, std::string out) : fRole(role), fPort(port), fOut(std::move(out)) {}

    int Run(int killInTurn) {
        plat::SetNetLinkFactory([] {
            plat::EnetLinkOptions options;
            options.bindAddress = "127.0.0.1";
            options.timeoutMs = 5000;
            return plat::MakeEnetLink(options);
        });
        AddLanguage({}, true);
        Store("ENGLISH", 0);
        if (!Start({"/nologo"})) return kNoStart;
        NetSettings().port = fPort;
        headless.drain();
        fEnd = std::chrono::steady_clock::now() + kRunLimit;
        std::fprintf(stderr, "%d started\n", static_cast<int>(fRole));
        if (!(fRole == Role::kHost ? Host() : Join())) return kNoSession;
        std::fprintf(stderr, "%d in session, screen %d\n", static_cast<int>(fRole), Screen());
        if (!Lobby()) return kNoLobby;
        std::fprintf(stderr, "%d past lobby\n", static_cast<int>(fRole));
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
        headless.backend().setPlayer([this] {
            if (TWindow* ask = PosedWith(MakeId("plan"))) {
                TView* okay = ask->FindSubView(MakeId("okay"));
                if (okay == nullptr) return;
                Point global;
                okay->PointToGlobal(okay->GetSize().h / 2, okay->GetSize().v / 2, global);
                const int x = ask->GetLocation().h + global.h;
                const int y = ask->GetLocation().v + global.v;
                headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseDown, x, y, plat::MouseButton::Left));
                headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseUp, x, y, plat::MouseButton::Left));
            }
        });
        Click(510, 300);
        headless.backend().setPlayer({});
        if (Screen() != 1501 || !Manager()->IsHost()) return false;
        Click(460, 437);
        return Screen() == kScreenLobby;
    }

    // The title's network choice, then a join at the host's address: the lobby. The host
    // may not listen yet: tried again until let in.
    bool Join() {
        Click(530, 330);
        if (Screen() != 1509 || Manager() == nullptr) return false;
        Manager()->SetLocalName(fRole == Role::kFirstClient ? "First" : "Second");
        while (TimeLeft()) {
            if (Manager()->ConnectProvider(0, false) && Manager()->JoinSession("127.0.0.1")) {
                if (StepUntil([] { return Manager()->IsClient() || Manager()->State() == kNetStateNone; }) &&
                    Manager()->IsClient())
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return Manager()->IsClient() && StepUntil([this] { return Screen() == kScreenLobby; });
    }

    // In the lobby: a client asks for its slot; the host begins once both clients hold
    // theirs.
    bool Lobby() {
        TMultiplayerMgr* manager = Manager();
        manager->SetGame(&fGame);
        if (fRole == Role::kHost) {
            const bool ready = StepUntil([manager] {
                return manager->SlotHolder(kClientSlots[0]) != 0 && manager->SlotHolder(kClientSlots[1]) != 0;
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
        std::fprintf(stderr, "%d options in\n", static_cast<int>(fRole));
        manager->RequestSlot(slot);
        return StepUntil([manager, slot] { return manager->SlotHolder(slot) == manager->LocalPlayerId(); });
    }

    // Plays until turn kTurns + 1 begins; after every go-ahead (the manager's phase going
    // back to none) a line "turn phase hash" goes to the machine's file.
    int Play(int killInTurn) {
        TMultiplayerMgr* manager = Manager();
        while (TimeLeft() && !headless.loop().quitRequested()) {
            if (gSimMgr != nullptr && gSimMgr->TurnNumber() > kTurns) return kDone;
            if (killInTurn > 0 && gSimMgr != nullptr && gSimMgr->TurnNumber() >= killInTurn) ::_exit(kDone);
            Step();
        }
        std::ofstream out(fOut, std::ios::app);
        out << "out of time in turn " << (gSimMgr ? gSimMgr->TurnNumber() : -1) << " phase "
            << (gSimMgr ? gSimMgr->fPhase : -1) << " synchronising " << manager->CurrentPhase() << std::endl;
        return kOutOfTime;
    }

    void RecordHash() {
        std::ofstream out(fOut, std::ios::app);
        out << "turn " << gSimMgr->TurnNumber() << " go-ahead " << ++fRecorded << ' ' << StateHash() << std::endl;
    }

    std::uint64_t StateHash() {
        const std::string path = fOut + "." + std::to_string(fRecorded) + ".kvn";
        if (!SaveGameFile(path)) return 0;
        std::vector<std::uint8_t> bytes;
        if (!plat::ReadWholeFile(path, bytes)) return 0;
        bytes.erase(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(kSaveHeaderSize, std::ssize(bytes)));
        return Fingerprint(bytes);
    }

    Role fRole;
    std::uint16_t fPort;
    std::string fOut;
    std::chrono::steady_clock::time_point fEnd;
    int fRecorded = 0;
    HashingGame fGame{[this] { RecordHash(); }};
};

pid_t StartMachine(Role role, std::uint16_t port, const std::string& out, int killInTurn = 0) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(kProcessSeconds);
        int code = kNoStart;
        {
            Machine machine(role, port, out);
            code = machine.Run(killInTurn);
        }
        ::_exit(code);
    }
    return pid;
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

TEST(NetworkGame, ThreeMachinesAgreeAfterEveryGoAhead) {
    TempFolder temp;
    const char* keep = std::getenv("KV_DEBUG_NETGAME");
    struct { std::string path; std::string File(const std::string& n) const { return path + "/" + n; } } folder{keep ? keep : temp.Path()};
    const std::uint16_t port = FreePortPair();
    ASSERT_NE(port, 0);
    const pid_t host = StartMachine(Role::kHost, port, folder.File("host"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const pid_t first = StartMachine(Role::kFirstClient, port, folder.File("first"));
    const pid_t second = StartMachine(Role::kSecondClient, port, folder.File("second"));
    EXPECT_EQ(ExitCode(host), kDone);
    EXPECT_EQ(ExitCode(first), kDone);
    EXPECT_EQ(ExitCode(second), kDone);
    const std::string hostLog = Contents(folder.File("host"));
    EXPECT_FALSE(hostLog.empty());
    EXPECT_EQ(Contents(folder.File("first")), hostLog);
    EXPECT_EQ(Contents(folder.File("second")), hostLog);
}

} // namespace
