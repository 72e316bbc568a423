#pragma once
// A location's map: its drafts and the look of its tiles (assets/map/*TileSet.json). Each kind of tile
// is a list of looks; for ground, entry 0 is the plain tile and the others are its variants (trees,
// rocks, embers), chosen with `variantChance`.

#include <string>
#include <vector>

#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "map/MapDraft.h"

namespace lw {

// One tile as the isometric renderer draws it.
struct TileLook {
    std::string name;  // the tile object's name
    Color topColor = Color::Rgb(0x7CB342);
    Color sideColor = Color::Rgb(0x5D4037);
    float height = 0.3f;
    int variant = 0;         // a small shade of the top, so equal tiles side by side do not look flat
    std::string decoration;  // an icon standing on the tile; empty for none
    float decorationScale = 0.7f;

    static void Describe(AssetSchema<TileLook>& s) {
        s.Field("name", &TileLook::name).NotEmpty().Required();
        s.Field("topColor", &TileLook::topColor).Required();
        s.Field("sideColor", &TileLook::sideColor).Required();
        s.Field("height", &TileLook::height).Range(0.01, 2);
        s.Field("variant", &TileLook::variant).Range(0, 3);
        s.Field("decoration", &TileLook::decoration);
        s.Field("decorationScale", &TileLook::decorationScale).Range(0.05, 2);
    }
};

struct MapTileSet : Asset {
    std::vector<AssetRef<MapDraft>> drafts;
    int draftIndex = -1;     // which draft a level builds; outside the list: a random one
    float angle = 90;        // the map creator's turn while placing tiles (the map ends up turned by -angle)
    Vector2 offset;          // world x and z of cell (0, 0) before that turn
    float tileSize = 0.96f;  // footprint of a tile block; a little under 1 leaves a seam between tiles
    float variantChance = 0.3f;
    TileLook start;
    std::vector<TileLook> roadStraight;
    std::vector<TileLook> roadTurnL;
    std::vector<TileLook> roadTurnR;
    std::vector<TileLook> closeTile;
    std::vector<TileLook> farTile;
    TileLook occupied;  // ground under a building

    static void Describe(AssetSchema<MapTileSet>& s) {
        s.Field("drafts", &MapTileSet::drafts).NotEmpty().Required();
        s.Field("draftIndex", &MapTileSet::draftIndex);
        s.Field("angle", &MapTileSet::angle).Range(-360, 360);
        s.Field("offset", &MapTileSet::offset);
        s.Field("tileSize", &MapTileSet::tileSize).Range(0.1, 1);
        s.Field("variantChance", &MapTileSet::variantChance).Range(0, 1);
        s.Field("start", &MapTileSet::start).Required();
        s.Field("roadStraight", &MapTileSet::roadStraight).NotEmpty().Required();
        s.Field("roadTurnL", &MapTileSet::roadTurnL).NotEmpty().Required();
        s.Field("roadTurnR", &MapTileSet::roadTurnR).NotEmpty().Required();
        s.Field("closeTile", &MapTileSet::closeTile).NotEmpty().Required();
        s.Field("farTile", &MapTileSet::farTile).NotEmpty().Required();
        s.Field("occupied", &MapTileSet::occupied).Required();
    }
};

}  // namespace lw
