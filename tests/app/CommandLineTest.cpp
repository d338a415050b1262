// The command line and the accelerator keys.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "app/Accelerators.h"

namespace command_line_test {

namespace {

// Each row goes through a fresh parser object and is checked against every output, so a row also
// proves what its flag leaves alone. "/L!" sets both the choose-only and the force flag, "/L" just
// the force flag, and "/Lfrench" neither: it changes only the language.
TEST(CommandLine, FlagsAreMatchedInOrderWithTheFirstRuleThatApplies) {
    struct Case {
        std::vector<std::string> args;
        bool chooseOnly, force, switchRes, noSwitch;
        std::string language, title;
    };
    const Case cases[] = {
        {{"/L!"}, true, true, false, false, "stored", ""},
        {{"-l!"}, true, true, false, false, "stored", ""},
        {{"/L"}, false, true, false, false, "stored", ""},
        {{"/Lfrench"}, false, false, false, false, "french", ""},   // the case as typed
        {{"/lGerman"}, false, false, false, false, "German", ""},
        {{"/L!x"}, false, false, false, false, "!x", ""},           // not "L!" exactly
        {{"/Run"}, false, false, true, false, "stored", ""},        // only the first letter counts
        {{"-s"}, false, false, false, true, "stored", ""},
        {{"/R", "/S"}, false, false, true, true, "stored", ""},
        {{"/Tmy game"}, false, false, false, false, "stored", "MY GAME"},
        {{"/T"}, false, false, false, false, "stored", ""},
        {{"L", "R", "slot0.kvn"}, false, false, false, false, "stored", ""}, // not flags
        {{"/Rome/game.kvn"}, false, false, false, false, "stored", ""},      // a path, not /R
        {{"-Tthis/that"}, false, false, false, false, "stored", "THIS/THAT"},
    };
    for (const Case& c : cases) {
        // The seed makes an untouched language visible: "/L" must leave "stored" in place, while
        // "/Lfrench" must replace it with "french".
        std::string language = "stored";
        CNorlaCommandLineInfo info;
        // Parse writes the language through this pointer, so the string has to outlive the call.
        info.fLanguageOut = &language;
        info.Parse(c.args);
        // Only the first argument labels a failure; the row with "/R" and "/S" is reported as
        // "/R".
        const std::string what = c.args.front();
        EXPECT_EQ(info.fChooseLanguageOnly, c.chooseOnly) << what;
        EXPECT_EQ(info.fForceLanguageDialog, c.force) << what;
        EXPECT_EQ(info.fSwitchResolution, c.switchRes) << what;
        EXPECT_EQ(info.fNoResolutionSwitch, c.noSwitch) << what;
        EXPECT_EQ(language, c.language) << what;
        EXPECT_EQ(info.fWindowTitle, c.title) << what;
    }
}

TEST(CommandLine, TheStandardParserTakesNologoAndADocumentName) {
    CNorlaCommandLineInfo info;
    info.Parse({"/NoLogo", "saved/slot3.kvn"});
    EXPECT_FALSE(info.fShowSplash);
    EXPECT_EQ(info.fFileName, "saved/slot3.kvn");

    // A second object, because the first already holds a file name and a hidden splash. With only
    // the program's own flags given, the splash stays on and the name stays empty.
    CNorlaCommandLineInfo plain;
    plain.Parse({"/T", "/S"});
    EXPECT_TRUE(plain.fShowSplash);
    EXPECT_EQ(plain.fFileName, "");

    // An absolute path begins with the root folder's '/', which is no flag.
    CNorlaCommandLineInfo absolute;
    // The flag after the path checks that parsing goes on once a document name has been found.
    absolute.Parse({"/home/me/my game.kvn", "/S"});
    EXPECT_EQ(absolute.fFileName, "/home/me/my game.kvn");
    EXPECT_TRUE(absolute.fNoResolutionSwitch);
}

TEST(Accelerators, KeysWithTheirModifiersBecomeCommandsAndTheFirstEntryOfAKeyWins) {
    using plat::InputEvent;
    using plat::InputKind;
    struct Case {
        plat::VirtualKey key;
        std::uint16_t mods;
        // Empty means that the key with these modifiers sends no command.
        std::optional<std::uintptr_t> command;
    };
    const Case cases[] = {
        {'C', plat::kModControl, 57634},             // copy, not the nation picker
        {'W', plat::kModControl, 32780},
        {'P', plat::kModControl, 32771},
        {'T', plat::kModControl, 32790},
        {'S', plat::kModControl, 57603},
        {plat::VkFunction(1), plat::kModNone, 57670},
        {plat::VkFunction(1), plat::kModShift, 57669},
        {0x2D, plat::kModShift, 57637},
        {plat::kVkBack, plat::kModAlt, 57643},
        {'W', plat::kModNone, std::nullopt},
        {'S', plat::kModControl | plat::kModShift, std::nullopt}, // modifiers must match exactly
        {'Q', plat::kModControl, std::nullopt},
    };
    for (const Case& c : cases) {
        // The modifiers are part of the match: 'S' with Control gives 57603, but with Shift added
        // it gives nothing.
        EXPECT_EQ(TranslateAccelerator(InputEvent::Key(InputKind::KeyDown, c.key, c.mods)), c.command)
            << c.key << " " << c.mods;
    }
    // The same key and modifier give 32771 when pressed. The release must give nothing, or one
    // keystroke would run the command twice.
    EXPECT_EQ(TranslateAccelerator(InputEvent::Key(InputKind::KeyUp, 'P', plat::kModControl)), std::nullopt);
}

// The developer's deal-book command is the program's, but no key sends it (nor does a menu:
// the program has none), as the README says.
TEST(Accelerators, NoKeySendsTheDevelopersDealBookCommand) {
    using plat::InputEvent;
    using plat::InputKind;
    for (int key = 1; key < 256; ++key) {
        // The upper bound is the three modifier bits joined and is included, so the count passes
        // through every combination of them, from none to all three.
        for (std::uint16_t mods = 0; mods <= (plat::kModControl | plat::kModShift | plat::kModAlt); ++mods) {
            const auto command = TranslateAccelerator(InputEvent::Key(InputKind::KeyDown, static_cast<plat::VirtualKey>(key), mods));
            // Wrapping the command in an optional lets a key without an entry pass, since an empty
            // result differs from any value.
            EXPECT_NE(command, std::optional<std::uintptr_t>{kCommandDealBook}) << key << " " << mods;
        }
    }
}

} // namespace

} // namespace command_line_test
