#include "screens/developer/DeveloperTools.h"

#include "engine/SimMgr.h"
#include "framework/Window.h"
#include "screens/developer/DealBookDialog.h"
#include "screens/developer/DiplomacyTables.h"
#include "screens/developer/PaddleGame.h"
#include "screens/developer/SetupDialogs.h"
#include "screens/tech/PoseWindow.h"

namespace {

// A table's window: filled from the game, posed, and closed (the table's own close writes
// back what it writes).
template <class Table> void ShowTable(std::int16_t number) {
    TWindow* window = BuildTemplateWindow(number);
    if (!window) return;
    if (auto* table = dynamic_cast<Table*>(window->FindSubView(MakeId("DLOG")))) table->Fill();
    PoseAndFreeWindow(window);
}

} // namespace

void ShowMapEditor() { PoseAndFreeWindow(BuildTemplateWindow(kMapEditorWindow)); }

bool OpenDeveloperTool(std::int32_t tag) {
    switch (tag) {
    case kMapEditorButton: ShowMapEditor(); return true;
    case kPaddleGameButton: ShowPaddleGame(); return true;
    case kRelationsButton: ShowTable<TRelationshipDialog>(kRelationsWindow); return true;
    case kTreatiesButton: ShowTable<TGPTreatyDialog>(kTreatiesWindow); return true;
    case kSetupButton: ShowTable<TGameSetupDialog>(kSetupWindow); return true;
    case kAutoPlayButton: PoseAndFreeWindow(BuildTemplateWindow(kAutoPlayWindow)); return true;
    case kDealBookButton: {
        TWindow* window = BuildTemplateWindow(kDealBookWindow);
        if (!window) return true;
        if (auto* book = dynamic_cast<TDealBookDialog*>(window->FindSubView(MakeId("DLOG"))))
            book->Fill(gSimMgr ? gSimMgr->fLocalPower : std::int16_t{0});
        PoseAndFreeWindow(window);
        return true;
    }
    default: return false;
    }
}
