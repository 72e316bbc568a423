/*
 * Flattens the editable percent matrix into a list grouped by loop and draws from that list.
 * Reading an asset checks the shape first, then derives the list. Code that changes the matrix
 * afterwards must call RecalculateList again, because GetRareness looks only at the derived list
 * and count.
 */
#include "build/ChanceTable.h"

#include <algorithm>
#include <string>

#include "util/Random.h"

namespace lw {

int ChanceTable::GetRareness(int loop) const {
    const int a = Random::Range(1, 101);
    const int columns = loops();
    // Leaves before the clamp, whose upper bound would otherwise be -1, below its lower bound.
    if (columns == 0) return 0;
    // Levels stay within the table; a longer one keeps the odds of the last loop.
    loop = std::clamp(loop, 0, columns - 1);
    int sum = 0;
    for (int r = 0; r < count; ++r) {
        sum += ListedMatrix[static_cast<size_t>(loop * count + r)];
        // With chances 50, 30, 15, 5 a draw of 81 passes the sums 50 and 80 and stops at 95,
        // giving 2.
        if (sum >= a) return r;
    }
    // Reached when a column adds up to less than the draw: at a total of 90, draws 91 to 100 end
    // here.
    return count - 1;
}

void ChanceTable::RecalculateList() {
    count = static_cast<int>(ReadOnlyMatrix.size());
    ListedMatrix.clear();
    if (count == 0) return;
    const size_t columns = ReadOnlyMatrix.front().size();
    ListedMatrix.reserve(columns * static_cast<size_t>(count));
    for (size_t loop = 0; loop < columns; ++loop)
        for (const auto& row : ReadOnlyMatrix) ListedMatrix.push_back(loop < row.size() ? row[loop] : 0);
}

bool AssetValue<ChanceTable>::Read(const AssetJson& j, ChanceTable& out, AssetContext& ctx,
                                   const AssetLimits&) {
    if (!j.is_object()) return ctx.Mismatch("an object", j);
    ChanceTable table;
    if (!AssetSchema<ChanceTable>::Of().Read(j, table, ctx)) return false;
    const size_t columns = table.ReadOnlyMatrix.front().size();
    if (columns == 0) {
        auto scope = ctx.Member("ReadOnlyMatrix");
        return ctx.Fail("needs a column for every loop");
    }
    for (size_t r = 0; r < table.ReadOnlyMatrix.size(); ++r) {
        if (table.ReadOnlyMatrix[r].size() == columns) continue;
        auto scope = ctx.Member("ReadOnlyMatrix");
        auto row = ctx.Index(r);
        return ctx.Fail("has " + std::to_string(table.ReadOnlyMatrix[r].size()) + " loops, row 0 has " +
                        std::to_string(columns));
    }
    table.RecalculateList();
    // Assigned only after every check, so a failed read leaves the caller's table untouched.
    out = std::move(table);
    return true;
}

}  // namespace lw
