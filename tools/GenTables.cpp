#include "Gen.h"

#include "engine/NewsTables.h"
#include "map/PoliticalMap.h"
#include "military/TacticalMap.h"

#include <algorithm>
#include <filesystem>

namespace kvtools {

namespace {

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

void GenerateTables(const std::string& dataFolder, const std::string& outFolder) {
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
        if (name.size() == 13 && name.rfind("battle", 0) == 0 && name.substr(9) == ".map") battleMaps.push_back(name);
    }
    std::sort(battleMaps.begin(), battleMaps.end());
    for (const std::string& name : battleMaps) {
        const std::string source = dataFolder + "/" + name;
        std::vector<std::uint8_t> table;
        if (!ParseBattleMapSource(AsText(ReadFile(source)), table, error)) throw GenError(source + ": " + error);
        const std::string number = name.substr(6, 3);
        manifest.out() << "table data/" << number << ".tab " << manifest.write("battle" + number + ".tab", table) << "\n";
    }
    manifest.commit();
}

} // namespace kvtools
