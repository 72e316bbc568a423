#pragma once
// Percent chances of each rareness by loop. Designers edit ReadOnlyMatrix (rows: rareness, columns:
// loop); the game reads ListedMatrix, the same numbers grouped by loop, which RecalculateList derives.
// An asset file holds only the matrix; reading it derives the list, so the two never disagree.

#include <vector>

#include "engine/asset/AssetSchema.h"

namespace lw {

struct ChanceTable {
    std::vector<std::vector<int>> ReadOnlyMatrix = std::vector<std::vector<int>>(4, std::vector<int>(9, 0));
    std::vector<int> ListedMatrix;  // ListedMatrix[loop * count + r] = ReadOnlyMatrix[r][loop]
    int count = 0;                  // rarenesses (rows of the matrix)

    // Draws a whole number from 1 to 100 and walks the loop's chances, adding them up; the first
    // rareness whose sum reaches the draw wins, the last one when none does. A loop past the last
    // column uses the last column. An empty list gives 0.
    int GetRareness(int loop) const;
    // count = rows; the matrix transposed, appended loop by loop. Rows shorter than the first count
    // their missing entries as 0.
    void RecalculateList();

    int loops() const { return count > 0 ? static_cast<int>(ListedMatrix.size()) / count : 0; }

    static void Describe(AssetSchema<ChanceTable>& s) {
        s.Field("ReadOnlyMatrix", &ChanceTable::ReadOnlyMatrix).Range(0, 100).NotEmpty().Required();
    }
};

// Reads the matrix, checks it is a non-empty rectangle and derives the list.
template <>
struct AssetValue<ChanceTable> {
    static bool Read(const AssetJson& j, ChanceTable& out, AssetContext& ctx, const AssetLimits&);
    static AssetJson Write(const ChanceTable& table) { return AssetSchema<ChanceTable>::Of().Write(table); }
};

}  // namespace lw
