/*
 * Forwards asset-group requests to the current asset manager, registers or withdraws one static
 * service object, and reads whole data tables into byte vectors.
 */
#include "services/AssetService.h"

#include <memory>
#include <utility>

#include "host/AssetMgr.h"

namespace {

// Closes a table with the asset manager that opened it.
struct TableCloser {
    TAssetMgr* assets;
    void operator()(TTableStream* table) const { assets->CloseTable(table); }
};

TAssetService& TheService() {
    static TAssetService service;
    return service;
}

} // namespace

void TAssetService::SelectAssetGroup(int16_t group) {
    if (gAssetMgr != nullptr) {
        gAssetMgr->SelectAssetGroup(group);
    }
}

IAssetMgr* InstallAssetService() {
    Services().assetMgr = &TheService();
    return Services().assetMgr;
}

void RemoveAssetService() {
    // The comparison leaves a different registered service in place.
    if (Services().assetMgr == &TheService()) {
        Services().assetMgr = nullptr;
    }
}

bool ReadDataTable(const std::string& name, std::vector<std::uint8_t>& bytes) {
    TAssetMgr* assets = gAssetMgr;
    if (assets == nullptr) {
        return false;
    }
    // The deleter keeps the manager that opened the table, so each return below closes it there;
    // unique_ptr skips the deleter for a null table.
    const std::unique_ptr<TTableStream, TableCloser> table(assets->LoadTableResource(name),
                                                           TableCloser{assets});
    if (table == nullptr) {
        return false;
    }
    const std::int32_t length = assets->GetTableLength(table.get());
    std::vector<std::uint8_t> read(static_cast<std::size_t>(length));
    std::int32_t count = length;
    // The count goes in as the wanted length and must still equal it afterwards, so a short read
    // fails before bytes is replaced.
    if (assets->ReadTable(table.get(), read.data(), &count) != 0 || count != length) {
        return false;
    }
    bytes = std::move(read);
    return true;
}
