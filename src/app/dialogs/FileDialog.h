#pragma once
// CFileDialog: the window in which the player chooses the saved game to open, or the file to
// save the game as. It is a window of the game's own look: framed paper, its captions in
// "Belwe" and what the player reads and types in "Book Antiqua", its buttons the plates of
// the game's windows with their captions (TTextPictureButton) and its list and name field in
// parchment and wood. It is run split-modally like the program's other dialogs
// (DialogHandle, app/SplitModalDialog.h).
//
// It shows one folder: its path, then a list of what it holds, the way up first ("[..]",
// except at the root of the file system), then its folders in brackets (hidden ones, whose
// names begin with a dot, left out) and then the saved games, the files whose names end in
// ".kvn" in any case; under the list the filter, a name field and the buttons "Open" or
// "Save" (the default button) and "Cancel". Names are shown in the game's 8-bit code page;
// characters it lacks are left out of what is shown, never out of the file used.
//
// The player:
//  - clicks a folder or the way up (chosen before or not): the list shows that folder;
//  - clicks a saved game: its name goes into the name field, selected;
//  - types: the name field has the keyboard for the whole pose (Left, Right, Home, End,
//    Backspace and Delete edit it); Up, Down, PageUp and PageDown move through the list
//    (a saved game reached so goes into the field, as a click puts it there);
//  - presses Return or the default button: with an entry chosen in the list and the name
//    not typed since, that entry is taken (a folder is shown; a saved game is taken by its
//    own file name); otherwise the typed name is (ResolveTypedName): the way up or a folder
//    is shown, a saved game ends the pose with its path (saving over a file that is there
//    only once the player said yes), and a name with a slash, or one naming no saved game
//    when opening, is refused with a message while the dialog stays;
//  - presses Escape or "Cancel": the pose ends with nothing chosen.
// The questions and messages are the game's notices when the view manager is there, else
// message boxes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/DialogWindow.h"
#include "framework/WidgetPainter.h"

class TEditText;
class TListBox;

// The saved games' extension and the texts of the dialog (entries of string list 10039).
inline constexpr std::string_view kSavedGameFileSuffix = ".kvn";
inline constexpr std::int16_t kFileDialogTextList = 10039;
inline constexpr std::int16_t kOpenTitleEntry = 49;
inline constexpr std::int16_t kSaveTitleEntry = 50;
inline constexpr std::int16_t kFilterEntry = 51;
inline constexpr std::int16_t kOpenButtonEntry = 52;
inline constexpr std::int16_t kSaveButtonEntry = 53;
inline constexpr std::int16_t kCancelButtonEntry = 54;
inline constexpr std::int16_t kNameLabelEntry = 55;
inline constexpr std::int16_t kUpEntry = 56;
inline constexpr std::int16_t kSlashEntry = 57;
inline constexpr std::int16_t kNoSuchGameEntry = 58;
inline constexpr std::int16_t kReplaceTitleEntry = 59;
inline constexpr std::int16_t kReplaceEntry = 60;
inline constexpr std::int16_t kNotSavedAsEntry = 61;
inline constexpr std::int16_t kFolderEntry = 62;
// The picture behind the dialog, and the plate of its buttons (released; pressed is the next
// number).
inline constexpr std::int16_t kFileDialogPicture = 4526;
inline constexpr std::int16_t kFileDialogButtonPicture = 4527;

// What a folder shows: its folders and its saved games, each sorted, by their names in the
// file system.
struct SavedGameFolder {
    std::vector<std::string> folders;
    std::vector<std::string> games;
};
SavedGameFolder ListSavedGameFolder(const std::string& folder);
// The folder as an absolute path without "." or ".." parts or a final slash ("/" stays);
// relative to the current folder when it is relative.
std::string AbsoluteFolder(const std::string& folder);
// The folder that holds the folder ("/" for "/").
std::string ParentFolder(const std::string& folder);

