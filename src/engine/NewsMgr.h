#pragma once
// TNewsMgr: the newspaper. During a turn the game records news events (wars, treaties,
// refusals, contacts, shortages, new technologies, the opening news of a game); at the
// newspaper phase BuildPapers turns them into the stories of every human-run great power's
// paper, by looking up the story records of news.tab (engine/NewsTables.h), and fills the
// rest of each paper with general stories drawn at random, favouring those that power's
// paper printed least recently.
//
// A paper is nine stories in three columns of three, filled across: row 0 of columns 0, 1
// and 2, then row 1, then row 2. Each story is a copy of its news.tab record, up to four
// arguments (the texts of its markers [1] to [4]) and a small-headline flag (general
// stories). The page's texts are made from news.tex when the paper is shown (StoryTexts).
//
// The saved record is empty: no event, list or story survives a save. The turn's events
// waiting for the next papers and the turns in which each paper last printed each general
// story go in the saved game's supplement, since they decide which stories the next papers
// print and draw (and so the game's random numbers): a loaded game prints what the game that
// was saved would have printed. (Rebuilding the countries of a loaded game records the two
// opening events; the supplement's events take their place.)

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/NewsTables.h"
#include "services/Services.h"
#include "services/SupplementedRecord.h"
#include "framework/Object.h"

inline constexpr int kNewsPowers = 7;
inline constexpr int kNewsStoriesPerPaper = 9;
inline constexpr int kNewsColumns = 3;
inline constexpr int kNewsRows = 3;
inline constexpr int kNewsSlotCount = kNewsPowers * kNewsStoriesPerPaper; // 63
inline constexpr int kNewsArguments = 4;
// The most events a turn keeps, and diplomacy events per great power: far more than a turn
// makes (its papers print nine stories each); what comes past them is dropped.
inline constexpr std::size_t kNewsMostEvents = 4096;
inline constexpr std::size_t kNewsMostDiplomacyEvents = 256;

// The country of a miscellaneous event that every paper prints, and of one naming nobody.
inline constexpr int16_t kNewsEveryPaper = 999;
inline constexpr int16_t kNewsNoCountry = -1;
// The most news.tab records a saved game may keep a paper's turns for.
inline constexpr int32_t kMaxNewsRecordTurns = 32767;

// Event kinds: 0 war declared (on the mask), 1 war suffered (from the mask); 2 peace, 3
// the empire (or joining its war), 4 alliance, 5 non-aggression; 7, 9, 11, 13 an offer of
// peace, the empire, an alliance, non-aggression refused; 15 a shortage; 17 miscellaneous;
// 18 a consulate, 20 an embassy opened.
inline constexpr int32_t kNewsShortageKind = 15;
inline constexpr int32_t kNewsMiscKind = 17;
inline constexpr int32_t kNewsLastEventKind = 20;

// Miscellaneous sub-kinds: the two opening stories of a game, a developer disbanded, and
// a technology released (kNewsTechSubKind + its id).
inline constexpr int32_t kNewsDeveloperDisbanded = 0;
inline constexpr int32_t kNewsOpeningFirst = 1;
inline constexpr int32_t kNewsOpeningSecond = 2;
inline constexpr int32_t kNewsTechSubKind = 100;

// One news event of the turn.
struct NewsEvent {
    int32_t kind = 0;
    int32_t country = kNewsNoCountry; // whose paper prints it; kNewsEveryPaper for all
    int32_t mask = 0;                 // bit c for country c; a miscellaneous event's sub-kind
    int32_t extra = 0;                // the commodity of a shortage

    bool operator==(const NewsEvent&) const = default;
};

enum NewsArgumentKind : int32_t {
    kNewsArgNone = 0,
    kNewsArgCountries = 1,   // value: bit c for country c
    kNewsArgCommodities = 2, // value: bit c for commodity c
    kNewsArgProvince = 3,    // value: the province id
    kNewsArgSeaZone = 4,     // value: the sea zone id
};

struct NewsArgument {
    int32_t kind = kNewsArgNone;
    int32_t value = 0;

    bool operator==(const NewsArgument&) const = default;
};

