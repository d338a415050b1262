#include "services/ResourceStringSource.h"

#include <gtest/gtest.h>

#include "gfx/ResourceMgr.h"
#include "support/paths/TestPaths.h"

namespace {

// The built English pack lies in the game folder beside the program.
std::string EnglishPack() { return std::string(KV_GAME_DIR) + "/english.klb"; }

TEST(ResourceStringSource, GameListsReadThroughTheStringPack) {
    TResourceMgr mgr;
    ASSERT_NE(mgr.OpenStringLibrary(EnglishPack()), nullptr);
    TResourceMgr* saved = gResourceMgr;
    gResourceMgr = &mgr;
    IStringSource* savedSource = GetStringSource();
    UseResourceStrings();

    // List 2000 entry 0 as the game counts is the language's display name.
    EXPECT_EQ(GetGameString(2000, 0), "English");
    EXPECT_TRUE(GetGameString(30000, 99).empty());

    SetStringSource(savedSource);
    gResourceMgr = saved;
}

TEST(ResourceStringSource, NoResourceManagerGivesEmptyTexts) {
    TResourceMgr* saved = gResourceMgr;
    gResourceMgr = nullptr;
    TResourceStringSource source;
    std::string out = "stale";
    EXPECT_FALSE(source.GetString(200001, out));
    EXPECT_TRUE(out.empty());
    gResourceMgr = saved;
}

} // namespace
