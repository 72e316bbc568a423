/*
 * Builds the square authoring mask and flattens it row by row; Resize leaves maskList stale until
 * RecalculateList runs.
 */
#include "build/AffectionRadius.h"

namespace lw {

void AffectionRadius::Resize() {
    mask.assign(static_cast<size_t>(sizeXY), std::vector<bool>(static_cast<size_t>(sizeXY), false));
}

void AffectionRadius::RecalculateList() {
    maskList.clear();
    for (const auto& row : mask)
        for (bool cell : row) maskList.push_back(cell);
}

}  // namespace lw
