#include "app/PlaceholderScreens.h"

#include "engine/Services.h"
#include "engine/ViewMgr.h"
#include "framework/Ids.h"
#include "gfx/QuickDraw.h"
#include "host/DisplayMgr.h"
#include "port/pixel/Palette.h"
#include "port/plat/Hosts.h"

KV_IMPLEMENT_CLASS(TPlaceholderMainWindow, TWindow)

namespace {

constexpr Point kScreenSize{plat::kCanvasWidth, plat::kCanvasHeight};

} // namespace

// --- the main window ---------------------------------------------------------------------

TPlaceholderMainWindow::TPlaceholderMainWindow() = default;

bool TPlaceholderMainWindow::IsVisible() { return gDrawingEnabled && GetHostWindow() && IsShown(); }

void TPlaceholderMainWindow::Draw(const Rect&) {
    Rect extent;
    GetExtent(extent);
    RGBForeColor(pixel::PaletteIndexValue(pixel::kBlackIndex));
    PaintRect(&extent);
}

TView* BuildPlaceholderMainWindow(TView*, std::int16_t number) {
    if (number != TDisplayMgr::kMainTemplate && number != TDisplayMgr::kLargeMainTemplate) return nullptr;
    auto* window = new TPlaceholderMainWindow();
    window->IView(0, nullptr, Point{0, 0}, kScreenSize);
    window->SetId(MakeId("MAIN"));
    auto* main = new TView();
    main->IView(0, window, Point{0, 0}, kScreenSize);
    main->SetId(kMainViewId);
    main->SetEnable(false, false);
    return window;
}

// --- the game factory --------------------------------------------------------------------

TObject* TProgramGameFactory::CreateManager(GameManagerKind kind) {
    TObject* made = fBase.CreateManager(kind);
    if (kind != GameManagerKind::kView || dynamic_cast<IViewMgr*>(made)) return made;
    FreeObject(made);
    auto* view = new TViewMgr();
    view->Init();
    return view;
}

TObject* TProgramGameFactory::CreateProgramManager(ProgramManagerKind kind, std::int32_t languageCode) {
    return fBase.CreateProgramManager(kind, languageCode);
}

TObject* TProgramGameFactory::CreateCountry(std::string_view className) { return fBase.CreateCountry(className); }

void TProgramGameFactory::BuildWorld(TMapMgr& map, const std::string& worldName) { fBase.BuildWorld(map, worldName); }
