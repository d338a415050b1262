#pragma once
// The game menu and the preferences.
//
// TFlagOptionsPicture is the menu of the map's "Flag" button (window 4140): each choice
// dismisses the menu with its own tag ("cred" with "okay") and then asks the turn engine
// for its step: save (111), load (112), preferences (107), credits (113), quit (90); "newg"
// starts a new game. "cncl" leaves through the window's dialog behaviour.
//
// TGamePreferencesPicture is the preferences screen (4150): the music and sound sliders,
// the option boxes with captions that follow them, and "okay", which keeps the settings in
// norla.ini and goes back to the game. TTwoPicSlider is its level control: two pictures,
// "full" below the level and "empty" above it; the music follows a drag at once, the
// sound level is set (and sound 7000 played as a sample) when the slider is let go.
//
// TGameInfoPicture is a small information panel with three report shortcuts; no template
// places it.

#include <cstdint>

#include "framework/Control.h"
#include "framework/Picture.h"
#include "gfx/QDTypes.h"

class TTwoPicSlider : public TControl {
    KV_DECLARE_CLASS(TTwoPicSlider)

public:
    static constexpr std::int32_t kNoKind = 0;
    static constexpr std::int32_t kMusic = 1;
    static constexpr std::int32_t kSound = 2;
    static constexpr std::int16_t kSampleSound = 7000;

    TTwoPicSlider() = default;
    // The copy has no worlds of its own.
    TTwoPicSlider(const TTwoPicSlider& other);
    TTwoPicSlider& operator=(const TTwoPicSlider&) = delete;

    // Disposes the three worlds, then as a view.
    void Free() override;
    // Nothing unless all three worlds exist: the full picture below the level, the empty
    // one above it, put together and copied onto the slider.
    void Draw(const Rect& area) override;
    // Follows the pointer: the level is the height less the pointer's v, within 0..height.
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

    // The full picture is `base` + 1, the empty one `base`; the buffer the slider's size.
    void LoadPictures(std::int16_t base);
    // The level for a value on a scale of `scale`, within 0..height.
    void SetLevelFor(std::int32_t value, std::int32_t scale);
    // The level on a scale of `scale`.
    std::int32_t ValueOn(std::int32_t scale) const;

    std::int16_t fLevel = 0;
    std::int32_t fKind = kNoKind;

private:
    void DisposeWorlds();
    // A changed level is drawn at once; music follows it.
    void MoveTo(std::int32_t v);

    GWorldPtr fFullWorld = nullptr;
    GWorldPtr fEmptyWorld = nullptr;
    GWorldPtr fBuffer = nullptr;
};

class TGamePreferencesPicture : public TPicture {
    KV_DECLARE_CLASS(TGamePreferencesPicture)

public:
    static constexpr std::int16_t kCaptionList = 10051;
    static constexpr std::int16_t kFirstCaptionEntry = 16;
    static constexpr std::int16_t kCaptionColour = 56;
    static constexpr int kOptionCount = 5;

    TGamePreferencesPicture() = default;
    TGamePreferencesPicture(const TGamePreferencesPicture& other) = default;

    // The options from the preference words, their captions, the sliders' pictures and
    // levels.
    void FinishCreate(std::int32_t context) override;
    // "okay" keeps the settings and goes back to the game; a box's toggle (event 4) turns
    // its caption.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // The preference word of option k (0..4).
    static int OptionWord(int option);

private:
    void SetCaption(int option, bool on, bool redraw);
};

class TFlagOptionsPicture : public TPicture {
    KV_DECLARE_CLASS(TFlagOptionsPicture)

public:
    static constexpr std::int16_t kCaptionList = 10051;
    static constexpr std::int32_t kQuitPhase = 90;

    TFlagOptionsPicture() = default;
    TFlagOptionsPicture(const TFlagOptionsPicture& other) = default;

    // The eight captions from list 10051.
    void FinishCreate(std::int32_t context) override;
    // Event 10 from a choice: the menu is dismissed, then the choice acts.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};

class TGameInfoPicture : public TPicture {
    KV_DECLARE_CLASS(TGameInfoPicture)

public:
    TGameInfoPicture() = default;
    TGameInfoPicture(const TGameInfoPicture& other) = default;

    // The headings and texts from list 10071.
    void FinishCreate(std::int32_t context) override;
    // "butl" the deal book, "butm" the battle report, "butn" the newspaper, "okay" on.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
};
