#pragma once
// TNumberText: an edit field holding a whole number shown in decimal.
//
// The number has operations of its own, SetValue and GetValue, apart from the on/off value
// every control keeps (TControl::SetValue, which clicks and clusters drive): a number text
// answers a click or event 31 as any control does without its number changing. Their
// redraw flag is an int so that the two stay apart.
//
// The minimum and maximum are kept for the screens that read them; the field itself does
// not apply them.

#include <cstdint>
#include <string_view>

#include "framework/EditText.h"

// The number at the start of the text as the C library's atol reads it (blanks, an
// optional sign, then decimal digits up to the first other character; 0 when there are
// none), except that a number beyond the 32-bit range gives the nearest limit instead of
// overflowing: "12ab" gives 12, thirty nines give 2147483647.
std::int32_t ParseDecimalLong(std::string_view text);
// The whole text as an integer: blanks around an optional sign and decimal digits, within
// the 32-bit range. False (and `out` unchanged) for anything else: "12ab", "", "1 2".
bool ParseWholeInteger(std::string_view text, std::int32_t& out);

#if defined(__GNUC__) // gcc and clang
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
#endif

class TNumberText : public TEditText {
    KV_DECLARE_CLASS(TNumberText)

public:
    TNumberText() = default;
    // The fields without the widget (see TEditText): a clone holds the text as it stands,
    // with the same maximum length, and makes its own widget when it is opened.
    TNumberText(const TNumberText& other) = default;

    // IStaticText(superview, location, size, 5, 5, -1, 0), maximum length 255, enabled;
    // a minimum above the maximum is written to the debug log and both are kept; then
    // SetValue(value, no redraw).
    void INumberText(TView* superview, Point location, Point size, std::int32_t value, std::int32_t minimum,
                     std::int32_t maximum);

    // Stores the number and shows it with "%d" through SetEditText(text, redraw).
    virtual void SetValue(std::int32_t value, int redraw);
    // With a widget, its text read by ParseDecimalLong becomes the number; answers the
    // number.
    virtual std::int32_t GetValue();
    // The text as it stands read by ParseWholeInteger, for a field whose whole text must
    // be a number: false when it is not one.
    bool GetWholeNumber(std::int32_t& out);

    std::int32_t GetMinimum() const { return fMinimum; }
    std::int32_t GetMaximum() const { return fMaximum; }
    void SetMinimum(std::int32_t minimum) { fMinimum = minimum; }
    void SetMaximum(std::int32_t maximum) { fMaximum = maximum; }

protected:
    std::int32_t fNumber = 0;
    std::int32_t fMinimum = 0;
    std::int32_t fMaximum = 0;
};

#if defined(__GNUC__) // gcc and clang
#pragma GCC diagnostic pop
#endif
