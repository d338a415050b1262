#pragma once
// Books: reports, ledgers and lists longer than one screen, laid out page by page.
//
// A TPageView holds rows (TLineData objects, which build their own views for a row) and
// header lines. A row of a section names its header by its 1-based index (fHeaderKind);
// the header stands above the first row of the section on every page, and every column,
// where the section continues. Paginate measures the rows into pages of the view's text
// rectangle; ShowPage builds the views of a page (and of the pages beside it when the
// view shows several across). A row stays on a page only when its height and its extra
// space (fSpace) fit above the text rectangle's bottom; the space is not added to the
// layout.
//
// A TBook is the book's picture with two page-turn corners ('lcor', 'rcor'), which flip
// its page views ('page', 'pagf') back and forward; a TPageCorner takes clicks only in
// its triangle below the diagonal.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "framework/PictureViews.h"
#include "framework/View.h"
#include "gfx/QDTypes.h"

class TLineData : public TObject {
    KV_DECLARE_CLASS(TLineData)

public:
    TLineData() = default;
    TLineData(const TLineData& other) = default;

    // The header kind, the extra space and the row's size.
    void ILineData(std::int16_t headerKind, std::int16_t space, Point size);

    // Builds the row's views at the location inside the superview; nothing here.
    virtual void MakeView(TView* superview, Point location);
    // Does nothing.
    virtual void LineHook();

    std::int16_t fSpace = 0;
    std::int16_t fHeaderKind = 0;
    std::int32_t fWidth = 0;
    std::int32_t fHeight = 0;
};

class TPictureLine : public TLineData {
    KV_DECLARE_CLASS(TPictureLine)

public:
    TPictureLine() = default;
    TPictureLine(const TPictureLine& other) = default;

    void IPictureLine(std::int16_t headerKind, std::int16_t space, Point size, std::int16_t pictureId);

    // A picture of the row's size showing the picture.
    void MakeView(TView* superview, Point location) override;

    std::int16_t fPictureId = -1;
};

class TTextLine : public TLineData {
    KV_DECLARE_CLASS(TTextLine)

public:
    TTextLine() = default;
    TTextLine(const TTextLine& other) = default;

    // With a list other than -1 the text is entry `number` (counted from 1) of the game's
    // string list; the standard 12-point style in colour code 0; drawn left-aligned.
    void ITextLine(std::int16_t headerKind, std::int16_t space, Point size, std::int16_t list, std::int16_t number);

    void SetText(const std::string& text) { fText = text; }
    void SetTextStyle(const TextStyle& style) { fStyle = style; }
    // 1 centre, -1 right, anything else left.
    void SetJustification(std::int16_t justification) { fJustification = justification; }
    // Font, face and size; the colour made of the high bytes of the three 16-bit
    // components.
    void SetStyleRGB(std::int16_t font, std::int16_t face, std::int16_t size, std::uint16_t red, std::uint16_t green,
                     std::uint16_t blue);

    // A static text of the row's size with the text, style and justification.
    void MakeView(TView* superview, Point location) override;

    std::string fText;
    TextStyle fStyle;
    std::int16_t fJustification = -2;
};

class TPageView : public TView {
    KV_DECLARE_CLASS(TPageView)

public:
    TPageView() = default;
    // The copy has no rows, headers or pages.
    TPageView(const TPageView& other);
    ~TPageView() override;

    // --- TObject and TView -----------------------------------------------------------
    // The text rectangle (0, 0, width - 1, height - 1); no rows, headers or pages.
    void FinishCreate(std::int32_t context) override;
    // Frees the rows and headers, then as a view.
    void Free() override;

    // --- the page view's operations --------------------------------------------------
    // The page view owns the line from then on.
    virtual void AddLine(TLineData* line);
    virtual void AddHeader(TLineData* line);
    // Frees every subview but 'lcor', 'rcor', 'okay' and those whose fRefCon is 'dont'.
    virtual void ClearPage();
    // Measures the rows into pages (see the top of this file).
    virtual void Paginate();
    // Builds the views of page n and of the pages beside it; nothing when there is no
    // page n.
    virtual void ShowPage(std::int16_t page);
    // ClearPage; the rows and headers freed; no pages; current page 0.
    virtual void Clear();

    std::int16_t GetPageCount() const { return fPageCount; }
    std::int16_t GetCurrentPage() const { return fCurrentPage; }
    std::int16_t GetPagesAcross() const { return fPagesAcross; }
    void SetPagesAcross(std::int16_t across) { fPagesAcross = across < 1 ? 1 : across; }
    const Rect& GetTextRect() const { return fTextRect; }
    // The 1-based row index at which each page starts.
    const std::vector<std::int32_t>& GetPageStarts() const { return fPageStarts; }

protected:
    // Header line `kind` (1-based); null when there is none of that kind.
    TLineData* Header(std::int16_t kind) const;
    std::int32_t HeaderHeight(std::int16_t kind) const;
    void FreeLines();

    std::int16_t fPageCount = 0;
    std::int16_t fCurrentPage = -1;
    std::int16_t fPagesAcross = 1;
    Rect fTextRect{0, 0, 0, 0};
    std::vector<TLineData*> fHeaders;
    std::vector<TLineData*> fRows;
    std::vector<std::int32_t> fPageStarts;
};

class TBook : public TPicture {
    KV_DECLARE_CLASS(TBook)

public:
    TBook() = default;
    TBook(const TBook& other);

    // Finds the corners 'lcor' and 'rcor'.
    void FinishCreate(std::int32_t context) override;
    // Event 10 from a corner turns every page view ('page', 'pagf') by its pages across,
    // back for 'lcor', forward for 'rcor', and updates the corners; then as a control.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // The left corner shows (and is enabled) unless the page is 1; the right one while
    // the 'page' view has at least page + its pages across pages.
    virtual void UpdatePageCorners(std::int16_t page);

protected:
    TView* fLeftCorner = nullptr;
    TView* fRightCorner = nullptr;
};

class TPageCorner : public TColorKeyPicture {
    KV_DECLARE_CLASS(TPageCorner)

public:
    TPageCorner() = default;
    TPageCorner(const TPageCorner& other) = default;

    // Only inside the triangle below the diagonal: from the top-left corner for 'lcor'
    // (x < y), from the bottom-left to the top-right for the others (height - y < x).
    bool HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
};
