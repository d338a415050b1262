/*
 * Gives the local player help: briefings tied to screens, tutorial notices, and an advisor that
 * compares the player's power with its rivals. Screen changes arrive through EnterScreen, phases
 * through CheckPhase, the end of a turn through CheckEndOfTurn, and events through OnGameEvent and
 * OnCivilianReport; these decide what is due and pick texts by list and entry number. Flags,
 * counters and last-advised turns in the object keep many notices from repeating. WriteTo and
 * ReadFrom carry the topics and five report counters in an order both must share.
 */
#include "engine/HelpMgr.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/pixel/ByteOrder.h"

KV_IMPLEMENT_CLASS(THelpMgr, TObject)

namespace {

// Notice lists: the tutorial notices and the advisor's reports.
constexpr int16_t kTutorialList = 10060;
constexpr int16_t kAdvisorList = 10067;
// The common title of the tutorial notices.
constexpr int16_t kTutorialTitle = 1;

constexpr int16_t kMapScreen = 2013;
constexpr int16_t kCityScreen = 2011;

// Civilian kinds and their reports.
constexpr int16_t kProspectorKind = 1;
constexpr int16_t kEngineerKind = 4;
constexpr int16_t kMineralFound = 9007;
constexpr int16_t kRailwayBuilt = 9001;
constexpr int16_t kDepotBuilt = 9002;
constexpr int16_t kPortBuilt = 9003;

// Diplomacy codes of the notices and events.
constexpr int16_t kNonAggressionCode = 303;
constexpr int16_t kWarCode = 305;
constexpr int16_t kConsulateCode = 307;
constexpr int16_t kEmbassyCode = 308;
constexpr int16_t kFavouriteCode = 314;
constexpr int16_t kTradePartnerCode = 315;

// The technology of the oil refinery.
constexpr int16_t kRefineryTech = 19;
constexpr int16_t kFirstBuyableTech = 3, kLastTech = 28;

// The fields run topic, previous, next, screen, turn, shown, pages, and a link of 0 means none.
// Topics 3030, 3140 and 3150 form a chain on screen 2011, due from turns 1, 2 and 3. Order
// matters, because EnterScreen opens the first record that qualifies. ReadFrom accepts only topic
// numbers listed here, so removing one makes saved games that contain it unreadable.
constexpr std::array<THelpTopic, kHelpTopicCount> kTopics{{
    {3010, 0, 3020, 2013, 1, 0, 5},   {3020, 3010, 0, 2013, 2, 0, 5}, {3030, 0, 3140, 2011, 1, 0, 5},
    {3040, 0, 0, 8451, 1, 0, 5},      {3050, 0, 3060, 2009, 1, 0, 5}, {3060, 3050, 0, 2009, 3, 0, 4},
    {3070, 0, 3110, 2008, 1, 0, 5},   {3080, 0, 0, 2300, 1, 0, 4},    {3110, 3070, 0, 2008, 2, 0, 5},
    {3120, 0, 0, 8500, 1, 0, 4},      {3130, 0, 0, 2014, 1, 0, 5},    {3140, 3030, 3150, 2011, 2, 0, 5},
    {3150, 3140, 0, 2011, 3, 0, 5},   {3160, 0, 0, 8450, 1, 0, 5},    {3170, 0, 0, 1351, 1, 0, 3},
    {3180, 0, 0, 3800, 1, 0, 5},      {3190, 0, 0, 2016, 1, 0, 5},    {3200, 0, 0, 4300, 1, 0, 2},
    {3210, 0, 0, 8800, 1, 0, 4},      {3220, 3020, 3230, 2013, 3, 0, 3}, {3230, 3220, 3240, 2013, 4, 0, 2},
    {3240, 3230, 0, 2013, 5, 0, 3},   {3250, 0, 0, 4150, 0, 0, 3},
}};

// The rival comparison of each last digit of the turn: the advisor's entry (title; the
// text follows it) and the notice's kind.
struct RivalNotice {
    int16_t entry;
    int16_t kind;
};
// Indexed by digits 0 to 8, in step with the cases of RivalMeasure. Turn 23 uses {2, 0}: title 2,
// text 3, kind 0. There is no row for 9, so CompareWithRivals must turn that digit away before
// indexing.
constexpr std::array<RivalNotice, 9> kRivalNotices{{
    {0, 2}, {18, 1}, {6, 2}, {2, 0}, {20, 1}, {8, 2}, {4, 2}, {10, 2}, {16, 2},
}};

bool TopicInTable(int16_t topic) {
    return std::any_of(kTopics.begin(), kTopics.end(), [topic](const THelpTopic& t) { return t.fTopic == topic; });
}

// Packs a topic at fixed little-endian offsets instead of copying the struct, so the record does
// not depend on how the compiler pads it. An offset changed here must change in DecodeTopic too.
void EncodeTopic(const THelpTopic& topic, std::uint8_t (&bytes)[kHelpTopicRecordSize]) {
    // Bytes 10 and 11 belong to no field; zeroing first keeps stray memory out of the saved
    // record.
    std::fill(std::begin(bytes), std::end(bytes), std::uint8_t{0});
    byteorder::StoreLE16(bytes + 0, static_cast<std::uint16_t>(topic.fTopic));
    byteorder::StoreLE16(bytes + 2, static_cast<std::uint16_t>(topic.fPrev));
    byteorder::StoreLE16(bytes + 4, static_cast<std::uint16_t>(topic.fNext));
    byteorder::StoreLE16(bytes + 6, static_cast<std::uint16_t>(topic.fScreen));
    byteorder::StoreLE16(bytes + 8, static_cast<std::uint16_t>(topic.fTurn));
    byteorder::StoreLE32(bytes + 12, static_cast<std::uint32_t>(topic.fShown));
    byteorder::StoreLE16(bytes + 16, static_cast<std::uint16_t>(topic.fPages));
}

// The signed casts bring negative values back, so a stored 0xFFFF becomes -1. Range checks are
// left to ReadFrom.
THelpTopic DecodeTopic(const std::uint8_t (&bytes)[kHelpTopicRecordSize]) {
    THelpTopic topic;
    topic.fTopic = static_cast<int16_t>(byteorder::LoadLE16(bytes + 0));
    topic.fPrev = static_cast<int16_t>(byteorder::LoadLE16(bytes + 2));
    topic.fNext = static_cast<int16_t>(byteorder::LoadLE16(bytes + 4));
    topic.fScreen = static_cast<int16_t>(byteorder::LoadLE16(bytes + 6));
    topic.fTurn = static_cast<int16_t>(byteorder::LoadLE16(bytes + 8));
    topic.fShown = static_cast<int32_t>(byteorder::LoadLE32(bytes + 12));
    topic.fPages = static_cast<int16_t>(byteorder::LoadLE16(bytes + 16));
    return topic;
}

// The counters go out high byte first, unlike the topic records: 258 is written as 01 02.
void WriteShortBE(TStream& stream, int16_t value) {
    std::uint8_t bytes[2];
    byteorder::StoreBE16(bytes, static_cast<std::uint16_t>(value));
    stream.WriteBytes(bytes, 2);
}

int16_t ReadShortBE(TStream& stream) {
    std::uint8_t bytes[2];
    stream.ReadBytes(bytes, 2);
    return static_cast<int16_t>(byteorder::LoadBE16(bytes));
}

// Raises a report counter, which stops at the largest int16 rather than wrapping.
int16_t Raise(int16_t& counter) {
    if (counter < std::numeric_limits<int16_t>::max()) ++counter;
    return counter;
}

TGreatPower* LocalPower() {
    // A non-null result also proves that gSimMgr is set, which several callers rely on. A local
    // power outside the great powers, such as -1, gives null.
    if (!gSimMgr || gSimMgr->fLocalPower < 0 || gSimMgr->fLocalPower >= kGreatPowerCount) return nullptr;
    return GreatPowerCountry(gSimMgr->fLocalPower);
}

bool PreferenceOn(int word) { return gSimMgr && gSimMgr->fPrefs[static_cast<std::size_t>(word)] != 0; }

// Without a simulation manager the turn is 0 and PreferenceOn answers false, so callers need no
// test of their own.
int16_t Turn() { return gSimMgr ? gSimMgr->TurnNumber() : 0; }

} // namespace

