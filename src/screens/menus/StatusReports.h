#pragma once
// The comparisons of the great powers.
//
// TStatusPicture is the status report screen (4300): ten tabs choose a statistic, and the
// great powers still in the game are ranked by it, each with its flag, name and a bar in
// its colour, longest first. Bars of tabs 1..9 are scaled so that the longest is at most
// 400 pixels.
//
// TStatusButton is a tab of a window of world reports: a press removes what the last press
// put up and puts up its own report: a panel of text lines over the window ("Int$",
// "Rail", "Arms", "Mcap", and the local ruler's ministers' competence rankings "WinD",
// "WinF", "WinI"; pressed again, the panel goes), or a window of its own ("Book",
// "Expo": opened beside; "relG", "relM", "treG", "treM": posed). "Clos" closes the
// button's window and "Tran" dismisses it. gStatusReportWindow is the window "Book" or
// "Expo" opened, cleared when that window goes whoever closes it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Control.h"
#include "framework/Picture.h"

class TWindow;

class TStatusPicture : public TPicture {
    KV_DECLARE_CLASS(TStatusPicture)

public:
    static constexpr int kTabs = 10;
    static constexpr std::int16_t kTextList = 10071;
    static constexpr std::int16_t kFirstTitleEntry = 8;
    static constexpr std::int16_t kFirstFlagPicture = 4311;
    static constexpr std::int16_t kTabSound = 5104;
    static constexpr std::int32_t kMaxBar = 400;

    TStatusPicture() = default;
    TStatusPicture(const TStatusPicture& other) = default;

    // One flag per great power in the game, the tabs' help, tab 0 ranked.
    void FinishCreate(std::int32_t context) override;
    // A click on another tab chooses it; every event then goes on.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The picture, the tab's title, and per rank the name and the bar.
    void Draw(const Rect& area) override;

    // The tab's value of each great power (-1: not in the game), in power order.
    static std::array<std::int32_t, 7> Values(int tab);
    // Ranks the values (longest first, empty ranks last) and scales tabs 1..9.
    void Rank(const std::array<std::int32_t, 7>& values);
    void ChooseTab(int tab);

    std::int32_t fTab = -1;
    std::array<std::int32_t, 7> fBarValues{};
    std::array<std::int16_t, 7> fRankedPowers{-1, -1, -1, -1, -1, -1, -1};
};

class TStatusButton : public TButton {
    KV_DECLARE_CLASS(TStatusButton)

public:
    TStatusButton() = default;
    TStatusButton(const TStatusButton& other) = default;

    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // The report kind of a tag (0 for none).
    static std::int32_t KindOf(std::int32_t tag);
    // A text of a report panel, placed in the panel.
    struct PanelText {
        std::string text;
        Point at;
        Point size;
    };
    // The texts of a panel report (title first); none for a tag that has no panel.
    static std::vector<PanelText> PanelTexts(std::int32_t tag);
    // The competence ranking of the local great power's minister of a kind (TMinisterKind):
    // its verdict, the header and a line per great power still independent.
    static std::vector<PanelText> CompetenceTexts(std::int16_t ministerKind);

private:
    void RemoveShowing();
    void ShowPanel(std::int32_t tag);
};

extern TWindow* gStatusReportWindow;
extern std::int32_t gStatusReportKind;
// Makes `window` the report window: it is forgotten when it goes.
void SetStatusReportWindow(TWindow* window);
