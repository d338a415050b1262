#pragma once
// The network game's screens: the connection screen (template 1509,
// TGameSetupMultiplayerPicture), where the player picks a way to reach other machines,
// names himself and hosts or joins a game; the lobby (template 1508, TLoungeDialog), where
// the players take great powers and the host starts the game, also shown while the game
// waits for the other machines; and the message window (template 1510) of the lobby's
// "Send a Message".
//
// The multiplayer manager does the network work; these screens collect the choices and
// show what the manager tells them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/Picture.h"
#include "framework/PictureViews.h"
#include "net/Lobby.h"

class TMultiplayerMgr;

// The running program's multiplayer manager; null when there is none.
TMultiplayerMgr* RunningMultiplayerMgr();

// How the network screens ask the player for a line of text: the prompt and the text
// offered give the text typed. By default the view manager's text window; tests put in
// their own (an empty function restores the default).
using NetTextPrompt = std::function<std::string(const std::string& prompt, const std::string& offered)>;
void SetNetTextPrompt(NetTextPrompt prompt);

class TGameSetupMultiplayerPicture : public TPicture, public INetSetupScreen {
    KV_DECLARE_CLASS(TGameSetupMultiplayerPicture)

public:
    static constexpr std::int16_t kPressedBand = 76;
    static constexpr std::int16_t kSelectedBand = 77;

    TGameSetupMultiplayerPicture() = default;
    TGameSetupMultiplayerPicture(const TGameSetupMultiplayerPicture& other) = default;

    // The provider list filled, the info bar, the hover texts and the player's name.
    void FinishCreate(std::int32_t context) override;
    // Acts on "rand", "scen", "load", "join", "mult", "name" for events 10, 13, 20, 34;
    // the event then goes on as a control's (not after an empty game name or a failed
    // connection).
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    bool ListProviders(const std::vector<std::string>& providers) override;

private:
    // Asks for the game's name; false when the answer is empty (the player is told).
    bool AskGameName(TMultiplayerMgr& manager);
    // The provider of the selected line.
    std::int32_t SelectedProvider();
    void AskPlayerName(TMultiplayerMgr& manager);
};

class TLoungeDialog : public TNoHilitePicture, public ILobbyView {
    KV_DECLARE_CLASS(TLoungeDialog)

public:
    static constexpr std::int16_t kReadyPicture = 4606;
    static constexpr std::int16_t kNotReadyPicture = 4607;
    static constexpr std::int16_t kFreePicture = 4608;
    static constexpr std::int16_t kFirstCoat = 4618;

    TLoungeDialog() = default;
    TLoungeDialog(const TLoungeDialog& other) = default;

    // Registers with the manager as its idle view, styles the rows and texts; before the
    // game it enters the lobby (the host also shows the game and announces itself).
    void FinishCreate(std::int32_t context) override;
    // The rows' status pictures and names follow the manager's slots.
    std::int32_t DoIdle(std::int32_t phase) override;
    // "cncl"/"canc" leave (not during the game), "jedi", "okay" starts, "send" opens the
    // message window, a row asks for its slot (not during the game).
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void Free() override;

    // --- ILobbyView -------------------------------------------------------------------
    void ShowSlotLabel(std::int16_t slot, const std::string& label) override;
    void ShowOwnSlot(std::int16_t slot) override;
    void OfferBeginGame(bool offer) override;
    void ShowGameAndWorld(const std::string& gameName) override;

    const std::string& SlotLabel(std::int16_t slot) const { return fLabels.at(static_cast<std::size_t>(slot)); }

private:
    TView* Part(std::int32_t tag) { return FindSubView(tag); }
    bool DuringGame() const;

    std::int32_t fSlotMask = -1;
    std::array<std::string, 7> fLabels;
};

// The lobby's "Send a Message": window 1510 posed modally; on "okay" the typed text goes to
// the players of the checked boxes. A box is offered only for a slot held by another
// player. Reports "Nil Pointer" when the window cannot be built.
void SendMessageDialog(TMultiplayerMgr& manager);