const std::array<THelpTopic, kHelpTopicCount>& HelpTopicTable() { return kTopics; }

// The cast gives null for an empty slot and for a manager of another class alike.
THelpMgr* RunningHelpMgr() { return dynamic_cast<THelpMgr*>(GameManager(GameManagerKind::kHelp)); }

THelpMgr::~THelpMgr() { CloseBriefingWindow(); }

void THelpMgr::BuildTopics() {
    fTopics.clear();
    fTopics.reserve(kHelpTopicCount);
    // While a game is being restored the list stays empty, because ReadFrom supplies it.
    if (!gRestoringGame) fTopics.assign(kTopics.begin(), kTopics.end());
}

void THelpMgr::Free() {
    // The window is closed before TObject::Free, after which this object may be gone.
    CloseBriefingWindow();
    TObject::Free();
}

void THelpMgr::BriefingWindowClosed(const THelpWindow* window) {
    // A late call from an earlier window must not clear the pointer to its successor, hence the
    // comparison.
    if (window && window == fBriefingWindow) fBriefingWindow = nullptr;
}

// --- the saved record ----------------------------------------------------------------------

void THelpMgr::WriteTo(TStream& stream) {
    TObject::WriteTo(stream);
    // The record size goes first, so that ReadFrom can reject another layout before decoding a
    // record.
    stream.WriteShort(kHelpTopicRecordSize);
    stream.WriteLongB(static_cast<int32_t>(fTopics.size()));
    for (const THelpTopic& topic : fTopics) {
        std::uint8_t bytes[kHelpTopicRecordSize];
        EncodeTopic(topic, bytes);
        stream.WriteBytes(bytes, kHelpTopicRecordSize);
    }
    // ReadFrom takes the counters in this same order. Neither fFruitlessProspects nor the fTold
    // flags are written here.
    for (int16_t counter : {fCounters.fProspectorFinds, fCounters.fRailsBuilt, fCounters.fDepotsBuilt,
                            fCounters.fPortsBuilt, fCounters.fOtherReports}) {
        WriteShortBE(stream, counter);
    }
}

