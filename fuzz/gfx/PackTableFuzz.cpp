// A table blob of the data library: the input is the table "news.tab" of a data pack that
// the asset manager opens, then reads through its table stream in uneven pieces and by
// the stream's typed reads.

#include <cstdint>
#include <string>

#include "framework/Failure.h"
#include "gfx/PackFormat.h"
#include "host/AssetMgr.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    const kvfuzz::RawEntry entry{static_cast<std::uint32_t>(gfx::PackType::Table), 0, "news.tab", {data, size}};
    kvfuzz::WriteScratchFile("data.kpk", kvfuzz::RawPack({&entry, 1}));
    TAssetMgr assets;
    if (assets.OpenDataLibrary(kvfuzz::ScratchFolder(), "data.kpk")) {
        if (TTableStream* table = assets.LoadTableResource("news.tab")) {
            std::uint8_t buffer[97];
            std::int32_t count = 0;
            do {
                count = static_cast<std::int32_t>(sizeof buffer);
                assets.ReadTable(table, buffer, &count);
            } while (count > 0);
            table->SetPosition(0);
            try {
                std::string text;
                while (true) {
                    table->ReadLong();
                    table->ReadCString(text, 255);
                }
            } catch (const TFailure&) {
            }
            assets.CloseTable(table);
        }
    }
    kvfuzz::FinishInput();
    return 0;
}
