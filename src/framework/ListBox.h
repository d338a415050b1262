#pragma once
// TListBox: a list of text entries, each with a 32-bit item value, of which at most one
// is selected. A sorted list keeps its entries in alphabetical order without regard to
// case (an entry goes after those equal to it); an unsorted one keeps them in the order
// added.
//
// It shows as many whole rows as fit in its height, from its top entry, with a vertical
// scroll bar on the right while there are more entries than rows. A press on a row
// selects it (a drag follows the pointer); the scroll bar's arrows scroll one row, its
// track one page, and its thumb follows a drag. Up, Down, PageUp, PageDown, Home and End
// move the selection while the list is its window's key control (a press on it makes it
// so). A change of the selection by the user announces the list's event number (its
// superview hears of it); the selection always stays in view. The entries are written in
// the face and size of the list's text style (the widgets' own unless one is set), in the
// widgets' colours, and the rows are as high as that face needs. While the game's scroll-bar
// art is installed (ScrollView.h) the bar is drawn from it, as wide as the art, as the game's
// scroll views draw theirs; else in the widgets' colours.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Control.h"
#include "framework/KeyControl.h"

class CDib;
class TWidgetPainter;

class TListBox : public TControl, public TKeyTaker {
public:
    explicit TListBox(bool sorted);

    // Adds the entry (sorted in, or at the end); answers its index.
    std::int32_t AddString(std::string text, std::int32_t itemData = 0);
    // Removes the entry (nothing for an index outside the list); a selection after it
    // moves up with it, a removed selection leaves none.
    void DeleteString(std::int32_t index);
    void ResetContent();

    std::int32_t GetCount() const { return static_cast<std::int32_t>(fEntries.size()); }
    // The selected index, -1 when none.
    std::int32_t GetCurSel() const { return fSelected; }
    // Selects the entry and brings it into view; -1 (or an index outside the list) selects
    // none.
    void SetCurSel(std::int32_t index);
    // Empty / 0 for an index outside the list.
    std::string GetText(std::int32_t index) const;
    std::int32_t GetItemData(std::int32_t index) const;
    // The first entry that begins with the prefix, without regard to case; -1 when none.
    std::int32_t FindPrefix(std::string_view prefix) const;

    std::int32_t GetTopIndex() const { return fTop; }
    void SetTopIndex(std::int32_t index);
    // Whole rows that fit.
    std::int32_t VisibleRows() const;
    std::int32_t RowHeight() const;
    // The row's rectangle in local coordinates (whether or not it is in view).
    Rect RowRect(std::int32_t index) const;
    bool HasScrollBar() const { return GetCount() > VisibleRows(); }

    void Draw(const Rect& area) override;
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    bool TakeKey(plat::VirtualKey key) override;

private:
    struct Entry {
        std::string text;
        std::int32_t data;
    };
    enum class Part { None, Rows, UpArrow, DownArrow, PageUp, PageDown, Thumb };

    // The bar's width and its arrows' height: the art's, or the drawn bar's.
    std::int32_t BarWidth() const;
    std::int32_t ArrowHeight() const;
    Rect RowsArea() const;
    Rect ScrollBarArea() const;
    void DrawArtBar(const TWidgetPainter& p, const CDib& art) const;
    Rect ThumbRect() const;
    std::int32_t MaxTop() const;
    Part PartAt(Point point) const;
    // The entry of the row under the point, clamped to the rows in view; -1 when none.
    std::int32_t EntryAt(Point point) const;
    void ScrollIntoView(std::int32_t index);
    // Selects as the user did: announces a change.
    void UserSelect(std::int32_t index);

    bool fSorted;
    std::vector<Entry> fEntries;
    std::int32_t fSelected = -1;
    std::int32_t fTop = 0;
    Part fTracking = Part::None;
    std::int32_t fDragStartTop = 0;
    std::int32_t fDragStartV = 0;
    bool fSelectionChanged = false;
};
