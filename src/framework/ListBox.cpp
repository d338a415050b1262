/*
 * Keeps the entries, the selected index and the top index, and works out rows, bar and thumb from
 * them afresh at each call. Drawing and hit testing share that geometry, so a press lands on what
 * was drawn. DoMouseCommand fixes the part under the press; TrackMouse then acts on it in phase 0,
 * follows a drag in phase 1 and announces a changed selection in phase 2. Keys go from TakeKey to
 * UserSelect, which announces at once. SetCurSel itself announces nothing, so the program can
 * select without hearing its own change.
 */
#include "framework/ListBox.h"

#include <algorithm>
#include <cctype>

#include "framework/MouseTracker.h"
#include "framework/ScrollView.h"
#include "framework/WidgetPainter.h"
#include "gfx/Dib.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Font.h"

namespace {

// The bar drawn in the widgets' colours: its width, the arrows' height and the least thumb.
constexpr std::int32_t kDrawnBarWidth = 16;
constexpr std::int32_t kMinThumb = 8;
// The bar drawn from the game's scroll-bar art (ScrollView.h): the art's width, its arrows
// and thumb 18 rows each, the down arrow at row 282 and the thumb at row 300.
constexpr std::int32_t kArtPart = 18;
constexpr std::int32_t kArtDownArrow = 282;
constexpr std::int32_t kArtThumb = 300;
constexpr std::int32_t kArtRows = kArtThumb + kArtPart;

// The shared scroll-bar art when it is installed and whole, else null.
const CDib* ScrollBarArt() {
    const GWorldPtr world = GetSharedScrollBarArt();
    const CDib* art = world ? world->dib : nullptr;
    // The thumb is the last piece used, at rows 300 to 317, so art of fewer than 318 rows is
    // refused and the drawn bar takes its place.
    return art && art->Width() > 0 && art->Height() >= kArtRows ? art : nullptr;
}

// tolower is undefined for negative values other than EOF, and a plain char above 127 may be
// negative, hence the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A strict order, as upper_bound needs: false both ways for "Bob" and "BOB", and a text goes
// before a longer one that begins with it.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

} // namespace

TListBox::TListBox(bool sorted) : fSorted(sorted) { fTextStyle = WidgetTextStyle(); }

// --- entries -----------------------------------------------------------------------------

std::int32_t TListBox::AddString(std::string text, std::int32_t itemData) {
    auto at = fEntries.end();
    if (fSorted) {
        // Finds the first entry that is greater: adding "BOB" to "ann", "Bob", "cy" stops at "cy"
        // and gives index 2.
        at = std::upper_bound(fEntries.begin(), fEntries.end(), text,
                              [](const std::string& t, const Entry& e) { return LessIgnoringCase(t, e.text); });
    }
    // Taken before the insertion, which may move the vector's storage and leave the iterator
    // invalid.
    const auto index = static_cast<std::int32_t>(at - fEntries.begin());
    fEntries.insert(at, Entry{std::move(text), itemData});
    // The selection stays with its entry, which moved down if it stood at or after the new one. No
    // selection (-1) is below any index and stays as it is.
    if (fSelected >= index) ++fSelected;
    ForceRedraw();
    return index;
}

void TListBox::DeleteString(std::int32_t index) {
    if (index < 0 || index >= GetCount()) return;
    fEntries.erase(fEntries.begin() + index);
    if (fSelected == index) {
        fSelected = -1;
    } else if (fSelected > index) {
        --fSelected;
    }
    // A shorter list has an earlier last page: with 5 rows, going from 10 entries to 9 lowers the
    // greatest top index from 5 to 4.
    fTop = std::min(fTop, MaxTop());
    ForceRedraw();
}

void TListBox::ResetContent() {
    fEntries.clear();
    fSelected = -1;
    fTop = 0;
    ForceRedraw();
}

void TListBox::SetCurSel(std::int32_t index) {
    const std::int32_t selected = index >= 0 && index < GetCount() ? index : -1;
    // Comes before the test for an unchanged selection, because the selected entry may have been
    // scrolled out of view since it was chosen.
    if (selected >= 0) ScrollIntoView(selected);
    if (selected == fSelected) return;
    fSelected = selected;
    ForceRedraw();
}

std::string TListBox::GetText(std::int32_t index) const {
    return index >= 0 && index < GetCount() ? fEntries[static_cast<std::size_t>(index)].text : std::string();
}

std::int32_t TListBox::GetItemData(std::int32_t index) const {
    return index >= 0 && index < GetCount() ? fEntries[static_cast<std::size_t>(index)].data : 0;
}

