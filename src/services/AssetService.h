#pragma once
// The phase machine's asset requests, served by the program's asset manager (gAssetMgr,
// host/AssetMgr.h). The service asks whichever asset manager exists at the time of the
// call, so it stays valid when the manager is replaced; without one it does nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "services/Services.h"

class TAssetService final : public IAssetMgr {
public:
    void SelectAssetGroup(int16_t group) override;
};

// Registers the program's one asset service in Services() and answers it.
IAssetMgr* InstallAssetService();
// Clears Services().assetMgr when it holds the asset service.
void RemoveAssetService();

// Reads the named table of the program's data library whole into `bytes`; false, with
// `bytes` untouched, when there is no asset manager or no such table.
bool ReadDataTable(const std::string& name, std::vector<std::uint8_t>& bytes);
