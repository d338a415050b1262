#include "Gen.h"

#include "map/PoliticalMap.h"

namespace kvtools {

void GenerateTables(const std::string& dataFolder, const std::string& outFolder) {
    const std::string source = dataFolder + "/political.map";
    ManifestFile manifest(outFolder, source);
    std::vector<std::uint8_t> table;
    std::string error;
    const std::vector<std::uint8_t> bytes = ReadFile(source);
    if (!ParsePoliticalMapSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), table,
                                 error))
        throw GenError(source + ": " + error);
    manifest.out() << "table political.map " << manifest.write("political.map", table) << "\n";
    manifest.commit();
}

} // namespace kvtools
