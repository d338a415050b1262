/*
 * Keeps a number beside its decimal text in an edit field, with a lenient parser for reading it
 * back and a strict one for checking the whole text. SetValue updates the number and the text
 * together, GetValue refreshes the number from an open widget, and GetWholeNumber parses the text
 * without storing the result.
 */
#include "framework/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

KV_IMPLEMENT_CLASS(TNumberText, TEditText)

std::int32_t ParseDecimalLong(std::string_view text) {
    std::size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < text.size() && blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The magnitude is gathered in 64 bits and stops growing once past the 32-bit range.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap is 2147483648, so one more step stays far inside 64 bits. It is also the
        // magnitude of the lowest value: "-2147483648" comes out exact, while "2147483648" is
        // lowered to 2147483647 below.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, kLimit - 1));
}

bool ParseWholeInteger(std::string_view text, std::int32_t& out) {
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    // Gathered in 64 bits and capped just past the 32-bit range, so it cannot overflow.
    constexpr std::int64_t kCap = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 2;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap here is 2147483649, one past the largest valid magnitude, so a number that is
        // too long still fails the range test with either sign.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), kCap);
    }
    // Blanks are not skipped after the sign, so "- 5" fails here just as "+" does.
    if (i == digitsStart) return false;
    while (i < text.size() && blank(text[i])) ++i;
    if (i != text.size()) return false;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

void TNumberText::INumberText(TView* superview, Point location, Point size, std::int32_t value, std::int32_t minimum,
                              std::int32_t maximum) {
    IStaticText(superview, location, size, 5, 5, -1, 0);
    fMaxLength = 255;
    SetEnabled(true);
    if (maximum < minimum) std::fputs("Minimum value specified is greater than maximum for TNumberText.\n", stderr);
    fMinimum = minimum;
    fMaximum = maximum;
    SetValue(value, 0);
}

void TNumberText::SetValue(std::int32_t value, int redraw) {
    fNumber = value;
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    SetEditText(text, redraw != 0);
}

bool TNumberText::GetWholeNumber(std::int32_t& out) { return ParseWholeInteger(CurrentText(), out); }

std::int32_t TNumberText::GetValue() {
    // An empty widget reads as 0, which replaces the stored number.
    if (fWidget) fNumber = ParseDecimalLong(fWidget->GetText());
    return fNumber;
}
