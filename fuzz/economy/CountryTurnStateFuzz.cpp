// A country's turn-state record of a network game (TCountry::ReadTurnState), read into an
// Init'ed country. With KV_FUZZ_WRITE_RECORD set to a path the country's own record
// is written there first: that is how the seed was made.

#include "FuzzCountry.h"

KVFUZZ_COUNTRY_TARGET(WriteTurnState, ReadTurnState)
