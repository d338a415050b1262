#include "app/NorlaDocument.h"

#include "app/Accelerators.h"
#include "app/NorlaApp.h"
#include "app/TemplateBuilders.h"
#include "app/WaitCursor.h"
#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "framework/ViewFactory.h"
#include "host/TemplateViews.h"

CNorlaDocument::CNorlaDocument(CNorlaApp& app) : fApp(app) {
    FreeObject(gViewFactory);
    gViewFactory = new TViewFactory();
    RegisterTemplateBuilders(*gViewFactory);
    SetTemplateViewBuilder([](std::int16_t number) -> TView* {
        return gViewFactory ? gViewFactory->CreateView(number, 0) : nullptr;
    });
}

CNorlaDocument::~CNorlaDocument() {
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
    if (loaded) fPathName = path;
    return loaded;
}

bool CNorlaDocument::OnSaveDocument(const std::string& path) {
    CWaitCursor wait;
    const bool saved = SaveGameFile(path);
    if (saved) fPathName = path;
    return saved;
}

bool CNorlaDocument::SaveAs() {
    std::string path = fPathName;
    return fApp.ChooseSavedGameFile(true, path) && OnSaveDocument(path);
}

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
        if (fPathName.empty()) {
            SaveAs();
        } else {
            OnSaveDocument(fPathName);
        }
        return true;
    case kIdFileSaveAs: SaveAs(); return true;
    default: return false;
    }
}
