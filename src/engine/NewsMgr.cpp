/*
 * Gathers the events of a turn and prints them as a paper of stories for each great power played
 * by a human. The recorders fill fEvents, merging related events into one entry with a bit mask of
 * countries; BuildPapers then matches entries to the records of news.tab by key, copies them into
 * fSlots and empties the list. PaperStories later turns the slots into finished text, so it has
 * stories only after BuildPapers has run. What carries over from turn to turn is fLastPrinted,
 * which steers the general stories away from recent ones; the supplement saves it together with
 * the events still waiting.
 */
#include "engine/NewsMgr.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "services/AssetService.h"
#include "services/Countries.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "services/Text.h"
#include "framework/Random.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Failure.h"

KV_IMPLEMENT_CLASS(TNewsMgr, TObject)

namespace {

// Commodity numbers run from 0 to 22, so each one has its own bit in a 32-bit mask.
constexpr int kCommodities = 23;
// The misses in a row after which a paper takes no more general stories.
constexpr int kGeneralStoryMisses = 4;
// Bounds on the random draws of general stories and of the other great power they name:
// far beyond what a table that holds a printable story needs, so they only end a search
// that could never succeed.
constexpr int64_t kMaxGeneralDraws = 1'000'000;
constexpr int kMaxPowerDraws = 10'000;

bool IsCountry(int32_t id) { return id >= 0 && id < kCountryCount; }
// Great powers take the low numbers of the country table, so a power's number also serves as its
// country number, as in Bit(power).
bool IsGreatPowerId(int32_t id) { return id >= 0 && id < kNewsPowers; }

// The shift is done on an unsigned 1, which keeps bit 31 well defined. The id must lie in 0..31,
// so callers check it first. Bit(3) is 8.
int32_t Bit(int32_t id) { return static_cast<int32_t>(1u << id); }

// In a network game a recorder called here (not for a message that arrived) only sends.
bool SendsInstead(bool fromNetwork) { return !fromNetwork && gSimMgr != nullptr && gSimMgr->IsNetworkGame(); }

NewsArgument Countries(int32_t mask) { return {kNewsArgCountries, mask}; }
// The argument naming one country; none for an id outside the country table.
NewsArgument CountryArgument(int32_t country) {
    return IsCountry(country) ? Countries(Bit(country)) : NewsArgument{};
}

// std::popcount takes unsigned types only, hence the cast.
int CountOf(int32_t mask) { return std::popcount(static_cast<uint32_t>(mask)); }

// The names of the set bits joined as a list: "A", "A and B", "A, B and C".
template <typename Name> std::string JoinNames(int32_t mask, int limit, Name name) {
    // The names are collected first because the joining word depends on which one is last. Mask 11
    // (bits 0, 1 and 3) gives "A, B and D"; mask 0 gives an empty text, and bits from limit
    // upwards are ignored.
    std::vector<std::string> names;
    for (int i = 0; i < limit; ++i)
        if ((static_cast<uint32_t>(mask) >> i) & 1u) names.push_back(name(i));
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

// What value means depends on the kind: a bit mask for countries and commodities, a single number
// for a province or a sea zone. An argument without a kind, a missing map manager or an unknown
// zone gives an empty text rather than a failure.
std::string NewsArgumentText(const NewsArgument& argument) {
    switch (argument.kind) {
    case kNewsArgCountries: return JoinNames(argument.value, kCountryCount, CountryDisplayName);
    case kNewsArgCommodities:
        return JoinNames(argument.value, kCommodities, [](int c) { return GetCommodityName(static_cast<int16_t>(c)); });
    case kNewsArgProvince: {
        std::string name;
        if (gMapMgr != nullptr) gMapMgr->GetProvinceName(argument.value, name);
        return name;
    }
    case kNewsArgSeaZone: {
        std::string name;
        if (const TZone* zone = FindZone(argument.value)) zone->GetName(name);
        return name;
    }
    default: return {};
    }
}

// --- the recorders ------------------------------------------------------------------

void TNewsMgr::RecordTreatyEvent(int16_t kind, int16_t a, int16_t b, bool fromNetwork) {
    // Nothing is stored on this path; the entry is made by a call with fromNetwork set. Without a
    // multiplayer manager the event is dropped.
    if (SendsInstead(fromNetwork)) {
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) multiplayer->SendNewsTreatyEvent(kind, a, b);
        return;
    }
    // A country outside the table has no bit; the shortage and miscellaneous kinds have
    // recorders of their own, and kinds beyond the last are never printed.
    if (!IsCountry(a) || !IsCountry(b) || kind < 0 || kind > kNewsLastEventKind || kind == kNewsShortageKind ||
        kind == kNewsMiscKind)
        return;
    // From kind 5 on, events of one kind and country share an entry; below 5 each event gets its
    // own, and so its own story.
    if (kind >= 5) {
        RecordTwoCountryEvent(kind, a, b);
        return;
    }
    // Kinds 0 and 1 are news for the first country only, kinds 2 to 4 for both. Kind 3 between
    // powers 1 and 2 adds an entry for 1 with mask 4 and one for 2 with mask 2.
    if (IsGreatPowerId(a)) AddEvent({kind, a, Bit(b), 0});
    if (IsGreatPowerId(b) && kind >= 2) AddEvent({kind, b, Bit(a), 0});
}

void TNewsMgr::RecordTwoCountryEvent(int32_t kind, int16_t a, int16_t b) {
    if (IsGreatPowerId(a)) MergeEvent(kind, a, b);
    // A refusal is news for the one who offered; a consulate or an embassy for the one who
    // opened it.
    const bool firstOnly = (kind >= 7 && kind <= 13) || kind == 18 || kind == 20;
    if (IsGreatPowerId(b) && !firstOnly) MergeEvent(kind, b, a);
}

// Keeps one entry for each kind and country and adds the other country's bit to it. Others 2 and
// then 4 give mask 4 + 16 = 20, and a repeated country changes nothing. BuildPaper counts these
// bits to choose between the story for one country and the story for several.
void TNewsMgr::MergeEvent(int32_t kind, int16_t country, int16_t other) {
    for (NewsEvent& event : fEvents) {
        if (event.kind == kind && event.country == country) {
            event.mask |= Bit(other);
            return;
        }
    }
    AddEvent({kind, country, Bit(other), 0});
}

void TNewsMgr::RecordShortageEvent(int16_t power, int16_t country, int16_t commodity, bool fromNetwork) {
    if (SendsInstead(fromNetwork)) {
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr)
            multiplayer->SendNewsShortageEvent(power, country, commodity);
        return;
    }
    if (!IsGreatPowerId(power) || !IsCountry(country) || commodity < 0 || commodity >= kCommodities) return;
    // Here an entry is identified by power and commodity, and the mask gathers the countries. Two
    // countries short of the same commodity make one story, while two commodities make two.
    for (NewsEvent& event : fEvents) {
        if (event.kind == kNewsShortageKind && event.country == power && event.extra == commodity) {
            event.mask |= Bit(country);
            return;
        }
    }
    AddEvent({kNewsShortageKind, power, Bit(country), commodity});
}

