/*
 * Swaps host managers by scope; nested scopes must end in reverse order.
 */
#include "ScopedHosts.h"

namespace plat {

ScopedHosts::ScopedHosts(EventLoop& loop) : loop_(loop), manager_(loop), previous_(InstallHosts(&manager_)) {
    loop_.setInputSink(&manager_);
}

ScopedHosts::~ScopedHosts() {
    // Cleared here because manager_ is destroyed after this body.
    loop_.setInputSink(nullptr);
    InstallHosts(previous_);
}

} // namespace plat
