/*
 * Splits a list of rows into pages, builds the views of the pages on show and turns them when a
 * corner is clicked. Lines are added first, then Paginate records the row that opens each page,
 * and ShowPage builds views from that record, so Paginate has to run again after lines are added.
 * The line objects belong to the page view and survive page turns, while the views they build are
 * freed by ClearPage at each turn. TBook takes the corners' events, moves its page views and then
 * updates the corners.
 */
#include "framework/Book.h"

#include "framework/Ids.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "gfx/ResourceMgr.h"

KV_IMPLEMENT_CLASS(TLineData, TObject)
KV_IMPLEMENT_CLASS(TPictureLine, TLineData)
KV_IMPLEMENT_CLASS(TTextLine, TLineData)
KV_IMPLEMENT_CLASS(TPageView, TView)
KV_IMPLEMENT_CLASS(TBook, TPicture)
KV_IMPLEMENT_CLASS(TPageCorner, TColorKeyPicture)

namespace {

constexpr std::int32_t kLeftCornerId = MakeId("lcor");
constexpr std::int32_t kRightCornerId = MakeId("rcor");
constexpr std::int32_t kOkayId = MakeId("okay");
constexpr std::int32_t kKeepRefCon = MakeId("dont");
constexpr std::int32_t kPageId = MakeId("page");
constexpr std::int32_t kFacingPageId = MakeId("pagf");

} // namespace

// --- TLineData and its rows --------------------------------------------------------------

void TLineData::ILineData(std::int16_t headerKind, std::int16_t space, Point size) {
    fHeaderKind = headerKind;
    fSpace = space;
    fWidth = size.h;
    fHeight = size.v;
}

// A plain TLineData still takes up its height in the layout but shows nothing, which leaves a gap.
void TLineData::MakeView(TView*, Point) {}

void TLineData::LineHook() {}

void TPictureLine::IPictureLine(std::int16_t headerKind, std::int16_t space, Point size, std::int16_t pictureId) {
    ILineData(headerKind, space, size);
    fPictureId = pictureId;
}

void TPictureLine::MakeView(TView* superview, Point location) {
    auto* picture = new TPicture;
    picture->IPicture(superview, location, {fWidth, fHeight}, 5, 5, fPictureId);
}

void TTextLine::ITextLine(std::int16_t headerKind, std::int16_t space, Point size, std::int16_t list,
                          std::int16_t number) {
    ILineData(headerKind, space, size);
    // The game counts a list's entries from 0 and asks the library for entry + 1: entry
    // number - 1 of the game is entry number of the library.
    if (list != -1 && gResourceMgr) gResourceMgr->GetIndString(fText, list, number);
    // Style and justification are reset on each call, so SetTextStyle, SetStyleRGB and
    // SetJustification must come after it.
    fStyle = MakeTextStyle(0, 12, 0);
    fJustification = -2;
}

void TTextLine::SetStyleRGB(std::int16_t font, std::int16_t face, std::int16_t size, std::uint16_t red,
                            std::uint16_t green, std::uint16_t blue) {
    fStyle.font = font;
    fStyle.face = face;
    fStyle.size = size;
    // Red goes in the lowest byte: red 0xFFFF, green 0x8000 and blue 0 give 0x000080FF.
    fStyle.colour = static_cast<std::uint32_t>(red >> 8) | (static_cast<std::uint32_t>(green >> 8) << 8) |
                    (static_cast<std::uint32_t>(blue >> 8) << 16);
}

void TTextLine::MakeView(TView* superview, Point location) {
    auto* text = new TStaticText;
    text->IStaticText(superview, location, {fWidth, fHeight}, 5, 5, -1, 0);
    text->SetText(fText, false);
    text->SetTextStyle(fStyle, false);
    text->SetJustification(fJustification, false);
    text->ForceRedraw();
}

// --- TPageView ---------------------------------------------------------------------------

TPageView::TPageView(const TPageView& other)
    : TView(other), fCurrentPage(other.fCurrentPage), fPagesAcross(other.fPagesAcross), fTextRect(other.fTextRect) {}

