#pragma once
// The minister windows (templates 8900, 9600, 9700) and the report books they open
// (8930, 8940, 8950, 8960, 8990, 9610, 9710, 9720).
//
// A minister window is a floating window (TRearFloatWindow) holding one minister view over
// the minister's desk picture; invisible click zones on the desk open the minister's books
// or leave for another screen. A book is a small floating window of user value 99 holding
// one TBookView: two pages turned by the corners "lcor" and "rcor". Opening a book first
// closes the one open (every window of user value 99), and a click on a book anywhere but a
// corner that can turn closes it. A book is filled when it is made and not refreshed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/PictureViews.h"
#include "framework/View.h"
#include "framework/Window.h"

class TCountry;
class TStaticText;

class TRearFloatWindow : public TFloatWindow {
    KV_DECLARE_CLASS(TRearFloatWindow)

public:
    TRearFloatWindow() = default;
};

class TMinisterView : public TView {
    KV_DECLARE_CLASS(TMinisterView)

public:
    // The screen leaving a minister window is refused while the turn is not waiting on
    // the player's map (a step of the turn is under way).
    static bool GameBusy();

    TMinisterView() = default;
    TMinisterView(const TMinisterView& other) = default;

    virtual void SetCountry(std::int16_t country);
    // Frees the subview "disp" when there is one.
    virtual void FreeDisplay();
    // Closes the open book, then opens the book of this template as a window of its own.
    virtual void CloseAndBlit(std::int16_t number);
    // Closes the open books (the minister window stays).
    virtual void GoBack();

    void FinishCreate(std::int32_t context) override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Hides the pressed look of "okay" (inside "back").
    bool HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

    TCountry* GetCountry() const { return fCountry; }

protected:
    // A click zone of the desk (event 20); unknown tags do nothing.
    virtual void DoIcon(std::int32_t /*tag*/) {}
    // Closes the books and this minister's own window. Nothing of this view may be used after.
    void CloseOwnWindow();

    std::int32_t fValue = 0;
    TCountry* fCountry = nullptr;
};

class TForeignMinisterView : public TMinisterView {
    KV_DECLARE_CLASS(TForeignMinisterView)

public:
    TForeignMinisterView() = default;
    TForeignMinisterView(const TForeignMinisterView& other) = default;
    // Unless the game is busy: closes the books and the window and shows the diplomacy map.
    virtual void LeaveForGlobe();

protected:
    void DoIcon(std::int32_t tag) override;
};

class TDefenseMinisterView : public TMinisterView {
    KV_DECLARE_CLASS(TDefenseMinisterView)

public:
    TDefenseMinisterView() = default;
    TDefenseMinisterView(const TDefenseMinisterView& other) = default;

protected:
    void DoIcon(std::int32_t tag) override;
};

class TInteriorMinisterView : public TMinisterView {
    KV_DECLARE_CLASS(TInteriorMinisterView)

public:
    TInteriorMinisterView() = default;
    TInteriorMinisterView(const TInteriorMinisterView& other) = default;

protected:
    void DoIcon(std::int32_t tag) override;
};

// --- the books ------------------------------------------------------------------------------

class TBookView : public TNoHilitePicture {
    KV_DECLARE_CLASS(TBookView)

public:
    static constexpr std::int16_t kLinesPerPage = 7;

    TBookView() = default;
    TBookView(const TBookView& other) = default;

    // Finds the corners and shows the current page.
    void FinishCreate(std::int32_t context) override;
    // The current page becomes n (the left page of the spread); the corners show where the
    // book can turn.
    virtual void ShowPage(std::int16_t page);
    // Frees every subview but the corners.
    virtual void ClearPage();
    // A corner that can turn turns the page; any other click closes the book.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    std::int16_t GetPageCount() const { return fPageCount; }
    std::int16_t GetCurrentPage() const { return fCurrentPage; }

    // Where the seven great powers' entries stand on a one-spread book: in id order down
    // the left page from (39, 36), 56 apart; after great power 2 the right page from
    // (207, 36). Great powers not alive have no place (h -1).
    static std::array<Point, 7> PowerSlots(const std::array<bool, 7>& alive);

protected:
    // A text of the page (its style: face, size, colour code 0 unless given).
    TStaticText* AddText(Rect frame, std::int16_t face, std::int16_t size, const std::string& text,
                         std::int16_t colourCode = 0);
    // A colour-keyed picture of the page.
    void AddPicture(Point at, Point size, std::int16_t picture);
    // The name and the line below it of each alive great power, with its flag, on one spread.
    void ShowPowers(const std::array<std::string, 7>& lines);

    std::int16_t fPageCount = 0;
    std::int16_t fCurrentPage = 0;
    TView* fLeftCorner = nullptr;
    TView* fRightCorner = nullptr;
};

// The exports of every country by commodity, seven countries a spread.
class TExportsView : public TBookView {
    KV_DECLARE_CLASS(TExportsView)

public:
    TExportsView() = default;
    TExportsView(const TExportsView& other) = default;
    void FinishCreate(std::int32_t context) override;
    void ShowPage(std::int16_t page) override;

    // The first country of each spread (seven alive countries a spread), then 23.
    static std::vector<std::int16_t> SpreadStarts(const std::array<bool, 23>& alive);

private:
    std::array<std::array<std::int16_t, 17>, 23> fExports{};
    std::array<bool, 23> fAlive{};
    std::vector<std::int16_t> fStarts;
};

