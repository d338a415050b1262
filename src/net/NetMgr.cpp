/*
 * Runs the game's side of a network session: it opens the transport, hosts or joins, and passes
 * messages both ways. Send stamps a message and puts it in fLoopBack, on the transport or both.
 * Service polls the transport, checks what came in and queues it in fReceived, and Receive hands
 * out one message at a time from the two queues. Nothing arrives unless Service is called
 * regularly, and fWaiting counts the queued messages by sender, so it has to change together with
 * fReceived. Closing, or starting another session, empties the queues.
 */
#include "net/NetMgr.h"

#include <algorithm>
#include <cstdio>

#include "net/Lobby.h"
#include "net/SessionChooser.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Platform.h"
#include "services/Services.h"

KV_IMPLEMENT_CLASS(TNetMgr, TObject)

NetworkSettings& NetSettings() {
    static NetworkSettings settings;
    return settings;
}

TNetMgr::TNetMgr() = default;

TNetMgr::~TNetMgr() { Close(); }

const std::vector<std::string>& TNetMgr::Providers() {
    static const std::vector<std::string> providers = {"Internet TCP/IP", "Local network"};
    return providers;
}

// Makes the transport once; later calls find it and succeed at once. The checks installed here
// capture this object's address, so the manager must stay in place while the transport lives. They
// look up the callbacks at the time of the call, so those may be set after Open.
bool TNetMgr::Open() {
    if (fTransport != nullptr) {
        return true;
    }
    std::unique_ptr<plat::NetLink> link = plat::MakeNetLink();
    if (link == nullptr) {
        return false;
    }
    fTransport = std::make_unique<plat::NetTransport>(std::move(link), fClock);
    // Without a join check every proof is accepted by this callback.
    fTransport->setJoinCheck([this](const plat::NetPlayerProof& proof) { return !fJoinCheck || fJoinCheck(proof); });
    fTransport->setRoomCheck([this] { return fRoomCheck ? static_cast<uint32_t>(fRoomCheck()) : 0u; });
    fTransport->setArrivalCheck([this](uint32_t from, uint32_t to, std::span<const uint8_t> bytes) {
        // Checks the message as one from a client, so a kind reserved for the host fails here.
        // What fails is answered with kKeep and never reaches fArrivalCheck.
        if (CheckMessage(bytes, false) != NetRefusal::kNone) {
            return Verdict::kKeep;
        }
        if (!fArrivalCheck) {
            return Verdict::kPassOn;
        }
        NetMessage message = NetMessage::FromBytes(bytes);
        // The ids inside the bytes are just what the sender wrote, so the transport's own are put
        // over them before the callback sees the message.
        message.setSender(static_cast<int32_t>(from));
        message.setDestination(static_cast<int32_t>(to));
        return fArrivalCheck(static_cast<int32_t>(from), message);
    });
    return true;
}

// Call it before HostGame, which announces the name stored here. The name, cut to the longest
// permitted, is stored even if the network cannot be opened, while fProvider changes on success
// alone.
bool TNetMgr::ConnectProvider(int32_t index, const std::string& sessionName) {
    if (index < 0 || index >= static_cast<int32_t>(Providers().size())) {
        return false;
    }
    fSessionName = sessionName.substr(0, plat::kNetMaxSessionName);
    if (!Open()) {
        ReportError("no network");
        return false;
    }
    fProvider = index;
    return true;
}

bool TNetMgr::HostGame(const std::string& /*playerName*/, const std::string& password, uint16_t port,
                       const plat::NetCredentials& credentials) {
    if (!Open()) {
        ReportError("no network");
        return false;
    }
    // Leaves any earlier session and empties its queues. The transport object survives Close, so
    // it can host straight afterwards.
    Close();
    if (!fTransport->host(fSessionName, password, port, credentials)) {
        ReportError(fTransport->lastError());
        return false;
    }
    ShowTitle();
    return true;
}