void TNewsMgr::RecordMiscEvent(int16_t country, int32_t subKind, bool fromNetwork) {
    if (SendsInstead(fromNetwork)) {
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) multiplayer->SendNewsMiscEvent(country, subKind);
        return;
    }
    // For this kind mask holds the sub-kind as a plain number, not as country bits. The country is
    // not tested against the table because kNewsEveryPaper is also a valid addressee.
    AddEvent({kNewsMiscKind, country, subKind, 0});
}

void TNewsMgr::RecordNewsEvent(int16_t power, const TDiplomacyNewsEvent& event, bool fromNetwork) {
    if (!IsGreatPowerId(power)) return;
    // A power's diplomacy events are kept at the machine that plays it. One played at
    // another machine gets its events from the host, which sends them there; a client
    // leaves them to the host (which refuses a client's news of another's power).
    const IGreatPower* played = GreatPowerAt(power);
    if (SendsInstead(fromNetwork) && played != nullptr && played->IsRemote()) {
        IMultiplayerMgr* multiplayer = Services().multiplayerMgr;
        // SendsInstead was true, so gSimMgr is not null here.
        if (gSimMgr->IsHost() && multiplayer != nullptr) multiplayer->SendNewsEvent(power, event);
        return;
    }
    std::vector<TDiplomacyNewsEvent>& events = fDiplomacyEvents[static_cast<std::size_t>(power)];
    // Once the list is full, later events are dropped and the earlier ones stay.
    if (events.size() < kNewsMostDiplomacyEvents) events.push_back(event);
}