// Reads into locals and replaces fTopics and fCounters only at the end, so a read that fails on
// the way leaves the old list and counters in place.
void THelpMgr::ReadFrom(TStream& stream) {
    TObject::ReadFrom(stream);
    if (stream.ReadShort() != kHelpTopicRecordSize) KV_STREAM_FAILURE(kStreamParameterError);
    const int32_t count = stream.ReadLongB();
    // Checked before the reserve, so a damaged count cannot ask for a huge allocation. Topics may
    // not repeat and must be in the table, so the table's size is the natural limit.
    if (count < 0 || count > kHelpTopicCount) KV_STREAM_FAILURE(kStreamParameterError);
    std::vector<THelpTopic> topics;
    topics.reserve(static_cast<std::size_t>(count));
    for (int32_t n = 0; n < count; ++n) {
        std::uint8_t bytes[kHelpTopicRecordSize];
        stream.ReadBytes(bytes, kHelpTopicRecordSize);
        const THelpTopic topic = DecodeTopic(bytes);
        const bool duplicate = std::any_of(topics.begin(), topics.end(),
                                           [&](const THelpTopic& t) { return t.fTopic == topic.fTopic; });
        // A record must name a topic of the table not read before, have 1 to kHelpMaxPages pages,
        // and carry a shown flag of exactly 0 or 1.
        if (!TopicInTable(topic.fTopic) || duplicate || topic.fPages < 1 || topic.fPages > kHelpMaxPages ||
            (topic.fShown != 0 && topic.fShown != 1)) {
            KV_STREAM_FAILURE(kStreamParameterError);
        }
        topics.push_back(topic);
    }
    // The briefing window walks the chains: every link must name a topic of the list.
    const auto present = [&](int16_t link) {
        return link == 0 || std::any_of(topics.begin(), topics.end(), [link](const THelpTopic& t) { return t.fTopic == link; });
    };
    // Links are checked once all records are in, because they can point forward: 3030 names 3140,
    // which comes later in the list.
    for (const THelpTopic& topic : topics) {
        if (!present(topic.fPrev) || !present(topic.fNext)) KV_STREAM_FAILURE(kStreamParameterError);
    }
    ReportCounters counters;
    // Saved games older than kHelpCountersVersion have no counters, and the fresh ReportCounters
    // values stand. A negative gStreamVersion means that no saved game is being read, so the
    // record has the newest form.
    if (gStreamVersion < 0 || gStreamVersion >= kHelpCountersVersion) {
        for (int16_t* counter : {&counters.fProspectorFinds, &counters.fRailsBuilt, &counters.fDepotsBuilt,
                                 &counters.fPortsBuilt, &counters.fOtherReports}) {
            *counter = ReadShortBE(stream);
            if (*counter < 0) KV_STREAM_FAILURE(kStreamParameterError);
        }
    }
    // Everything read: the window shows records of the list that is replaced.
    CloseBriefingWindow();
    fTopics = std::move(topics);
    fCounters = counters;
}

