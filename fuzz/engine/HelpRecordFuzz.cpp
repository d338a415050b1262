// The help manager's saved record (THelpMgr::ReadFrom: the briefing topics and the report
// counters), read over a help manager with some topics shown, under the
// promise of RecordReadCheck.h; a record taken must also hold only topics the briefing
// window can walk: known topics, 1..5 pages, links to topics in the list. With
// KV_FUZZ_WRITE_RECORD set to a path the manager's own record is written there first: that
// is how the seed was made.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "engine/HelpMgr.h"
#include "engine/SimMgr.h"
#include "FuzzSupport.h"

namespace {

void CheckWalkable(THelpMgr& help) {
    for (const THelpTopic& topic : help.Topics()) {
        if (topic.fPages < 1 || topic.fPages > kHelpMaxPages) std::abort();
        for (int16_t link : {topic.fPrev, topic.fNext}) {
            if (link != 0 && help.FindTopic(link) == nullptr) std::abort();
        }
    }
}

THelpMgr& Help() {
    static THelpMgr* help = [] {
        kvfuzz::Headless();
        gStreamVersion = -1;
        auto* made = new THelpMgr();
        made->BuildTopics();
        made->FindTopic(3010)->fShown = 1;
        made->FindTopic(3220)->fShown = 1;
        return made;
    }();
    return *help;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", kvfuzz::SavedRecord(Help()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    THelpMgr& help = Help();
    kvfuzz::CheckRecordRead([&help] { return kvfuzz::SavedRecord(help); },
                            [&help](const std::uint8_t* bytes, std::size_t count) {
                                const bool taken = kvfuzz::ReadRecord(help, bytes, count);
                                if (taken) CheckWalkable(help);
                                return taken;
                            },
                            data, size);
    kvfuzz::FinishInput();
    return 0;
}
