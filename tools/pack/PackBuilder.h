#pragma once
// Turning asset sources into a pack: the engine of the pack builder tool. Its tests read
// what it builds with the program's own reader (gfx/Pack.h).
//
// A manifest is a text file, one resource per line, fields separated by blanks; '#' starts
// a comment line. File names are relative to the manifest's folder.
//   game-palette <palette.tsv>    pictures after this line are mapped to that palette
//   bitmap  <key> <file>           a picture: BMP or PNG (PictureSource.h)
//   strings <strings.txt>          every entry of a string source
//   table   <key> <file>           a data table, bytes as they stand
//   wave    <key> <file.wav>       a RIFF WAVE sound, converted to the pack's form (SoundSource.h)
//   palette <key> <palette.tsv>    a palette as a logical-palette record
//   cursor  <key> <file.kcur>      a cursor blob (PackFormat.h)
// A key made of decimal digits is a number, anything else a name. A line holding a control
// character other than a tab (a NUL byte, say) is refused.
//
// A string source has one entry per line: the decimal id, a tab (or blanks), then the text
// to the end of the line, in UTF-8. "\n", "\t" and "\\" stand for a line break, a tab and
// a backslash. Blank lines and lines starting with '#' are skipped. The text is stored in
// the Windows Latin-1 code page the program draws with; a character outside it is refused.
//
// A palette source (palette.tsv) has a header line, then one line per index 0..255:
// index, red, green, blue, name, separated by tabs.
//
// Every error names the file, and the line where there is one: "file:line: why".

#include "pack/PackWriter.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

struct PaletteColour {
    std::uint8_t r = 0, g = 0, b = 0;
    std::string name;
};
using PaletteTable = std::array<PaletteColour, 256>;

// The largest source file the builder reads.
inline constexpr std::uint64_t kMaxSourceBytes = std::uint64_t{64} << 20;

// Reads a whole source file. False with `error` ("path: why") when the path holds a NUL
// byte, names nothing, a folder or anything else that is not a regular file, is larger
// than kMaxSourceBytes, or cannot be read. Never throws.
bool ReadSourceFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error);

// The lines of a text, without their line ends ("\n" or "\r\n").
std::vector<std::string_view> SplitLines(std::string_view text);
// The fields of a tab-separated line.
std::vector<std::string> SplitTabs(std::string_view line);

// A palette source held in memory; `name` is the file its messages name. False with
// `error` when a line is malformed, an index is missing or repeated.
bool ParsePaletteSource(const std::string& name, std::string_view text, PaletteTable& out, std::string& error);
bool ReadPaletteSource(const std::string& path, PaletteTable& out, std::string& error);

// A string source into id -> Latin-1 text; false with `error` ("file:line: why").
bool ParseStringSource(const std::string& name, std::string_view text, std::map<std::uint32_t, std::string>& out,
                       std::string& error);
bool ReadStringSource(const std::string& path, std::map<std::uint32_t, std::string>& out, std::string& error);

// The logical-palette record of a palette table.
std::vector<std::uint8_t> PaletteBlob(const PaletteTable& palette);

// Reads the manifest and every file it names into `writer`. False with `error`
// ("manifest:line: why") at the first problem.
bool BuildPackFromManifest(const std::string& manifestPath, PackWriter& writer, std::string& error);

} // namespace gfx