// If Free ran first, FreeLines left both vectors empty, so no line is freed twice.
TPageView::~TPageView() { FreeLines(); }

void TPageView::FreeLines() {
    for (TLineData* line : fRows) FreeObject(line);
    for (TLineData* line : fHeaders) FreeObject(line);
    fRows.clear();
    fHeaders.clear();
}

void TPageView::FinishCreate(std::int32_t context) {
    TView::FinishCreate(context);
    FreeLines();
    fPageStarts.clear();
    // Taken from fSize as it is now; nothing here updates it if the view is resized later. A view
    // 200 high gets a bottom of 199.
    fTextRect = Rect{0, 0, fSize.h - 1, fSize.v - 1};
}

void TPageView::Free() {
    FreeLines();
    fPageStarts.clear();
    TView::Free();
}

void TPageView::AddLine(TLineData* line) {
    if (line) fRows.push_back(line);
}

void TPageView::AddHeader(TLineData* line) {
    if (line) fHeaders.push_back(line);
}

TLineData* TPageView::Header(std::int16_t kind) const {
    // Kind 0 means no header. An index beyond the list also gives null, and the layout then goes
    // on with a header height of 0.
    if (kind < 1 || static_cast<std::size_t>(kind) > fHeaders.size()) return nullptr;
    return fHeaders[static_cast<std::size_t>(kind) - 1];
}

std::int32_t TPageView::HeaderHeight(std::int16_t kind) const {
    const TLineData* header = Header(kind);
    return header ? header->fHeight : 0;
}

void TPageView::ClearPage() {
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        const std::int32_t id = sub->GetId();
        if (id == kLeftCornerId || id == kRightCornerId || id == kOkayId || sub->fRefCon == kKeepRefCon) continue;
        // Next is called after the current subview has been freed, so the iterator has to tolerate
        // that.
        sub->Free();
    }
}

void TPageView::Paginate() {
    fPageStarts.clear();
    std::int32_t y = fTextRect.top;
    // Page 1 exists even without rows, so an empty list still counts as one page.
    fPageStarts.push_back(1);
    std::int32_t pages = 1;
    std::int16_t lastHeader = 0;
    for (std::size_t i = 1; i <= fRows.size(); ++i) {
        const TLineData& row = *fRows[i - 1];
        const std::int16_t kind = row.fHeaderKind;
        // A row of kind 0 leaves lastHeader alone, so rows of kinds 1, 0, 1 on one page count
        // header 1 once.
        if (kind != 0 && kind != lastHeader) {
            y += HeaderHeight(kind);
            lastHeader = kind;
        }
        // With top 0, bottom 199 and headerless rows 20 high with no extra space, row 9 ends at
        // 180 and row 10 would end at 200, so page 2 starts at row 10.
        if (y + row.fSpace + row.fHeight > fTextRect.bottom) {
            fPageStarts.push_back(static_cast<std::int32_t>(i));
            ++pages;
            // The row that did not fit is the first on the new page, so y starts below it and, if
            // it has a header, below that header as well: a row of 20 with a header of 30 gives
            // top + 50.
            y = fTextRect.top + row.fHeight + (kind != 0 ? HeaderHeight(kind) : 0);
        } else {
            y += row.fHeight;
        }
    }
    fPageCount = static_cast<std::int16_t>(pages);
}

