/*
 * Compiles the text sources of a data folder into binary tables: the political map, the news
 * stories with their texts, the battle maps and, if asked for, the view templates. Each source is
 * read whole, parsed into a byte vector and handed to one shared manifest, which gets a "table"
 * line for it. A source that fails to parse ends the run with a GenError naming the file or
 * folder, before the manifest is committed.
 */
#include "Gen.h"

#include <algorithm>
#include <filesystem>

#include "engine/NewsTables.h"
#include "map/PoliticalMap.h"
#include "military/TacticalMap.h"
#include "templates/TemplateData.h"

namespace kvtools {

namespace {

// The view borrows the bytes without copying. Callers nest it inside the parse call, so a
// temporary buffer lives until parsing ends; a view kept in a variable would outlive it.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Every template of the folder's "*.txt" files, read in file name order.
std::vector<std::uint8_t> CompileTemplates(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path().string());
    // If the folder can't be opened, the iterator starts at its end and the loop is skipped, so
    // without this check the result would be an empty table.
    if (ec) throw GenError(folder + ": " + ec.message());
    // Directory order is unspecified; sorting keeps the table's order the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<ViewTemplate> templates;
    for (const std::string& file : files) {
        std::string error;
        if (!ParseTemplateSource(AsText(ReadFile(file)), templates, error)) throw GenError(file + ": " + error);
    }
    // The program refuses a second template of a builder with the same number: so do we.
    for (std::size_t i = 0; i < templates.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (templates[i].builder == templates[j].builder && templates[i].number == templates[j].number)
                throw GenError(folder + ": template " + std::to_string(templates[i].number) + " is given twice");
    return WriteTemplateTable(templates);
}

} // namespace

void GenerateTables(const std::string& dataFolder, const std::string& outFolder, const std::string& templatesFolder) {
    const std::string mapSource = dataFolder + "/political.map";
    const std::string newsSource = dataFolder + "/news.txt";
    ManifestFile manifest(outFolder, dataFolder);
    std::string error;

    std::vector<std::uint8_t> map;
    if (!ParsePoliticalMapSource(AsText(ReadFile(mapSource)), map, error)) throw GenError(mapSource + ": " + error);
    manifest.out() << "table political.map " << manifest.write("political.map", map) << "\n";

    std::vector<std::uint8_t> stories;
    std::vector<std::uint8_t> texts;
    if (!ParseNewsSource(AsText(ReadFile(newsSource)), stories, texts, error))
        throw GenError(newsSource + ": " + error);
    manifest.out() << "table news.tab " << manifest.write("news.tab", stories) << "\n";
    manifest.out() << "table news.tex " << manifest.write("news.tex", texts) << "\n";

    // The battle maps: "battleNNN.map" becomes the table "data/NNN.tab".
    std::vector<std::string> battleMaps;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        // "battle012.map" has 6 + 3 + 4 = 13 characters. Testing the size first also keeps
        // substr(9) in range, as it throws on shorter names.
        if (name.size() == 13 && name.rfind("battle", 0) == 0 && name.substr(9) == ".map") battleMaps.push_back(name);
    }
    std::sort(battleMaps.begin(), battleMaps.end());
    for (const std::string& name : battleMaps) {
        const std::string source = dataFolder + "/" + name;
        std::vector<std::uint8_t> table;
        if (!ParseBattleMapSource(AsText(ReadFile(source)), table, error)) throw GenError(source + ": " + error);
        // The three characters after "battle": "battle012.map" gives "012", listed as data/012.tab
        // but written as battle012.tab.
        const std::string number = name.substr(6, 3);
        manifest.out() << "table data/" << number << ".tab " << manifest.write("battle" + number + ".tab", table) << "\n";
    }
    if (!templatesFolder.empty())
        manifest.out() << "table templates.tab " << manifest.write("templates.tab", CompileTemplates(templatesFolder))
                       << "\n";
    // Comes last, since a GenError above leaves the function before this point.
    manifest.commit();
}

} // namespace kvtools
