/*
 * Lets the player browse folders and pick a saved game to open, or a name to save under, in a
 * window framed by a picture of the game's. RunFileDialog splits the given path into folder and
 * name, runs CFileDialog and takes its chosen path. ShowFolder rebuilds the entries and the list
 * rows together, and rows lead back to entries through their item data. List events pass through
 * DoEvent to ListChanged, while OnOk turns the list's choice or the typed name into a folder
 * change, a message or the final path. Paths stay UTF-8 and the controls hold Latin-1, so names
 * are converted between the two.
 */
#include "app/dialogs/FileDialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/SplitModalDialog.h"
#include "framework/EditText.h"
#include "framework/EditWidget.h"
#include "framework/ListBox.h"
#include "framework/Picture.h"
#include "framework/StaticText.h"
#include "framework/Command.h"
#include "framework/TextPictureButton.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Font.h"
#include "port/plat/File.h"
#include "port/plat/MessageBox.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"

namespace {

constexpr const char* kProgramTitle = "Kalvenor";
// The longest name the field takes.
constexpr std::int16_t kMaxTypedName = 120;

// The layout, in pixels of the window (kWidth x kHeight): inside the picture's frame.
constexpr Rect kTitleRect{28, 22, 392, 44};
constexpr Rect kFolderRect{28, 48, 392, 62};
constexpr Rect kListRect{28, 64, 392, 234};
constexpr Rect kFilterRect{28, 238, 392, 252};
constexpr Rect kNameLabelRect{28, 261, 72, 277};
constexpr Rect kNameRect{74, 258, 392, 278};
// Rectangles are left, top, right, bottom. Both buttons are 88 by 24 pixels (296 - 208, 314 - 290)
// with 8 between them, and OK ends at 392 like the list above, so moving one means moving the
// other.
constexpr Rect kCancelRect{208, 290, 296, 314};
constexpr Rect kOkRect{304, 290, 392, 314};

// The buttons' captions: 12 points of "Belwe" in colour code 5 (dark ink) over a shadow of
// code 0 (white), as engraved in their plates.
constexpr std::int16_t kCaptionSize = 12;
constexpr std::int16_t kCaptionCode = 5;
constexpr std::int16_t kCaptionShadowCode = 0;

// Colours (0x00BBGGRR, shown in the nearest colour of the game palette).
constexpr std::uint32_t kParchment = 0x00AAD3E2;
// Red is the low byte: this is red F7, green F0, blue DA.
constexpr std::uint32_t kPaper = 0x00DAF0F7;
constexpr std::uint32_t kBrown = 0x0036658B;
constexpr std::uint32_t kDarkWood = 0x00102238;
constexpr std::uint32_t kWood = 0x001C4270;
constexpr std::uint32_t kRed = 0x000000FF;

std::string Text(std::int16_t entry) { return GetGameString(kFileDialogTextList, entry); }

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    // Without this test a text shorter than the ending would make the iterator below start before
    // the text. The casts to unsigned char matter as well, since std::tolower is undefined for
    // negative values, which letters beyond ASCII can have.
    if (text.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

// Strips spaces only, not tabs. For "  ab " the first kept index is 2 and the last 3, so 3 - 2 + 1
// = 2 characters remain. The result is a view into the argument, which must stay alive as long as
// the result is used.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text as the player reads it: the folder line cut at its left end to fit the width.
std::string FitFromLeft(const std::string& text, std::int32_t width, const TextStyle& style) {
    const pixel::Font& font = GetStyleFont(&style);
    if (font.textWidth(text) <= width) return text;
    // Drops one more character from the left each time, so the first text that fits is the
    // longest: "/home/games" is tried as "...home/games", then "...ome/games". A byte is a
    // character here because the caller passes Latin-1.
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
        std::string shown = "..." + text.substr(cut);
        if (font.textWidth(shown) <= width) return shown;
    }
    // Not even the last character fits behind the dots; the dots are returned without checking
    // their own width.
    return "...";
}

bool Ask(const std::string& title, const std::string& text) {
    // Without a view manager the question falls back to the platform's message box, where anything
    // but Yes counts as no.
    if (IViewMgr* view = Services().viewMgr) return view->AskQuestion(title, text);
    return plat::ShowMessageBox(text, title, plat::MbIcon::Question, plat::MbButtons::YesNo) == plat::MbAnswer::Yes;
}

template <class V> V* Place(TView* superview, V* view, const Rect& r, std::int32_t id) {
    view->IView(0, superview, Point{r.left, r.top}, Point{r.width(), r.height()}, 0, 0, 1);
    view->SetId(id);
    return view;
}

// The dialog's list: a click on a row tells the dialog also when the row was chosen already
// (by keys, say), so that a click on a folder always opens it.
class TFolderList : public TListBox {
public:
    TFolderList() : TListBox(false) {}
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override {
        // Noted before the base class handles the press, since that may already move the
        // selection.
        if (phase == 0) fChoiceAtPress = GetCurSel();
        TListBox::TrackMouse(phase, tracker, previous, current, down);
        // If row 3 was chosen by keys and is then clicked, the choice is 3 before and after, and
        // the event is sent here. If the click moves the choice from 3 to 5, the list has sent it
        // already, and a second event would act on the click twice. Letting go outside the row
        // sends nothing from here.
        const std::int32_t choice = GetCurSel();
        // A changed choice was told by the list itself, last.
        if (phase == 2 && choice >= 0 && choice == fChoiceAtPress &&
            RowRect(choice).contains(pixel::Point{current.h, current.v}))
            HandleEvent(GetEventNumber(), this, nullptr);
    }

private:
    // -1 means no row; the test for choice >= 0 keeps a click in an empty list from matching it.
    std::int32_t fChoiceAtPress = -1;
};

// The game's faces in dark wood: "Belwe" for the title and the labels, "Book Antiqua" for
// what the player reads and types (the folder, the list, the name).
TextStyle GameFace(FontNumber font, std::int16_t size) {
    TextStyle style;
    style.font = font;
    style.size = size;
    style.colour = kDarkWood;
    return style;
}

// A button of the game's windows: a plate picture with its caption, which ends the pose with
// its own id, also when Return or Escape press it (the dialog behaviour then names the
// window as the source).
class TPlateButton : public TTextPictureButton {
public:
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override {
        if (eventNumber == GetEventNumber()) source = this;
        TTextPictureButton::DoEvent(eventNumber, source, data);
    }
};

void AddPlateButton(TView* superview, const Rect& r, std::int32_t id, const std::string& caption) {
    auto* button = new TPlateButton();
    button->ITextPictureButton(superview, Point{r.left, r.top}, Point{r.width(), r.height()}, kFileDialogButtonPicture,
                               caption, kCaptionSize, kCaptionCode, kCaptionShadowCode);
    button->SetId(id);
    button->SetEventNumber(kEventDismiss);
}

TStaticText* AddText(TView* superview, const Rect& r, const std::string& text, const TextStyle& style,
                     std::int16_t justification) {
    auto* label = new TStaticText();
    label->IStaticText(superview, Point{r.left, r.top}, Point{r.width(), r.height()}, 0, 0, -1, 0);
    label->SetTextStyle(style, false);
    label->SetJustification(justification, false);
    label->SetText(text, false);
    return label;
}

} // namespace