void TPageView::ShowPage(std::int16_t page) {
    if (page < 1 || page > fPageCount) return;
    ClearPage();
    std::int16_t lastHeader = 0;
    // SetPagesAcross keeps the divisor at 1 or more. The division drops the remainder: a width of
    // 601 with two across gives columns of 300.
    const std::int32_t columnWidth = fSize.h / fPagesAcross;
    for (std::int32_t column = page; column < page + fPagesAcross; ++column) {
        // The last pages may not fill every column: showing page 3 of 3 with two across leaves the
        // second column empty.
        if (column < 1 || static_cast<std::size_t>(column) > fPageStarts.size()) break;
        const std::int32_t x = fTextRect.left + columnWidth * (column - page);
        std::int32_t y = fTextRect.top;
        std::size_t next = static_cast<std::size_t>(fPageStarts[static_cast<std::size_t>(column) - 1]);
        while (next >= 1 && next <= fRows.size()) {
            TLineData* line = fRows[next - 1];
            bool isHeader = false;
            const std::int16_t kind = line->fHeaderKind;
            // A header takes a pass of its own without advancing next. For row 4 of kind 2, the
            // first pass builds the second header and the next pass, with lastHeader now 2, builds
            // row 4. If the header is missing, the row is built at once.
            if (kind != 0 && kind != lastHeader) {
                // The header goes first; the row follows it.
                lastHeader = kind;
                if (TLineData* header = Header(kind)) {
                    line = header;
                    isHeader = true;
                }
            }
            // A column ends at the first line that does not fit, not at the start of the next
            // page, so this test must stay the same as the one in Paginate; otherwise rows would
            // be repeated or skipped between pages.
            if (y + line->fSpace + line->fHeight > fTextRect.bottom) break;
            line->MakeView(this, {x, y});
            y += line->fHeight;
            if (!isHeader) ++next;
        }
    }
    fCurrentPage = page;
    ForceRedraw();
}

void TPageView::Clear() {
    ClearPage();
    // The lines are the page view's own: letting go of them without freeing them would
    // lose them.
    FreeLines();
    fPageStarts.clear();
    fCurrentPage = 0;
    // With a count of 0, ShowPage refuses every page until Paginate has run again.
    fPageCount = 0;
}

// --- TBook -------------------------------------------------------------------------------

TBook::TBook(const TBook& other) : TPicture(other) {}

void TBook::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    // The copy constructor leaves both pointers null, so a copied book does not point at the
    // original's corners. Either may stay null here, which UpdatePageCorners allows for.
    fLeftCorner = FindSubView(kLeftCornerId);
    fRightCorner = FindSubView(kRightCornerId);
}

void TBook::UpdatePageCorners(std::int16_t page) {
    if (fLeftCorner) {
        const bool show = page != 1;
        fLeftCorner->SetEnable(show, false);
        fLeftCorner->SetShown(show, true);
    }
    if (fRightCorner) {
        auto* pages = dynamic_cast<TPageView*>(FindSubView(kPageId));
        // With 5 pages and two across, the corner shows on page 3 (5 >= 5) but not on page 5 (5 <
        // 7). Without a 'page' view it is hidden.
        const bool show = pages && pages->GetPageCount() >= page + pages->GetPagesAcross();
        fRightCorner->SetEnable(show, false);
        fRightCorner->SetShown(show, true);
    }
}

void TBook::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // A null source becomes 0, which matches neither corner.
    const std::int32_t sourceId = source ? source->GetId() : 0;
    if (eventNumber == kEventPicture && (sourceId == kLeftCornerId || sourceId == kRightCornerId)) {
        for (const std::int32_t id : {kPageId, kFacingPageId}) {
            auto* pages = dynamic_cast<TPageView*>(FindSubView(id));
            if (!pages) continue;
            const std::int16_t across = pages->GetPagesAcross();
            const std::int16_t current = pages->GetCurrentPage();
            pages->ShowPage(static_cast<std::int16_t>(sourceId == kRightCornerId ? current + across : current - across));
            // ShowPage ignores a target outside the page range and leaves the current page alone,
            // so the page is read back rather than computed.
            UpdatePageCorners(pages->GetCurrentPage());
        }
    }
    // Page-turn events are passed on as well, so the base class sees every event.
    TPicture::DoEvent(eventNumber, source, data);
}

// --- TPageCorner -------------------------------------------------------------------------

bool TPageCorner::HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    // The left corner takes (10, 30) but not (30, 10). For the other corner at a height of 40,
    // (30, 20) is inside because 20 < 30, and (10, 20) is not. Points on the diagonal are outside.
    const bool inside = GetId() == kLeftCornerId ? point.h < point.v : fSize.v - point.v < point.h;
    if (!inside) return false;
    return TColorKeyPicture::HandleMouseDown(point, event, a, b);
}
