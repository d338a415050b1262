/*
 * Connects the battle screen's controls to a running battle: button clicks become battle commands,
 * two unit pictures are painted from a borrowed sheet, and edge scrolling goes on to the battle
 * view. SetBattle must lend the sheet before any figure can appear; the unit setters then store a
 * pointer and show or hide the tagged picture, while DrawContents does the painting from the
 * stored pointers. The closing window stands apart: its texts get their styles on creation and
 * their content from Fill, and its button dismisses it.
 */
#include "screens/battle/TacticalToolbar.h"

#include <utility>

#include "framework/Picture.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "military/TacticalBattle.h"
#include "military/TacticalUnit.h"
#include "screens/ViewHelpers.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/toolbar/BarDrawing.h"
#include "services/Services.h"
#include "services/StringSource.h"

KV_IMPLEMENT_CLASS(TTacticalToolbar, TCluster)
KV_IMPLEMENT_CLASS(TTacMapUberPicture, TMapUberUberPicture)
KV_IMPLEMENT_CLASS(TTacticalAdiosPicture, TPicture)

namespace {

constexpr std::int32_t kClickEvent = 10;
// Side in pixels of a square cell on the unit sheet, and of the figure drawn from it.
constexpr std::int32_t kUnitCell = 50;

struct ButtonHelp {
    std::int32_t tag;
    std::int16_t entry;
};
constexpr ButtonHelp kButtonHelp[] = {
    {MakeId("help"), 32}, {MakeId("targ"), 33}, {MakeId("done"), 34}, {MakeId("retr"), 35}, {MakeId("auto"), 36}};

} // namespace

// --- the tool bar -----------------------------------------------------------------------------

void TTacticalToolbar::FinishCreate(std::int32_t context) {
    TCluster::FinishCreate(context);
    // A tag without a button is skipped, so a bar may lack some of these.
    for (const ButtonHelp& help : kButtonHelp)
        if (TView* button = FindSubView(help.tag)) SetViewHelpText(GetGameString(kHelpList, help.entry), button);
    SetViewHelpText("", this);
    if (TView* holder = GetSuperView()) SetViewHelpText("", holder);
}

void TTacticalToolbar::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kClickEvent && source) {
        const std::int32_t tag = source->GetId();
        // Help works without a battle; the other four do nothing here while fBattle is null. The
        // button's tag itself is the command code.
        if (tag == MakeId("help")) {
            if (IHelpMgr* help = Services().helpMgr) help->ShowBriefingForScreen();
        } else if (fBattle && (tag == MakeId("auto") || tag == MakeId("done") || tag == MakeId("retr") ||
                               tag == MakeId("targ"))) {
            fBattle->DoCommand(tag);
        }
    }
    // Reached after a handled click too, so the cluster sees each event.
    TCluster::DoEvent(eventNumber, source, data);
}

void TTacticalToolbar::SetBattle(TTacticalBattle* battle, GWorldPtr unitSheet) {
    fBattle = battle;
    fUnitSheet = unitSheet;
}

// Keeps the pointer, not a copy, and DrawContents reads through it later: pass null before the
// unit is destroyed.
void TTacticalToolbar::SetCurrentUnit(const TTacticalUnit* unit) {
    fCurrent = unit;
    ShowUnitIn(MakeId("curr"), unit);
}

void TTacticalToolbar::SetTargetUnit(const TTacticalUnit* unit) {
    fTarget = unit;
    ShowUnitIn(MakeId("tpic"), unit);
}

void TTacticalToolbar::ShowUnitIn(std::int32_t tag, const TTacticalUnit* unit) {
    TView* picture = FindSubView(tag);
    if (!picture) return;
    // The redraw covers a change from one unit to another, where the picture stays shown but needs
    // a new figure.
    picture->SetShown(unit != nullptr, true);
    if (unit) picture->ForceRedraw();
}

void TTacticalToolbar::DrawContents(const Rect& area, CDC* dc) {
    TCluster::DrawContents(area, dc);
    // These exits come before BeginDrawing, so a successful begin is always matched by the
    // EndDrawing below.
    if (!fUnitSheet || !gDrawingEnabled || !IsVisible() || !Focus()) return;
    if (!BeginDrawing(dc)) return;
    for (const auto& [tag, unit] : {std::pair{MakeId("curr"), fCurrent}, std::pair{MakeId("tpic"), fTarget}}) {
        TView* picture = FindSubView(tag);
        if (!unit || !picture || !picture->IsShown()) continue;
        Rect frame;
        picture->GetFrame(frame);
        // The kind picks the column and the lowest bit of the side the row: kind 3 of side 1 is
        // copied from left 150, top 50, right 200, bottom 100.
        const int column = unit->fKind;
        const int row = unit->fSide & 1;
        const Rect source{column * kUnitCell, row * kUnitCell, (column + 1) * kUnitCell, (row + 1) * kUnitCell};
        // Only the frame's top left corner counts; the figure stays 50 by 50 whatever the
        // picture's size.
        CopyWorldPart(*this, fUnitSheet, source, Rect{frame.left, frame.top, frame.left + kUnitCell, frame.top + kUnitCell},
                      true);
    }
    EndDrawing(dc);
}

// --- the frame of the battle screen -----------------------------------------------------------

void TTacMapUberPicture::FinishCreate(std::int32_t context) {
    TMapUberUberPicture::FinishCreate(context);
    // Looked up once and kept; null when "DLOG" is missing or of another class, which EdgeScroll
    // allows for.
    fBattleView = dynamic_cast<TTacticalBattleView*>(FindSubView(MakeId("DLOG")));
}

void TTacMapUberPicture::EdgeScroll(std::int32_t flags) {
    if (fBattleView) fBattleView->ScrollStep(flags);
}

// --- the end-of-battle window -----------------------------------------------------------------

void TTacticalAdiosPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    struct Look {
        std::int32_t tag;
        std::int16_t face;
        std::int16_t size;
        FontNumber font;
    };
    static constexpr Look kLooks[] = {{MakeId("titl"), 0, 14, 1}, {MakeId("loca"), 2, 12, 1}, {MakeId("info"), 0, 10, 0}};
    for (const Look& look : kLooks) {
        auto* text = dynamic_cast<TStaticText*>(FindSubView(look.tag));
        if (!text) continue;
        TextStyle style;
        SetTextStyleFull(style, look.face, look.size, 4, look.font);
        text->SetTextStyle(style, false);
        text->SetJustification(kJustCenter, false);
    }
}

void TTacticalAdiosPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kClickEvent && source && source->GetId() == MakeId("okay")) {
        if (TWindow* window = GetWindow()) window->Dismiss(MakeId("okay"), 1);
        // The click ends here and is not passed on to TPicture; other events are.
        return;
    }
    TPicture::DoEvent(eventNumber, source, data);
}

void TTacticalAdiosPicture::Fill(const TBattleEndTexts& texts) {
    // Picture number 0 leaves the present picture in place.
    if (texts.picture != 0) SetPicture(texts.picture, false);
    for (const auto& [tag, text] : {std::pair{MakeId("titl"), &texts.title}, std::pair{MakeId("loca"), &texts.location},
                                    std::pair{MakeId("info"), &texts.info}})
        if (auto* view = dynamic_cast<TStaticText*>(FindSubView(tag))) view->SetText(*text, false);
}