std::int32_t TListBox::FindPrefix(std::string_view prefix) const {
    for (std::int32_t i = 0; i < GetCount(); ++i) {
        const std::string& text = fEntries[static_cast<std::size_t>(i)].text;
        // std::equal reads as many characters of the text as the prefix has, so shorter texts must
        // be passed over first. An empty prefix matches the first entry.
        if (text.size() < prefix.size()) continue;
        auto same = [](char a, char b) { return Lower(a) == Lower(b); };
        if (std::equal(prefix.begin(), prefix.end(), text.begin(), same)) return i;
    }
    return -1;
}

// --- geometry ----------------------------------------------------------------------------

std::int32_t TListBox::RowHeight() const { return GetStyleFont(&fTextStyle).height() + 2; }

// The 2 is the frame's top and bottom line: a height of 100 with rows of 14 gives 98 / 14 = 7. At
// least one row is answered even when none fits, so paging and the last row's index still work.
std::int32_t TListBox::VisibleRows() const { return std::max(1, (fSize.v - 2) / RowHeight()); }

// The top index at which the last entry stands in the last row: 10 entries in 7 rows give 3. It is
// 0 when the list fits.
std::int32_t TListBox::MaxTop() const { return std::max(0, GetCount() - VisibleRows()); }

// Clamps, so callers may pass fTop - 1 or a whole page beyond either end. An unchanged top costs
// no redraw.
void TListBox::SetTopIndex(std::int32_t index) {
    const std::int32_t top = std::clamp(index, 0, MaxTop());
    if (top == fTop) return;
    fTop = top;
    ForceRedraw();
}

std::int32_t TListBox::BarWidth() const {
    const CDib* art = ScrollBarArt();
    return art ? art->Width() : kDrawnBarWidth;
}

std::int32_t TListBox::ArrowHeight() const { return ScrollBarArt() ? kArtPart : kDrawnBarWidth; }

// One pixel is left for the frame on each side. A width of 200 with a bar of 16 puts the rows at 1
// to 183 and the bar at 183 to 199.
Rect TListBox::RowsArea() const {
    return Rect{1, 1, fSize.h - 1 - (HasScrollBar() ? BarWidth() : 0), fSize.v - 1};
}

Rect TListBox::ScrollBarArea() const { return Rect{fSize.h - 1 - BarWidth(), 1, fSize.h - 1, fSize.v - 1}; }

Rect TListBox::RowRect(std::int32_t index) const {
    const Rect rows = RowsArea();
    const std::int32_t top = rows.top + (index - fTop) * RowHeight();
    return Rect{rows.left, top, rows.right, top + RowHeight()};
}

Rect TListBox::ThumbRect() const {
    const Rect bar = ScrollBarArea();
    // The track is what the two arrows leave. A bar 200 high with arrows of 16 has a track of 168;
    // with 10 of 40 entries in view the drawn thumb is 168 * 10 / 40 = 42 high. The product is
    // taken in 64 bits so that a long list can't overflow it.
    const std::int32_t trackTop = bar.top + ArrowHeight();
    const std::int32_t trackLength = std::max(0, bar.height() - 2 * ArrowHeight());
    const std::int32_t count = std::max(1, GetCount());
    // The art's thumb is one size; the drawn one shows the share of the list in view.
    const std::int32_t thumb =
        ScrollBarArt() ? std::min(trackLength, kArtPart)
                       : std::min(trackLength, std::max(kMinThumb, static_cast<std::int32_t>(static_cast<std::int64_t>(trackLength) *
                                                                                             VisibleRows() / count)));
    const std::int32_t maxTop = MaxTop();
    // Spreads the top index over the room the thumb leaves. In a track of 168 with a thumb of 42,
    // top 15 of at most 30 gives 126 * 15 / 30 = 63; at the greatest top the thumb ends exactly at
    // the down arrow.
    const std::int32_t offset =
        maxTop > 0 ? static_cast<std::int32_t>(static_cast<std::int64_t>(trackLength - thumb) * fTop / maxTop) : 0;
    return Rect{bar.left, trackTop + offset, bar.right, trackTop + offset + thumb};
}

TListBox::Part TListBox::PartAt(Point point) const {
    const pixel::Point p{point.h, point.v};
    if (HasScrollBar()) {
        const Rect bar = ScrollBarArea();
        if (bar.contains(p)) {
            // The arrows are tested before the thumb, so what remains is track, split by the thumb
            // into page up and page down. In a bar too short for both arrows the up arrow wins
            // where they overlap.
            if (p.y < bar.top + ArrowHeight()) return Part::UpArrow;
            if (p.y >= bar.bottom - ArrowHeight()) return Part::DownArrow;
            const Rect thumb = ThumbRect();
            if (p.y < thumb.top) return Part::PageUp;
            if (p.y >= thumb.bottom) return Part::PageDown;
            return Part::Thumb;
        }
    }
    return RowsArea().contains(p) ? Part::Rows : Part::None;
}