void ShowFileMessage(const std::string& text) {
    // As in Ask, the platform's message box stands in while there is no view manager.
    if (IViewMgr* view = Services().viewMgr) {
        view->ShowMessage(text);
        return;
    }
    plat::ShowMessageBox(text, kProgramTitle, plat::MbIcon::Warning, plat::MbButtons::Ok);
}

// --- folders and names ---------------------------------------------------------------------

SavedGameFolder ListSavedGameFolder(const std::string& folder) {
    return SavedGameFolder{plat::ListFolders(folder), plat::ListFiles(folder, std::string(kSavedGameFileSuffix))};
}

std::string AbsoluteFolder(const std::string& folder) {
    std::error_code error;
    // The error_code overload reports failure instead of throwing; the folder is then used as
    // given. An empty name means the current folder.
    std::filesystem::path path = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    if (error) path = folder.empty() ? "/" : folder;
    // Resolves "." and ".." in the text alone, without following symbolic links, and the loop then
    // drops trailing slashes but keeps a lone "/": "/home/a/../b/" becomes "/home/b/", then
    // "/home/b". ParentFolder and the test for the root in ShowFolder rely on this form.
    std::string out = path.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? "/" : out;
}

std::string ParentFolder(const std::string& folder) {
    const std::string absolute = AbsoluteFolder(folder);
    const std::size_t slash = absolute.rfind('/');
    // For "/home" the last slash is at 0 and the parent is "/"; the root is its own parent.
    // "/home/b" gives "/home".
    if (slash == std::string::npos || slash == 0) return "/";
    return absolute.substr(0, slash);
}

