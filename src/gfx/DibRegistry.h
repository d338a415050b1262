#pragma once
// The bitmaps of the offscreen worlds, each under an identity of its own while it lives, so
// that a developer can ask to look at one by number. Identities start at kFirstDibIdentity
// (picture numbers stay below it) and are never given twice in a run; an identity that
// names no living bitmap finds nothing.

#include <cstdint>

class CDib;

inline constexpr std::int32_t kFirstDibIdentity = 20000;

// Enters the bitmap and answers its new identity (0 for null).
std::int32_t RegisterDib(CDib* dib);
// Forgets the bitmap (before it is deleted); an unknown one is ignored.
void UnregisterDib(const CDib* dib);
// The living bitmap of that identity; null for any other number.
CDib* FindRegisteredDib(std::int32_t identity);
// The identity of a living bitmap; 0 when it is not entered.
std::int32_t RegisteredDibIdentity(const CDib* dib);