// A given address is joined directly; an empty one leads through the list of sessions found. The
// window title is not set here as in HostGame, but when Service sees the joined event.
bool TNetMgr::JoinGame(const std::string& address, uint16_t port, const std::string& /*playerName*/,
                       const std::string& password, const plat::NetCredentials& credentials) {
    if (!Open()) {
        return false;
    }
    Close();
    if (!address.empty()) {
        return fTransport->join(address, port, password, credentials);
    }
    const std::vector<plat::NetSessionInfo> sessions = fTransport->findSessions(port, kNetListingMs);
    IViewMgr* view = Services().viewMgr;
    // Finding nothing does not end the attempt: the list still opens, with the address line as its
    // sole entry.
    if (sessions.empty() && view != nullptr) {
        view->ShowMessage(kNetNoGamesText);
    }
    // The sessions found, then a line to type the address of a host further away.
    std::vector<std::string> names;
    names.reserve(sessions.size() + 1);
    for (const plat::NetSessionInfo& session : sessions) {
        names.push_back(session.name);
    }
    names.emplace_back(kChooserAddressLine);
    const int32_t chosen = ChooseSession(names);
    // The address line has the index just past the sessions: with three found, 0 to 2 are sessions
    // and 3 is the address. This test must stand before the range test below, which would reject
    // that index.
    if (chosen == static_cast<int32_t>(sessions.size())) {
        std::string typed;
        if (!fTextPrompt || !fTextPrompt(kAddressPrompt, typed) || typed.empty()) {
            return false;
        }
        return fTransport->join(typed, port, password, credentials);
    }
    if (chosen < 0 || chosen >= static_cast<int32_t>(sessions.size())) {
        return false;
    }
    const plat::NetSessionInfo& session = sessions[static_cast<std::size_t>(chosen)];
    return fTransport->join(session.address, session.port, password, credentials);
}

void TNetMgr::ShowTitle() {
    if (plat::Platform* platform = plat::Installed()) {
        // The old title is saved on the first call alone. A second save would store this manager's
        // own title, and RestoreTitle could no longer bring back the original.
        if (!fTitleBefore) {
            fTitleBefore = platform->display().title();
        }
        platform->display().setTitle(Title());
    }
}

// May be called at any time, also before Open or twice in a row. The received messages and their
// counts are cleared together, or old counts would weigh on the senders of the next session.
void TNetMgr::Close() {
    if (fTransport != nullptr) {
        fTransport->close();
    }
    fLoopBack.clear();
    fReceived.clear();
    fWaiting.clear();
    RestoreTitle();
}

void TNetMgr::RestoreTitle() {
    if (fTitleBefore) {
        if (plat::Platform* platform = plat::Installed()) {
            platform->display().setTitle(*fTitleBefore);
        }
        // Forgetting the saved title makes a second call do nothing and lets the next session save
        // afresh.
        fTitleBefore.reset();
    }
}

// A client in a session reports the name the host gave it; a host, or a machine outside a session,
// reports its own stored name.
const std::string& TNetMgr::SessionName() const {
    return fTransport != nullptr && fTransport->inSession() && !fTransport->isHost() ? fTransport->sessionName()
                                                                                      : fSessionName;
}

std::optional<plat::NetPlayerProof> TNetMgr::PlayerProof(int32_t id) const {
    // Ids are positive. 0 and -1 are destinations, everyone and the host, and a negative number
    // would become a large unsigned id in the cast.
    if (fTransport == nullptr || id <= 0) {
        return std::nullopt;
    }
    return fTransport->playerProof(static_cast<uint32_t>(id));
}

int32_t TNetMgr::LocalPlayerId() const {
    return fTransport != nullptr ? static_cast<int32_t>(fTransport->localId()) : 0;
}

bool TNetMgr::IsPlayer(int32_t id) const {
    if (fTransport == nullptr || id <= 0) {
        return false;
    }
    const std::vector<uint32_t> players = fTransport->players();
    return std::find(players.begin(), players.end(), static_cast<uint32_t>(id)) != players.end();
}

int32_t TNetMgr::HostId() const { return fTransport != nullptr ? static_cast<int32_t>(fTransport->hostId()) : 0; }

std::string TNetMgr::Title() const {
    char title[32];
    std::snprintf(title, sizeof title, IsHost() ? "Host %d" : "Client %d", LocalPlayerId());
    return title;
}

// Changes the caller's message: the sender is always overwritten, and the host's shorthand becomes
// a real id. True means that the message was looped back or that the transport took it.
bool TNetMgr::Send(NetMessage& message, bool loopBack) {
    const int32_t local = LocalPlayerId();
    message.setSender(local);
    // Resolved before the comparison with the local id, so that on the host a message to the host
    // lands in its own queue and not on the transport.
    if (message.destination() == kNetToHost) {
        message.setDestination(HostId());
    }
    const int32_t to = message.destination();
    // One copy is queued even when both conditions hold. The local id is 0 without a transport,
    // and 0 is also the destination for everyone, so without the test for 0 a broadcast would pass
    // for a message to oneself.
    if (loopBack || (to == local && local != 0)) {
        fLoopBack.push_back(message);
    }
    if (to == local && local != 0) {
        return true;
    }
    // Outside a session the call counts as a success just when a copy was looped back.
    if (!IsJoined()) {
        return loopBack;
    }
    if (!fTransport->send(static_cast<uint32_t>(to), message.bytes())) {
        ReportError(fTransport->lastError());
        return false;
    }
    return true;
}

