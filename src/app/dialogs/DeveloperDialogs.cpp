/*
 * Builds small modal dialogs in their constructors: each passes a template number, a caption and a
 * size in dialog units to TDialogWindow, then adds labels, fields, sliders, lists and buttons by
 * id. Callers later reach those controls through the same ids. The dialogs that open on a number
 * field override OnOpened to put the keyboard there, since focus has to wait until the window
 * exists. CDibPeekDialog differs: it takes its size from a borrowed bitmap and paints that bitmap
 * itself, with an optional outline polygon worked out once in its constructor.
 */
#include "app/dialogs/DeveloperDialogs.h"

#include <algorithm>

#include "framework/ListBox.h"
#include "framework/McWindow.h"
#include "framework/NumberText.h"
#include "framework/PushButton.h"
#include "framework/Slider.h"
#include "framework/UpDown.h"
#include "framework/WidgetPainter.h"
#include "gfx/Dib.h"
#include "gfx/PortDC.h"
#include "port/pixel/Palette.h"
#include "port/pixel/Region.h"
#include "port/plat/Hosts.h"

namespace {

// The great powers a slider chooses from.
constexpr std::int32_t kFirstPower = 0;
// Both ends belong to the range, so a slider over it has seven positions.
constexpr std::int32_t kLastPower = 6;
// What the up-down arrows of an amount run through.
constexpr std::int32_t kMaxAmount = 9999;

// The width counts for both buttons and the height is fixed at 14 units. A dialog that wants them
// stacked passes the same left edge twice and then moves Cancel down.
void AddOkCancel(TDialogWindow* dialog, std::int32_t okLeft, std::int32_t cancelLeft, std::int32_t top,
                 std::int32_t width = 50) {
    dialog->AddButton(kDialogOk, "OK", DialogRect{okLeft, top, width, 14});
    dialog->AddButton(kDialogCancel, "Cancel", DialogRect{cancelLeft, top, width, 14});
}

// A slider over the great powers with "0" and "6" beneath its ends.
TSlider* AddPowerSlider(TDialogWindow* dialog, std::int32_t id, const DialogRect& r) {
    TSlider* slider = dialog->AddSlider(id, r);
    slider->SetRange(kFirstPower, kLastPower, false);
    // The captions are literal text, so a change to kFirstPower or kLastPower has to be made here
    // too. They start one unit below the slider: one at y 77 and 18 high puts them at y 96.
    dialog->AddLabel("0", DialogRect{r.x, r.y + r.h + 1, 20, 9});
    // The box ends at the slider's right edge and its text is right-justified, so the digit stays
    // under that end. For x 7 and width 146 the box runs from 133 to 153.
    dialog->AddLabel("6", DialogRect{r.x + r.w - 20, r.y + r.h + 1, 20, 9}, kJustRight);
    return slider;
}

} // namespace

// --- CWarpDialog -------------------------------------------------------------------------

CWarpDialog::CWarpDialog() : TDialogWindow(kTemplate, "Warp to phase", 160, 124) {
    AddListBox(kScreenList, DialogRect{7, 7, 146, 66}, false);
    AddPowerSlider(this, kCountrySlider, DialogRect{7, 77, 146, 18});
    AddOkCancel(this, 23, 87, 104);
}

// --- CPickNationDialog -------------------------------------------------------------------

CPickNationDialog::CPickNationDialog() : TDialogWindow(kTemplate, "Conduct Diplomacy", 180, 152) {
    AddListBox(kNationList, DialogRect{7, 7, 166, 118}, false);
    AddOkCancel(this, 31, 99, 131);
}

// --- CSwitchIdentityDialog ---------------------------------------------------------------

CSwitchIdentityDialog::CSwitchIdentityDialog() : TDialogWindow(kTemplate, "Switch GP's", 186, 93) {
    AddLabel("Who do you want to be today?", DialogRect{7, 7, 172, 9});
    AddPowerSlider(this, kPowerSlider, DialogRect{7, 22, 172, 22});
    AddOkCancel(this, 36, 100, 70);
}

// --- CRunOffTurnsDialog ------------------------------------------------------------------

