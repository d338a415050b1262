#pragma once
// What a player knows of a foreign province before attacking it: who of ours is near
// enough to report (a general or scouts next door, an admiral or a ship offshore) and an
// estimate of the garrison, the better the nearer and the higher in rank the observer.
//
// The estimate draws from its own generator, seeded by the province, the turn and the
// player, so probing the same province twice in one turn gives the same estimate.

#include <array>
#include <cstdint>
#include <string>

class IBattleReportWorld;

// The estimate's generator: h = h x 22695477 + 1 on 32 unsigned bits, value (h >> 12) & 0x7FFF.
class TGarrisonDraws {
public:
    explicit TGarrisonDraws(uint32_t seed) : fState(seed) {}
    int32_t Next() {
        fState = fState * 22695477u + 1u;
        return static_cast<int32_t>((fState >> 12) & 0x7FFFu);
    }

private:
    uint32_t fState;
};

// The outcome a draw d picks among three weighted ones: 0 when d <= w0, 1 when d <= w0 + w1,
// else 2.
int CumulativeIndex(const std::array<int, 3>& weights, int draw);

// The estimate's seed: province + turn + power, or the province when that sum is 0.
uint32_t GarrisonSeed(int16_t province, int16_t turn, int16_t power);

// Fills the commander text (who reports) and the estimate text of the province, as seen by
// the local great power. False, with both texts as far as they got, when nobody of ours is
// near and nothing is known.
bool DescribeEnemyGarrison(int16_t province, std::string& commander, std::string& estimate,
                           const IBattleReportWorld& world);

// Opens the attack information window through the view manager, or shows the message that
// nothing is known.
void ShowAttackInfo(int16_t province, const IBattleReportWorld& world);
