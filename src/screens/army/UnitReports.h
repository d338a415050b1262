#pragma once
// The small windows that report on land units and civilians.
//
// TCivReport ("DLOG" of window 3012) tells what one civilian is doing and for how long;
// TArmyInfoView ("DLOG" of window 3100) counts the units of an army by class. Both are
// filled by the view manager when it opens their window, which answers the tag of the
// button that dismissed it. TTerrainInfoDialog ("DLOG" of window 7350) names a map tile,
// its province and what is known of it.

#include <array>
#include <cstdint>
#include <string>

#include "framework/Picture.h"
#include "screens/ViewMgr.h"

class TCivUnit;

// The report's text: the first line (who and where), then by the unit's order what it is
// doing and, unless it is moving, how many months are left.
std::string CivilianReportText(const TCivUnit& unit);
// "n <class>" for each class 0..8 with a non-zero count, joined by ", ".
std::string ArmyCompositionText(const std::array<std::int16_t, 10>& countsByClass);

class TCivReport : public TPicture, public IWindowContent {
    KV_DECLARE_CLASS(TCivReport)

public:
    TCivReport() = default;
    TCivReport(const TCivReport& other) = default;

    // The report into "info", the titles "ttl0".."ttl2".
    virtual void SetUnit(const TCivUnit& unit);
    void SetUpWithCivilian(const TCivUnit& unit) override { SetUnit(unit); }
};

class TArmyInfoView : public TPicture, public IWindowContent {
    KV_DECLARE_CLASS(TArmyInfoView)

public:
    TArmyInfoView() = default;
    TArmyInfoView(const TArmyInfoView& other) = default;

    // The composition into "whom", the commander into "gene", the orders into "ords"; a
    // missing one is reported ("Nil Pointer").
    virtual void SetCounts(const std::array<std::int16_t, 10>& countsByClass);
    void SetUpWithArmyCounts(const std::array<std::int16_t, 10>& countsByClass) override { SetCounts(countsByClass); }
};

class TTerrainInfoDialog : public TPicture, public IWindowContent {
    KV_DECLARE_CLASS(TTerrainInfoDialog)

public:
    TTerrainInfoDialog() = default;
    TTerrainInfoDialog(const TTerrainInfoDialog& other) = default;

    // The tile's terrain into "titl" (reported when missing), its province into "loca",
    // its specials into "info".
    virtual void ShowTile(std::int16_t tile);
    void SetUpWith(std::int32_t tile) override { ShowTile(static_cast<std::int16_t>(tile)); }
};
