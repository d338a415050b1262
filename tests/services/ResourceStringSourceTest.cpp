#include "services/ResourceStringSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/ResourceMgr.h"
#include "port/plat/Tallies.h"
#include "support/paths/TestPaths.h"

namespace resource_string_source_test {

namespace {

// The built English pack lies in the game folder beside the program.
std::string EnglishPack() { return std::string(KV_GAME_DIR) + "/english.klb"; }

// The built English pack opened and the game's texts read through it; both put back after.
class ResourceStringSource : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fMgr.OpenStringLibrary(EnglishPack()), nullptr);
        gResourceMgr = &fMgr;
        UseResourceStrings();
    }
    void TearDown() override {
        SetStringSource(fSavedSource);
        gResourceMgr = fSavedMgr;
    }
    TResourceMgr fMgr;
    TResourceMgr* fSavedMgr = gResourceMgr;
    IStringSource* fSavedSource = GetStringSource();
};

TEST_F(ResourceStringSource, GameListsReadThroughTheStringPack) {

    // List 2000 entry 0 as the game counts is the language's display name.
    EXPECT_EQ(GetGameString(2000, 0), "English");
    EXPECT_TRUE(GetGameString(30000, 99).empty());
}

// A game text read for display and missing from the pack is tallied; the probing reads (a
// list read until its first missing entry) are not.
TEST_F(ResourceStringSource, AMissingTextIsTalliedOnlyWhenReadForDisplay) {
    struct Case {
        const char* name;
        std::string (*read)();
        std::string text;
        std::uint32_t tallied;
    };
    const std::vector<Case> cases{
        {"there", [] { return GetGameString(2000, 0); }, "English", 0},
        {"missing", [] { return GetGameString(30000, 99); }, "", 1},
        {"probed and there", [] { return GetOptionalGameString(2000, 0); }, "English", 0},
        {"probed and missing", [] { return GetOptionalGameString(30000, 99); }, "", 0},
        {"from the source, missing",
         [] {
             std::string out;
             EXPECT_FALSE(GetStringSource()->GetString(GameStringId(30000, 99), out));
             return out;
         }, "", 1},
        {"from the source, probed",
         [] {
             std::string out;
             EXPECT_FALSE(GetStringSource()->GetOptionalString(GameStringId(30000, 99), out));
             return out;
         }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::ResetTallies();
        EXPECT_EQ(c.read(), c.text);
        EXPECT_EQ(plat::RunTallies().missingStrings, c.tallied);
        if (c.tallied) {
            EXPECT_EQ(plat::RunTallies().firstMissingStrings.front(), GameStringId(30000, 99));
        }
    }
    plat::ResetTallies();
}

TEST_F(ResourceStringSource, NoResourceManagerGivesEmptyTexts) {
    gResourceMgr = nullptr;
    TResourceStringSource source;
    std::string out = "stale";
    EXPECT_FALSE(source.GetString(200001, out));
    EXPECT_TRUE(out.empty());
}

} // namespace

} // namespace resource_string_source_test