// --- notices ---------------------------------------------------------------------------------

void THelpMgr::Notice(int16_t heading, int16_t titleList, int16_t title, int16_t textList, int16_t text,
                      int16_t kind) {
    ShowHelpNotice(heading, GetGameString(titleList, title), GetGameString(textList, text), kind);
}

void THelpMgr::NoticeOnce(int32_t& flag, int16_t heading, int16_t titleList, int16_t title, int16_t textList,
                          int16_t text, int16_t kind) {
    if (flag != 0) return;
    // Raised before the notice is shown, so a call arriving while it is up returns at once.
    flag = 1;
    Notice(heading, titleList, title, textList, text, kind);
}

// --- briefings -------------------------------------------------------------------------------

THelpTopic* THelpMgr::FindTopic(int16_t topic) {
    // The result points into fTopics and is good only until BuildTopics or ReadFrom replaces the
    // list.
    for (THelpTopic& record : fTopics) {
        if (record.fTopic == topic) return &record;
    }
    return nullptr;
}

// Opens a due briefing for the screen or closes the one that is up, then gives the tutorial
// notices in either case. The result tells whether a briefing was opened; notices do not count.
bool THelpMgr::EnterScreen(int16_t screen) {
    bool opened = false;
    // The newspaper screen gets its briefing even when the preference is off.
    if (screen == kHelpNewspaperScreen || PreferenceOn(kPrefBriefings)) {
        const int16_t turn = Turn();
        // List order decides between several due topics. On turn 3, with 3010 already shown,
        // screen 2013 opens 3020 although 3220 is due as well.
        const auto due = std::find_if(fTopics.begin(), fTopics.end(), [&](const THelpTopic& t) {
            return t.fScreen == screen && t.fShown == 0 && t.fTurn <= turn;
        });
        if (due != fTopics.end()) {
            OpenBriefingWindow(*due);
            opened = true;
        } else {
            CloseBriefingWindow();
        }
    } else {
        CloseBriefingWindow();
    }
    TutorialNotices(screen);
    return opened;
}

// Finds a briefing for the current screen without asking the preference, and falls back when
// nothing new is due. First choice is the unshown due topic with the lowest turn, then the last
// shown topic in the list, then a topic without a predecessor whose turn is still to come.
void THelpMgr::ShowBriefingForScreen() {
    const IViewMgr* view = Services().viewMgr;
    if (!view) return;
    const int16_t screen = view->CurrentScreen();
    int16_t turn = Turn();
    THelpTopic* best = nullptr;
    THelpTopic* lastShown = nullptr;
    THelpTopic* chainHead = nullptr;
    for (THelpTopic& topic : fTopics) {
        if (topic.fScreen != screen) continue;
        if (topic.fShown != 0) {
            lastShown = &topic;
        } else if (topic.fTurn <= turn) {
            best = &topic;
            // Lowering the limit means a later record can replace this one only with an equal or
            // lower turn. On turn 4, screen 2013, with 3010 shown, 3020 brings the limit down to
            // 2, and 3220, due from turn 3, no longer passes.
            turn = topic.fTurn;
        } else if (topic.fPrev == 0) {
            chainHead = &topic;
        }
    }
    if (THelpTopic* chosen = best ? best : lastShown ? lastShown : chainHead) OpenBriefingWindow(*chosen);
}

void THelpMgr::ShowNewspaperBriefing() {
    // Shown flag and turn are ignored, so this briefing can be opened again at will.
    const auto found = std::find_if(fTopics.begin(), fTopics.end(),
                                    [](const THelpTopic& t) { return t.fScreen == kHelpNewspaperScreen; });
    if (found != fTopics.end()) OpenBriefingWindow(*found);
}

// --- the tutorial notices --------------------------------------------------------------------

