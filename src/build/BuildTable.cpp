/*
 * Picks an element group with its current chance as the weight.
 */
#include "build/BuildTable.h"

#include "util/Random.h"

namespace lw {

int BuildTable::GetChance(const std::vector<BuildElemet>& nums) {
    const int a = Random::Range(1, 101);
    int sum = 0;
    // With chances 30, 50, 20 and a draw of 31, the sum 30 falls short and 80 reaches it, so the
    // result is 1.
    for (size_t i = 0; i < nums.size(); ++i) {
        if (nums[i].element) sum += nums[i].element->chance;
        if (sum >= a) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace lw
