#include "economy/EconomyHooks.h"

namespace {

TEconomyHooks gDefaultHooks;
TEconomyHooks* gHooks = &gDefaultHooks;

} // namespace

TEconomyHooks& EconomyHooks() { return *gHooks; }

void SetEconomyHooks(TEconomyHooks* hooks) { gHooks = hooks != nullptr ? hooks : &gDefaultHooks; }