void THelpMgr::TutorialNotices(int16_t screen) {
    // The notices belong to difficulty 0 with a local player. Past this line gSimMgr is set, which
    // MapNotices relies on.
    if (!gSimMgr || gSimMgr->fDifficulty != 0 || gSimMgr->fLocalPower == -1) return;
    TGreatPower* power = LocalPower();
    if (screen == kMapScreen) {
        // fMapVisits records which notices were given rather than how often the map was entered.
        // It goes to 1 on the first entry and to 2 on an entry during turn 10. If the first entry
        // falls on turn 10, the second notice needs another entry in that turn.
        if (fMapVisits == 0) {
            fMapVisits = 1;
            Notice(3, kTutorialList, 11, kTutorialList, 12, 1);
        } else if (Turn() == 10 && fMapVisits == 1) {
            fMapVisits = 2;
            Notice(5, kTutorialList, 25, kTutorialList, 26, 1);
        }
        if (power) MapNotices(*power);
    } else if (screen == kCityScreen && power) {
        CityNotices(*power);
    }
}

// Each block tests its flag first, so the lookups behind a notice stop once it has been given;
// NoticeOnce raises the flag. Several notices can appear on one entry.
void THelpMgr::MapNotices(TGreatPower& power) {
    const int16_t id = gSimMgr->fLocalPower;
    if (fToldHistory == 0 && power.History().GetCount() > 0) {
        NoticeOnce(fToldHistory, 3, kTutorialList, kTutorialTitle, kTutorialList, 2, 2);
    }
    if (fToldProvinces == 0 && power.OwnedProvinceCount() > 8) {
        NoticeOnce(fToldProvinces, 3, kTutorialList, kTutorialTitle, kTutorialList, 3, 1);
    }
    if (fToldTechnology == 0) {
        bool bought = false;
        if (const TTechMgr* tech = TechMgr()) {
            for (int16_t t = kFirstBuyableTech; t <= kLastTech && !bought; ++t) bought = tech->State(t, id) == kTechBought;
        }
        if (bought) NoticeOnce(fToldTechnology, 3, kTutorialList, kTutorialTitle, kTutorialList, 4, 2);
    }
    const auto transport = [&](int16_t commodity) { return static_cast<int32_t>(power.GetTransport(commodity)); };
    if (fToldFoodTransport == 0 && transport(kGrain) != 0 && transport(kProduce) != 0 &&
        transport(kFish) + transport(kLivestock) > 0) {
        NoticeOnce(fToldFoodTransport, 3, kTutorialList, kTutorialTitle, kTutorialList, 5, 2);
    }
    if (fToldFoodNeeds == 0 && power.City()) {
        const int16_t* needs = power.City()->FoodNeedsNet();
        // Fish and livestock are pooled against the livestock need: with a need of 5, 2 fish and 3
        // livestock are enough. Grain and produce must each cover their own.
        if (transport(kGrain) >= needs[kGrain] && transport(kProduce) >= needs[kProduce] &&
            transport(kFish) + transport(kLivestock) >= needs[kLivestock]) {
            NoticeOnce(fToldFoodNeeds, 3, kTutorialList, kTutorialTitle, kTutorialList, 6, 2);
        }
    }
    if (fToldCoalIron == 0 && transport(kCoal) != 0 && transport(kIron) != 0) {
        NoticeOnce(fToldCoalIron, 3, kTutorialList, kTutorialTitle, kTutorialList, 7, 2);
    }
    if (fToldTransportCapacity == 0) {
        int32_t supply = 0;
        for (int16_t c = 0; c < kCommodityCount; ++c) supply += power.Supply(c);
        // The supply of all commodities together must exceed the capacity; a supply of 40 with a
        // capacity of 40 gives no notice.
        if (supply > power.TransportCapacity()) {
            NoticeOnce(fToldTransportCapacity, 5, kAdvisorList, 54, kAdvisorList, 55, 2);
        }
    }
}

void THelpMgr::CityNotices(TGreatPower& power) {
    // One flag serves both buildings, so whichever notice comes first uses up the other. The
    // lumber mill wins when both mills are above level 2.
    if (fToldCityBuilding == 0 && power.City()) {
        const TCity& city = *power.City();
        if (city.GetBuildingLevel(kLumberMill) > 2) {
            NoticeOnce(fToldCityBuilding, 3, kTutorialList, kTutorialTitle, kTutorialList, 9, 2);
        } else if (city.GetBuildingLevel(kSteelMill) > 2) {
            NoticeOnce(fToldCityBuilding, 3, kTutorialList, kTutorialTitle, kTutorialList, 10, 1);
        }
    }
    if (fToldLabor == 0 && power.AvailableLabor() > 16) {
        NoticeOnce(fToldLabor, 3, kTutorialList, kTutorialTitle, kTutorialList, 8, 2);
    }
}

