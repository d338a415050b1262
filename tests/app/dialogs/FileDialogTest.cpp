// The file dialog of the open and save commands: what a folder lists, how clicks, keys and
// typed names move through the folders and choose a file, and what it refuses or asks.

#include "app/dialogs/FileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../../support/GameSpies.h"
#include "DialogTestSupport.h"
#include "framework/EditText.h"
#include "framework/TextPictureButton.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Draw.h"
#include "port/pixel/Font.h"
#include "port/pixel/Surface.h"
#include "gfx/ResourceMgr.h"
#include "services/ResourceStringSource.h"
#include "services/StringSource.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"

namespace file_dialog_test {

namespace {

// The shown form of "émigré.kvn", whose file name is UTF-8.
const std::string kEmigreShown = "\xE9migr\xE9.kvn";
// The accented letter is two bytes here, C3 A9, where the shown form has the single byte E9. Each
// escape ends where it should only because "m" and "." are not hex digits; a letter from a to f
// straight after one would be read as part of it.
const std::string kEmigreFile = "\xC3\xA9migr\xC3\xA9.kvn";
// Compared with whole rows of the list, so it has to match the text of the dialog's first row to
// the letter, both spaces included.
const std::string kUp = "[..]  Up one folder";

// The built game's English texts, and a folder of saved games:
//   saves/  A game.KVN  b game.kvn  émigré.kvn  notes.txt  .hidden/  campaigns/old.kvn
class FileDialogTest : public DialogFixture {
protected:
    // The source in use is remembered in the initializer, before the body replaces it, so the
    // destructor can put it back.
    FileDialogTest() : fPrevious(GetStringSource()) {
        fLibrary.OpenStringLibrary(std::string(KV_GAME_DIR) + "/english.klb");
        SetStringSource(&fTexts);
        for (const std::string& name : {std::string("A game.KVN"), std::string("b game.kvn"), kEmigreFile,
                                        std::string("notes.txt"), std::string("campaigns/old.kvn")})
            Make(name);
        // Made directly, not through Make, because it stays an empty folder. It is there to be
        // left out: no expected list names it.
        std::filesystem::create_directories(Saves() + "/.hidden");
    }
    // This body runs before the members are destroyed, so the global string source does not point
    // at fTexts once that is gone.
    ~FileDialogTest() override { SetStringSource(fPrevious); }

    std::string Saves() const { return fRoot.File("saves"); }
    // Makes the folders above the file too, so "campaigns/old.kvn" is enough to make the campaigns
    // folder. The content is a single letter, as the tests look only at names and paths.
    void Make(const std::string& name) {
        const std::string path = Saves() + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is on
        // disk before a dialog lists the folder.
        std::ofstream(path) << "x";
    }
    static TListBox* List(CFileDialog* dialog) { return dialog->Control<TListBox>(CFileDialog::kFolderList); }
    static std::string Name(CFileDialog* dialog) {
        std::string text;
        dialog->Control<TEditText>(CFileDialog::kNameField)->GetEditText(text);
        return text;
    }
    static std::string FolderLine(CFileDialog* dialog) {
        std::string text;
        dialog->Control<TStaticText>(CFileDialog::kFolderLine)->GetText(text);
        return text;
    }
    // The point is worked out now, but the click waits in the input queue until Run. Rows clicked
    // in a folder entered later therefore rely on a row number having the same place in each
    // folder's list.
    void ClickRow(CFileDialog* dialog, std::int32_t index) { ClickAt(RowPoint(dialog, List(dialog), index)); }

