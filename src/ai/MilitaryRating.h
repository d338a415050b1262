#pragma once
// The military strength ratings of the great powers, made once a turn after the military
// work, and the force estimates each computer power draws from them to size its missions.
//
// A rating is a composition rating (CompositionStrength): a force counts fully only when
// its attribute mix matches the mix its use calls for. Every array holds one entry per
// great power:
//
//   defWholeArmy     all of the power's army units              army defence mix
//   defNavy          all of its ships                           navy mix against fleets
//   defMobileArmy    its army units of a class other than 0     army defence mix
//   offMobileArmy    the same units                             army open-attack mix
//   offNavy          all of its ships (the value of defNavy)
//   offOverseasArmy  offMobileArmy scaled down to what its navy can carry: x navy arms /
//                    army arms when the army arms exceed the navy arms
//
// The ratings belong to the game they were made in: they carry its serial number, and the
// game that runs reads all 0 until it made its own. A power that is not alive rates 0.
// They are not saved; after a load they are made again at the next after-military phase.

#include <array>
#include <cstdint>

class TAutoGreatPower;

inline constexpr int kRatedPowers = 7;
using TPowerRatings = std::array<float, kRatedPowers>;

struct MilitaryRatings {
    TPowerRatings defWholeArmy{};
    TPowerRatings defNavy{};
    TPowerRatings defMobileArmy{};
    TPowerRatings offMobileArmy{};
    TPowerRatings offNavy{};
    TPowerRatings offOverseasArmy{};
};

// Rates every great power of the running game, in order 0..6, then lets every living one
// assess its standing (TGreatPower::AssessMilitaryStanding), in the same order.
void RateMilitaryStrength();

// The running game's ratings; all 0 before RateMilitaryStrength ran for it.
const MilitaryRatings& CurrentMilitaryRatings();

// What a computer power makes of the ratings:
//   garrisonPerProvince      the rating of its immobile units (whole army - mobile army)
//                            shared among its provinces and its dependent minors'; 0
//                            without a province
//   extraDefensePerProvince  how far the greatest land threat of a rival exceeds that
//                            garrison, shared among the vulnerable provinces (all of it
//                            when none is vulnerable)
//   seaNeedPerMission        the strongest rival fleet, shared among the power's
//                            sea-control missions (all of it when it has none)
// Rivals that are not alive are no threat. A rival the power is on good terms with
// (relation 100 or more) is discounted by the defense minister's personality factors.
struct TMilitaryStanding {
    float garrisonPerProvince = 0.0f;
    float extraDefensePerProvince = 0.0f;
    float seaNeedPerMission = 0.0f;
};
TMilitaryStanding EstimateMilitaryStanding(const TAutoGreatPower& power, const MilitaryRatings& ratings);
