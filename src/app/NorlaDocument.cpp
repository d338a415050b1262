/*
 * Turns the document's commands into loads, saves and phase steps, and keeps a view factory
 * installed for as long as the document lives. A successful open or save ends in Remember, which
 * ties the path to the running game's serial. GetPathName checks that tie, and its answer decides
 * whether the save command writes at once or goes through SaveAs.
 */
#include "app/NorlaDocument.h"

#include <filesystem>

#include "app/Accelerators.h"
#include "app/NorlaApp.h"
#include "app/TemplateBuilders.h"
#include "app/WaitCursor.h"
#include "app/dialogs/FileDialog.h"
#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "framework/EditWidget.h"
#include "framework/ViewFactory.h"
#include "host/TemplateViews.h"
#include "services/StringSource.h"
#include "services/Text.h"

CNorlaDocument::CNorlaDocument(CNorlaApp& app) : fApp(app) {
    FreeObject(gViewFactory);
    gViewFactory = new TViewFactory();
    RegisterTemplateBuilders(*gViewFactory);
    // Looks gViewFactory up at each call instead of capturing it, so a missing factory gives a
    // null view.
    SetTemplateViewBuilder([](std::int16_t number) -> TView* {
        return gViewFactory ? gViewFactory->CreateView(number, 0) : nullptr;
    });
}

CNorlaDocument::~CNorlaDocument() {
    // The builder goes first, so no template view can be asked of a factory being freed.
    SetTemplateViewBuilder({});
    FreeObject(gViewFactory);
    gViewFactory = nullptr;
}

bool CNorlaDocument::OnNewDocument() {
    gRestoringGame = false;
    return true;
}

bool CNorlaDocument::OnOpenDocument(const std::string& path) {
    gRestoringGame = true;
    CWaitCursor wait;
    const bool loaded = LoadGameFile(path);
    // A refused file leaves the earlier path and serial paired as they were.
    if (loaded) Remember(path);
    return loaded;
}

bool CNorlaDocument::OnSaveDocument(const std::string& path) {
    bool saved = false;
    {
        // The inner scope ends the wait cursor before the failure message is shown.
        CWaitCursor wait;
        saved = SaveGameFile(path);
    }
    if (saved) {
        Remember(path);
    } else {
        const std::string name = std::filesystem::path(path).filename().string();
        ShowFileMessage(ExpandTextTemplate(GetGameString(kFileDialogTextList, kNotSavedAsEntry), {Latin1FromUtf8(name)}));
    }
    return saved;
}

void CNorlaDocument::Remember(const std::string& path) {
    fPathName = path;
    // With serial 7 stored here, GetPathName answers empty once gSimMgr reports 8, and the save
    // command asks for a name.
    fGameSerial = gSimMgr ? gSimMgr->GameSerial() : 0;
}

std::string CNorlaDocument::GetPathName() const {
    return gSimMgr && gSimMgr->GameSerial() == fGameSerial ? fPathName : std::string();
}

bool CNorlaDocument::SaveAs() {
    std::string path = GetPathName();
    return fApp.ChooseSavedGameFile(true, path) && OnSaveDocument(path);
}

namespace {

// The title and new-world screens come before the game: there is nothing to save yet.
bool GameBegun() {
    return gSimMgr && gSimMgr->fPhaseRunning != kPhInitializeGame && gSimMgr->fPhaseRunning != kPhCreateWorld;
}

} // namespace

bool CNorlaDocument::OnCommand(std::uintptr_t command) {
    switch (command) {
    case kCommandNextPhase: fApp.RunPhaseStep(); return true;
    case kIdFileNew: OnNewDocument(); return true;
    case kIdFileOpen: {
        std::string path;
        if (fApp.ChooseSavedGameFile(false, path)) OnOpenDocument(path);
        return true;
    }
    case kIdFileSave:
        if (!GameBegun()) return true;
        if (const std::string path = GetPathName(); path.empty()) {
            SaveAs();
        } else {
            OnSaveDocument(path);
        }
        return true;
    case kIdFileSaveAs:
        if (GameBegun()) SaveAs();
        return true;
    default: return false;
    }
}