struct NewsSlot {
    std::array<NewsArgument, kNewsArguments> arguments{};
    NewsRecord record; // key 0: the position is empty
    bool smallHeadline = false;

    bool Empty() const { return record.key == 0; }
};

// A story's texts as the page shows them.
struct NewsStory {
    std::string headline;
    std::string body;
    bool smallHeadline = false;
};

// The text of one argument: a list of countries by their display names or of commodities
// by their names, joined by ", " with " and " before the last; a province's or a sea zone's
// name. Empty for no argument and for an id that names nothing.
std::string NewsArgumentText(const NewsArgument& argument);

class TNewsMgr : public TObject, public INewsMgr, public ISupplementedRecord {
    KV_DECLARE_CLASS(TNewsMgr)

public:
    TNewsMgr() = default;

    // --- INewsMgr ---
    // The newspaper phase's work: clears every paper and builds one for each great power
    // that exists and is human-run; then empties the turn's events.
    void BuildPapers() override;
    void RecordMiscEvent(int16_t country, int32_t subKind, bool fromNetwork) override;
    void RecordTreatyEvent(int16_t kind, int16_t a, int16_t b, bool fromNetwork) override;
    void RecordShortageEvent(int16_t power, int16_t country, int16_t commodity, bool fromNetwork) override;
    void RecordNewsEvent(int16_t power, const TDiplomacyNewsEvent& event, bool fromNetwork) override;

    // The story at a place of great power `power`'s paper (column and row 0..2).
    const NewsSlot& Slot(int power, int column, int row) const;
    // The texts of a story, its markers replaced by its arguments' texts; false when the
    // position is empty or its texts do not lie inside `texts` (news.tex).
    static bool StoryTexts(const NewsSlot& slot, std::span<const std::uint8_t> texts, NewsStory& story);
    // The nine positions of the power's paper (column 0 from the top, then 1, then 2), the
    // texts read from news.tex; an empty position has empty texts.
    std::vector<NewsStory> PaperStories(int power);

    const std::vector<NewsEvent>& Events() const { return fEvents; }
    const std::vector<TDiplomacyNewsEvent>& DiplomacyEvents(int power) const;
    // The turn in which the power's paper last printed news.tab record `record` (0: never).
    int16_t LastPrinted(int power, int record) const;

    // --- ISupplementedRecord: one part, for each great power in turn the number of news.tab
    // records its paper keeps a turn for (int32, 0..kMaxNewsRecordTurns) and those turns
    // (int16 each, 0 or more); then the number of the turn's events (int32,
    // 0..kNewsMostEvents) and each event's kind (0..kNewsLastEventKind), country (a country
    // id, kNewsNoCountry or kNewsEveryPaper), mask and extra (int32 each). A count, turn,
    // kind or country out of range refuses the load. A part without the events (none was
    // written so) leaves the events as they are.
    void WriteSupplement(TStream& stream) override;
    void ReadSupplement(TStream& stream) override;

protected:
    // Reads a table of the data library whole; false when there is none.
    virtual bool LoadTable(const char* name, std::vector<std::uint8_t>& bytes);

private:
    void RecordTwoCountryEvent(int32_t kind, int16_t a, int16_t b);
    // Sets the bit of `other` in the power's event of that kind, or adds the event.
    void MergeEvent(int32_t kind, int16_t country, int16_t other);
    // Keeps one more event of the turn, unless kNewsMostEvents are kept already.
    void AddEvent(const NewsEvent& event);
    void BuildPaper(int16_t power, int16_t turn, int16_t year);
    void AddGeneralStories(int16_t power, int16_t turn, int16_t year, int& placed);
    // The first record with the key; null when there is none.
    const NewsRecord* FindRecord(int32_t key) const;
    // Puts the story at the paper's next free position; false when the paper is full.
    bool Place(int16_t power, int& placed, const NewsSlot& story);

    std::vector<NewsRecord> fRecords; // news.tab while the papers are built
    std::array<NewsSlot, kNewsSlotCount> fSlots{};
    std::array<std::vector<TDiplomacyNewsEvent>, kNewsPowers> fDiplomacyEvents;
    std::vector<NewsEvent> fEvents;
    std::array<std::vector<int16_t>, kNewsPowers> fLastPrinted; // by news.tab record
};
