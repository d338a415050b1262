/*
 * Maps a developer button's tag to its tool and opens it. Most tools go through ShowTool, which
 * builds a window from its number, fills the "DLOG" content and only then poses it. The table
 * tools fill themselves, while the client panels and the deal book are first told which countries
 * to show, starting from the local power. FindClientState picks the pair of countries for the
 * client panels.
 */
#include "screens/developer/DeveloperTools.h"

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "engine/SimMgr.h"
#include "framework/Window.h"
#include "screens/developer/DealBookDialog.h"
#include "screens/developer/DiplomacyTables.h"
#include "screens/developer/MinorTables.h"
#include "screens/developer/PaddleGame.h"
#include "screens/developer/SetupDialogs.h"
#include "screens/tech/PoseWindow.h"

namespace {

// The local great power; 0 when there is none.
std::int16_t LocalPower() {
    // Without a game, or with a number outside the table's great powers, this falls back to 0, so
    // callers can use the result as a great power's index.
    const std::int16_t power = gSimMgr ? gSimMgr->fLocalPower : std::int16_t{0};
    return power >= 0 && power < kTableGreatPowers ? power : std::int16_t{0};
}

// A tool's window: its content "DLOG" set up from the game, posed, then closed (the
// content's own close writes back what it writes).
template <class Content, class SetUp> void ShowTool(std::int16_t number, SetUp setUp) {
    TWindow* window = BuildTemplateWindow(number);
    if (!window) return;
    // If "DLOG" is absent or of another class, the set-up is skipped and the window is still
    // posed.
    if (auto* content = dynamic_cast<Content*>(window->FindSubView(MakeId("DLOG")))) setUp(*content);
    PoseAndFreeWindow(window);
}

template <class Table> void ShowTable(std::int16_t number) {
    ShowTool<Table>(number, [](Table& table) { table.Fill(); });
}

template <class Panel> void ShowClientPanel(std::int16_t number, bool own) {
    ShowTool<Panel>(number, [own](Panel& panel) {
        const ClientState state = FindClientState(LocalPower(), own);
        panel.SetCountries(state.greatPower, state.client);
    });
}

} // namespace

// Looks for a great power and a minor in its empire. With own set, only `power` itself is
// considered; otherwise every other great power is. The first pair found wins.
ClientState FindClientState(std::int16_t power, bool own) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    ClientState found;
    for (std::int16_t g = 0; g < kTableGreatPowers; ++g) {
        // Keeps g when "is it power" agrees with own: for power 2, own keeps just 2, and not own
        // keeps the rest. Countries that don't exist are passed over.
        if (!Country(g) || (g == power) != own) continue;
        // Remembers the first existing candidate and, below, the first existing minor, as a
        // fallback pair. The tests rely on a fresh ClientState holding negative numbers.
        if (found.greatPower < 0) found.greatPower = g;
        for (std::int16_t m = kFirstTableMinor; m <= kLastTableMinor; ++m) {
            if (!Country(m)) continue;
            if (found.client < 0) found.client = m;
            if (diplomacy && diplomacy->GetStatus(g, m) == kStatusEmpireMember) return ClientState{g, m};
        }
    }
    // Reached when no candidate has an empire member or there is no diplomacy manager. A side with
    // no existing country keeps its initial value.
    return found;
}

void ShowMapEditor() { PoseAndFreeWindow(BuildTemplateWindow(kMapEditorWindow)); }

// Returns whether the tag belongs to a tool, not whether its window could be built; false means
// the tag was not handled here.
bool OpenDeveloperTool(std::int32_t tag) {
    switch (tag) {
    case kMapEditorButton: ShowMapEditor(); return true;
    case kPaddleGameButton: ShowPaddleGame(); return true;
    case kRelationsButton: ShowTable<TRelationshipDialog>(kRelationsWindow); return true;
    case kTreatiesButton: ShowTable<TGPTreatyDialog>(kTreatiesWindow); return true;
    case kMinorRelationsButton: ShowTable<TMinorRelationshipDialog>(kMinorRelationsWindow); return true;
    case kMinorTreatiesButton: ShowTable<TMinorTreatyDialog>(kMinorTreatiesWindow); return true;
    case kMinorStocksButton: ShowTable<TMinorStockpileDialog>(kMinorStocksWindow); return true;
    case kMinorOrdersButton: ShowTable<TMinorTradeBidsDialog>(kMinorOrdersWindow); return true;
    // True asks for the local power's own client, false on the next case for another great
    // power's.
    case kClientPanelButton: ShowClientPanel<TClientDiplomacyDialog>(kClientPanelWindow, true); return true;
    case kEnemyClientButton: ShowClientPanel<TEnemyClientDipDialog>(kEnemyClientWindow, false); return true;
    case kSetupButton: ShowTable<TGameSetupDialog>(kSetupWindow); return true;
    case kAutoPlayButton: PoseAndFreeWindow(BuildTemplateWindow(kAutoPlayWindow)); return true;
    case kDealBookButton:
        ShowTool<TDealBookDialog>(kDealBookWindow, [](TDealBookDialog& book) { book.Fill(LocalPower()); });
        return true;
    default: return false;
    }
}