TypedName ResolveTypedName(const std::string& folder, std::string_view typed, bool forSaving) {
    // Control characters are left out, as the name field leaves them out of what is typed.
    std::string printable;
    // The cast keeps Latin-1 letters: 0xE9 in a signed char is -23 and would otherwise be dropped
    // as a control character.
    for (const char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) printable.push_back(c);
    // A view into `printable`, which therefore has to live until the function returns.
    const std::string_view name = Trimmed(printable);
    if (name.empty() || name == ".") return {};
    // Handled before a path is built, so the result is the parent's own path and not one ending in
    // "..".
    if (name == "..") return {TypedName::Kind::kUp, ParentFolder(folder)};
    if (name.find_first_of("/\\") != std::string_view::npos) return {TypedName::Kind::kSlash, {}};
    const std::string file = Utf8FromLatin1(name);
    const std::string path = plat::PathInFolder(folder, file);
    // Tested before the suffix is added and before the saving case, so typing an existing folder's
    // name opens that folder even when saving.
    if (plat::FolderExists(path)) return {TypedName::Kind::kFolder, path};
    const bool hasSuffix = EndsWithIgnoringCase(file, kSavedGameFileSuffix);
    const std::string withSuffix = hasSuffix ? path : path + std::string(kSavedGameFileSuffix);
    // Saving does not look for the file here; OnOk asks before one is replaced.
    if (forSaving) return {TypedName::Kind::kFile, withSuffix};
    // The exact name wins over the one with the suffix: "Rome" opens a file called just "Rome" if
    // there is one, and only then tries "Rome" plus the suffix.
    if (plat::FileExists(path)) return {TypedName::Kind::kFile, path};
    if (!hasSuffix && plat::FileExists(withSuffix)) return {TypedName::Kind::kFile, withSuffix};
    // For a missing game the path member holds the typed name, still in Latin-1, because OnOk puts
    // it into a message.
    return {TypedName::Kind::kMissing, std::string(name)};
}

// --- CFileDialog -----------------------------------------------------------------------------

CFileDialog::CFileDialog(bool forSaving, const std::string& folder, const std::string& name)
    : TDialogWindow(0, Text(forSaving ? kSaveTitleEntry : kOpenTitleEntry), 1, 1), fForSaving(forSaving) {
    // No frame of the window system's: the picture is the frame.
    SetTemplateWindow(2, 0, 0);
    SetClientSize(Point{kWidth, kHeight});

    // There is no title bar from the window system, so the caption given to the base class is
    // shown as a text.
    AddText(this, kTitleRect, GetCaption(), GameFace(kBelweFont, 14), kJustCenter);
    const TextStyle label = GameFace(kBelweFont, 12);
    const TextStyle value = GameFace(kBookAntiquaFont, 12);
    fFolderLine = AddText(this, kFolderRect, "", value, kJustLeft);
    fFolderLine->SetId(kFolderLine);
    fList = Place(this, new TFolderList(), kListRect, kFolderList);
    fList->SetTextStyle(value, false);
    AddText(this, kFilterRect, Text(kFilterEntry), label, kJustLeft);
    AddText(this, kNameLabelRect, Text(kNameLabelEntry), label, kJustLeft);
    fName = new TEditText();
    fName->IEditText(this, Point{kNameRect.left, kNameRect.top}, Point{kNameRect.width(), kNameRect.height()},
                     kMaxTypedName);
    fName->SetSingleLine(true);
    fName->SetOpaque(true);
    fName->SetTextStyle(value, false);
    fName->SetId(kNameField);
    fName->SetEditText(Latin1FromUtf8(name), false);
    AddPlateButton(this, kCancelRect, kDialogCancel, Text(kCancelButtonEntry));
    AddPlateButton(this, kOkRect, kDialogOk, Text(forSaving ? kSaveButtonEntry : kOpenButtonEntry));
    // The texts and the field went to the back as they were made: the picture goes behind them.
    auto* picture = new TPicture();
    picture->IPicture(this, Point{0, 0}, Point{kWidth, kHeight}, 0, 0, kFileDialogPicture);
    picture->SetEnabled(false);
    // Comes last because it fills fList and fFolderLine, which must exist by now. It leaves the
    // name field alone, so the name set above stays.
    ShowFolder(folder);
}