void TNetMgr::DropPlayer(int32_t id) {
    if (fTransport != nullptr && fTransport->isHost()) {
        fTransport->dropPlayer(static_cast<uint32_t>(id));
    }
}

void TNetMgr::Service() {
    if (fTransport == nullptr) {
        return;
    }
    fTransport->service();
    plat::NetEvent event;
    while (fTransport->poll(event)) {
        switch (event.type) {
        case plat::NetEvent::Type::kMessage: {
            const auto from = static_cast<int32_t>(event.from);
            // Taken from the transport's id and not from the header, as it decides whether
            // host-only kinds are accepted.
            const bool fromHost = event.from == plat::kNetHostId;
            const NetRefusal why = CheckMessage(event.data, fromHost);
            if (why != NetRefusal::kNone) {
                plat::DebugLog("network: refused a message from player %d (%s)\n", from, RefusalName(why));
                if (fListener != nullptr) {
                    fListener->MessageRefused(from, why);
                }
                break;
            }
            // The lookup creates a count of 0 for a new sender. The limit is per sender, so one
            // busy peer does not use up the room of the others; Receive lowers the count again.
            if (fWaiting[from] >= kNetMaxWaiting) {
                // A peer that sends faster than the game takes messages pays for it alone:
                // the host lets it go; a client whose host floods it leaves the session,
                // and drops what another client's flood brings.
                plat::DebugLog("network: player %d floods the queue\n", from);
                if (IsHost()) {
                    DropPlayer(from);
                } else if (fromHost) {
                    Close();
                    if (fListener != nullptr) {
                        fListener->SessionEnded(false);
                    }
                    // Close has just emptied the queues and ended the session, so polling stops
                    // here instead of handling events that were left over.
                    return;
                }
                break;
            }
            NetMessage message = NetMessage::FromBytes(event.data);
            message.setSender(from);
            message.setDestination(static_cast<int32_t>(event.to));
            fReceived.push_back(std::move(message));
            ++fWaiting[from];
            break;
        }
        case plat::NetEvent::Type::kJoined:
            if (!IsHost()) {
                ShowTitle();
            }
            if (fListener != nullptr) {
                fListener->PlayerJoined(static_cast<int32_t>(event.from));
            }
            break;
        case plat::NetEvent::Type::kLeft:
            if (fListener != nullptr) {
                fListener->PlayerLeft(static_cast<int32_t>(event.from));
            }
            break;
        // The queues are not cleared here, so messages taken in before the loss can still be
        // received until Close is called.
        case plat::NetEvent::Type::kSessionLost:
        case plat::NetEvent::Type::kHostLeft: {
            const bool hostLeft = event.type == plat::NetEvent::Type::kHostLeft;
            RestoreTitle();
            if (IViewMgr* view = Services().viewMgr) {
                view->ShowMessage(hostLeft ? kNetHostLeftText : kNetSessionLostText);
            }
            if (fListener != nullptr) {
                fListener->SessionEnded(hostLeft);
            }
            break;
        }
        }
    }
}

// Looped-back messages go first, so a machine's own messages can overtake earlier ones from its
// peers. Within either queue the order of arrival is kept.
std::optional<NetMessage> TNetMgr::Receive() {
    if (!fLoopBack.empty()) {
        NetMessage message = std::move(fLoopBack.front());
        fLoopBack.pop_front();
        return message;
    }
    if (!fReceived.empty()) {
        NetMessage message = std::move(fReceived.front());
        fReceived.pop_front();
        // The sender was stamped by Service, so it is the same id the count was kept under. An
        // entry that falls to 0 is erased, which keeps the map from filling with players who have
        // left.
        if (const auto waiting = fWaiting.find(message.sender()); waiting != fWaiting.end() && --waiting->second == 0) {
            fWaiting.erase(waiting);
        }
        return message;
    }
    return std::nullopt;
}

std::string TNetMgr::ErrorText(const std::string& name) {
    return name.empty() ? std::string("A network error has occured") : "Network Error: " + name;
}

// Without a view manager the error is dropped silently, so callers must go by the return value of
// the failed call.
void TNetMgr::ReportError(const std::string& name) {
    const std::string text = ErrorText(name);
    if (IViewMgr* view = Services().viewMgr) {
        view->ShowMessage(text);
    }
}
