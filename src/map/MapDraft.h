#pragma once
// A hand-made road layout: which cells of a small grid are road, where the hero starts and which way it
// sets off. Designers draw it as a picture in assets/maps/*.json:
//
//   {"type": "MapDraft", "trackStartDirection": "right",
//    "rows": ["  +++  ",
//             " +###+ ",
//             "+#+.+#+",
//             "+S+ +#+",
//             " +###+ "]}
//
//   S  the start tile (the fireplace), a road cell        +  ground beside the road (touches it on a side)
//   #  road                                               .  ground away from the road
//   space: no tile at all, for maps that are not rectangular
//
// The top row is the far edge of the grid: row r, column c is cell (c, rows - 1 - r) of the grid the
// game builds, so up in the picture is up (+y) on the map and trackStartDirection reads as drawn. A
// picture that is not one closed road one tile wide, whose start is not on the road or not on a straight
// stretch in the start direction, or whose ground marks contradict the road, fails the load with a
// message naming the file and the cell, and the game does not start.
//
// The picture is only how the draft is written down: loading it fills the fields below, which are what
// the map generator reads.

#include <string>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"
#include "engine/math/Vector.h"
#include "map/Direction.h"

namespace lw {

struct MapDraft;

// A bool grid indexed [x][y].
using MapGrid = std::vector<std::vector<bool>>;

// The "rows" member of a draft file. Reading it fills the draft it belongs to; writing it draws the
// draft's fields as a picture again.
class MapDraftRows {
public:
    explicit MapDraftRows(MapDraft* draft) : draft_(draft) {}
    MapDraftRows(const MapDraftRows&) = delete;
    MapDraftRows& operator=(const MapDraftRows&) = delete;
    MapDraft* draft() const { return draft_; }

private:
    MapDraft* draft_;
};

struct MapDraft : Asset {
    int sizeX = 7;
    int sizeY = 9;
    Vector2Int trackStartPos;
    Direction trackStartDirection = Direction::up;
    MapGrid map;                  // authoring grid [sizeX][sizeY], true = road
    std::vector<bool> mapList;    // the same cells flattened x-major: what the game reads
    std::vector<bool> emptyList;  // cells without any tile, flattened like mapList; empty when there are none
    MapDraftRows rows{this};

    MapDraft() = default;
    MapDraft(const MapDraft&) = delete;
    MapDraft& operator=(const MapDraft&) = delete;

    // Authoring: an empty (all false) `map` of sizeX by sizeY.
    void Resize();
    // Authoring: `mapList` from `map`, for x from 0, for y from 0.
    void RecalculateList();
    // A new grid with cell (x, y) = mapList[sizeY * x + y]; empty when mapList is missing or too short.
    MapGrid Map() const;
    // The cells without a tile, as a grid like Map(); all false when the draft has none.
    MapGrid EmptyMap() const;
    // The number of road cells.
    int RoadLength() const;

    // Fills the draft from a picture (legend above), with the start direction already set. Returns why
    // the picture is no draft, or an empty text when it is one.
    std::string ReadRows(const std::vector<std::string>& picture);
    // The draft drawn as a picture again.
    std::vector<std::string> WriteRows() const;

    static void Describe(AssetSchema<MapDraft>& s);
};

template <>
struct AssetValue<MapDraftRows> {
    static bool Read(const AssetJson& j, MapDraftRows& out, AssetContext& ctx, const AssetLimits&) {
        std::vector<std::string> picture;
        if (!AssetValue<std::vector<std::string>>::Read(j, picture, ctx, {})) return false;
        std::string error = out.draft()->ReadRows(picture);
        return error.empty() || ctx.Fail(error);
    }
    static AssetJson Write(const MapDraftRows& rows) {
        return AssetValue<std::vector<std::string>>::Write(rows.draft()->WriteRows());
    }
};

inline void MapDraft::Describe(AssetSchema<MapDraft>& s) {
    // The direction comes first: checking the picture needs it.
    s.Field("trackStartDirection", &MapDraft::trackStartDirection).Required();
    s.Field("rows", &MapDraft::rows).Required();
}

}  // namespace lw