// --- the advisor ----------------------------------------------------------------------------

void THelpMgr::CheckPhase() {
    if (!gSimMgr) return;
    TGreatPower* power = LocalPower();
    switch (gSimMgr->fPhaseRunning) {
    case kPhStartMap:
        if (!power) return;
        power->AnnounceRewards();
        power->ReportNewUnits();
        // The technology reminder is added only when fewer than two notices were shown, which
        // limits what the player meets at the start of a turn. With the preference off, neither
        // call is made.
        if (PreferenceOn(kPrefEndTurnAdvisor) && ReportTurnStartNotices() < 2) RemindTechnology();
        break;
    case kOptPhCity:
        // CompareWithRivals stands last because it shows the notice itself. The turn is recorded
        // only on success, so a comparison that found nothing can be tried again within the turn.
        if (power && PreferenceOn(kPrefEndTurnAdvisor) && fLastRivalAdviceTurn < Turn() && CompareWithRivals()) {
            fLastRivalAdviceTurn = Turn();
        }
        break;
    default: break;
    }
}

// Returns the number of notices shown, which CheckPhase uses to decide on the technology reminder.
int16_t THelpMgr::ReportTurnStartNotices() {
    TGreatPower* power = LocalPower();
    if (!power) return 0;
    int16_t shown = 0;
    const auto report = [&](int16_t title, const std::string& text) {
        ShowHelpNotice(3, GetGameString(kAdvisorList, title), text, 0);
        ++shown;
    };
    const auto expand = [](int16_t entry, std::initializer_list<std::string_view> args) {
        return ExpandTextTemplate(GetGameString(kAdvisorList, entry), args);
    };
    const TPtrList& notices = power->Notices();
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    // The list counts from 1, so the loop includes GetCount() itself.
    for (int32_t i = 1; i <= notices.GetCount(); ++i) {
        const auto* notice = static_cast<const TDiplomacyRecord*>(notices.At(i));
        if (!notice) continue;
        const std::string name = CountryDisplayName(notice->country);
        switch (notice->code) {
        case kWarCode: report(28, expand(29, {name})); break;
        case kFavouriteCode: {
            // Without a diplomacy manager the name is requested for country -1, so
            // CountryDisplayName has to accept that value; the same holds for the partner below.
            const int16_t favourite = diplomacy ? diplomacy->BestRelatedCountry(notice->country, 1) : -1;
            report(26, expand(27, {name, CountryDisplayName(favourite)}));
            break;
        }
        case kTradePartnerCode: {
            const int16_t partner = diplomacy ? diplomacy->ProtectorOf(notice->country) : -1;
            report(30, expand(31, {name, CountryDisplayName(partner)}));
            break;
        }
        default: break;
        }
    }
    // This notice is for a city that ate substitutes but lost nobody to hunger; any starvation
    // keeps it away.
    if (const TCity* city = power->City(); city && city->fSubstituteFed != 0 && city->fStarved == 0) {
        Notice(5, kAdvisorList, 22, kAdvisorList, 23, 2);
        ++shown;
    }
    return shown;
}

void THelpMgr::RemindTechnology() {
    const TTechMgr* tech = TechMgr();
    const int16_t digit = static_cast<int16_t>(Turn() % 10);
    // Lets through turns ending in 0 or 5, such as 15 and 20. The LocalPower test also covers
    // gSimMgr, which is used unchecked below.
    if (!tech || !LocalPower() || (digit != 0 && digit != 5)) return;
    if (tech->State(tech->LastReleased(), gSimMgr->fLocalPower) == kTechNotOwned) {
        Notice(5, kAdvisorList, 24, kAdvisorList, 25, 2);
    }
}

