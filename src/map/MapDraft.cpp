/*
 * Turns a picture made of characters into the flat cell lists the map generator reads, and draws
 * those lists as a picture again. ReadRows runs its checks in an order where later ones lean on
 * earlier ones: equal row lengths, known marks with a single start, two road neighbours per road
 * cell, one connected loop, a straight start, then ground marks that agree with the road. It
 * writes the fields only after the last check, so a refused picture leaves the draft as it was.
 * Lists are flattened x-major with y as the picture row; trackStartPos alone holds the mirrored y.
 */
#include "map/MapDraft.h"

#include <array>

#include "map/DirectionUtil.h"

namespace lw {

namespace {

constexpr char kStart = 'S';
constexpr char kRoad = '#';
constexpr char kBeside = '+';
constexpr char kAway = '.';
constexpr char kNone = ' ';

const char* DirectionName(Direction d) {
    switch (d) {
        case Direction::up:
            return "up";
        case Direction::right:
            return "right";
        case Direction::down:
            return "down";
        case Direction::left:
            return "left";
    }
    return "?";
}

// Reads the picture by rows and columns as the designer sees it: row 0 on top. Cells outside count as
// no tile.
class Picture {
public:
    // Keeps a reference, not a copy, so the rows must outlive the Picture.
    explicit Picture(const std::vector<std::string>& rows) : rows_(rows) {}
    int height() const { return static_cast<int>(rows_.size()); }
    int width() const { return rows_.empty() ? 0 : static_cast<int>(rows_[0].size()); }
    // Answering for cells outside the picture spares the neighbour tests any edge cases. The width
    // comes from row 0, so ReadRows refuses uneven rows before it looks up a cell.
    char At(int r, int c) const {
        if (r < 0 || r >= height() || c < 0 || c >= width()) return kNone;
        return rows_[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }
    bool IsRoad(int r, int c) const { return At(r, c) == kRoad || At(r, c) == kStart; }
    // Sums four bools, giving 0 to 4; diagonal cells do not count.
    int RoadNeighbours(int r, int c) const {
        return IsRoad(r - 1, c) + IsRoad(r + 1, c) + IsRoad(r, c - 1) + IsRoad(r, c + 1);
    }

private:
    const std::vector<std::string>& rows_;
};

// Messages count from 1: Cell(0, 2) gives "row 1, column 3".
std::string Cell(int r, int c) {
    return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1);
}

// Printable ASCII is quoted and other bytes are shown as numbers. The cast keeps them positive
// where char is signed: byte 0xC3 reads 195, not -61.
std::string Mark(char m) {
    if (m >= 0x20 && m < 0x7f) return std::string("'") + m + "'";
    return "byte " + std::to_string(static_cast<unsigned char>(m));
}

}  // namespace

void MapDraft::Resize() {
    map.assign(static_cast<size_t>(sizeX), std::vector<bool>(static_cast<size_t>(sizeY), false));
}

// The list gets sizeX * sizeY entries even if `map` is smaller than the sizes say; cells it lacks
// become false.
void MapDraft::RecalculateList() {
    mapList.clear();
    for (int x = 0; x < sizeX; ++x)
        for (int y = 0; y < sizeY; ++y)
            mapList.push_back(x < static_cast<int>(map.size()) && y < static_cast<int>(map[x].size()) &&
                              map[x][y]);
}

// Each column takes sizeY consecutive entries: with sizeY 5, cell (2, 3) is entry 5 * 2 + 3 = 13.
// A list longer than needed is accepted and its tail ignored.
MapGrid MapDraft::Map() const {
    const size_t cells = static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY);
    if (sizeX <= 0 || sizeY <= 0 || mapList.empty() || mapList.size() < cells) return {};
    MapGrid grid(static_cast<size_t>(sizeX), std::vector<bool>(static_cast<size_t>(sizeY), false));
    for (int x = 0; x < sizeX; ++x)
        for (int y = 0; y < sizeY; ++y) grid[x][y] = mapList[static_cast<size_t>(sizeY * x + y)];
    return grid;
}