WidgetColours CFileDialog::WidgetLook() const {
    WidgetColours c{};
    c.face = ColorIndex(kParchment);
    c.light = ColorIndex(kPaper);
    c.shadow = ColorIndex(kBrown);
    c.dark = ColorIndex(kDarkWood);
    c.highlight = ColorIndex(kWood);
    c.highlightText = c.light;
    c.red = ColorIndex(kRed);
    return c;
}

void CFileDialog::ShowFolder(const std::string& folder) {
    fFolder = AbsoluteFolder(folder);
    fEntries.clear();
    // The root has no row for going up. Elsewhere that row is entry 0, ahead of the folders and
    // the games.
    if (fFolder != "/") fEntries.push_back(Entry{Entry::Kind::kUp, ".."});
    const SavedGameFolder listed = ListSavedGameFolder(fFolder);
    for (const std::string& name : listed.folders) fEntries.push_back(Entry{Entry::Kind::kFolder, name});
    for (const std::string& name : listed.games) fEntries.push_back(Entry{Entry::Kind::kGame, name});
    fList->ResetContent();
    for (std::size_t i = 0; i < fEntries.size(); ++i) {
        const Entry& entry = fEntries[i];
        // Only the shown text is converted and bracketed; the entry keeps the file system's name,
        // from which PathOf builds the path.
        const std::string shown = entry.kind == Entry::Kind::kUp     ? Text(kUpEntry)
                                  : entry.kind == Entry::Kind::kFolder ? "[" + Latin1FromUtf8(entry.name) + "]"
                                                                       : Latin1FromUtf8(entry.name);
        // The index into fEntries is stored with the row, so EntryAt finds the entry without
        // relying on the row's position.
        fList->AddString(shown, static_cast<std::int32_t>(i));
    }
    const std::string line = ExpandTextTemplate(Text(kFolderEntry), {Latin1FromUtf8(fFolder)});
    fFolderLine->SetText(FitFromLeft(line, kFolderRect.width(), fFolderLine->GetTextStyle()), true);
    // The remembered text belonged to a choice in the previous folder and must not count for the
    // new list.
    fNameAtChoice.clear();
}

std::vector<std::string> CFileDialog::ListedTexts() const {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < fList->GetCount(); ++i) texts.push_back(fList->GetText(i));
    return texts;
}

const CFileDialog::Entry* CFileDialog::EntryAt(std::int32_t index) const {
    if (index < 0 || index >= fList->GetCount()) return nullptr;
    const std::int32_t at = fList->GetItemData(index);
    // The pointer leads into fEntries and is invalid once ShowFolder clears them, so don't keep it
    // across GoTo.
    return at >= 0 && static_cast<std::size_t>(at) < fEntries.size() ? &fEntries[static_cast<std::size_t>(at)] : nullptr;
}

std::string CFileDialog::TypedText() {
    std::string text;
    fName->GetEditText(text);
    return text;
}

void CFileDialog::SetName(const std::string& latin1) {
    fName->SetEditText(latin1, true);
    // Selects the whole name, so that typing replaces it.
    fName->SetSelection(0, static_cast<std::int32_t>(latin1.size()), 0);
}

void CFileDialog::FocusName() { fName->BecomeTarget(); }

void CFileDialog::OnOpened() {
    // Calls the base version by name: the override below would also move the focus. The list
    // becomes the key control while the typing focus goes to the name field.
    TDialogWindow::SetKeyControl(fList);
    FocusField(fName);
}

void CFileDialog::SetKeyControl(TView* control) {
    TDialogWindow::SetKeyControl(control);
    // Whichever control is made the key control, the typing focus returns to the name field.
    FocusName();
}

bool CFileDialog::OfferKey(plat::VirtualKey key) {
    switch (key) {
    case plat::kVkUp:
    case plat::kVkDown:
    case plat::kVkPageUp:
    case plat::kVkPageDown: {
        // The flag is up only during TakeKey, so that DoEvent can tell a list event caused by a
        // key from a click. Without it, moving the selection onto a folder by keys would open that
        // folder.
        fKeyMoving = true;
        const bool taken = fList->TakeKey(key);
        fKeyMoving = false;
        return taken;
    }
    default: return TDialogWindow::OfferKey(key);
    }
}

void CFileDialog::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Any event from the list is handled here and not passed on to the base class.
    if (source == fList) {
        ListChanged(!fKeyMoving);
        return;
    }
    TDialogWindow::DoEvent(eventNumber, source, data);
}