// The merchant fleets of the great powers.
class TMerchantMarineView : public TBookView {
    KV_DECLARE_CLASS(TMerchantMarineView)

public:
    struct Fleet {
        std::int32_t capacity = 0;
        std::int32_t speed = 0;
    };

    TMerchantMarineView() = default;
    TMerchantMarineView(const TMerchantMarineView& other) = default;
    void FinishCreate(std::int32_t context) override;
    void ShowPage(std::int16_t page) override;

    // The capacity and average speed of a fleet holding these numbers of ships of each
    // class (only the merchant classes 1 and 2 count); speed 0 without capacity.
    static Fleet MerchantFleet(const std::array<std::int16_t, 14>& ships);

private:
    std::array<Fleet, 7> fFleets{};
};

// This turn's trade notices of the player's great power: purchases on the right pages,
// the other commodities' notices on the left.
class TMiniDealBookView : public TBookView {
    KV_DECLARE_CLASS(TMiniDealBookView)

public:
    static constexpr std::int16_t kCommodities = 17;
    static constexpr std::size_t kMaxPages = 24;

    // A page starts with this commodity's header and its notice `notice` (1 the first).
    struct PageStart {
        std::int16_t commodity = 0;
        std::int16_t notice = 1;
    };
    // One line of a page: the commodity's header (notice 0) or its notice.
    struct Line {
        std::int16_t line = 0;
        std::int16_t commodity = 0;
        std::int16_t notice = 0;
    };
    using Counts = std::array<std::int16_t, kCommodities>;

    TMiniDealBookView() = default;
    TMiniDealBookView(const TMiniDealBookView& other) = default;
    void FinishCreate(std::int32_t context) override;
    void ShowPage(std::int16_t page) override;
    virtual void AddCommodityHeader(std::int16_t line, std::int16_t commodity, std::int16_t column);
    virtual void AddNoticeLine(std::int16_t line, std::int16_t commodity, std::int16_t notice, std::int16_t column);

    // The pages of one side: the notices of each commodity (0 where the commodity is on the
    // other side) under its header, seven lines a page, a header never alone on a page's
    // last line, a page that begins inside a commodity repeating its header; at most 24.
    static std::vector<PageStart> Paginate(const Counts& counts);
    // The lines of the page that begins at `start`.
    static std::vector<Line> PageLines(const Counts& counts, PageStart start);
    // The line of one notice.
    static std::string NoticeText(std::int16_t kind, std::int16_t amount, const std::string& commodity,
                                  const std::string& partner, const std::string& price);

private:
    void ShowSide(const Counts& counts, const std::vector<PageStart>& pages, std::size_t page, std::int16_t column);

    std::int16_t fCountry = -1;
    Counts fLeftCounts{};
    Counts fRightCounts{};
    std::vector<PageStart> fLeftPages;
    std::vector<PageStart> fRightPages;
};

// The three ministers' notes: the great powers ranked by the minister's score.
class TNotesBookView : public TBookView {
    KV_DECLARE_CLASS(TNotesBookView)

public:
    struct Ranked {
        std::int16_t rank = 0;
        std::int16_t power = 0;
    };

    TNotesBookView() = default;
    TNotesBookView(const TNotesBookView& other) = default;
    void ShowPage(std::int16_t page) override;

    // The great powers by score, highest first, with their ranks: equal scores share a rank, the next score takes the next number. Only
    // alive great powers are listed; a score of -1 stands for one that does not exist.
    static std::vector<Ranked> Ranking(const std::array<std::int16_t, 7>& scores, const std::array<bool, 7>& alive);

protected:
    virtual std::string Title() const { return {}; }
    // The minister's score of each great power (-1 where there is none).
    virtual std::array<std::int16_t, 7> Scores() const;
};

class TForeignNotesView : public TNotesBookView {
    KV_DECLARE_CLASS(TForeignNotesView)

public:
    TForeignNotesView() = default;
    TForeignNotesView(const TForeignNotesView& other) = default;

protected:
    std::string Title() const override { return "Best Diplomats"; }
    std::array<std::int16_t, 7> Scores() const override;
};

class TDefenseNotesView : public TNotesBookView {
    KV_DECLARE_CLASS(TDefenseNotesView)

public:
    TDefenseNotesView() = default;
    TDefenseNotesView(const TDefenseNotesView& other) = default;

protected:
    std::string Title() const override { return "Best Generals"; }
    std::array<std::int16_t, 7> Scores() const override;
};

class TInteriorNotesView : public TNotesBookView {
    KV_DECLARE_CLASS(TInteriorNotesView)

public:
    TInteriorNotesView() = default;
    TInteriorNotesView(const TInteriorNotesView& other) = default;

protected:
    std::string Title() const override { return "Best Industrialists"; }
    std::array<std::int16_t, 7> Scores() const override;
};

// The great powers' cash.
class TTreasuriesView : public TBookView {
    KV_DECLARE_CLASS(TTreasuriesView)

public:
    TTreasuriesView() = default;
    TTreasuriesView(const TTreasuriesView& other) = default;
    void ShowPage(std::int16_t page) override;
};
