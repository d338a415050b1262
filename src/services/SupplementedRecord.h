#pragma once
// An object of the saved game whose record has no room for some of the state it plays on
// with. That state goes in a section of its own in the saved game's supplement, the block
// after every record (engine/SavedGameSupplement.h), so a loaded game plays on as the game
// that was saved while the records keep their layout.
//
// A section holds parts, one per class that adds fields (a class writes its base's part,
// then its own): a part is its length in bytes (4, little-endian), then its fields one by
// one, in an order that only ever grows at its end. A reader takes the fields a part holds
// (an older program's part holds fewer: the ones it lacks keep the values the object has
// without them; a part missing at the end of a section holds none) and passes over what
// follows them (a newer program's fields). An older saved game has no supplement at all,
// and the object plays on with what its record gave it.

#include <functional>

#include "framework/Stream.h"

class ISupplementedRecord {
public:
    virtual ~ISupplementedRecord() = default;
    // False: the object has nothing to add and writes no section.
    virtual bool HasSupplement() const { return true; }
    virtual void WriteSupplement(TStream& stream) = 0;
    // The stream holds the section alone (its end is the section's end); a value out of
    // range refuses the load (a stream failure).
    virtual void ReadSupplement(TStream& stream) = 0;
};

// The part being read holds another field.
inline bool SupplementHasMore(TStream& stream) { return !stream.AtEnd(); }

// A part: its length, then what `write` writes.
void WriteSupplementPart(TStream& stream, const std::function<void(TStream&)>& write);
// Gives `read` the next part as a stream of its own; nothing when the section has ended. A
// length beyond the section's end is a stream failure.
void ReadSupplementPart(TStream& stream, const std::function<void(TStream&)>& read);
