#pragma once
// TLoadSavePicture: the load and save screen (template 1502). One screen serves both ways:
// it loads when gStreamVersion is -2 as it is made, and saves otherwise, and keeps that
// direction for its life.
//
// The eight slot lines show the save names of the slot files (slot0.kvn .. slot7.kvn, or
// mult0.kvn .. in a network game, in the user data folder). Loading: lines of missing slots
// are hidden; a click on a line previews that save (its world, nation, difficulty and
// year) and "okay" loads it. Saving: the plate shows the running game at once; a click on a
// line opens a name field over it (31 characters at most) and "okay" saves under that name
// (a save left unnamed, or with the empty slot's word, is named after the game).
// A network game whose id a slot already holds is saved there at once, without a choice.
// "cncl" goes back: to the title when the screen came from it, else to the game.
//
// A save that fails keeps the screen up and tells the player; a slot whose file is too
// short for the part read shows as an empty slot; values of a file that would index a
// table are checked (SaveSlots.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Picture.h"
#include "framework/TextStyles.h"

class TStaticText;

class TLoadSavePicture : public TPicture {
    KV_DECLARE_CLASS(TLoadSavePicture)

public:
    // Texts of list 10039.
    static constexpr std::int16_t kTextList = 10039;
    static constexpr std::int16_t kSaveTitleEntry = 11;
    static constexpr std::int16_t kLoadTitleEntry = 12;
    static constexpr std::int16_t kEmptySlotEntry = 13;
    // The words of difficulties 0..4 (entry 13 is the empty slot's line).
    static constexpr std::int16_t kFirstDifficultyEntry = 43;
    static constexpr std::int16_t kNotSavedEntry = 48;
    static constexpr std::int16_t kSavePicture = 4522;
    static constexpr std::int16_t kLoadPicture = 4524;
    static constexpr std::size_t kMaxSaveName = 31;

    TLoadSavePicture() = default;
    TLoadSavePicture(const TLoadSavePicture& other) = default;

    // The direction, the title, the slot lines and (saving) the running game on the plate.
    void FinishCreate(std::int32_t context) override;
    // Line clicks (13), "cncl" (20) and "okay" (10); nothing goes on to the base.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // Fills the lines; false when a network save went straight into a slot.
    bool ListSlots();
    // Shows the slot's stored world and facts (nothing for a missing or short file).
    void PreviewSlot(std::int16_t slot);

    bool IsLoading() const { return fLoading; }
    std::int16_t ChosenSlot() const { return fSlot; }
    // The file prefix of the screen's slots.
    static std::string_view SlotPrefix();
    // The facts line: nation, a line break, the difficulty's word (none outside 0..4), ", "
    // and the year.
    static std::string FactsText(const std::string& nation, std::int16_t difficulty, std::int32_t year);
    // The name of a save left unnamed: the nation, the season and the year of the running
    // game ("Vellmark, Spring 1816").
    static std::string GameSaveName();

private:
    TStaticText* Line(std::int16_t slot);
    void ChooseSlot(std::int16_t slot);
    void Leave();
    void Accept();

    bool fLoading = false;
    std::int16_t fSlot = -1;
    TextStyle fChosenStyle;
    TextStyle fPlainStyle;
};
