/*
 * Builds display texts from numbers, templates and string lists. Both template forms run through
 * Expand, which walks the template once and asks a callback for each argument, so they differ only
 * in where argument text comes from: the caller's views or the installed string source. The notice
 * builder combines the commodity lookup and money formatting with fixed English sentences.
 */
#include "services/Text.h"

#include "services/LanguageMgr.h"
#include "services/StringSource.h"

#include <cstdlib>

namespace {

std::string Decimal(int64_t value) { return std::to_string(value); }

// True when the character after a marker's digit asks for a grammatical form.
bool SelectsForm(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x7A && u <= 0x7F;
}

// The expansion shared by the text and list forms. `argument(n)` gives the text of
// argument n (1 to 9, or 0 / beyond the arguments for an empty text); it is called only
// when a marker asks for it.
template <typename ArgumentFn>
std::string Expand(std::string_view templ, ArgumentFn&& argument) {
    std::string result;
    result.reserve(templ.size());
    size_t i = 0;
    while (i < templ.size()) {
        const char c = templ[i++];
        if (c != '[') {
            result += c;
            continue;
        }
        // Stops at the first digit or at the ']', so a second '[' inside a marker is dropped like
        // other characters.
        while (i < templ.size() && templ[i] != ']' && (templ[i] < '0' || templ[i] > '9')) {
            ++i;
        }
        if (i < templ.size() && templ[i] != ']') {
            const int n = templ[i++] - '0';
            std::string text = argument(n);
            // Without a word table the argument goes in unchanged, and the form character is still
            // dropped by the loop below.
            if (i < templ.size() && SelectsForm(templ[i]) && gLanguageMgr != nullptr) {
                text = gLanguageMgr->MakePhrase(text, templ[i]);
            }
            // The inserted text is not scanned again, so a '[' in an argument appears as it is.
            result += text;
            // Later digits are skipped too: "[12]" inserts argument 1 and drops the 2.
            while (i < templ.size() && templ[i] != ']') {
                ++i;
            }
        }
        ++i; // past the ']' (or past the end, which ends the walk)
    }
    return result;
}

} // namespace

std::string FormatMoney(int32_t amount) {
    // Widened first because the magnitude of the lowest int32_t, 2147483648, does not fit in 32
    // bits.
    const std::string digits = Decimal(std::llabs(int64_t{amount}));
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 1234567 gets commas before i = 1 (6 left) and i = 4 (3
        // left). The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return (amount < 0 ? "-$" : "$") + grouped;
}

std::string FormatOrdinal(int32_t number) {
    const int64_t magnitude = std::llabs(int64_t{number});
    const char* suffix = "th";
    // 11 to 13 keep "th" in every hundred: 111 leaves 11 and skips the switch, while 121 leaves 21
    // and gets "st" from its last digit.
    if (magnitude % 100 < 11 || magnitude % 100 > 13) {
        switch (magnitude % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return Decimal(number) + suffix;
}

std::string ExpandTextTemplate(std::string_view templ, std::span<const std::string_view> args) {
    return Expand(templ, [&](int n) {
        return n >= 1 && static_cast<size_t>(n) <= args.size() ? std::string(args[n - 1])
                                                               : std::string();
    });
}

std::string ExpandTextTemplate(std::string_view templ,
                               std::initializer_list<std::string_view> args) {
    return ExpandTextTemplate(templ, std::span(args.begin(), args.size()));
}

std::string ExpandListTemplate(int16_t list, int16_t entry, std::span<const StringRef> args) {
    // The temporary template string lives until the full return expression ends, so the view
    // Expand walks stays valid throughout.
    return Expand(GetGameString(list, entry), [&](int n) {
        return n >= 1 && static_cast<size_t>(n) <= args.size()
                   ? GetGameString(args[n - 1].list, args[n - 1].entry)
                   : std::string();
    });
}

std::string ExpandListTemplate(int16_t list, int16_t entry, std::initializer_list<StringRef> args) {
    return ExpandListTemplate(list, entry, std::span(args.begin(), args.size()));
}

std::string GetSeasonName(int16_t season) { return GetGameString(kSeasonNameList, season); }

std::string GetCommodityName(int16_t commodity) {
    return GetGameString(kCommodityNameList, commodity);
}

std::string BuildDiplomacyNotice(int16_t code, std::string_view countryName) {
    const std::string name(countryName);
    // The sign carries the answer and the magnitude the kind: -302 is a rejected alliance, 302 an
    // accepted one. Shortages, war and grants read the same with either sign.
    const bool accepted = code >= 0;
    const int kind = std::abs(int{code});
    switch (kind) {
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        // The kind doubles as the entry in the commodity name list.
        return "Shortage of " + GetCommodityName(static_cast<int16_t>(kind)) + " in " + name + ".";
    case 301:
        return accepted ? "Our power grows! " + name + " has accepted our invitation to join our Empire!"
                        : name + " has rejected our invitation to join our Empire!";
    case 302:
        return name + (accepted ? " has accepted our offer of an alliance"
                                : " has rejected our offer of an alliance");
    case 303:
        return name + (accepted ? " has accepted our offer of a non-aggression pact"
                                : " has rejected our offer of a non-aggression pact");
    case 304:
        return name + (accepted ? " has accepted our offer of a peace treaty."
                                : " has rejected our offer of a peace treaty.");
    case 305:
        return "War! " + name + " declares war on us!";
    case 1000:
    case 3000:
    case 5000:
    case 10000:
        // The kind is also the amount, so 5000 reads "$5,000".
        return name + " grants us " + FormatMoney(kind) + ".";
    default:
        return "TViewMgr::ShowDiplomacyNotices: " + name + " policy Num = " + Decimal(kind);
    }
}
