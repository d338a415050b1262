#include "Gen.h"

#include "engine/NewsTables.h"
#include "map/PoliticalMap.h"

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
    manifest.commit();
}

} // namespace kvtools
