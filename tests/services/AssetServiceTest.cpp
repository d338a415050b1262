// The phase machine's asset requests reach the program's asset manager.

#include "services/AssetService.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/AssetMgr.h"

namespace asset_service_test {

namespace {

// Installs the service and checks that each request goes to whatever asset manager is current at
// that call, not to one remembered from installation. The managers only record the groups they
// receive. Both globals are saved first and put back at the end.
class TRecordingAssetMgr : public TAssetMgr {
public:
    void SelectAssetGroup(std::int16_t group) override { groups.push_back(group); }
    std::vector<std::int16_t> groups;
};

TEST(AssetService, SelectAssetGroupGoesToTheAssetManagerOfTheMoment) {
    IAssetMgr* savedService = Services().assetMgr;
    TAssetMgr* savedMgr = gAssetMgr;

    IAssetMgr* service = InstallAssetService();
    ASSERT_EQ(Services().assetMgr, service);
    TRecordingAssetMgr first;
    TRecordingAssetMgr second;
    gAssetMgr = &first;
    service->SelectAssetGroup(10);
    gAssetMgr = &second;
    service->SelectAssetGroup(19);
    gAssetMgr = nullptr;
    service->SelectAssetGroup(11); // no asset manager: nothing happens
    EXPECT_EQ(first.groups, std::vector<std::int16_t>{10});
    EXPECT_EQ(second.groups, std::vector<std::int16_t>{19});

    RemoveAssetService();
    EXPECT_EQ(Services().assetMgr, nullptr);
    Services().assetMgr = savedService;
    // Removal empties the slot only while it holds the installed service, so a second call must
    // leave the restored one alone.
    RemoveAssetService(); // another service stays
    EXPECT_EQ(Services().assetMgr, savedService);
    gAssetMgr = savedMgr;
}

} // namespace

} // namespace asset_service_test
