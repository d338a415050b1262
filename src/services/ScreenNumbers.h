/*
 * Names the 16-bit screen numbers that IViewMgr::ShowScreen and its relatives take.
 */
#pragma once
// The numbers of the screens the phase machine shows through the view manager.

#include <cstdint>

// Being unscoped, these convert to the int16_t screen arguments without a cast. The values have
// gaps, so they cannot index an array directly.
enum : std::int16_t {
    kScreenCountryIntro = 952,
    kScreenBattleReport = 1351,
    kScreenTitle = 1500,
    kScreenLoadSave = 1502,
    kScreenHighScores = 1504,
    kScreenLobby = 1508,
    kScreenDiplomacy = 2008,
    kScreenTrade = 2009,
    kScreenTradeWithOil = 2010,
    kScreenCity = 2011,
    kScreenMap = 2013,
    kScreenTransport = 2014,
    kScreenNewAdvance = 2200,
    kScreenTechnology = 2300,
    kScreenUnitHistory = 3901,
    kScreenPreferences = 4150,
    kScreenCredits = 4175,
    kScreenStatusReport = 4300,
    kScreenDiplomacyResolution = 8450,
    kScreenNewspaper = 8451,
    kScreenTradeResolution = 8500,
    kScreenDealBook = 8800,
};
