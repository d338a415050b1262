#pragma once
// TDiploDeskPicture: the diplomacy desk (template 8450), on which a human great power
// answers the offers sent to it, and is asked whether to go to war for an ally or a minor.
//
// Each question shows its text on the sheet "shee" with the answer buttons "acce" and
// "reje" and waits inside the call, running the message loop, until one of them is
// pressed. Both buttons are shown at the start of every wait (a mouse release on the desk
// hides them). The wait also ends, as a refusal, when the program quits, the game ends or
// nothing is left that could happen. Code 666 (a network game's waiting state) shows the
// waiting sheet and returns at once.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/Picture.h"
#include "screens/ViewMgr.h"

class TDiploDeskPicture : public TPicture, public IProposalDesk {
    KV_DECLARE_CLASS(TDiploDeskPicture)

public:
    static constexpr std::int16_t kOfferTextList = 10058;
    static constexpr std::int16_t kWaitingTextList = 10050;
    static constexpr std::int16_t kQuestionTextList = 10025;
    static constexpr std::int16_t kWaitingCode = 666;
    static constexpr std::int16_t kButtonSound = 5000;

    TDiploDeskPicture() = default;
    TDiploDeskPicture(const TDiploDeskPicture& other) : TPicture(other) {}
    ~TDiploDeskPicture() override { *fAlive = false; }

    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    bool HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

    bool ShowNextProposal(std::int16_t recipient, std::int16_t proposer, std::int16_t code) override;
    bool AskProposal(std::int16_t power, std::int16_t first, std::int16_t second, std::int16_t kind) override;

    // The texts the desk shows.
    static std::string OfferText(std::int16_t proposer, std::int16_t code);
    static std::string QuestionText(std::int16_t first, std::int16_t second, std::int16_t kind);

    std::int32_t GetAnswer() const { return fAnswer; }

private:
    // The proposal sheet in its place and the waiting sheet away.
    void ShowProposalSheet();
    // Shows both buttons and waits for an answer; true for 'acce'.
    bool WaitForAnswer();

    std::int32_t fAnswer = 0;
    // Cleared when the desk goes: a wait that outlived it stops touching it.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};