// The limit is also the largest count ReadSupplement accepts, so a list filled through here can be
// loaded again. Events beyond it are dropped; merging into an existing entry still works when the
// list is full.
void TNewsMgr::AddEvent(const NewsEvent& event) {
    if (fEvents.size() < kNewsMostEvents) fEvents.push_back(event);
}

// --- the papers ---------------------------------------------------------------------

bool TNewsMgr::LoadTable(const char* name, std::vector<std::uint8_t>& bytes) { return ReadDataTable(name, bytes); }

// Prints the papers of the turn. The records must be loaded and the print history sized to match
// before any BuildPaper call, and the events may be cleared only after the last one, since all
// papers read the same list.
void TNewsMgr::BuildPapers() {
    std::vector<std::uint8_t> table;
    std::vector<std::uint8_t> texts;
    if (!LoadTable("news.tab", table) || !LoadTable("news.tex", texts)) {
        plat::DebugLog("News: the tables news.tab and news.tex cannot be read; the papers print no stories.\n");
        // If either table fails, the records count as empty. The run still goes on, so the old
        // papers are cleared and the events used up.
        table.clear();
    }
    fRecords.clear();
    for (const NewsRecord& record : ReadNewsTable(table)) {
        if (NewsRecordFits(record, texts)) {
            fRecords.push_back(record);
        } else {
            plat::DebugLog("News: the story of key %d lies outside news.tex and is skipped.\n", record.key);
        }
    }
    for (std::vector<int16_t>& printed : fLastPrinted) {
        // The history is indexed by position in fRecords, so one of another length no longer
        // matches and starts again at 0, which ranks every story as printed longest ago.
        if (printed.size() != fRecords.size()) printed.assign(fRecords.size(), 0);
    }
    // Clears the slots of every power, including those that get no paper this time.
    fSlots.fill(NewsSlot{});

    const int16_t turn = gSimMgr != nullptr ? gSimMgr->TurnNumber() : 0;
    const int16_t year = gSimMgr != nullptr ? gSimMgr->fYear : 0;
    for (int16_t power = 0; power < kNewsPowers; ++power) {
        const IGreatPower* country = GreatPowerAt(power);
        if (country != nullptr && country->IsHuman()) BuildPaper(power, turn, year);
    }
    // The slots hold copies of their records, so the table can go. Events that found no free slot
    // go as well and are not carried into the next turn.
    fRecords.clear();
    fEvents.clear();
}

// Returns the first record with the key, or null. The pointer leads into fRecords and is good only
// until that list changes.
const NewsRecord* TNewsMgr::FindRecord(int32_t key) const {
    const auto found =
        std::find_if(fRecords.begin(), fRecords.end(), [key](const NewsRecord& r) { return r.key == key; });
    return found != fRecords.end() ? &*found : nullptr;
}

// Stories fill the page row by row, while the slots are stored column by column. With three
// columns, for example, the fifth story (placed = 4) goes to column 1, row 1. A full page refuses
// the story and leaves placed unchanged.
bool TNewsMgr::Place(int16_t power, int& placed, const NewsSlot& story) {
    if (placed >= kNewsStoriesPerPaper) return false;
    const int column = placed % kNewsColumns;
    const int row = placed / kNewsColumns;
    fSlots[static_cast<std::size_t>(power * kNewsStoriesPerPaper + column * kNewsRows + row)] = story;
    ++placed;
    return true;
}

