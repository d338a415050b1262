#pragma once
// The fleet report windows of the map screen.
//
// The task force report (window 9474) tells where a task force lies, which ships it has,
// its orders and how readily it fights; the player keeps it ("okay") or disbands it
// ("canc"). The foreign fleet report (window 9475) tells what the local power's sailors
// saw of another great power's ships in a sea zone; the army's attack information about an
// enemy province fills the same window. The texts are written into the window's static
// texts before it is posed.

#include <cstdint>
#include <string>

struct AttackInfoTexts;
class TTaskForce;
class TView;

// The orders line of a task force: sailing, patrolling, invading, blockading, or the
// swabbing of decks for any other order.
std::string TaskForceOrdersText(const TTaskForce& force);
// The motto of aggression 0..2; empty outside.
const char* AggressionMotto(std::int32_t aggression);
// Writes the report's texts into the views of `root` (window 9474).
void FillTaskForceReport(TView* root, const TTaskForce& force);
// The foreign fleet report's texts: great power `power` (0..6) seen in the sea zone of id
// `zone` by the local power; false (nothing to show) for a zone or power that is none.
bool ForeignFleetTexts(std::int16_t zone, std::int16_t power, AttackInfoTexts& texts);
// Writes the texts into the views of `root` (window 9475).
void FillForeignReport(TView* root, const AttackInfoTexts& texts);