std::string CFileDialog::PathOf(const Entry& entry) const {
    return entry.kind == Entry::Kind::kUp ? ParentFolder(fFolder) : plat::PathInFolder(fFolder, entry.name);
}

void CFileDialog::ListChanged(bool clicked) {
    const Entry* entry = EntryAt(fList->GetCurSel());
    if (!entry) return;
    if (entry->kind != Entry::Kind::kGame && clicked) {
        // PathOf returns a new string, which is needed because GoTo clears the entries that
        // `entry` points into. When saving, the typed name is kept for the new folder.
        GoTo(PathOf(*entry), fForSaving);
        return;
    }
    if (entry->kind == Entry::Kind::kGame) SetName(Latin1FromUtf8(entry->name));
    // Remembers the field's text at the moment of choice, also for a folder reached by keys, whose
    // name is not put into the field. With "Rome" typed and a folder selected, OK opens the
    // folder; after changing the text to "Rome2", OK takes the text instead. It is read back from
    // the field so that OnOk compares like with like, even if the field altered what was set.
    fNameAtChoice = TypedText();
    FocusName();
}

void CFileDialog::GoTo(const std::string& folder, bool keepName) {
    ShowFolder(folder);
    if (!keepName) SetName("");
    FocusName();
}

// Returns true only with fChosen set. The other outcomes return false after putting the focus back
// in the name field, so the player can go on.
bool CFileDialog::OnOk() {
    const std::string typed = TypedText();
    // What the list chose, with nothing typed since, is taken by its own name in the file
    // system (which the name shown may lack characters of); a folder keeps a name typed for
    // saving.
    const Entry* entry = EntryAt(fList->GetCurSel());
    const bool chosen = entry && typed == fNameAtChoice;
    const TypedName name = !chosen ? ResolveTypedName(fFolder, typed, fForSaving)
                           : entry->kind == Entry::Kind::kGame
                               ? TypedName{TypedName::Kind::kFile, PathOf(*entry)}
                               : TypedName{TypedName::Kind::kFolder, PathOf(*entry)};
    switch (name.kind) {
    case TypedName::Kind::kNothing: break;
    case TypedName::Kind::kUp:
    // The name survives only when saving into a folder chosen from the list. If the folder was
    // typed, the field holds the folder's own name or "..", which is no name for a game, so it is
    // cleared.
    case TypedName::Kind::kFolder: GoTo(name.path, chosen && fForSaving); break;
    case TypedName::Kind::kSlash: ShowFileMessage(Text(kSlashEntry)); break;
    case TypedName::Kind::kMissing: ShowFileMessage(ExpandTextTemplate(Text(kNoSuchGameEntry), {name.path})); break;
    case TypedName::Kind::kFile: {
        const std::string shown = Latin1FromUtf8(std::filesystem::path(name.path).filename().string());
        // Asks only when saving over an existing file. Answering no leaves the switch with fChosen
        // unset, and another name can be typed.
        if (fForSaving && plat::FileExists(name.path) &&
            !Ask(Text(kReplaceTitleEntry), ExpandTextTemplate(Text(kReplaceEntry), {shown})))
            break;
        fChosen = name.path;
        return true;
    }
    }
    FocusName();
    return false;
}

// --- running it ------------------------------------------------------------------------------

bool RunFileDialog(bool forSaving, std::string& path) {
    std::string folder = plat::UserDataFolder();
    std::string name;
    if (!path.empty()) {
        const std::filesystem::path given(path);
        // "/saves/a.kvn" gives the folder "/saves" and the name "a.kvn"; a bare "a.kvn" has no
        // parent and starts in the current folder.
        folder = given.has_parent_path() ? given.parent_path().string() : std::string(".");
        name = given.filename().string();
    } else if (forSaving) {
        // Made only when saving without a given path, so that the default folder is there to be
        // listed and written to.
        plat::MakeUserDataFolder();
    }
    DialogHandle<CFileDialog> dialog(forSaving, folder, name);
    // Alive is tested before the dialog is read, since it may be gone after Run. `path` is
    // assigned only past this line, so a dialog that was not confirmed leaves it unchanged.
    if (dialog.Run() != kDialogOk || !dialog.Alive() || dialog->ChosenPath().empty()) return false;
    path = dialog->ChosenPath();
    return true;
}
