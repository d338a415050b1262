/*
 * Puts offers and war questions to the player and turns the pressed button into a yes or no.
 * ShowNextProposal and AskProposal build a text, bring the proposal sheet into its place and end
 * in WaitForAnswer, which runs the message loop inside the call. While that loop runs, DoEvent
 * stores the id of the pressed button in fAnswer, the value that ends the wait. The desk can be
 * destroyed during the wait, so the loop looks at a shared flag before it reads that field.
 */
#include "screens/diplomacy/DiploDesk.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/SimMgr.h"
#include "framework/Application.h"
#include "framework/Failure.h"
#include "framework/PictureButton.h"
#include "framework/StaticText.h"
#include "port/plat/Platform.h"
#include "screens/ViewHelpers.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TDiploDeskPicture, TPicture)

namespace {

constexpr std::int32_t kAccept = MakeId("acce");
constexpr std::int32_t kReject = MakeId("reje");
constexpr Point kSheetPlace{55, 105};
// The sound of the accept and reject buttons.
constexpr std::int16_t kAnswerSound = 5000;
constexpr Point kAway{2000, 2000};

// The views borrow the strings in names, which live until the caller's full expression ends, so
// the expansion has to happen here and the views must not be kept.
std::string Fill(const std::string& text, std::initializer_list<std::string> names) {
    std::vector<std::string_view> args(names.begin(), names.end());
    return ExpandTextTemplate(text, std::span<const std::string_view>(args));
}

} // namespace

// Codes 301 to 304 take entries 0 to 3 of the offer list, so 303 gives entry 2; 306 shares entry 0
// with 301 but supplies the name twice. Other codes, the waiting code aside, give an empty text.
std::string TDiploDeskPicture::OfferText(std::int16_t proposer, std::int16_t code) {
    const std::string name = CountryDisplayName(proposer);
    if (code >= 301 && code <= 304) return Fill(GetGameString(kOfferTextList, static_cast<std::int16_t>(code - 301)), {name});
    if (code == 306) return Fill(GetGameString(kOfferTextList, 0), {name, name});
    if (code == kWaitingCode) return GetGameString(kWaitingTextList, 0);
    return {};
}

// The names are passed in the order in which the chosen entry uses them, so a changed entry needs
// its list changed too. Kinds other than 10, 20 and 11 fall to entry 2.
std::string TDiploDeskPicture::QuestionText(std::int16_t first, std::int16_t second, std::int16_t kind) {
    const std::string a = CountryDisplayName(first);
    const std::string b = CountryDisplayName(second);
    switch (kind) {
    case 10: return Fill(GetGameString(kQuestionTextList, 0), {b, a, b});
    case 20: return Fill(GetGameString(kQuestionTextList, 1), {b, a, a, b});
    case 11: return Fill(GetGameString(kQuestionTextList, 3), {a, b, a, a});
    default: return Fill(GetGameString(kQuestionTextList, 2), {b, a, b, a});
    }
}

void TDiploDeskPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Storing the id is what ends WaitForAnswer, whose loop runs until fAnswer is no longer 0.
    if (eventNumber == 10 && source && (source->GetId() == kAccept || source->GetId() == kReject))
        fAnswer = source->GetId();
    TPicture::DoEvent(eventNumber, source, data);
}

bool TDiploDeskPicture::HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    for (const std::int32_t tag : {kAccept, kReject})
        if (TView* button = FindSubView(tag)) button->SetShown(false, true);
    return TPicture::HandleMouseUp(point, event, a, b);
}

bool TDiploDeskPicture::ShowNextProposal(std::int16_t, std::int16_t proposer, std::int16_t code) {
    TView* accept = FindSubView(kAccept);
    TView* reject = FindSubView(kReject);
    if (!accept || !reject) {
        KV_NIL_POINTER();
        return false;
    }
    for (TView* button : {accept, reject})
        if (auto* picture = dynamic_cast<TPictureButton*>(button)) picture->SetClickSound(kAnswerSound);
    const std::string text = OfferText(proposer, code);
    TView* sheet = FindSubView(MakeId("shee"));
    TView* waiting = FindSubView(MakeId("wait"));
    // This branch leaves fAnswer as it was and skips the loop, so its false means that nothing was
    // accepted, not that an offer was refused.
    if (code == kWaitingCode) {
        TView* note = waiting ? waiting->FindSubView(MakeId("text")) : nullptr;
        SetStaticText(note, 0, 12, 0, 1, nullptr);
        if (sheet) sheet->SetLocation(kAway, false);
        if (waiting) waiting->SetLocation(kSheetPlace, true);
        if (auto* t = dynamic_cast<TStaticText*>(note)) t->SetText(text, true);
        return false;
    }
    TView* prop = FindSubView(MakeId("prop"));
    SetStaticText(prop, 0, 12, 4, 1, nullptr);
    ShowProposalSheet();
    if (auto* t = dynamic_cast<TStaticText*>(prop)) t->SetText(text, true);
    return WaitForAnswer();
}

void TDiploDeskPicture::ShowProposalSheet() {
    if (TView* waiting = FindSubView(MakeId("wait"))) waiting->SetLocation(kAway, false);
    if (TView* sheet = FindSubView(MakeId("shee"))) sheet->SetLocation(kSheetPlace, true);
}

bool TDiploDeskPicture::AskProposal(std::int16_t, std::int16_t first, std::int16_t second, std::int16_t kind) {
    TView* prop = FindSubView(MakeId("prop"));
    if (!FindSubView(kAccept) || !FindSubView(kReject) || !prop) {
        KV_NIL_POINTER();
        return false;
    }
    SetStaticText(prop, 0, 12, 0, 1, nullptr);
    // The waiting sheet may stand in the proposal sheet's place (the desk shown again for a
    // war declared puts it up): the question needs the sheet with its buttons.
    ShowProposalSheet();
    if (auto* t = dynamic_cast<TStaticText*>(prop)) t->SetText(QuestionText(first, second, kind), true);
    return WaitForAnswer();
}

bool TDiploDeskPicture::WaitForAnswer() {
    // A mouse release on the desk hides the buttons: every wait shows them again.
    for (const std::int32_t tag : {kAccept, kReject})
        if (TView* button = FindSubView(tag)) button->SetShown(true, true);
    // Cleared before the loop starts, or the id left by an earlier question would end this wait at
    // once.
    fAnswer = 0;
    // The desk may be freed while the loop runs (the game ends): watch the game, not this.
    TSimMgr* const game = gSimMgr;
    // This copy of the shared pointer keeps the flag itself readable after the desk's destructor
    // has set it to false.
    const std::shared_ptr<bool> alive = fAlive;
    const auto gone = [&] { return !*alive || gSimMgr != game || (game && game->IsEnding()); };
    // Ends on the answer, or when quitting or nothing is left that could happen.
    PumpMessagesUntil([&] { return gone() || fAnswer != 0; });
    // The order matters here as in the loop: fAnswer lies in the desk and may be read only once
    // gone() has said no.
    return !gone() && fAnswer == kAccept;
}