std::int32_t TListBox::EntryAt(Point point) const {
    const Rect rows = RowsArea();
    // The horizontal position is not looked at, so a drag may stray sideways. A point below the
    // rows counts as the last row in view: with top 3 and 7 rows it gives index 9, or -1 if the
    // list ends sooner. Dragging therefore doesn't scroll.
    const std::int32_t row = std::clamp((point.v - rows.top) / RowHeight(), 0, VisibleRows() - 1);
    const std::int32_t index = point.v < rows.top ? fTop : fTop + row;
    return index < GetCount() ? index : -1;
}

void TListBox::ScrollIntoView(std::int32_t index) {
    if (index < fTop) {
        SetTopIndex(index);
    } else if (index >= fTop + VisibleRows()) {
        // Scrolls no further than needed, making the entry the last row: index 12 with 7 rows
        // gives top 6, which shows 6 to 12.
        SetTopIndex(index - VisibleRows() + 1);
    }
}

// --- drawing -----------------------------------------------------------------------------

void TListBox::Draw(const Rect&) {
    TWidgetPainter p(this);
    if (!p.Ready()) return;
    const WidgetColours& c = p.Colours();
    const Rect all{0, 0, fSize.h, fSize.v};
    p.Fill(all, c.light);
    p.Frame(all, c.shadow);
    const Rect rows = RowsArea();
    for (std::int32_t row = 0; row < VisibleRows(); ++row) {
        const std::int32_t index = fTop + row;
        if (index >= GetCount()) break;
        Rect r = RowRect(index);
        // VisibleRows answers 1 even when the box is lower than a row; the cut keeps that row off
        // the bottom frame.
        r.bottom = std::min(r.bottom, rows.bottom);
        const bool selected = index == fSelected;
        if (selected) p.Fill(r, c.highlight);
        const Rect text{r.left + 2, r.top + 1, r.right - 1, r.bottom};
        p.Text(GetStyleFont(&fTextStyle), fEntries[static_cast<std::size_t>(index)].text, text, pixel::kTextSingleLine,
               selected ? c.highlightText : c.dark);
    }
    if (!HasScrollBar()) return;
    const Rect bar = ScrollBarArea();
    if (const CDib* art = ScrollBarArt()) {
        DrawArtBar(p, *art);
        return;
    }
    p.Fill(bar, c.face);
    const Rect up{bar.left, bar.top, bar.right, bar.top + kDrawnBarWidth};
    const Rect down{bar.left, bar.bottom - kDrawnBarWidth, bar.right, bar.bottom};
    const Rect thumb = ThumbRect();
    for (const Rect& r : {up, down, thumb}) {
        p.Fill(r, c.face);
        p.Raised(r);
    }
    p.Arrow(Point{(up.left + up.right) / 2, (up.top + up.bottom) / 2}, true, c.dark);
    p.Arrow(Point{(down.left + down.right) / 2, (down.top + down.bottom) / 2}, false, c.dark);
}

// The bar as the game's scroll views draw theirs: the art's up arrow, its track repeated as
// far as the bar needs, the thumb and the down arrow; each piece cut to the bar.
void TListBox::DrawArtBar(const TWidgetPainter& p, const CDib& art) const {
    const CDC* dc = p.Context();
    const Rect bar = ScrollBarArea();
    const pixel::Surface source = art.SourceSurface();
    // Copies `count` rows of the art, starting at row `from`, to the local height `to`. The view's
    // origin is added because the context, unlike the bar's rectangle, isn't in local coordinates.
    const auto rows = [&](std::int32_t from, std::int32_t to, std::int32_t count) {
        count = std::min(count, bar.bottom - to);
        if (count <= 0) return;
        const Point at{p.Origin().h + bar.left, p.Origin().v + to};
        dc->Blit(at.h, at.v, source, Rect{0, from, bar.width(), from + count});
    };
    const std::int32_t trackRows = kArtDownArrow - kArtPart;
    // The art holds 282 - 18 = 264 rows of track. A bar 600 high needs 564, laid as 264, 264 and a
    // last piece cut to 36, so that the track ends where the down arrow begins.
    for (std::int32_t y = bar.top + kArtPart; y < bar.bottom - kArtPart; y += trackRows)
        rows(kArtPart, y, std::min(trackRows, bar.bottom - kArtPart - y));
    rows(0, bar.top, kArtPart);
    rows(kArtDownArrow, bar.bottom - kArtPart, kArtPart);
    // Drawn after the track, which would otherwise cover it.
    const Rect thumb = ThumbRect();
    rows(kArtThumb, thumb.top, thumb.height());
}

