/*
 * Works out how many columns and rows a grid needs and puts each child in its cell.
 * CalculateLayoutInput reports the wanted width, then a height that depends on the width the
 * object really got, so the horizontal axis must be settled before the vertical one is calculated.
 * SetLayout skips the first axis and places both on the second, counting cells along the start
 * axis and mirroring them for the other corners.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"

namespace lw {

namespace {
// Rounds up, so a part-filled line counts: 7 children by 3 give (7 + 2) / 3 = 3 lines. A divisor
// of 0 or less returns the count itself.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int count = static_cast<int>(rectChildren().size());
    if (axis == 0) {
        int minColumns, preferredColumns;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = constraintCount;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(count, constraintCount);
        } else {
            minColumns = 1;
            // A flexible grid prefers a roughly square shape: 10 children give a root of 3.16, so
            // 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        float unit = cellSize.x + spacing.x;
        // n columns have n - 1 gaps, so one spacing comes off: 3 columns of 100 with spacing 10
        // take 330 - 10 = 320 plus padding.
        totals_[0] = {padding.horizontal() + unit * minColumns - spacing.x,
                      padding.horizontal() + unit * preferredColumns - spacing.x, 0};
        return;
    }
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        float width = rectTransform().size().x;
        // One spacing is added because the last column has no gap after it: a width of 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns, not 2. The 0.001 keeps a
        // rounding error from losing a column that just fits.
        int columns =
            std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        minRows = CeilDiv(count, columns);
    }
    float h = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    totals_[1] = {h, h, 0};
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both axes are placed together once the widths are known (the second call).
    if (axis == 0) return;
    const auto& children = rectChildren();
    int count = static_cast<int>(children.size());
    Vector2 size = rectTransform().size();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = constraintCount;
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = constraintCount;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        cellsX =
            cellSize.x + spacing.x <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
        cellsY =
            cellSize.y + spacing.y <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                          (cellSize.y + spacing.y))));
    }
    // Relies on the order of Corner: an odd value is a right corner, and 2 or more is a lower one.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellsX;
        // Counts the cells really occupied, so that alignment moves the filled block and not the
        // whole capacity: 2 children where 5 columns fit give a block 2 wide.
        actualX = std::clamp(cellsX, 1, std::max(1, count));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(count, perMain)));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, count));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(count, perMain)));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        // Mirrors inside the occupied block: with 3 columns, column 0 becomes 2. A part-filled
        // last row then starts at the right.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace lw