CRunOffTurnsDialog::CRunOffTurnsDialog() : TDialogWindow(kTemplate, "Run Off Turns", 136, 46) {
    AddLabel("How Many?", DialogRect{7, 9, 40, 9});
    TNumberText* field = AddNumberField(kTurnsField, DialogRect{46, 7, 30, 12});
    // The arrows and the rule on the next line share kMaxTurns; the arrows limit stepping, while
    // the rule catches what is typed.
    AddUpDown(kTurnsUpDown, DialogRect{76, 7, 9, 12}, field)->SetRange(0, kMaxTurns);
    RequireInteger(field, true, 0, kMaxTurns);
    AddOkCancel(this, 92, 92, 6, 38);
    // The two buttons stand one above the other.
    Control<TPushButton>(kDialogCancel)->SetLocation(
        Point{DluToPixelsH(92), DluToPixelsV(24)}, false);
    field->SetValue(0, 1);
}

void CRunOffTurnsDialog::SetTurns(std::int32_t turns) { Control<TNumberText>(kTurnsField)->SetValue(turns, 1); }

// A field that does not hold a whole number gives 0, so a caller cannot tell an empty field from a
// typed 0 by this result.
std::int32_t CRunOffTurnsDialog::GetTurns() {
    std::int32_t turns = 0;
    return Control<TNumberText>(kTurnsField)->GetWholeNumber(turns) ? turns : 0;
}

// Replaces the base version, which would otherwise look for a control to take the dialog keys.
void CRunOffTurnsDialog::OnOpened() { FocusField(Control<TNumberText>(kTurnsField)); }

// --- CBequeathDialog ---------------------------------------------------------------------

CBequeathDialog::CBequeathDialog() : TDialogWindow(kTemplate, "Pennies From Heaven", 187, 119) {
    AddLabel("Let there be given...", DialogRect{7, 7, 173, 9});
    TNumberText* labour = AddNumberField(kLabourField, DialogRect{7, 18, 40, 12});
    AddUpDown(kLabourUpDown, DialogRect{47, 18, 9, 12}, labour)->SetRange(0, kMaxAmount);
    AddLabel("...labor, and...", DialogRect{61, 20, 119, 9});
    TNumberText* goods = AddNumberField(kGoodsField, DialogRect{7, 34, 40, 12});
    AddUpDown(kGoodsUpDown, DialogRect{47, 34, 9, 12}, goods)->SetRange(0, kMaxAmount);
    AddLabel("...of everything, to the benefit of GP number...", DialogRect{61, 34, 119, 18});
    AddPowerSlider(this, kPowerSlider, DialogRect{7, 56, 173, 20});
    AddOkCancel(this, 40, 97, 98);
    labour->SetValue(0, 1);
    goods->SetValue(0, 1);
    // These rules carry no range, so the 0 to kMaxAmount limit belongs to the arrows and not to
    // typed amounts.
    RequireInteger(labour, false);
    RequireInteger(goods, false);
}

// The labour field gets the keyboard although the dialog also has a slider. The base search for a
// key control is skipped, so the slider is not given the dialog keys at opening.
void CBequeathDialog::OnOpened() { FocusField(Control<TNumberText>(kLabourField)); }

// --- CPeekDibDialog ----------------------------------------------------------------------

CPeekDibDialog::CPeekDibDialog() : TDialogWindow(kTemplate, "Pick-a-Peek", 144, 93) {
    AddLabel("Resource ID or address of the DIB:", DialogRect{7, 7, 130, 9});
    TNumberText* field = AddNumberField(kNumberField, DialogRect{7, 18, 60, 12});
    // The order of this table is the order on screen; adding an entry moves no other box but needs
    // room at the bottom.
    const struct {
        std::int32_t id;
        const char* text;
    } checks[] = {{kDetectEdges, "Detect edges"},
                  {kOutline, "Outline it"},
                  {kFill, "Fill it"},
                  {kTransparent, "Transparent Blit"},
                  {kShowMask, "Show mask"}};
    // The boxes are 10 units high and 11 apart, so the five tops are 35, 46, 57, 68 and 79. The
    // last ends at 89 in a dialog 93 high.
    std::int32_t top = 35;
    for (const auto& check : checks) {
        AddCheckBox(check.id, check.text, DialogRect{7, top, 74, 10});
        top += 11;
    }
    AddOkCancel(this, 87, 87, 35);
    // OK stays at 35 to 49 and Cancel moves to 53, beside the check boxes, which end at 81.
    Control<TPushButton>(kDialogCancel)->SetLocation(Point{DluToPixelsH(87), DluToPixelsV(53)}, false);
    field->SetValue(0, 1);
    // No range is asked for, since the number may be a resource ID or an address.
    RequireInteger(field, false);
}