// --- mouse and keys ----------------------------------------------------------------------

void TListBox::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    ClaimKeyControl(this);
    // Fixed for the whole press: TrackMouse reads it in each phase, so a drag that leaves the
    // thumb still moves the thumb. It must be set before tracking begins.
    fTracking = PartAt(point);
    fSelectionChanged = false;
    BeginTracking(point, this);
}

void TListBox::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    switch (phase) {
    case 0:
        switch (fTracking) {
        case Part::Rows: {
            const std::int32_t index = EntryAt(current);
            // A press on the row already selected leaves the flag unset, and so nothing is
            // announced on release.
            if (index >= 0 && index != fSelected) {
                SetCurSel(index);
                fSelectionChanged = true;
            }
            break;
        }
        // Arrows and track act once per press, since phase 1 handles just the rows and the thumb.
        case Part::UpArrow: SetTopIndex(fTop - 1); break;
        case Part::DownArrow: SetTopIndex(fTop + 1); break;
        case Part::PageUp: SetTopIndex(fTop - VisibleRows()); break;
        case Part::PageDown: SetTopIndex(fTop + VisibleRows()); break;
        case Part::Thumb:
            fDragStartTop = fTop;
            fDragStartV = current.v;
            break;
        case Part::None: break;
        }
        break;
    case 1:
        if (fTracking == Part::Rows) {
            // A drag past the last entry keeps to the last one.
            std::int32_t index = EntryAt(current);
            if (index < 0 && GetCount() > 0) index = GetCount() - 1;
            if (index >= 0 && index != fSelected) {
                SetCurSel(index);
                fSelectionChanged = true;
            }
        } else if (fTracking == Part::Thumb) {
            const Rect thumb = ThumbRect();
            // The distance the thumb can travel; it is 0 when the thumb fills the track, and
            // dividing by it must then be avoided.
            const std::int32_t free = ScrollBarArea().height() - 2 * ArrowHeight() - thumb.height();
            if (free > 0) {
                // Measured from where the drag began, not from the last move, so rounding doesn't
                // add up. With 126 pixels free and a greatest top of 30, a move of 42 scrolls 42 *
                // 30 / 126 = 10 rows.
                const std::int64_t moved = static_cast<std::int64_t>(current.v - fDragStartV) * MaxTop() / free;
                SetTopIndex(fDragStartTop + static_cast<std::int32_t>(moved));
            }
        }
        break;
    case 2: {
        // Kept in a local because the fields are reset before the event goes out. A drag across
        // several rows announces once, here.
        const bool announce = fTracking == Part::Rows && fSelectionChanged;
        fTracking = Part::None;
        fSelectionChanged = false;
        // What answers the announcement may free the list: it comes last.
        if (announce) HandleEvent(fEventNumber, this, nullptr);
        break;
    }
    default: break;
    }
}

void TListBox::UserSelect(std::int32_t index) {
    if (GetCount() == 0) return;
    // Up on the first entry or Down on the last clamps back to the selected one, which is brought
    // into view without an announcement.
    index = std::clamp(index, 0, GetCount() - 1);
    if (index == fSelected) {
        ScrollIntoView(index);
        return;
    }
    SetCurSel(index);
    // Last for the same reason as in TrackMouse: the list may be gone when this returns.
    HandleEvent(fEventNumber, this, nullptr);
}

bool TListBox::TakeKey(plat::VirtualKey key) {
    // One row less than a page, so that a row of the old page stays in view: 7 rows move the
    // selection by 6.
    const std::int32_t page = std::max(1, VisibleRows() - 1);
    const std::int32_t from = fSelected;
    switch (key) {
    // With nothing selected, the arrow and paging keys all start at the first entry.
    case plat::kVkUp: UserSelect(from < 0 ? 0 : from - 1); break;
    case plat::kVkDown: UserSelect(from < 0 ? 0 : from + 1); break;
    case plat::kVkPageUp: UserSelect(from < 0 ? 0 : from - page); break;
    case plat::kVkPageDown: UserSelect(from < 0 ? 0 : from + page); break;
    case plat::kVkHome: UserSelect(0); break;
    // In an empty list this passes -1, which UserSelect drops before it clamps.
    case plat::kVkEnd: UserSelect(GetCount() - 1); break;
    default: return false;
    }
    return true;
}
