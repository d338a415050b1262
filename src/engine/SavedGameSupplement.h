#pragma once
// The saved game's supplement: the block after the last record (the help manager's) and,
// in a network game, after the players' keys (the tag 'nkey' and seven 32-byte digests), that
// holds the state a loaded game needs to play on exactly as the game that was saved and
// that the records have no room for: the program-wide random generators' states, and each
// record's own extra fields (services/SupplementedRecord.h).
//
// Layout (numbers little-endian, as the header's):
//   4   the tag 'SUPL' (stored as the header stores 'NORL': the bytes "LPUS")
//   4   the supplement's version, 1
//   4   the number of sections
//   then each section:
//   4   its tag (a four-character code)
//   4   the length of what follows, in bytes
//   ... its fields
// Sections:
//   'RAND'  the game's random generator's state (4), the name generator's (4)
//   'RCRD'  a record's extra fields: the record's slot (4), then the parts its object
//           writes (each its length and its fields, services/SupplementedRecord.h).
//           Slots: 0 the simulation manager, 1 the animator, 2 trade, 3 diplomacy,
//           4 technology, 5 the map, 6 the ocean, 7 the navy, 8 the army, 9 + id the
//           country of that id (0..22), 32 the view manager, 33 the sprite-strip manager,
//           34 the newspaper, 35 the help manager: the record order of the file. The
//           objects write their parts in their own headers (a great power: its history;
//           a computer power: its planning figures and its navy missions' task forces and
//           recon ships after that).
// A reader skips a section whose tag it does not know, and reads of a known one the fields
// it knows (a section may grow at its end). A file that ends after its records has no
// supplement: the generators and the extra fields keep what they held. A supplement that
// does not fit (a wrong tag, a section longer than the file, a slot of no record, a field
// out of range) refuses the load.

#include <cstdint>
#include <optional>

class TObject;
class TStream;

inline constexpr int32_t kSupplementTag = 0x5355504C;     // 'SUPL'
inline constexpr int32_t kSupplementVersion = 1;
inline constexpr int32_t kRandomSectionTag = 0x52414E44;  // 'RAND'
inline constexpr int32_t kRecordSectionTag = 0x52435244;  // 'RCRD'
// The most sections a supplement may hold: a few of its own and one per record slot.
inline constexpr int32_t kMostSupplementSections = 1024;
inline constexpr int32_t kRecordSlots = 36;

// The object of the running game in the record slot; null when there is none.
TObject* RecordInSlot(int32_t slot);

// Writes the running game's supplement.
void WriteSupplement(TStream& stream);
// The program-wide generators' states a supplement holds.
struct SupplementRandom {
    uint32_t game = 0;
    uint32_t names = 0;
};
// Reads the supplement that follows the records, when the stream holds one: the records'
// extra fields go into the running game (the game being loaded), the generators' states
// are returned, to be taken once the load has succeeded. A bad supplement is a stream
// failure.
std::optional<SupplementRandom> ReadSupplement(TStream& stream);
void TakeSupplementRandom(const SupplementRandom& random);