// The order of the steps is the order of importance: Place refuses stories once the page is full,
// so an earlier step can crowd out a later one.
void TNewsMgr::BuildPaper(int16_t power, int16_t turn, int16_t year) {
    int placed = 0;
    // Places the story of the key with its arguments, when news.tab has it.
    auto place = [&](int64_t key, std::array<NewsArgument, kNewsArguments> arguments, bool small) {
        // Keys are worked out in 64 bits and tested before the cast, so an extreme sub-kind cannot
        // wrap round to the key of another story. A key without a record takes no slot.
        if (key < std::numeric_limits<int32_t>::min() || key > std::numeric_limits<int32_t>::max()) return;
        const NewsRecord* record = FindRecord(static_cast<int32_t>(key));
        if (record == nullptr) return;
        NewsSlot story;
        story.arguments = arguments;
        story.record = *record;
        story.smallHeadline = small;
        Place(power, placed, story);
    };

    // 1. Wars, treaties, refusals and contacts, by kind.
    for (int32_t kind = 0; kind <= kNewsLastEventKind; ++kind) {
        if (kind >= 14 && kind <= 17) continue;
        for (const NewsEvent& event : fEvents) {
            if (event.kind != kind || event.country != power) continue;
            // From kind 5 on, a mask with several countries uses the next key down: kind 7 gives
            // -107 for one country and -108 for two or more. Kinds 0 to 4 use the first form only,
            // so kind 3 gives -103.
            const int64_t key = kind < 5 || CountOf(event.mask) <= 1 ? -100 - kind : -101 - kind;
            place(key, {Countries(Bit(power)), Countries(event.mask)}, false);
        }
    }
    // 2. Shortages: the commodity and the countries short of it.
    for (const NewsEvent& event : fEvents) {
        if (event.kind != kNewsShortageKind || event.country != power) continue;
        // A loaded event's extra has not been range-checked, so it is tested here before it
        // becomes a shift count. Outside 0..22 the commodity's name stays empty.
        const NewsArgument commodity =
            event.extra >= 0 && event.extra < kCommodities ? NewsArgument{kNewsArgCommodities, Bit(event.extra)}
                                                           : NewsArgument{};
        place(CountOf(event.mask) <= 1 ? -20 : -21, {commodity, Countries(event.mask)}, false);
    }
    // 3. One battle, chosen at random among the stored reports.
    if (const IArmyMgr* army = Services().armyMgr) {
        const int32_t reports = army->BattleReportCount();
        TBattleReportNews report;
        // Reports are numbered from 1: with 5 reports a draw of 12 gives 12 % 5 + 1 = 3. Testing
        // reports first avoids a division by zero and draws no random number when there was no
        // battle. Each paper makes its own draw.
        if (reports > 0 && army->BattleReportAt(GameRandom() % reports + 1, report)) {
            const bool naval = report.navalKind != 0;
            const NewsArgument site{naval ? kNewsArgSeaZone : kNewsArgProvince, report.site};
            const int32_t key = naval ? (report.navalKind == 1 ? -27 : -28) : (report.landFlag ? -25 : -26);
            place(key, {site, CountryArgument(report.firstCountry), CountryArgument(report.secondCountry)}, false);
        }
    }
    // 4. Miscellaneous news: this paper's own, then every paper's.
    for (const int32_t country : {static_cast<int32_t>(power), static_cast<int32_t>(kNewsEveryPaper)}) {
        for (const NewsEvent& event : fEvents) {
            if (event.kind != kNewsMiscKind || event.country != country) continue;
            // The mask is the sub-kind, so sub-kind 7 looks for key -1007.
            place(-1000 - int64_t{event.mask}, {CountryArgument(event.country)}, false);
        }
    }
    // 5. The diplomacy events have had their turn.
    fDiplomacyEvents[static_cast<std::size_t>(power)].clear();
    // 6. General stories in what is left.
    AddGeneralStories(power, turn, year, placed);
}

