#pragma once
// The filling of the transport screen (template 2014) from a great power: the total row
// "tota" shows the capacity in use against the whole capacity; each commodity's row, found
// by the commodity's tag, shows its allotment against its supply and gets its hover help.
// A row with nothing supplied is hidden; a row in use gets two steppers in place of its
// template arrows, and its figures. Wool, food, paper, arms and livestock have no row of
// their own (cotton's row carries wool, fish's livestock) and are passed over.

#include <cstdint>

class TView;

// Row k (-1 for the total) of the great power `country`, looked up under `panel`. A row the
// template must have and does not is reported as "Nil Pointer".
void FillTransportRow(std::int16_t k, std::int16_t country, TView* panel);
// True for the five commodities without a row of their own.
bool SharesAnotherRow(std::int16_t commodity);
