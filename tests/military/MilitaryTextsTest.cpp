// The English texts the battle reports and the attack information read: every entry is in
// the built string pack, and the texts that end up in fixed fields or are joined with a
// space leave room for what is added.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "economy/Country.h"
#include "economy/Tables.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"
#include "gfx/ResourceMgr.h"
#include "military/ArmyMgr.h"
#include "military/MilitaryTexts.h"
#include "services/Text.h"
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
        {kUnitTypeNameList, 0, 29 + kSingularUnitTypeOffset},
        {kUnitTypeNameList, 27 + kGeneralPluralOffset, 29 + kGeneralPluralOffset},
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

// A long march refused for want of transport says what the army's transport is and how to
// get more: it comes from the transport capacity the railyard builds. It said only "Not
// enough transport: you have 3 and need 4."
TEST_F(EnglishTexts, TheTransportRefusalSaysWhereTransportComesFrom) {
    ASSERT_TRUE(fOpened);
    const std::string text = ExpandTextTemplate(GetGameString(kArmyMessageList, 0), {"3", "4"});
    EXPECT_NE(text.find('3'), std::string::npos) << text;
    EXPECT_NE(text.find('4'), std::string::npos) << text;
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr int16_t kBuildingNames = 10009; // by building
    std::string railyard = GetGameString(kBuildingNames, kRailyard);
    std::transform(railyard.begin(), railyard.end(), railyard.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ASSERT_FALSE(railyard.empty());
    EXPECT_NE(lowered.find(railyard), std::string::npos) << "names the railyard: " << text;
    EXPECT_NE(lowered.find("transport capacity"), std::string::npos) << text;
}

// Each class is named for the units it holds: the arm its types serve in (most of them, as
// mounted infantry rides with the hussars), light when most of them skirmish, or garrison,
// engineer, general; its plural likewise. The names once ran a class behind (regulars were "Light Infantry", artillery
// "Guards").
TEST_F(EnglishTexts, EachClassIsNamedForTheTypesItHolds) {
    ASSERT_TRUE(fOpened);
    const auto armOf = [](int type) {
        const TUnitType& t = kUnitTypes[static_cast<std::size_t>(type)];
        return t.artillery ? "Artillery" : t.foot ? "Infantry" : "Cavalry";
    };
    for (int16_t c = 0; c < kUnitClassCount; ++c) {
        std::string word = c == 0 ? "Garrison" : c == 8 ? "Engineer" : c == 9 ? "General" : "";
        if (word.empty()) {
            std::map<std::string, int> arms;
            for (int type = 0; type < kUnitTypeCount; ++type)
                if (UnitTypeClass(type) == c) ++arms[armOf(type)];
            ASSERT_FALSE(arms.empty()) << c;
            word = std::max_element(arms.begin(), arms.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
        }
        // Light troops (those that skirmish) make a light class.
        int types = 0, light = 0;
        for (int type = 0; type < kUnitTypeCount; ++type) {
            if (UnitTypeClass(type) != c) continue;
            ++types;
            light += kUnitStats[static_cast<std::size_t>(type)][kStatSkirmish] > 0 ? 1 : 0;
        }
        for (const int16_t entry : {c, static_cast<int16_t>(c + kPluralClassOffset)}) {
            const std::string name = GetGameString(kUnitClassNameList, entry);
            EXPECT_NE(name.find(word), std::string::npos) << "class " << c << " is named \"" << name << "\"";
            EXPECT_EQ(name.find("Light") != std::string::npos, 2 * light > types) << "class " << c << " is named \"" << name << "\"";
        }
    }
    // Two classes of one arm are told apart.
    for (int16_t a = 0; a < kUnitClassCount; ++a)
        for (int16_t b = a + 1; b < kUnitClassCount; ++b)
            EXPECT_NE(GetGameString(kUnitClassNameList, a), GetGameString(kUnitClassNameList, b)) << a << " and " << b;
}

} // namespace

} // namespace military_texts_test