// The digit selects what is compared, and its cases must stay in step with kRivalNotices. A
// missing country and an unknown digit both measure 0.
int32_t THelpMgr::RivalMeasure(int16_t power, int16_t digit) const {
    const TGreatPower* country = GreatPowerCountry(power);
    if (!country) return 0;
    switch (digit) {
    case 0: return country->TransportCapacity();
    case 1: return country->ArmyStrength();
    case 2: return country->GetBuildingLevel(kTextileMill);
    case 3: return country->CargoTotal();
    case 4: return country->NavyArms();
    case 5: return country->GetBuildingLevel(kSteelMill);
    case 6: return country->AvailableLabor();
    case 7: return country->GetBuildingLevel(kLumberMill);
    case 8: return country->GetBuildingLevel(kOilRefinery);
    default: return 0;
    }
}

// Shows a notice naming the leading power when its measure is more than twice the local one, and
// returns whether it did so. Turns ending in 9 have no comparison.
bool THelpMgr::CompareWithRivals() {
    if (!gSimMgr || !LocalPower()) return false;
    const int16_t local = gSimMgr->fLocalPower;
    const int16_t digit = static_cast<int16_t>(Turn() % 10);
    if (digit < 0 || digit > 8) return false;
    RivalNotice notice = kRivalNotices[static_cast<std::size_t>(digit)];
    const int32_t own = RivalMeasure(local, digit);
    int16_t leader = local;
    int32_t best = own;
    if (digit == 8) {
        const TTechMgr* tech = TechMgr();
        if (!tech || tech->Record().fTechReleased[kRefineryTech] == 0) return false;
        // Twice nothing is still nothing, so the common rule would report even a rival refinery of
        // level 1. This branch asks for level 5 or more.
        if (own <= 0) {
            // Without a refinery: the rival with the biggest one, reported when it is large.
            best = 0;
            for (int16_t p = 0; p < kGreatPowerCount; ++p) {
                const int32_t level = gSimMgr->IsCountryAlive(p) ? RivalMeasure(p, digit) : 0;
                if (level > best) best = level, leader = p;
            }
            if (best <= 4) return false;
            // Title 12 with text 13 is used once the local power's state for the technology is
            // other than kTechNotOwned, and title 14 with text 15 before that.
            notice.entry = tech->State(kRefineryTech, local) != kTechNotOwned ? 12 : 14;
            ShowHelpNotice(5, GetGameString(kAdvisorList, notice.entry),
                           ExpandTextTemplate(GetGameString(kAdvisorList, notice.entry + 1), {CountryDisplayName(leader)}),
                           notice.kind);
            return true;
        }
    }
    for (int16_t p = 0; p < kGreatPowerCount; ++p) {
        if (!gSimMgr->IsCountryAlive(p)) continue;
        const int32_t value = RivalMeasure(p, digit);
        // Only a strictly greater value takes the lead, so among tied rivals the lowest country
        // number is named.
        if (value > best) best = value, leader = p;
    }
    // With an own value of 5, a best of 10 stays silent and 11 is reported. The product is taken
    // in 64 bits so that doubling cannot overflow.
    if (best <= 2 * static_cast<int64_t>(own)) return false;
    ShowHelpNotice(5, GetGameString(kAdvisorList, notice.entry),
                   ExpandTextTemplate(GetGameString(kAdvisorList, notice.entry + 1), {CountryDisplayName(leader)}),
                   notice.kind);
    return true;
}

// Returns 1 when at least one piece of advice was shown by this call, otherwise 0. The checks are
// independent, so several notices can appear together.
int32_t THelpMgr::CheckEndOfTurn() {
    const int16_t turn = Turn();
    // PreferenceOn is false without a simulation manager, so gSimMgr can be used freely below.
    if (!PreferenceOn(kPrefEndTurnAdvisor) || fLastEndTurnAdviceTurn == turn || turn == 1) return 0;
    int32_t result = 0;
    TGreatPower* power = LocalPower();
    if (power) {
        const auto advise = [&](int16_t heading, int16_t title, int16_t text, int16_t kind) {
            Notice(heading, kAdvisorList, title, kAdvisorList, text, kind);
            result = 1;
        };
        if (power->IsThreatened(0)) advise(3, 40, 41, 1);
        if (power->IsThreatened(1)) advise(3, 42, 43, 1);
        if (!gSimMgr->TestFlag(0x1)) {
            // The topic number is the text's entry and the title stands just before it: topic 7
            // shows title 6 and text 7. Zero or less means no advice.
            if (const int16_t topic = power->AdviceTopic(); topic > 0) advise(5, static_cast<int16_t>(topic - 1), topic, 0);
        }
        if (!gSimMgr->TestFlag(0x1000) && power->TransportUnderused()) advise(5, 34, 35, 2);
        if (TCity* city = power->City(); city && city->Population()) {
            int16_t substitute = 0, starving = 0;
            city->Population()->PredictEating(&substitute, &starving);
            // Only a forecast of starvation leads to advice; eating substitutes alone does not.
            if (starving != 0) advise(5, 32, 33, 2);
        }
    }
    // Recorded even when there was nothing to advise, so a second check in the same turn returns 0
    // without repeating the tests.
    fLastEndTurnAdviceTurn = turn;
    return result;
}

