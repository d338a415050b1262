// The animator's saved record (its idle frequency) read into an animator that already has
// a blink view: a refused record must leave the frequency and the blink view as they were;
// a read one must hold a frequency of 0 or more and no blink view.

#include <cstdint>
#include <cstdlib>

#include "MemoryInput.h"
#include "framework/Animator.h"
#include "framework/Failure.h"
#include "framework/View.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    kvfuzz::MemoryInput memory(data, size);
    TView blinking;
    auto* animator = new TAnimator;
    animator->IAnimator(5);
    animator->SetBlinkView(&blinking);
    try {
        animator->ReadFrom(memory.Stream());
        if (animator->GetIdleFrequency() < 0 || animator->GetBlinkView() != nullptr) std::abort();
    } catch (const TFailure&) {
        if (animator->GetIdleFrequency() != 5 || animator->GetBlinkView() != &blinking) std::abort();
    }
    animator->SetBlinkView(nullptr);
    animator->Free();
    kvfuzz::FinishInput();
    return 0;
}
