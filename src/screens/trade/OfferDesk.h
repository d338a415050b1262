#pragma once
// The offer desk (screen 8500): during the trade phase a human great power still buying a
// commodity is shown each offer of it in turn (who sells, how many units, at what price,
// how much its ships can carry) and accepts some or all of the units or rejects the offer.
// The desk executes the deal and posts the command that resumes the market's resolution
// (not on a network client, whose host resumes it). While other nations' deals are
// resolved the waiting sheet stands in front; a commodity tab opens the trade book.

#include <cstdint>

#include "framework/Picture.h"
#include "screens/ViewMgr.h"

class TOfferDeskPicture : public TPicture, public IOfferDesk {
    KV_DECLARE_CLASS(TOfferDeskPicture)

public:
    static constexpr std::int16_t kDeskPicture = 8530;
    static constexpr std::int16_t kBookPicture = 8815;
    static constexpr std::int16_t kGold = 22;

    TOfferDeskPicture() = default;
    TOfferDeskPicture(const TOfferDeskPicture& other) : TPicture(other) {}

    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The desk, and on an open offer the seller's flag beside the commodity's icon.
    void Draw(const Rect& area) override;
    void FinishCreate(std::int32_t context) override;
    // Hides the answer buttons while they are shown and no offer is open.
    bool HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

    // True when the offer waits for the player's decision.
    bool ShowOffer(std::int16_t buyer, std::int16_t seller, std::int16_t units, std::int32_t price,
                   std::int16_t commodity) override;
    void ShowWaiting() override { ShowOffer(-1, 0, 0, 0, 0); }

    // Executes the offer with the units in "purc" ("reje": none) unless the amount is out
    // of range, which is told and keeps the offer open.
    void Decide(std::int32_t tag);
    void ShowBook(bool shown);

    bool IsDeciding() const { return fDeciding; }
    bool BookShown() const { return fBookShown; }
    std::int16_t UnitsAllowed() const { return fMaximum; }
    std::int16_t OfferedCommodity() const { return fCommodity; }
    // Where the seller's flag stands on the open offer (desk coordinates, 32 x 24).
    static Rect SellerFlagFrame();

private:
    void HideAnswerButtons();

    std::int16_t fBuyer = -1;
    std::int16_t fSeller = 0;
    std::int32_t fPrice = 0;
    std::int16_t fCommodity = 0;
    std::int16_t fUnits = 0;
    std::int16_t fMaximum = 0;
    bool fStopBuying = false;
    bool fCapacitySufficient = true;
    bool fBookShown = false;
    bool fDeciding = false;
};
