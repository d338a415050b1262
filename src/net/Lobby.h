#pragma once
// What the network game's set-up asks of its screens. The multiplayer manager runs the
// set-up (connection screen, hosting or joining, the lobby, the start) in net/Lobby.cpp;
// the screens implement these small interfaces, so the manager never reaches a view.

#include <cstdint>
#include <string>
#include <vector>

// The connection screen (template 1509): its list of ways to reach other machines.
class INetSetupScreen {
public:
    virtual ~INetSetupScreen() = default;
    // Puts one line per provider into the list and selects the first; false when the
    // list cannot be filled.
    virtual bool ListProviders(const std::vector<std::string>& providers) = 0;
};

// The lobby (template 1508).
class ILobbyView {
public:
    virtual ~ILobbyView() = default;
    // The row of slot 0..6 shows `label`.
    virtual void ShowSlotLabel(int16_t slot, const std::string& label) = 0;
    // This machine's slot (-1 none): outlined in the world preview, its coat of arms shown.
    virtual void ShowOwnSlot(int16_t slot) = 0;
    // The host's "Begin Game" button shown and enabled (the waiting text hidden), or
    // hidden and disabled (the waiting text shown).
    virtual void OfferBeginGame(bool offer) = 0;
    // The game's name and its world.
    virtual void ShowGameAndWorld(const std::string& gameName) = 0;
};

// The lobby's row text of a slot nobody holds.
inline constexpr const char* kLobbyComputerRow = "( computer )";
inline constexpr const char* kLobbyBeginGame = "Begin Game";
inline constexpr const char* kLobbyWaiting = "Waiting for Players...";
inline constexpr const char* kLobbySlotTaken = "Sorry, but you can't be that GP";
// The last line of the session chooser: the player types the host's address instead.
inline constexpr const char* kChooserAddressLine = "Enter an address...";
inline constexpr const char* kAddressPrompt = "Enter the host's address:";
// The longest typed message: the message's text field holds 256 bytes with its end.
inline constexpr std::size_t kTypedMessageLimit = 255;