// Unlike Map(), a short list still yields a full-size grid, because an empty emptyList is the
// normal form of a draft without gaps. Negative sizes are clamped to 0 before they are cast to
// size_t, where they would become huge.
MapGrid MapDraft::EmptyMap() const {
    MapGrid grid(static_cast<size_t>(std::max(sizeX, 0)),
                 std::vector<bool>(static_cast<size_t>(std::max(sizeY, 0)), false));
    const size_t cells = static_cast<size_t>(std::max(sizeX, 0)) * static_cast<size_t>(std::max(sizeY, 0));
    if (emptyList.size() < cells) return grid;
    for (int x = 0; x < sizeX; ++x)
        for (int y = 0; y < sizeY; ++y) grid[x][y] = emptyList[static_cast<size_t>(sizeY * x + y)];
    return grid;
}

int MapDraft::RoadLength() const {
    int n = 0;
    for (bool b : mapList) n += b;
    return n;
}

std::string MapDraft::ReadRows(const std::vector<std::string>& rows) {
    const Picture p(rows);
    if (rows.empty()) return "the picture needs at least one row";
    if (p.width() == 0) return "row 1 is empty";
    for (int r = 1; r < p.height(); ++r) {
        const int w = static_cast<int>(rows[static_cast<size_t>(r)].size());
        if (w != p.width())
            return "row " + std::to_string(r + 1) + " has " + std::to_string(w) + " cells and row 1 has " +
                   std::to_string(p.width()) + ": every row must be as long as the first";
    }

    int startR = -1, startC = -1;
    for (int r = 0; r < p.height(); ++r) {
        for (int c = 0; c < p.width(); ++c) {
            const char m = p.At(r, c);
            if (m == kStart) {
                if (startR >= 0)
                    return "more than one start: " + Cell(startR, startC) + " and " + Cell(r, c) +
                           " are both marked S";
                startR = r, startC = c;
            } else if (m != kRoad && m != kBeside && m != kAway && m != kNone) {
                return Cell(r, c) + ": unknown mark " + Mark(m) +
                       " (S start, # road, + ground beside the road, . ground away from it, space for no "
                       "tile)";
            }
        }
    }
    if (startR < 0) return "no start: mark the start tile (the fireplace) with S";
    // Tested ahead of the general neighbour count so that an isolated start gets its own message.
    if (p.RoadNeighbours(startR, startC) == 0)
        return "the start at " + Cell(startR, startC) + " is not on the road";

    int roadCells = 0;
    for (int r = 0; r < p.height(); ++r) {
        for (int c = 0; c < p.width(); ++c) {
            if (!p.IsRoad(r, c)) continue;
            ++roadCells;
            // Exactly two neighbours means one way in and one way out. Two stretches of road
            // running side by side give their cells a third neighbour and are refused here.
            const int n = p.RoadNeighbours(r, c);
            if (n < 2) return Cell(r, c) + ": the road ends here; it must be one closed loop";
            if (n > 2)
                return Cell(r, c) + ": road cell with " + std::to_string(n) +
                       " road neighbours; the road must be one tile wide";
        }
    }

    // Every road cell has two road neighbours, so the road is one or more separate loops; the walk from
    // the start must reach all of it.
    int reached = 0;
    {
        std::vector<std::vector<bool>> seen(static_cast<size_t>(p.height()),
                                            std::vector<bool>(static_cast<size_t>(p.width()), false));
        // Cells are marked as seen when pushed, not when popped, so each enters the stack once and
        // `reached` can be compared with roadCells.
        std::vector<std::array<int, 2>> open{{startR, startC}};
        seen[static_cast<size_t>(startR)][static_cast<size_t>(startC)] = true;
        while (!open.empty()) {
            auto [r, c] = open.back();
            open.pop_back();
            ++reached;
            const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nr = r + dr[k], nc = c + dc[k];
                // IsRoad must come first: it is false outside the picture, which keeps the lookup
                // in `seen` within bounds.
                if (!p.IsRoad(nr, nc) || seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)]) continue;
                seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)] = true;
                open.push_back({nr, nc});
            }
        }
        if (reached != roadCells) {
            for (int r = 0; r < p.height(); ++r)
                for (int c = 0; c < p.width(); ++c)
                    if (p.IsRoad(r, c) && !seen[static_cast<size_t>(r)][static_cast<size_t>(c)])
                        return "the road is not one loop: " + std::to_string(roadCells - reached) +
                               " road cells are not connected to the start, the first at " + Cell(r, c);
        }
    }

    // Picture rows run downwards while the grid's y runs up.
    const Vector2Int step = DirectionUtil::Step(trackStartDirection);
    // Ahead is row startR - step.y, since +y is up: a step of (0, 1) tests the row above for the
    // road ahead and the row below for the road behind. A start on a bend fails, as its two
    // neighbours are not opposite each other.
    if (!p.IsRoad(startR - step.y, startC + step.x) || !p.IsRoad(startR + step.y, startC - step.x))
        return "the start at " + Cell(startR, startC) + " must be on a straight stretch of road going " +
               DirectionName(trackStartDirection) + " (road behind it and ahead of it)";

    for (int r = 0; r < p.height(); ++r) {
        for (int c = 0; c < p.width(); ++c) {
            const char m = p.At(r, c);
            // Counted for road cells too, but used only for the two ground marks. A space may lie
            // beside the road or away from it.
            const bool touches = p.RoadNeighbours(r, c) > 0;
            if (m == kBeside && !touches)
                return Cell(r, c) + ": marked + (beside the road) but no road cell is next to it; use .";
            if (m == kAway && touches)
                return Cell(r, c) + ": marked . (away from the road) but a road cell is next to it; use +";
        }
    }

    // Row r, column c is draft cell (c, r); the generator mirrors y, so it builds it as (c, height - 1 - r).
    sizeX = p.width();
    sizeY = p.height();
    Resize();
    bool anyEmpty = false;
    // Filled with the same index as mapList, so that one cell has the same position in both lists.
    std::vector<bool> empty(static_cast<size_t>(sizeX * sizeY), false);
    for (int x = 0; x < sizeX; ++x) {
        for (int y = 0; y < sizeY; ++y) {
            map[x][y] = p.IsRoad(y, x);
            const bool none = p.At(y, x) == kNone;
            empty[static_cast<size_t>(sizeY * x + y)] = none;
            anyEmpty = anyEmpty || none;
        }
    }
    RecalculateList();
    // Without a single gap the list is stored empty, which EmptyMap() reads as all false.
    emptyList = anyEmpty ? std::move(empty) : std::vector<bool>{};
    // Stored in the mirrored grid, unlike `map`: in a picture of 5 rows, a start in row index 3
    // gets y = 5 - 1 - 3 = 1.
    trackStartPos = {startC, sizeY - 1 - startR};
    return {};
}

std::vector<std::string> MapDraft::WriteRows() const {
    const MapGrid road = Map();
    const MapGrid none = EmptyMap();
    if (road.empty()) return {};
    auto isRoad = [&](int x, int y) { return x >= 0 && x < sizeX && y >= 0 && y < sizeY && road[x][y]; };
    // Cells begin as ground away from the road, and the loop overwrites those that are something
    // else.
    std::vector<std::string> rows(static_cast<size_t>(sizeY), std::string(static_cast<size_t>(sizeX), kAway));
    for (int x = 0; x < sizeX; ++x) {
        for (int y = 0; y < sizeY; ++y) {
            char& m = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // The start's y is mirrored back for the comparison. Gaps are tested before the
            // neighbours, so a space next to the road stays a space instead of turning into +.
            if (isRoad(x, y))
                m = (trackStartPos == Vector2Int{x, sizeY - 1 - y}) ? kStart : kRoad;
            else if (none[x][y])
                m = kNone;
            else if (isRoad(x - 1, y) || isRoad(x + 1, y) || isRoad(x, y - 1) || isRoad(x, y + 1))
                m = kBeside;
        }
    }
    return rows;
}

}  // namespace lw