// --- game events -----------------------------------------------------------------------------

void THelpMgr::OnGameEvent(int16_t code, int16_t country, bool accepted) {
    // An event that was not accepted leaves the flags alone, so a later accepted one can still
    // bring its notice.
    if (!gSimMgr || gSimMgr->fDifficulty != 0 || !accepted) return;
    switch (code) {
    // These codes share one flag: 25 followed by 50 gives a single notice. The codes from 1000 to
    // 10000 below share fToldGrant in the same way.
    case 25:
    case 50:
    case 75:
    case 90:
    case 95: NoticeOnce(fToldTradePolicy, 5, kTutorialList, kTutorialTitle, kTutorialList, 20, 0); break;
    case kNonAggressionCode:
        // A pact with a country below kFirstMinorId does not use up the notice, which waits for
        // the first one at or above it.
        if (country >= kFirstMinorId) {
            NoticeOnce(fToldNonAggression, 5, kTutorialList, kTutorialTitle, kTutorialList, 14, 0);
        }
        break;
    case kWarCode:
        // Country 12 has its own text, but both branches share fToldWar, so only the first
        // accepted war event is explained.
        if (country == 12) {
            NoticeOnce(fToldWar, 5, kTutorialList, kTutorialTitle, kTutorialList, 17, 1);
        } else {
            NoticeOnce(fToldWar, 5, kTutorialList, 19, kTutorialList, 18, 0);
        }
        break;
    case kConsulateCode: NoticeOnce(fToldConsulate, 5, kTutorialList, kTutorialTitle, kTutorialList, 15, 0); break;
    case kEmbassyCode: NoticeOnce(fToldEmbassy, 5, kTutorialList, kTutorialTitle, kTutorialList, 16, 0); break;
    case 1000:
    case 3000:
    case 5000:
    case 10000: NoticeOnce(fToldGrant, 5, kTutorialList, kTutorialTitle, kTutorialList, 21, 0); break;
    default: break;
    }
}

void THelpMgr::OnCivilianReport(int16_t kind, int16_t report) {
    if (!gSimMgr || gSimMgr->fDifficulty != 0) return;
    const auto onCount = [&](int16_t& counter, int16_t limit, int16_t title, int16_t text) {
        // Testing for equality shows each notice once: with a limit of 3 the third railway brings
        // it and the fourth does not. Since Raise stops at 32767, the counter cannot wrap round
        // and reach the limit again.
        if (Raise(counter) == limit) Notice(5, kAdvisorList, title, kAdvisorList, text, 2);
    };
    if (kind == kProspectorKind) {
        if (report == kMineralFound) {
            onCount(fCounters.fProspectorFinds, 1, 44, 45);
        } else {
            // The first three reports bring texts 57, 58 and 59 under title 56; later ones only
            // raise the counter.
            const int16_t count = Raise(fFruitlessProspects);
            if (count >= 1 && count <= 3) Notice(5, kAdvisorList, 56, kAdvisorList, static_cast<int16_t>(56 + count), 2);
        }
    } else if (kind == kEngineerKind) {
        switch (report) {
        case kRailwayBuilt: onCount(fCounters.fRailsBuilt, 3, 46, 47); break;
        case kDepotBuilt: onCount(fCounters.fDepotsBuilt, 1, 50, 51); break;
        case kPortBuilt: onCount(fCounters.fPortsBuilt, 1, 52, 53); break;
        default: break;
        }
    } else {
        // All remaining civilian kinds share one counter, so only the first report among them
        // brings the notice.
        onCount(fCounters.fOtherReports, 1, 48, 49);
    }
}
