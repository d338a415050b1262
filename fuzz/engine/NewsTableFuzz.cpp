// The newspaper's tables news.tab and news.tex, as the newspaper phase reads them: the
// input's first four bytes give the length of news.tab (little-endian), the rest of it up
// to that length is news.tab and what follows is news.tex. The papers are built for two
// human powers from a few events of every kind, and every story placed must lie inside
// news.tex and expand.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/NewsMgr.h"
#include "engine/SimMgr.h"
#include "framework/Random.h"
#include "FuzzSupport.h"
#include "support/RecordingServices.h"

namespace {

class FuzzNewsMgr : public TNewsMgr {
public:
    std::vector<std::uint8_t> table;
    std::vector<std::uint8_t> texts;

protected:
    bool LoadTable(const char* name, std::vector<std::uint8_t>& bytes) override {
        bytes = std::string_view(name) == "news.tab" ? table : texts;
        return true;
    }
};

// Great powers 0 and 2 are played here, 4 by the computer; the year index starts at 13.
RecordingServices& Game() {
    static RecordingServices* services = [] {
        auto* s = new RecordingServices();
        s->AddPower(0).human = true;
        s->AddPower(2).human = true;
        s->AddPower(4);
        return s;
    }();
    if (gSimMgr == nullptr) gSimMgr = new TSimMgr();
    gSimMgr->fYear = 13;
    gSimMgr->fSeason = 1;
    return *services;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game().log.clear();
    kvfuzz::InputReader input(data, size);
    FuzzNewsMgr news;
    const auto tab = input.Take(input.Long());
    news.table.assign(tab.begin(), tab.end());
    const auto tex = input.Rest();
    news.texts.assign(tex.begin(), tex.end());

    news.RecordTreatyEvent(0, 0, 4, true);
    news.RecordTreatyEvent(2, 2, 0, true);
    news.RecordTreatyEvent(5, 0, 9, true);
    news.RecordTreatyEvent(5, 0, 10, true);
    news.RecordTreatyEvent(20, 2, 11, true);
    news.RecordShortageEvent(0, 7, 3, true);
    news.RecordMiscEvent(kNewsEveryPaper, kNewsOpeningFirst, true);
    news.RecordMiscEvent(2, kNewsDeveloperDisbanded, true);
    news.RecordMiscEvent(kNewsEveryPaper, kNewsTechSubKind + 12, true);
    SeedGameRandom(1);
    for (int turn = 0; turn < 3; ++turn) {
        news.BuildPapers();
        for (const int power : {0, 2, 4})
            for (int column = 0; column < kNewsColumns; ++column)
                for (int row = 0; row < kNewsRows; ++row) {
                    const NewsSlot& slot = news.Slot(power, column, row);
                    NewsStory story;
                    if (!slot.Empty() && (power == 4 || !TNewsMgr::StoryTexts(slot, news.texts, story))) std::abort();
                }
        ++gSimMgr->fYear;
    }
    return 0;
}
