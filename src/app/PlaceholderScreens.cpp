#include "app/PlaceholderScreens.h"

#include <string>

#include "app/NorlaApp.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "gfx/QuickDraw.h"
#include "host/AssetMgr.h"
#include "host/DisplayMgr.h"
#include "port/pixel/Palette.h"
#include "port/plat/Hosts.h"
#include "port/plat/MessageBox.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TPlaceholderScreen, TView)
KV_IMPLEMENT_CLASS(TPlaceholderViewMgr, TObject)

namespace {

// The panel's colours (game-palette indexes).
constexpr std::uint8_t kScreenColour = 17; // dark grey
constexpr std::uint8_t kPanelColour = 15;  // parchment
constexpr std::uint8_t kFrameColour = 22;  // dark frame
constexpr std::uint8_t kTitleColour = 1;   // ink
constexpr std::uint8_t kHintColour = 10;   // sepia

void Paint(const Rect& rect, std::uint8_t index) {
    RGBForeColor(pixel::PaletteIndexValue(index));
    PaintRect(&rect);
}

// One line centred on x with its baseline at y, in the font and size given.
void DrawCentred(const std::string& text, std::int32_t x, std::int32_t y, FontNumber font, short size,
                 std::uint8_t index) {
    TextFont(font);
    TextFace(0);
    TextSize(size);
    RGBForeColor(pixel::PaletteIndexValue(index));
    MoveTo(static_cast<short>(x - StringWidth(text) / 2), static_cast<short>(y));
    DrawString(text);
}

// The main window shown in the game view, where the screens go.
TView* MainWindow() { return gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr; }

} // namespace

// --- the panel of a screen ---------------------------------------------------------------

void TPlaceholderScreen::SetScreen(std::int16_t screen) {
    fScreen = screen;
    fCanContinue = true;
    ForceRedraw();
}

void TPlaceholderScreen::Draw(const Rect&) {
    Rect extent;
    GetExtent(extent);
    Paint(extent, kScreenColour);
    const std::int32_t cx = extent.width() / 2;
    const std::int32_t cy = extent.height() / 2;
    const Rect panel{cx - 180, cy - 70, cx + 180, cy + 70};
    Paint(panel, kFrameColour);
    Paint(Rect{panel.left + 3, panel.top + 3, panel.right - 3, panel.bottom - 3}, kPanelColour);
    DrawCentred("Screen " + std::to_string(fScreen), cx, cy + 4, kBelweFont, 28, kTitleColour);
    if (fCanContinue) DrawCentred("Click to continue", cx, panel.bottom - 18, kSystemFont, 12, kHintColour);
}

void TPlaceholderScreen::DoMouseCommand(Point, InputEventRecord*, std::int32_t, std::int32_t) {
    if (!fCanContinue) return;
    fCanContinue = false;
    ForceRedraw();
    if (gSimMgr) gSimMgr->PostNextPhase();
}

// --- the view manager --------------------------------------------------------------------

void TPlaceholderViewMgr::ShowScreen(std::int16_t screen, std::int16_t) {
    fScreen = screen;
    fShown.push_back(screen);
    if (gDisplayMgr) gDisplayMgr->fLastRenderTag = 0;
    if (gAssetMgr) gAssetMgr->LoadScreenAssets(screen);
    TView* main = MainWindow();
    if (!main) return;
    // Opened as the view manager opens it before each screen (the first opening fits it
    // to the screen).
    main->Open();
    auto* panel = dynamic_cast<TPlaceholderScreen*>(main->FindSubView(kPlaceholderScreenId));
    if (!panel) {
        panel = new TPlaceholderScreen();
        panel->IView(0, main, Point{0, 0}, main->GetSize());
        panel->SetId(kPlaceholderScreenId);
    }
    panel->SetScreen(screen);
}

void TPlaceholderViewMgr::PostShowScreen(std::int16_t screen) { ::PostShowScreen(screen); }

void TPlaceholderViewMgr::ShowNotice(std::int16_t, std::string_view title, std::string_view text) {
    plat::ShowMessageBox(std::string(text), std::string(title), plat::MbIcon::Information);
}

void TPlaceholderViewMgr::ShowMessage(std::string_view) {}

// --- the game factory --------------------------------------------------------------------

TObject* TProgramGameFactory::CreateManager(GameManagerKind kind) {
    TObject* made = fBase.CreateManager(kind);
    if (kind != GameManagerKind::kView || dynamic_cast<IViewMgr*>(made)) return made;
    FreeObject(made);
    return new TPlaceholderViewMgr();
}

TObject* TProgramGameFactory::CreateProgramManager(ProgramManagerKind kind, std::int32_t languageCode) {
    return fBase.CreateProgramManager(kind, languageCode);
}

TObject* TProgramGameFactory::CreateCountry(std::string_view className) { return fBase.CreateCountry(className); }

void TProgramGameFactory::BuildWorld(TMapMgr& map, const std::string& worldName) { fBase.BuildWorld(map, worldName); }
