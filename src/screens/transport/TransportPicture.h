#pragma once
// A row of the transport screen: one commodity's allotment of rail transport against the
// supply that the rail network brings in, drawn as a band in a 113-pixel well, with the
// figures "allotted  /  supply" in its "text" view and two steppers that change the
// allotment in the local great power. The row tagged "tota" shows the capacity in use
// against the whole capacity and has no steppers.
//
// The "cott" row carries cotton and wool together and the "fish" row fish and livestock:
// a change of such a row is shared out between its two commodities.

#include <cstdint>

#include "framework/Picture.h"

class TGreatPower;

class TTransportPicture : public TPicture {
    KV_DECLARE_CLASS(TTransportPicture)

public:
    static constexpr std::int16_t kBarWidth = 113;
    static constexpr std::int16_t kLeftColumnBarX = 97;
    static constexpr std::int16_t kRightColumnBarX = 93;
    static constexpr std::int16_t kFullColour = 52;
    static constexpr std::int16_t kPartColour = 51;
    static constexpr std::int16_t kWellColour = 59;

    TTransportPicture() = default;
    TTransportPicture(const TTransportPicture& other) = default;

    // Steps 100 (one more) and 101 (one less) from the row's steppers, then the
    // control's own handling.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The row's picture, then DrawRow.
    void Draw(const Rect& area) override;
    // The band, the mark, the figures and, for gems and gold, the money value; every row
    // but the total also refreshes the total's use of the capacity.
    virtual void DrawRow();

    // The band's width in pixels for `amount` units of `maximum`: the 113 pixels shared
    // out, the first 113 mod maximum units one pixel wider. Empty without a maximum; never
    // wider than the well.
    static std::int16_t BandWidth(std::int16_t amount, std::int16_t maximum);
    // The well's left edge: 93 for a row standing more than 200 pixels from its
    // superview's left edge, else 97.
    std::int16_t BarLeft() const;
    bool IsTotalRow() const;

    // The row's allotment and supply as the power holds them (cotton with wool, fish with
    // livestock).
    std::int16_t CurrentAmount(const TGreatPower& power) const;
    std::int16_t CurrentSupply(const TGreatPower& power) const;
    // Stores `amount` as the row's allotment in the power, shared out for the cotton and
    // fish rows.
    void StoreAmount(TGreatPower& power, std::int16_t amount) const;

    std::int16_t fColor = 58;
    std::int16_t fKind = 0;
    std::int16_t fAmount = 0;
    std::int16_t fMaximum = 0;
    std::int16_t fMark = -1;
};
