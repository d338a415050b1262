/*
 * Routes asset-group selection to gAssetMgr through a single static service, whose address is
 * registered in Services() and cleared only while that entry still points to it.
 */
#include "engine/AssetService.h"

#include "host/AssetMgr.h"

namespace {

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
    if (Services().assetMgr == &TheService()) {
        Services().assetMgr = nullptr;
    }
}