    // The parent of the saves folder. Going up from Saves() has to end at exactly this path.
    TempFolder fRoot;

private:
    // Declared before fTexts, which holds its address: members are built in this order and
    // destroyed in reverse, so the library outlives its reader.
    TResourceMgr fLibrary;
    TResourceStringSource fTexts{&fLibrary};
    IStringSource* fPrevious;
};

TEST_F(FileDialogTest, AFolderListsTheWayUpItsVisibleFoldersAndItsSavedGames) {
    // The folder is given with a ".." in it on purpose: Folder() has to come back as the plain
    // path, or the paths built on it would carry the detour.
    DialogHandle<CFileDialog> open(false, Saves() + "/campaigns/..", "");
    EXPECT_EQ(open->Folder(), Saves());
    // The way up comes first, then folders in brackets, then games. "A game.KVN" shows that the
    // ending counts in either case, while notes.txt and .hidden are missing from the list.
    EXPECT_EQ(open->ListedTexts(), (std::vector<std::string>{kUp, "[campaigns]", "A game.KVN", "b game.kvn", kEmigreShown}));
    EXPECT_EQ(open->GetCaption(), "Open a Saved Game");
    EXPECT_EQ(open->Control<TTextPictureButton>(kDialogOk)->GetCaption(), "Open");
    EXPECT_EQ(FolderLine(open.Get()), "Folder: " + Saves());

    // A folder too long for its line shows its end.
    const std::string deep = Saves() + "/a folder with a rather long name/and another one below it/and a third";
    // Made on disk first, so that the dialog is given a folder that exists.
    std::filesystem::create_directories(deep);
    DialogHandle<CFileDialog> save(true, deep, "my game.kvn");
    const std::string line = FolderLine(save.Get());
    // Only the two ends of the line are checked, as how much of the middle fits depends on the
    // face and the width of the line. The 12 below is the length of "/and a third".
    EXPECT_EQ(line.substr(0, 3), "...") << line;
    EXPECT_EQ(line.substr(line.size() - 12), "/and a third") << line;
    EXPECT_EQ(save->GetCaption(), "Save the Game");
    EXPECT_EQ(save->Control<TTextPictureButton>(kDialogOk)->GetCaption(), "Save");
    EXPECT_EQ(Name(save.Get()), "my game.kvn");

    DialogHandle<CFileDialog> root(false, "/", "");
    EXPECT_EQ(root->Folder(), "/");
    // The root's content belongs to the machine, so the test asks only that there is some. The
    // assert stops it before row 0 of an empty list is read.
    ASSERT_GT(List(root.Get())->GetCount(), 0);
    EXPECT_NE(List(root.Get())->GetText(0), kUp) << "the root has no way up";
}

TEST_F(FileDialogTest, ClicksGoIntoAFolderAndUpAndChooseTheSavedGameToOpen) {
    // The clicks and keys below are queued and played when Run is called. The rows of saves are 0
    // the way up, 1 [campaigns], then the games.
    DialogHandle<CFileDialog> dialog(false, Saves(), "");
    ClickRow(dialog.Get(), 1); // [campaigns]
    ClickRow(dialog.Get(), 0); // up again
    // With no row chosen after going up, the first Down lands on row 0 and the second on
    // [campaigns]. The click that follows must enter the folder although its row is selected
    // already and the selection does not change.
    Keys({plat::kVkDown, plat::kVkDown});
    ClickRow(dialog.Get(), 1); // [campaigns], which the keys chose already
    // The same row number as the click before, but the list now shows campaigns, where row 0 is
    // the way up and row 1 is the game.
    ClickRow(dialog.Get(), 1); // old.kvn
    ClickAt(ControlPoint(dialog.Get(), kDialogOk));
    EXPECT_EQ(dialog.Run(), kDialogOk);
    EXPECT_EQ(dialog->Folder(), Saves() + "/campaigns");
    EXPECT_EQ(dialog->ListedTexts(), (std::vector<std::string>{kUp, "old.kvn"}));
    EXPECT_EQ(Name(dialog.Get()), "old.kvn");
    EXPECT_EQ(dialog->ChosenPath(), Saves() + "/campaigns/old.kvn");
    // Opening a listed game asks and refuses nothing, so no message box may have come up.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FileDialogTest, KeysMoveThroughTheListReturnActsAndEscapeChoosesNothing) {
    const plat::VirtualKey down = plat::kVkDown;
    const plat::VirtualKey enter = plat::kVkReturn;
    // One run of the dialog: the folder it starts in, the keys pressed in order, the button id it
    // ends with, and the path chosen, which is empty when Escape ends it.
    struct Case {
        const char* name;
        std::string folder;
        std::vector<plat::VirtualKey> keys;
        std::int32_t result;
        std::string chosen;
    };
    // A folder just entered has no row chosen, so the first Down goes to row 0. In "up", the rows
    // after Return are the way up, [campaigns], A game.KVN, b game.kvn and the accented name,
    // which is why five Downs are needed.
    const Case cases[] = {
        // Onto the way up, onto the folder, Return goes in; onto old.kvn, Return opens it.
        {"into a folder", Saves(), {down, down, enter, down, down, enter}, kDialogOk, Saves() + "/campaigns/old.kvn"},
        // The way up chosen: Return goes up, and the fifth entry there is opened.
        {"up", Saves() + "/campaigns", {down, enter, down, down, down, down, down, enter}, kDialogOk,
         Saves() + "/" + kEmigreFile},
        // Up and PageUp come back to the first entry.
        {"back up", Saves(), {down, down, down, plat::kVkUp, plat::kVkPageUp, enter, plat::kVkEscape}, kDialogCancel, ""},
        {"escape", Saves(), {down, down, down, plat::kVkEscape}, kDialogCancel, ""},
    };
    for (const Case& c : cases) {
        DialogHandle<CFileDialog> dialog(false, c.folder, "");
        for (plat::VirtualKey key : c.keys) Key(key);
        EXPECT_EQ(dialog.Run(), c.result) << c.name;
        EXPECT_EQ(dialog->ChosenPath(), c.chosen) << c.name;
        // Three Downs reach row 2, Up goes to row 1 and PageUp to row 0. Return there goes to the
        // parent of saves, and the Escape after it ends the dialog with nothing chosen.
        if (std::string(c.name) == "back up") {
            EXPECT_EQ(dialog->Folder(), fRoot.Path()) << "Return took the way up";
        }
        // Three Downs end on row 2, the first game. Its name is in the field although Escape
        // leaves ChosenPath empty.
        if (std::string(c.name) == "escape") {
            EXPECT_EQ(Name(dialog.Get()), "A game.KVN") << "a game reached goes in";
        }
    }
}

// A name with characters the game's code page lacks shows without them, and the file
// chosen is still the file listed.
TEST_F(FileDialogTest, AGameChosenInTheListIsTakenByItsOwnName) {
    // Each ideograph is three bytes of UTF-8. Neither has a character in the game's code page, so
    // only the ending is left to show.
    const std::string far = "far/\xE6\x97\xA5\xE6\x9C\xAC.kvn"; // two ideographs
    Make(far);
    DialogHandle<CFileDialog> dialog(false, Saves() + "/far", "");
    EXPECT_EQ(dialog->ListedTexts(), (std::vector<std::string>{kUp, ".kvn"}));
    Keys({plat::kVkDown, plat::kVkDown, plat::kVkReturn});
    EXPECT_EQ(dialog.Run(), kDialogOk);
    // A path built from the shown text would end in "far/.kvn", a file that does not exist. The
    // dialog has to keep the real name beside the shown one.
    EXPECT_EQ(dialog->ChosenPath(), Saves() + "/" + far);
}

TEST_F(FileDialogTest, TypedNamesAreNamesInTheFolderOnly) {
    using K = TypedName::Kind;
    // ResolveTypedName is called directly here, with no dialog, so only its reading of the name
    // against the folder on disk is tested.
    const std::string saves = Saves();
    // The typed text is in the game's one-byte characters, while the path is in UTF-8. For
    // kMissing the path holds the name as typed, which a message can quote; for kNothing and
    // kSlash it is empty.
    struct Case {
        std::string typed;
        bool saving;
        K kind;
        std::string path;
    };
    // Spaces around a name are dropped. A slash or backslash is refused even where "../saves"
    // would lead to a real folder. When opening, a name is taken as it stands or with ".kvn"
    // added, so "A game" is missing: the file ends in ".KVN". When saving, a new name is no error:
    // "new" gains ".kvn", and "new.KVN" keeps its own ending.
    const Case cases[] = {
        {"", false, K::kNothing, ""},
        {"   ", true, K::kNothing, ""},
        {".", false, K::kNothing, ""},
        {"..", true, K::kUp, fRoot.Path()},
        {" campaigns ", false, K::kFolder, saves + "/campaigns"},
        {"campaigns", true, K::kFolder, saves + "/campaigns"},
        {"../saves", false, K::kSlash, ""},
        {"/etc/passwd", true, K::kSlash, ""},
        {"..\\notes.txt", false, K::kSlash, ""},
        {"b game", false, K::kFile, saves + "/b game.kvn"},
        {"b game.kvn", false, K::kFile, saves + "/b game.kvn"},
        {"A game.KVN", false, K::kFile, saves + "/A game.KVN"},
        {"notes.txt", false, K::kFile, saves + "/notes.txt"}, // named whole: the load judges it
        {"A game", false, K::kMissing, "A game"},
        {"nothing", false, K::kMissing, "nothing"},
        {"\xE9migr\xE9", false, K::kFile, saves + "/" + kEmigreFile},
        {"new", true, K::kFile, saves + "/new.kvn"},
        {"new.KVN", true, K::kFile, saves + "/new.KVN"},
        {"b game", true, K::kFile, saves + "/b game.kvn"},
        {"\xE9t\xE9", true, K::kFile, saves + "/\xC3\xA9t\xC3\xA9.kvn"},
    };
    for (const Case& c : cases) {
        const TypedName name = ResolveTypedName(saves, c.typed, c.saving);
        EXPECT_EQ(name.kind, c.kind) << c.typed;
        EXPECT_EQ(name.path, c.path) << c.typed;
    }
    // The root is its own parent, so going up ends there. A slash at the end does not count as a
    // level: cutting "saves/campaigns/" at its last slash would give campaigns again instead of
    // saves.
    EXPECT_EQ(ParentFolder("/"), "/");
    EXPECT_EQ(ParentFolder("/home"), "/");
    EXPECT_EQ(ParentFolder(saves + "/campaigns/"), saves);
}

TEST_F(FileDialogTest, TypedNamesAreRefusedOrConfirmedWhileTheDialogStays) {
    // One name typed and sent with Return. The answers are given to the message boxes in turn, and
    // boxes lists the texts expected, in order.
    struct Case {
        const char* name;
        bool saving;
        std::string typed;
        std::vector<plat::MbAnswer> answers;
        std::vector<std::string> boxes;
        std::string chosen; // empty: Escape ended it after the boxes
    };
    // The missing game is quoted as typed, while the question about replacing gives the full file
    // name: "b game" is asked about as "b game.kvn". No keeps the dialog open with nothing chosen;
    // Yes ends it with the path.
    const Case cases[] = {
        {"missing", false, "zzz", {}, {"There is no saved game named \"zzz\" in this folder."}, ""},
        {"slash", true, "x/y", {}, {"A file name cannot hold a slash or a backslash. To reach another folder, choose it in the list."}, ""},
        {"new name", true, "fresh", {}, {}, Saves() + "/fresh.kvn"},
        {"replace: no", true, "b game", {plat::MbAnswer::No}, {"\"b game.kvn\" is already in this folder. Replace it with the game you are playing?"}, ""},
        {"replace: yes", true, "b game", {plat::MbAnswer::Yes}, {"\"b game.kvn\" is already in this folder. Replace it with the game you are playing?"}, Saves() + "/b game.kvn"},
        {"a folder typed", true, "campaigns", {}, {}, ""},
    };
    for (const Case& c : cases) {
        // The fixture serves all the cases of the loop, so boxes kept from the case before would
        // be counted in this one.
        fHeadless.boxes().clear();
        // The boxes come up inside Run, where the test cannot step in, so their answers are set
        // beforehand.
        for (plat::MbAnswer answer : c.answers) fHeadless.boxes().presetAnswer(answer);
        DialogHandle<CFileDialog> dialog(c.saving, Saves(), "");
        Type(c.typed);
        Key(plat::kVkReturn);
        if (c.chosen.empty()) Key(plat::kVkEscape); // the dialog stayed
        const std::int32_t result = dialog.Run();
        // This also proves that the dialog stayed: had Return already ended it with OK, the queued
        // Escape could not turn the result into Cancel.
        EXPECT_EQ(result, c.chosen.empty() ? kDialogCancel : kDialogOk) << c.name;
        EXPECT_EQ(dialog->ChosenPath(), c.chosen) << c.name;
        std::vector<std::string> boxes;
        for (const plat::MessageBoxRequest& box : Boxes()) boxes.push_back(box.text);
        EXPECT_EQ(boxes, c.boxes) << c.name;
        // Return on a typed folder name goes into the folder instead of saving a file of that
        // name, and the Escape after it cancels from there.
        if (std::string(c.name) == "a folder typed") {
            EXPECT_EQ(dialog->Folder(), Saves() + "/campaigns");
            EXPECT_EQ(Name(dialog.Get()), "") << "the folder's name does not stay as the file's";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Saves() + "/fresh.kvn")) << "the dialog only chooses";
}

TEST_F(FileDialogTest, ChoosingAFolderKeepsTheNameTypedForSavingAndTheDialogLooksLikeTheGame) {
    DialogHandle<CFileDialog> dialog(true, Saves(), "");
    // The text reaches the name field with no click on it first.
    Type("campaign two");
    // Unlike a folder name typed in the field, a folder clicked in the list leaves the typed text
    // alone. Return then joins that text to the new folder.
    ClickRow(dialog.Get(), 1); // [campaigns]
    Key(plat::kVkReturn);
    EXPECT_EQ(dialog.Run(), kDialogOk);
    EXPECT_EQ(dialog->ChosenPath(), Saves() + "/campaigns/campaign two.kvn");

    // Parchment and wood, not the standard grey and blue: the selected row and the buttons.
    const WidgetColours look = dialog->WidgetLook();
    const WidgetColours standard = GetWidgetColours();
    EXPECT_NE(look.highlight, standard.highlight);
    EXPECT_NE(look.face, standard.face);
    // The list has to take the dialog's colours; a control falling back on the standard ones would
    // show the wrong highlight.
    EXPECT_EQ(WidgetColoursOf(List(dialog.Get())).highlight, look.highlight);
}

// The inked pixels of a surface's box (of the colour), as points from the top left of the
// smallest box that holds them all.
std::vector<std::pair<int, int>> InkedShape(const pixel::Surface& surface, const Rect& box, std::uint8_t ink) {
    std::vector<std::pair<int, int>> points;
    // Started at the far edges of the box, so the first inked pixel lowers both.
    int left = box.right, top = box.bottom;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (surface.pixel(x, y) == ink) {
                // Points are added row by row and left to right, so two equal shapes give equal
                // vectors and can be compared directly.
                points.emplace_back(x, y);
                left = std::min(left, x);
                top = std::min(top, y);
            }
    // The shift waits for the end of the scan, as left and top are final only then. Points (12, 7)
    // and (14, 7) become (0, 0) and (2, 0), so the same text matches wherever it was drawn. With
    // no ink the result is empty.
    for (auto& [x, y] : points) x -= left, y -= top;
    return points;
}

// The dialog is drawn with the game's own widgets and faces: its buttons are the plates of
// the game's windows with their captions, its title, labels, folder line, list and name field
// are in the game's faces, and a row of the list is written in its list's face, pixel for
// pixel.
TEST_F(FileDialogTest, ItIsDrawnWithTheGamesPictureButtonsAndFaces) {
    DialogHandle<CFileDialog> dialog(true, Saves(), "");
    for (const auto& [id, caption] : {std::pair{kDialogOk, "Save"}, std::pair{kDialogCancel, "Cancel"}}) {
        auto* button = dialog->Control<TTextPictureButton>(id);
        // An assert, not an expectation, because the lines below use the pointer.
        ASSERT_NE(button, nullptr) << caption << " is a picture button";
        EXPECT_EQ(button->GetCaption(), caption);
        EXPECT_EQ(button->GetPictureId(), kFileDialogButtonPicture) << caption;
    }
    const auto gameFace = [](const TextStyle& style) { return style.font == kBelweFont || style.font == kBookAntiquaFont; };
    int texts = 0;
    TSubViewIterator each(dialog.Get());
    for (TView* view = each.First(); each.More(); view = each.Next()) {
        auto* control = dynamic_cast<TControl*>(view);
        // The name field is counted through the TStaticText cast. The picture buttons pass neither
        // cast and are left out, having been checked above.
        if (!control || (!dynamic_cast<TStaticText*>(view) && !dynamic_cast<TListBox*>(view))) continue;
        ++texts;
        EXPECT_TRUE(gameFace(control->GetTextStyle())) << "view " << view->GetId() << " in font " << control->GetTextStyle().font;
    }
    // Without the count the loop would also pass if it met no text at all.
    EXPECT_EQ(texts, 6) << "the title, the folder line, the list, the filter, the name's label and field";

    // The dialog has to be placed, opened and its pending work drained before the canvas holds the
    // pixels read below.
    dialog->CenterOnCanvas();
    dialog->Open();
    fHeadless.drain();
    TListBox* list = List(dialog.Get());
    // The same text is drawn alone further down, so the comparison means something only if this
    // row holds it.
    ASSERT_EQ(list->GetText(0), kUp);
    const Rect row = list->RowRect(0);
    // The row's rectangle is in the list's own coordinates, while the pixels are read from the
    // canvas.
    const Point corner = CanvasPoint(dialog.Get(), list, Point{row.left, row.top});
    const std::uint8_t ink = WidgetColoursOf(list).dark;
    const std::vector<std::pair<int, int>> drawn =
        InkedShape(fCanvas.surface(), Rect{corner.h, corner.v, corner.h + row.width(), corner.v + row.height()}, ink);
    ASSERT_FALSE(drawn.empty()) << "the row is written";
    const TextStyle style = list->GetTextStyle();
    const pixel::Font& face = GetStyleFont(&style);
    // Four pixels more each way leave a margin of two around the text, which is drawn from 2
    // across with its baseline at 2 plus the ascent.
    pixel::SurfaceBuffer alone(face.textWidth(kUp) + 4, face.height() + 4, 8);
    // Drawn in colour 1 instead of the list's dark colour. That makes no difference, as InkedShape
    // compares where the ink is, each surface being searched for its own.
    face.drawRun(pixel::DrawContext(alone.surface()), 2, 2 + face.ascent(), kUp, 1);
    EXPECT_EQ(drawn, InkedShape(alone.surface(), Rect{0, 0, alone.surface().width(), alone.surface().height()}, 1))
        << "the row in the list's face";
}

} // namespace

} // namespace file_dialog_test
