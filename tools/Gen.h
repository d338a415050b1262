#pragma once
// The asset generators behind kvgen: placeholder pictures, cursors, sound effects and the
// data tables compiled from text.
// Each writes its files into an output folder together with a pack manifest (pack.txt)
// naming them, for kvpack to build from.

#include "Canvas.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvtools {

struct GenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A row of a tab-separated file, and where it is ("file:line"), for messages.
struct TsvRow {
    std::string where;
    std::vector<std::string> fields;
    const std::string& operator[](std::size_t i) const { return fields[i]; }
};

// The rows of a tab-separated file after its header line; blank and '#' lines skipped.
// Each row has at least `columns` fields, else GenError names the file and line.
std::vector<TsvRow> ReadTsv(const std::string& path, std::size_t columns);
// The file's bytes; GenError names the file and why it cannot be read.
std::vector<std::uint8_t> ReadFile(const std::string& path);
int ToInt(const std::string& s, const std::string& where);

// The manifest a generator writes into its output folder (pack.txt), written aside and
// renamed into place by commit(), so an interrupted run leaves no half manifest.
class ManifestFile {
public:
    ManifestFile(const std::string& outFolder, const std::string& source);
    // Writes a generated file into the folder; returns its absolute path.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes);
    std::ofstream& out() { return out_; }
    void commit();

private:
    std::string path_;
    std::ofstream out_;
};

// The index of the palette entry with that name; GenError when there is none.
std::uint8_t Named(const gfx::PaletteTable& palette, const std::string& name);
// The palette entry of country n's own colour (0..22), the entry the program draws the country
// with (gfx/PaletteRoles.h), and the entry of its shade; GenError when the palette does not
// hold the country's colour there.
std::uint8_t NationEntry(const gfx::PaletteTable& palette, int country);
std::uint8_t NationShadeEntry(const gfx::PaletteTable& palette, int country);

void GeneratePictures(const std::string& palettePath, const std::string& listPath, const std::string& handFolder,
                      const std::string& outFolder);
void GenerateCursors(const std::string& palettePath, const std::string& listPath, const std::string& outFolder);
void GenerateSounds(const std::string& listPath, const std::string& outFolder);
// Compiles the data tables written as text in the data folder: the political map source
// "political.map" into its 6480-byte table "political.map", and the newspaper's stories
// "news.txt" into "news.tab" and "news.tex", and each battle map source "battleNNN.map" into
// its table "data/NNN.tab"; and, when a templates folder is given, the view templates of its
// "*.txt" files (in file name order) into "templates.tab".
void GenerateTables(const std::string& dataFolder, const std::string& outFolder, const std::string& templatesFolder);

// Paints the title picture (GenSplash.cpp) over the whole canvas.
void DrawTitlePicture(Canvas& c, const gfx::PaletteTable& palette);

// Paints the land battlefield of a battle map table (TacticalMap.h) over the canvas: cells
// of 50 x 30 pixels, odd rows shifted half a cell to the right.
void DrawBattlefield(Canvas& c, const gfx::PaletteTable& palette, const std::vector<std::uint8_t>& table);

// Draws one placeholder picture of the given kind (see GenPictures.cpp).
Canvas DrawPlaceholder(const gfx::PaletteTable& palette, int number, int width, int height, const std::string& kind,
                       const std::string& label);

} // namespace kvtools