// Fills the remaining slots with stories whose key is not negative, favouring those this power has
// not seen for longest. The order is fixed before the first draw; printed changes during the loop,
// which is how a story already used this turn is recognised.
void TNewsMgr::AddGeneralStories(int16_t power, int16_t turn, int16_t year, int& placed) {
    const int64_t count = static_cast<int64_t>(fRecords.size());
    // Without a story this year may print, no draw could ever place one.
    const auto printable = [year](const NewsRecord& r) { return NewsKeyPrintsInYear(r.key, year); };
    if (placed >= kNewsStoriesPerPaper || std::none_of(fRecords.begin(), fRecords.end(), printable)) return;
    std::vector<int16_t>& printed = fLastPrinted[static_cast<std::size_t>(power)];
    std::vector<std::size_t> order(fRecords.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The story printed longest ago comes first; the stable sort keeps stories of the same turn in
    // table order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return printed[x] < printed[y]; });

    // Found once beforehand, so that a lone power does not use up kMaxPowerDraws draws for each
    // story.
    const bool otherPowerExists = [power] {
        for (int q = 0; q < kNewsPowers; ++q)
            if (q != power && GreatPowerAt(q) != nullptr) return true;
        return false;
    }();
    int misses = 0;
    for (int64_t draws = 0; placed < kNewsStoriesPerPaper && misses < kGeneralStoryMisses && draws < kMaxGeneralDraws;
         ++draws) {
        // Taking the smaller of two draws favours the front of the order. With 10 records,
        // position 0 comes up in 19 of 100 cases and position 9 in 1 of 100. The early return
        // above ensures that count is not 0.
        const int64_t first = GameRandom() % count;
        const int64_t second = GameRandom() % count;
        const std::size_t index = order[static_cast<std::size_t>(std::min(first, second))];
        const NewsRecord& record = fRecords[index];
        // Negative keys belong to the event stories. Such a draw is repeated without counting as a
        // miss, as is one whose year does not fit.
        if (record.key < 0) continue;
        // Only a story this power has already had this turn counts as a miss. Four of them in a
        // row end the search, and a placed story sets the count back to 0.
        if (printed[index] == turn) {
            ++misses;
            continue;
        }
        if (!NewsKeyPrintsInYear(record.key, year)) continue;

        NewsArgument other;
        for (int n = 0; otherPowerExists && n < kMaxPowerDraws; ++n) {
            const int q = GameRandom() % kNewsPowers;
            if (q != power && GreatPowerAt(q) != nullptr) {
                other = Countries(Bit(q));
                break;
            }
        }
        NewsSlot story;
        story.arguments = {Countries(Bit(power)), other};
        story.record = record;
        story.smallHeadline = true;
        Place(power, placed, story);
        printed[index] = turn;
        misses = 0;
    }
}

// --- the page -------------------------------------------------------------------------

const NewsSlot& TNewsMgr::Slot(int power, int column, int row) const {
    // The empty slot is static so that the returned reference stays valid for places off the page.
    static const NewsSlot kEmpty;
    if (!IsGreatPowerId(power) || column < 0 || column >= kNewsColumns || row < 0 || row >= kNewsRows) return kEmpty;
    return fSlots[static_cast<std::size_t>(power * kNewsStoriesPerPaper + column * kNewsRows + row)];
}

// Returns false and leaves the story untouched when the slot is empty or a text cannot be found.
bool TNewsMgr::StoryTexts(const NewsSlot& slot, std::span<const std::uint8_t> texts, NewsStory& story) {
    if (slot.Empty()) return false;
    const auto headline = NewsText(texts, slot.record.headlineOffset, slot.record.headlineLength);
    const auto body = NewsText(texts, slot.record.bodyOffset, slot.record.bodyLength);
    if (!headline || !body) return false;
    std::array<std::string, kNewsArguments> arguments;
    std::array<std::string_view, kNewsArguments> views;
    for (int i = 0; i < kNewsArguments; ++i) {
        arguments[static_cast<std::size_t>(i)] = NewsArgumentText(slot.arguments[static_cast<std::size_t>(i)]);
        views[static_cast<std::size_t>(i)] = arguments[static_cast<std::size_t>(i)];
    }
    // The body is expanded before the headline step below, which may turn the arguments into
    // capitals in place; the other way round, the body would show the capitals too.
    story.body = ExpandTextTemplate(*body, views);
    // A headline set in capitals sets the names in it in capitals too (in place: the views
    // see the same characters).
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    if (std::none_of(headline->begin(), headline->end(), lower))
        for (std::string& argument : arguments)
            std::transform(argument.begin(), argument.end(), argument.begin(),
                           [&](char c) { return lower(c) ? static_cast<char>(c - 'a' + 'A') : c; });
    story.headline = ExpandTextTemplate(*headline, views);
    story.smallHeadline = slot.smallHeadline;
    return true;
}

// The slots hold only offsets into news.tex, so the texts are read again on each call. The result
// has one entry for every place on the page, in the slots' column order; places without a story
// keep an empty entry, so positions do not shift.
std::vector<NewsStory> TNewsMgr::PaperStories(int power) {
    std::vector<std::uint8_t> texts;
    LoadTable("news.tex", texts);
    std::vector<NewsStory> stories(kNewsStoriesPerPaper);
    for (int column = 0; column < kNewsColumns; ++column)
        for (int row = 0; row < kNewsRows; ++row)
            StoryTexts(Slot(power, column, row), texts, stories[static_cast<std::size_t>(column * kNewsRows + row)]);
    return stories;
}

void TNewsMgr::WriteSupplement(TStream& stream) {
    WriteSupplementPart(stream, [this](TStream& part) {
        for (const std::vector<int16_t>& printed : fLastPrinted) {
            // Capped at the bound ReadSupplement enforces, so the written count is never refused
            // on loading.
            const auto count = static_cast<int32_t>(std::min<std::size_t>(printed.size(), kMaxNewsRecordTurns));
            part.WriteLong(count);
            for (int32_t i = 0; i < count; ++i) part.WriteShort(printed[static_cast<std::size_t>(i)]);
        }
        part.WriteLong(static_cast<int32_t>(fEvents.size()));
        for (const NewsEvent& event : fEvents) {
            part.WriteLong(event.kind);
            part.WriteLong(event.country);
            part.WriteLong(event.mask);
            part.WriteLong(event.extra);
        }
    });
}

// Everything is read into local lists and moved into the manager only at the end, so a refused
// record leaves the history and the events as they were.
void TNewsMgr::ReadSupplement(TStream& stream) {
    ReadSupplementPart(stream, [this](TStream& part) {
        std::array<std::vector<int16_t>, kNewsPowers> read;
        for (std::vector<int16_t>& printed : read) {
            const int32_t count = part.ReadLong();
            // Tested before reserve, so a damaged count cannot ask for a huge amount of memory.
            if (count < 0 || count > kMaxNewsRecordTurns) KV_STREAM_FAILURE(kStreamParameterError);
            printed.reserve(static_cast<std::size_t>(count));
            for (int32_t i = 0; i < count; ++i) {
                const int16_t turn = part.ReadShort();
                if (turn < 0) KV_STREAM_FAILURE(kStreamParameterError);
                printed.push_back(turn);
            }
        }
        std::optional<std::vector<NewsEvent>> events;
        // The event list is optional: a record that ends after the turn lists is accepted and
        // leaves fEvents alone.
        if (SupplementHasMore(part)) {
            const int32_t count = part.ReadLong();
            if (count < 0 || static_cast<std::size_t>(count) > kNewsMostEvents) KV_STREAM_FAILURE(kStreamParameterError);
            events.emplace();
            for (int32_t i = 0; i < count; ++i) {
                NewsEvent event;
                event.kind = part.ReadLong();
                event.country = part.ReadLong();
                event.mask = part.ReadLong();
                event.extra = part.ReadLong();
                // Besides real countries, the two special values kNewsNoCountry and
                // kNewsEveryPaper are accepted. The mask and extra are taken as they come.
                const bool countryKnown = (event.country >= 0 && event.country < kCountryCount) ||
                                          event.country == kNewsNoCountry || event.country == kNewsEveryPaper;
                if (event.kind < 0 || event.kind > kNewsLastEventKind || !countryKnown) {
                    KV_STREAM_FAILURE(kStreamParameterError);
                }
                events->push_back(event);
            }
        }
        fLastPrinted = std::move(read);
        if (events) fEvents = std::move(*events);
    });
}

const std::vector<TDiplomacyNewsEvent>& TNewsMgr::DiplomacyEvents(int power) const {
    static const std::vector<TDiplomacyNewsEvent> kNone;
    return IsGreatPowerId(power) ? fDiplomacyEvents[static_cast<std::size_t>(power)] : kNone;
}

// Answers 0 for an unknown power or record, the same as for a story not yet printed. The index is
// a position in the table as last loaded, not a story key.
int16_t TNewsMgr::LastPrinted(int power, int record) const {
    if (!IsGreatPowerId(power)) return 0;
    const std::vector<int16_t>& printed = fLastPrinted[static_cast<std::size_t>(power)];
    const auto index = static_cast<std::size_t>(record);
    return record >= 0 && index < printed.size() ? printed[index] : 0;
}
