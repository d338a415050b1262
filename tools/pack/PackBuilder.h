#pragma once
// Turning asset sources into a pack: the engine of the pack builder tool. Its tests read
// what it builds with the program's own reader (gfx/Pack.h).
//
// A manifest is a text file, one resource per line, fields separated by blanks; '#' starts
// a comment line. File names are relative to the manifest's folder.
//   game-palette <palette.tsv>    8-bit bitmaps after this line must use that palette exactly
//   bitmap  <key> <file.bmp>       a BMP file (8-bit, or 1-bit for masks)
//   strings <strings.txt>          every entry of a string source
//   table   <key> <file>           a data table, bytes as they stand
//   wave    <key> <file.wav>       a RIFF WAVE file: PCM, mono, 16-bit, 22050 Hz, at most 5 s
//   palette <key> <palette.tsv>    a palette as a logical-palette record
//   cursor  <key> <file.kcur>      a cursor blob (PackFormat.h)
// A key made of decimal digits is a number, anything else a name.
//
// A string source has one entry per line: the decimal id, a tab (or blanks), then the text
// to the end of the line, in UTF-8. "\n", "\t" and "\\" stand for a line break, a tab and
// a backslash. Blank lines and lines starting with '#' are skipped. The text is stored in
// the Windows Latin-1 code page the program draws with; a character outside it is refused.
//
// A palette source (palette.tsv) has a header line, then one line per index 0..255:
// index, red, green, blue, name, separated by tabs.

#include "pack/PackWriter.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gfx {

struct PaletteColour {
    std::uint8_t r = 0, g = 0, b = 0;
    std::string name;
};
using PaletteTable = std::array<PaletteColour, 256>;

// The fields of a tab-separated line.
std::vector<std::string> SplitTabs(const std::string& line);

// Reads a palette source; false with `error` set when a line is malformed, an index is
// missing or repeated.
bool ReadPaletteSource(const std::string& path, PaletteTable& out, std::string& error);

// Reads a string source into id -> Latin-1 text; false with `error` ("file:line: why").
bool ReadStringSource(const std::string& path, std::map<std::uint32_t, std::string>& out, std::string& error);

// The blob of a BMP file (file header dropped, info header cut to 40 bytes). When
// `palette` is given, an 8-bit bitmap must carry exactly its 256 colours.
bool BitmapBlobFromBmp(const std::vector<std::uint8_t>& file, const PaletteTable* palette,
                       std::vector<std::uint8_t>& blob, std::string& error);

// Checks a RIFF WAVE file against the sound format the program plays.
bool CheckWaveFile(const std::vector<std::uint8_t>& file, std::string& error);

// The logical-palette record of a palette table.
std::vector<std::uint8_t> PaletteBlob(const PaletteTable& palette);

// Reads the manifest and every file it names into `writer`. False with `error`
// ("manifest:line: why") at the first problem.
bool BuildPackFromManifest(const std::string& manifestPath, PackWriter& writer, std::string& error);

} // namespace gfx
