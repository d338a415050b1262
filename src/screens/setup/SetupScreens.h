#pragma once
// The screens that lead into a game: the title (template 1500) and the scenario screen
// (1503), both TGameSetupPicture; the high-score screen (1504), THighScoresPicture; and the
// new-world screen (1501), TSetupRandomMapPicture, which makes a world while its globe
// turns and hands the player's choices to the simulation manager.
//
// Each is the "main" picture of its template and acts on the tag of the view whose click
// reached it; screens change only through posted requests.
//
// World generation runs inside a posted command (TSpaceCommand, "NASA") so that the screen
// is drawn before the long work starts; while it runs gGeneratingSetupScreen points to the
// screen, and the world generator turns the globe through the world hooks. The screen is
// never left pointed to once generation ends, however it ends.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Command.h"
#include "framework/Ids.h"
#include "framework/Picture.h"

class TEditText;

// The longest nation name the player may type: it travels in 32-byte fields (a saved
// game's country names, the network messages), its last byte the terminator.
inline constexpr std::size_t kMaxNationNameLength = 31;

class TGameSetupPicture : public TPicture {
    KV_DECLARE_CLASS(TGameSetupPicture)

public:
    TGameSetupPicture() = default;
    TGameSetupPicture(const TGameSetupPicture& other) = default;

    // Events 10, 20 and 34 act on the source's tag ("rand", "load", "mult", "high",
    // "scen", "quit", "cncl"); every event then goes on as a control's.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};

class THighScoresPicture : public TPicture {
    KV_DECLARE_CLASS(THighScoresPicture)

public:
    THighScoresPicture() = default;
    THighScoresPicture(const THighScoresPicture& other) = default;

    // Event 10 goes back to the title; no event is passed on.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // A hook after the picture's operations; it does nothing.
    virtual void ScoresHook() {}
};

class TSetupRandomMapPicture : public TPicture {
    KV_DECLARE_CLASS(TSetupRandomMapPicture)

public:
    static constexpr std::int16_t kScreenPicture = 4540;
    static constexpr std::int16_t kGeneratingPicture = 4501;
    static constexpr std::int16_t kFirstCoat = 4550;
    static constexpr std::int16_t kGeneratingCoat = 4557;
    static constexpr std::int16_t kFirstGlobe = 4560;
    static constexpr std::int32_t kGlobeFrames = 24;
    static constexpr Point kPanelHome{288, 4};
    static constexpr Point kPanelParked{2000, 2200};

    TSetupRandomMapPicture() = default;
    TSetupRandomMapPicture(const TSetupRandomMapPicture& other);
    ~TSetupRandomMapPicture() override;

    // Sets the screen up (fresh per-game managers, texts, the difficulty list, a random
    // nation name) and posts the first generation.
    void FinishCreate(std::int32_t context) override;
    // Acts on "auto", "canc", "cncl", "okay", "glob" ("plan" with Ctrl held) for events 10,
    // 13, 20 and 34; every event then goes on as a control's.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // Posts a TSpaceCommand for this screen (no application: nothing is posted).
    void RequestGeneration(bool redraw);
    // Makes the world of fWorldName and shows it (only TSpaceCommand calls it).
    void GenerateWorld(bool redraw);
    // One globe frame on when the tick moved, drawn at once; frame 0 outside generation.
    void AdvanceGlobe();
    // Great power 0..6 becomes the chosen one: its flag, its coat of arms, the outline.
    void SetCountry(std::int16_t power);

    std::string fWorldName;
    std::int16_t fCountry = 1;
    std::uint32_t fLastTick = 0;
    std::int32_t fGlobeFrame = 0;

    // Cleared when the screen goes; a posted generation that outlived it does nothing.
    std::weak_ptr<bool> AliveToken() const { return fAlive; }

private:
    TView* Part(const char (&tag)[5]);
    // "okay": the player's choices go to the simulation manager.
    void Accept();
    // A click on the globe: a fresh random name, or a typed one when `ask`.
    void NewWorldName(bool ask);

    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

// The posted generation of a new world for a new-world screen.
class TSpaceCommand : public TCommand {
    KV_DECLARE_CLASS(TSpaceCommand)

public:
    static constexpr std::int32_t kCommandNumber = MakeId("NASA");

    TSpaceCommand() = default;
    void ISpaceCommand(TSetupRandomMapPicture* screen, bool redraw);
    // GenerateWorld on the screen, when it still exists.
    void DoIt() override;

    TSetupRandomMapPicture* fScreen = nullptr;
    bool fRedraw = false;

private:
    std::weak_ptr<bool> fScreenAlive;
};

// The new-world screen while it generates a world; null otherwise.
extern TSetupRandomMapPicture* gGeneratingSetupScreen;
