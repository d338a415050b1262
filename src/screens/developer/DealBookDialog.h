#pragma once
// The developer's text deal book: for one great power, or for all of them with Shift held,
// the trade notices commodity by commodity, one line each: a purchase, a sale, or an offer
// the partner made (a notice of 0 units). Each commodity with notices gets its icon and a
// heading with its world price; blocks stand 25 pixels a line, one empty line between them.

#include <cstdint>
#include <string>

#include "framework/DialogView.h"

class TDealBookDialog : public TDialogView {
    KV_DECLARE_CLASS(TDealBookDialog)

public:
    static constexpr std::int32_t kLineHeight = 25;

    TDealBookDialog() = default;
    TDealBookDialog(const TDealBookDialog& other) = default;
    // Fills the book of the great power, or the world's book while Shift is held.
    virtual void Fill(std::int16_t country);
    // The book's lines, as Fill lays them out.
    void FillBook(std::int16_t country, bool world);

    // One notice's line; `power` is the book's power, named in front in the world's book.
    static std::string NoticeLine(std::int16_t power, std::int16_t commodity, std::int16_t kind, std::int16_t units,
                                  std::int16_t partner, std::int16_t price, bool world);
};
