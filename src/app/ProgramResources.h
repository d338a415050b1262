#pragma once
// The program's own resources, in "kalvenor.kpk" beside the language libraries: the
// cursors the game shows (by resource number), the tile of the background around the
// screen (bitmap 273, 128 x 128) and a copy of the game palette the cursors are drawn in.
//
// Cursor blob: u16 width, height, hot x, hot y (little-endian), then width x height
// palette indices, top row first; index 16 is transparent. Every cursor is checked before
// it is used; one that is malformed is left out.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gfx/Dib.h"
#include "gfx/Pack.h"
#include "port/pixel/Palette.h"
#include "port/plat/Cursor.h"

inline constexpr const char* kProgramResourceFile = "kalvenor.kpk";
inline constexpr std::int16_t kBackgroundTile = 273;

class CProgramResources {
public:
    CProgramResources() = default;
    ~CProgramResources();
    CProgramResources(const CProgramResources&) = delete;
    CProgramResources& operator=(const CProgramResources&) = delete;

    // Opens the pack of the folder and makes its cursors with the current platform. False,
    // with Error() saying why, when the pack cannot be opened: there are no program cursors
    // and no background then.
    bool Open(const std::string& folder);
    // Gives the cursors back to the platform and closes the pack.
    void Close();
    const std::string& Error() const { return fError; }

    // The platform cursor of a cursor resource; kNoCursor when there is none.
    plat::CursorId Cursor(std::int16_t number) const;
    std::size_t CursorCount() const { return fCursors.size(); }

    // The copy of the game palette the pack keeps; null when it has none.
    const pixel::Palette* GamePalette() const { return fHasPalette ? &fPalette : nullptr; }
    // The background tile and its own colours; null when the pack has none.
    const CDib* BackgroundTile() const { return fBackground.get(); }
    pixel::Palette BackgroundPalette() const;

private:
    void MakeCursors(const pixel::Palette& palette);

    gfx::Pack fPack;
    std::unique_ptr<CDib> fBackground;
    pixel::Palette fPalette;
    bool fHasPalette = false;
    std::map<std::int16_t, plat::CursorId> fCursors;
    std::string fError;
};

// The program's resources while the program runs (null before start-up and after shut-down).
extern CProgramResources* gProgramResources;
// gProgramResources->Cursor; kNoCursor without them.
plat::CursorId ProgramCursor(std::int16_t number);