void CPeekDibDialog::OnOpened() { FocusField(Control<TNumberText>(kNumberField)); }

// --- CDibPeekDialog ----------------------------------------------------------------------

namespace {
// The window is this much larger than the bitmap, decoration included.
constexpr std::int32_t kPeekExtraWidth = 30;
constexpr std::int32_t kPeekExtraHeight = 50;
// Smallest client side in pixels, which also gives a window of usable size when there is no
// bitmap.
constexpr std::int32_t kPeekMinSide = 40;
} // namespace

CDibPeekDialog::CDibPeekDialog(CDib* dib, const std::string& caption, const DibPeekOptions& options)
    : TDialogWindow(kTemplate, caption, 0, 0), fDib(dib), fOptions(options) {
    // The base was given a size of 0 by 0; the real size needs the frame's insets, because the
    // extra width and height count the decoration and SetClientSize does not.
    const plat::FrameInsets in = InsetsOf(DecorationForKind(kDialogWindowKind, true));
    // A bitmap 100 pixels wide makes a window 130 wide, so the client width is 130 less the left
    // and right insets. A null bitmap counts as 0 wide and ends up at the minimum side.
    const std::int32_t width = (dib ? dib->Width() : 0) + kPeekExtraWidth - in.left - in.right;
    const std::int32_t height = (dib ? dib->Height() : 0) + kPeekExtraHeight - in.top - in.bottom;
    SetClientSize(Point{std::clamp(width, kPeekMinSide, plat::kCanvasWidth - in.left - in.right),
                        std::clamp(height, kPeekMinSide, plat::kCanvasHeight - in.top - in.bottom)});
    // The polygon is worked out once here, so Draw does not trace the bitmap at each repaint.
    // Without either option it stays empty, and GetOutline returns an empty list.
    if (dib && (options.outline || options.fill)) fOutline = dib->GetOutlinePolygon(-1);
}

void CDibPeekDialog::Draw(const Rect& area) {
    // The base paints the face over the whole client area, so it has to come before the bitmap.
    TDialogWindow::Draw(area);
    TWidgetPainter p(this);
    const CDC* dc = p.Context();
    if (!dc || !fDib) return;
    // The bitmap is drawn straight onto the context's target, past the context's own offset, so
    // that origin and the view's are both added here.
    const pixel::Point at{dc->GetOrigin().x + p.Origin().h, dc->GetOrigin().y + p.Origin().v};
    const std::int32_t w = fDib->Width();
    const std::int32_t h = fDib->Height();
    if (fOptions.transparent) {
        fDib->DrawTransparentIndex(dc->Target(), pixel::kKeyIndex, at.x, at.y, w, h, 0, 0, w, h);
    } else {
        fDib->Draw(dc->Target(), at);
    }
    const std::uint8_t red = GetWidgetColours().red;
    if (fOptions.outline) {
        // Starting at 1 joins each point to the one before it, and an outline of no points or one
        // point draws nothing.
        for (std::size_t i = 1; i < fOutline.size(); ++i) {
            p.Line(Point{fOutline[i - 1].x, fOutline[i - 1].y}, Point{fOutline[i].x, fOutline[i].y}, red);
        }
    }
    if (fOptions.fill && !fOutline.empty()) {
        pixel::Region shape = pixel::Region::Polygon(fOutline);
        // The polygon is in bitmap coordinates. The region is drawn through the context, so it is
        // moved by the view's origin alone, unlike the bitmap above.
        shape.offset(p.Origin().h, p.Origin().v);
        dc->FillRegion(shape, red);
    }
}

// --- CPeekGWorldDialog -------------------------------------------------------------------

CPeekGWorldDialog::CPeekGWorldDialog() : TDialogWindow(kTemplate, "Peek At GWorld", 210, 207) {
    AddListBox(kWorldList, DialogRect{7, 7, 196, 170}, false);
    AddOkCancel(this, 47, 113, 184);
}