// What the name the player typed stands for in the folder shown. The name is in the game's
// code page (Latin-1) and is taken without control characters and with its spaces at either
// end trimmed; a file or folder it names is looked for under its UTF-8 form. It is only
// ever a name in the folder (or ".." for the folder above): it never leads elsewhere and
// nothing is run.
struct TypedName {
    enum class Kind {
        kNothing, // empty, or "."
        kUp,      // ".."
        kFolder,  // a folder of the folder: `path`
        kFile,    // the file to open, or to save as: `path`
        kSlash,   // refused: the name holds '/' or '\'
        kMissing, // refused (opening): no file of that name, with or without ".kvn"
    };
    Kind kind = Kind::kNothing;
    std::string path;
};
// Opening: the file named, else the name with ".kvn" added when that file is there.
// Saving: the name with ".kvn" added unless it ends so already (in any case).
TypedName ResolveTypedName(const std::string& folder, std::string_view typed, bool forSaving);

class CFileDialog : public TDialogWindow, public TWidgetLookSource {
public:
    static constexpr std::int32_t kFolderList = 1120;
    static constexpr std::int32_t kNameField = 1152;
    static constexpr std::int32_t kFolderLine = 1088;
    static constexpr std::int32_t kWidth = 420;
    static constexpr std::int32_t kHeight = 330;

    // Opening or saving, shown in `folder` with `name` (file system form) in the name field.
    CFileDialog(bool forSaving, const std::string& folder, const std::string& name);

    bool IsForSaving() const { return fForSaving; }
    // The folder shown (absolute).
    const std::string& Folder() const { return fFolder; }
    // Shows the folder (made absolute): the list is filled again with nothing chosen.
    void ShowFolder(const std::string& folder);
    // The file chosen, once the pose ended with OK; empty otherwise.
    const std::string& ChosenPath() const { return fChosen; }
    // The texts of the list's entries, as shown.
    std::vector<std::string> ListedTexts() const;

    // --- TWidgetLookSource ---------------------------------------------------------------
    // Parchment faces and fields, brown edges, dark wood ink and selection.
    WidgetColours WidgetLook() const override;

    // --- TDialogWindow -------------------------------------------------------------------
    // The list's choices.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Up, Down, PageUp and PageDown go to the list.
    bool OfferKey(plat::VirtualKey key) override;
    // A click on the list keeps the keyboard in the name field.
    void SetKeyControl(TView* control) override;

protected:
    // The name field takes the keyboard.
    void OnOpened() override;
    // Return or the default button: see the top of this file.
    bool OnOk() override;

private:
    struct Entry {
        enum class Kind { kUp, kFolder, kGame } kind;
        std::string name; // file system form
    };
    const Entry* EntryAt(std::int32_t index) const;
    // The folder or file the entry stands for.
    std::string PathOf(const Entry& entry) const;
    // The list's choice changed: by a click (`clicked`) or by a key.
    void ListChanged(bool clicked);
    // Goes to the folder: shown, the field emptied unless a name typed for saving stays.
    void GoTo(const std::string& folder, bool keepName);
    std::string TypedText();
    void SetName(const std::string& latin1);
    void FocusName();

    bool fForSaving;
    std::string fFolder;
    std::string fChosen;
    std::vector<Entry> fEntries;
    TListBox* fList = nullptr;
    TEditText* fName = nullptr;
    TStaticText* fFolderLine = nullptr;
    // While a key moves the list's choice.
    bool fKeyMoving = false;
    // The name field's text when the list's choice last changed.
    std::string fNameAtChoice;
};

// A message about a file: the game's notice when the view manager is there, else a message
// box.
void ShowFileMessage(const std::string& text);

// The file dialog run to its end: true with the chosen path in `path` when the player
// chose one. It starts in the folder of `path` with its name in the field when `path` is
// given, else in the program's user data folder (made first when saving).
bool RunFileDialog(bool forSaving, std::string& path);
