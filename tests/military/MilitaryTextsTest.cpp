// The English texts the battle reports and the attack information read: every entry is in
// the built string pack, and the texts that end up in fixed fields or are joined with a
// space leave room for what is added.

#include <gtest/gtest.h>

#include <string>

#include "economy/Country.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"
#include "gfx/ResourceMgr.h"
#include "military/MilitaryTexts.h"
#include "support/paths/TestPaths.h"

namespace military_texts_test {

namespace {

class EnglishTexts : public ::testing::Test {
protected:
    EnglishTexts() : fSavedMgr(gResourceMgr), fSavedSource(GetStringSource()) {
        fOpened = fMgr.OpenStringLibrary(std::string(KV_GAME_DIR) + "/english.klb") != nullptr;
        gResourceMgr = &fMgr;
        UseResourceStrings();
    }
    ~EnglishTexts() override {
        SetStringSource(fSavedSource);
        gResourceMgr = fSavedMgr;
    }

    TResourceMgr fMgr;
    bool fOpened = false;
    TResourceMgr* fSavedMgr;
    IStringSource* fSavedSource;
};

TEST_F(EnglishTexts, EveryEntryReadIsThere) {
    ASSERT_TRUE(fOpened);
    struct Range {
        int16_t list, first, last;
    };
    const Range ranges[] = {
        {kUnitTypeNameList, 0, 29},
        {kUnitClassNameList, 0, 21},
        {kBattleTextList, kCommanderTitleEntry, kLostWordEntry},
        {kBattleTextList, kAttackerTitleEntry, kDefenderTitleEntry},
        {kAttackInfoList, 0, 9},
        {10053, 0, 8},
    };
    for (const Range& r : ranges)
        for (int16_t e = r.first; e <= r.last; ++e) EXPECT_FALSE(GetGameString(r.list, e).empty()) << r.list << "/" << e;
}

TEST_F(EnglishTexts, TextsLeaveRoomForWhatIsAdded) {
    ASSERT_TRUE(fOpened);
    // A unit is named "<ordinal> <type name>" in 31 characters.
    for (int16_t type = 0; type < 30; ++type)
        EXPECT_LE(GetGameString(kUnitTypeNameList, type).size(), 25u) << type;
    // The reporter's prefix is joined to a name with a space.
    for (int16_t e = kGeneralNextDoorEntry; e <= kShipOffshoreEntry; ++e) {
        const std::string prefix = GetGameString(kAttackInfoList, e);
        EXPECT_NE(prefix.back(), ' ') << e;
    }
    // The message that nothing is known is not the estimate's label.
    EXPECT_NE(GetGameString(kAttackInfoList, kNothingKnownEntry),
              GetGameString(kAttackInfoList, kAttackInfoEstimateLabelEntry));
}

} // namespace

} // namespace military_texts_test
