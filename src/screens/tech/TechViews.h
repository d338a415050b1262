#pragma once
// The technology screen's views.
//
// TTechStorePage is the page of the technology book (template 2300): FillItems adds one
// row per technology released to the world, from the newest id down to 1, and shows the
// first page. Each row (TTechItemLine) builds a TTechItemView: the technology's button
// ('desc', which poses its history in window 2370), its name over the year it was
// released, its description, and its status for the power: the year it took effect, the
// purchase button 'purc' (its price, or "bought" once bought: a click buys or takes the
// purchase back), or the prerequisites still missing.
//
// TTechHistoryView is the content of window 2370: a technology's name, picture and
// history (in a scroll view), the window placed at h 140 and centred on v 240.

#include <cstdint>
#include <string>

#include "framework/Book.h"
#include "framework/Ids.h"
#include "framework/PushButton.h"
#include "framework/View.h"

class TWindow;

// The technology texts and pictures.
inline constexpr std::int16_t kTechNameList = 10002;
inline constexpr std::int16_t kTechDescriptionList = 10062; // by id - 1
inline constexpr std::int16_t kTechScreenList = 10063;
inline constexpr std::int32_t kTechHistoryString = 2300;    // + id
inline constexpr std::int16_t kTechButtonPicture = 2303;    // + 2 x id
inline constexpr std::int16_t kTechHistoryPicture = 2372;   // + id
inline constexpr std::int16_t kTechHistoryWindow = 2370;
// Years are counted from this one.
inline constexpr std::int32_t kFirstGameYear = 1814;

// The purchase button: a framed text button that tells its row when it is clicked. Its
// label is in the row's own text style, and the button grows to hold the label within the
// row's status column.
class TTechPurchaseButton : public TPushButton {
public:
    explicit TTechPurchaseButton(std::string text);
    void SetLabel(std::string text);
    const std::string& Label() const { return fLabel; }
    // The button's face and edges, then the label centred on it.
    void Draw(const Rect& area) override;
    // The style of the label: the row's 12-point text.
    static TextStyle LabelStyle();

private:
    std::string fLabel;
};

class TTechItemView : public TView {
    KV_DECLARE_CLASS(TTechItemView)

public:
    static constexpr Point kSize{562, 63};
    static constexpr std::int32_t kDescId = MakeId("desc");
    static constexpr std::int32_t kPurchaseId = MakeId("purc");
    static constexpr std::int32_t kStatusId = MakeId("stat");
    static constexpr std::int32_t kNameId = MakeId("name");

    TTechItemView() = default;
    void ITechItemView(TView* superview, Point location, std::int16_t power, std::int16_t tech);

    // 'purc' buys the technology or takes the purchase back; 'desc' poses its history.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    std::int16_t GetTech() const { return fTech; }
    std::int16_t GetPower() const { return fPower; }
    // The purchase button's label for the technology's state: its price, or "bought".
    std::string PurchaseLabel() const;
    // The status line shown instead of the purchase button: the year the technology took
    // effect, or the prerequisites missing.
    std::string StatusText() const;

private:
    void Relabel();

    std::int16_t fPower = -1;
    std::int16_t fTech = 0;
};

class TTechItemLine : public TLineData {
    KV_DECLARE_CLASS(TTechItemLine)

public:
    TTechItemLine() = default;
    TTechItemLine(const TTechItemLine& other) = default;
    void ITechItemLine(std::int16_t power, std::int16_t tech);
    void MakeView(TView* superview, Point location) override;

    std::int16_t fPower = -1;
    std::int16_t fTech = 0;
};

class TTechStorePage : public TPageView {
    KV_DECLARE_CLASS(TTechStorePage)

public:
    TTechStorePage() = default;
    TTechStorePage(const TTechStorePage& other) : TPageView(other) {}
    // One row per released technology, 28 down to 1, then page 1.
    void FillItems(std::int16_t power);
};

class TTechHistoryView : public TView {
    KV_DECLARE_CLASS(TTechHistoryView)

public:
    static constexpr std::int32_t kLeft = 140;
    static constexpr std::int32_t kCentreV = 240;

    TTechHistoryView() = default;
    // Name, picture and history of the technology; the window moved to h 140, centred
    // on v 240.
    void ShowTechnology(std::int16_t tech);
};

// Builds window 2370, shows the technology in it, poses it modally and frees it.
void PoseTechnologyHistory(std::int16_t tech);
