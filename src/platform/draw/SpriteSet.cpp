/*
 * Maps sprite names to ids and ids to places in the atlas. A set is filled once, either by Build,
 * which packs pictures, or by Adopt, which reads the index that Describe wrote; both pass every
 * sprite through Add, which derives the texture coordinates and the lookup entries. An id is a
 * position in sprites_, and names that match nothing get ids counted on from its end. The set
 * therefore has to be complete before Resolve hands out the first such id, or later sprites would
 * take over those numbers.
 */
#include "platform/draw/SpriteSet.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace lw {

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kRoundedRadii[] = {8, 12, 16, 24, 32, 48};

}  // namespace

// Each level is made from the one before, so a 128 pixel picture gives 128, 64 and 32.
std::vector<Picture> SpriteSet::WithLevels(Picture largest) {
    std::vector<Picture> levels;
    levels.push_back(std::move(largest));
    while (static_cast<int>(levels.size()) < kMaxLevels) levels.push_back(HalfSize(levels.back()));
    return levels;
}

// Works in two passes over the same entries: the first flattens their levels into one list for the
// atlas, the second hands the returned places back in that order. Nothing reaches sprites_ until
// the whole list has been placed.
bool SpriteSet::Build(AtlasPage& atlas, std::vector<SpriteSource> icons, std::string& error) {
    auto start = std::chrono::steady_clock::now();
    // What goes in: the generated shapes, then the icons, each a name and its pictures from the largest down.
    std::vector<SpriteSource> entries;
    entries.push_back({"ui/white", {}});
    {
        // More than one pixel, because whiteUv_ points at the middle: filtering there blends white
        // with white and picks up no neighbouring sprite.
        Picture white(4, 4);
        for (uint32_t& px : white.pixels) px = 0xFFFFFFFFu;
        entries.back().levels.push_back(std::move(white));
    }
    entries.push_back({"ui/circle", WithLevels(MakeCircle(kIconSize))});
    entries.push_back({"ui/ring", WithLevels(MakeRing(kIconSize, 10))});
    entries.push_back({"ui/shadow", WithLevels(MakeShadow(kIconSize))});
    entries.push_back({"ui/spot", WithLevels(MakeSpot(kIconSize))});
    entries.push_back({"ui/missing", WithLevels(MakeMissing(kIconSize))});
    for (int r : kRoundedRadii) {
        entries.push_back({"ui/rounded-" + std::to_string(r), {}});
        entries.back().levels.push_back(MakeRoundedSquare(r));
    }
    iconCount_ = static_cast<int>(icons.size());
    for (SpriteSource& icon : icons) {
        // Sprite keeps its places in arrays of kMaxLevels, and levels[0] is read below for the
        // size, so both limits have to hold here.
        if (icon.levels.empty() || static_cast<int>(icon.levels.size()) > kMaxLevels) {
            error = "icon " + icon.name + " has no pictures or too many sizes";
            return false;
        }
        entries.push_back(std::move(icon));
    }
    rasterizeMs_ = MsSince(start);

    auto uploadStart = std::chrono::steady_clock::now();
    // Pointers into `entries`, which must not change any more from here until the atlas has copied
    // the pictures.
    std::vector<const Picture*> pictures;
    for (const SpriteSource& e : entries) {
        for (const Picture& p : e.levels) pictures.push_back(&p);
    }
    auto places = atlas.AddPermanent(pictures);
    if (!places) {
        error = "the sprites do not fit into a " + std::to_string(atlas.size()) + " pixel atlas";
        return false;
    }
    // k runs on across sprites: if the first has 1 level and the second 3, they take places 0 and
    // 1 to 3.
    size_t k = 0;
    for (const SpriteSource& e : entries) {
        Sprite s;
        s.name = e.name;
        s.size = {static_cast<float>(e.levels[0].w), static_cast<float>(e.levels[0].h)};
        s.levels = static_cast<int>(e.levels.size());
        for (int l = 0; l < s.levels; ++l) s.place[l] = (*places)[k++];
        Add(std::move(s), atlas);
    }
    usedRows_ = atlas.usedHeight();
    uploadMs_ = MsSince(uploadStart);
    return true;
}

// Expects name, size, levels and places to be set. A name added twice leads to the later sprite,
// while the earlier one keeps its id.
void SpriteSet::Add(Sprite s, const AtlasPage& atlas) {
    for (int l = 0; l < s.levels; ++l) s.uv[l] = atlas.Uv(s.place[l]);
    if (s.name == "ui/white") {
        const AtlasRect& white = s.place[0];
        whiteUv_ = atlas.UvPoint(white.x + white.w * 0.5f, white.y + white.h * 0.5f);
    }
    // Has to come before the push_back: the current size is the index the sprite is about to get.
    if (s.name == "ui/missing") missing_ = static_cast<SpriteId>(sprites_.size());
    byName_[s.name] = static_cast<SpriteId>(sprites_.size());
    sprites_.push_back(std::move(s));
}

// Writes places as [x, y, w, h] without texture coordinates, which Add works out again from the
// page in use. The array order is the id order, so an adopted set numbers its sprites alike.
std::string SpriteSet::Describe() const {
    nlohmann::json sprites = nlohmann::json::array();
    for (const Sprite& s : sprites_) {
        nlohmann::json places = nlohmann::json::array();
        for (int l = 0; l < s.levels; ++l)
            places.push_back({s.place[l].x, s.place[l].y, s.place[l].w, s.place[l].h});
        sprites.push_back({{"name", s.name}, {"places", places}});
    }
    return nlohmann::json{{"rows", usedRows_}, {"icons", iconCount_}, {"sprites", sprites}}.dump();
}

// Checks each part of the index before using it. Sprites are added as they are read, so a false
// return can leave the earlier ones in the set; the atlas rows are reserved only after everything
// has passed.
bool SpriteSet::Adopt(const std::string& description, AtlasPage& atlas, std::string& error) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which fails the
    // is_object test below.
    const nlohmann::json d = nlohmann::json::parse(description, nullptr, false);
    if (!d.is_object() || !d.contains("rows") || !d["rows"].is_number_integer() || !d.contains("sprites") ||
        !d["sprites"].is_array()) {
        error = "the sprite atlas index is not what the build writes";
        return false;
    }
    const int rows = d["rows"].get<int>();
    if (rows <= 0 || rows > atlas.size()) {
        error = "the sprite atlas index needs " + std::to_string(rows) + " rows of a " +
                std::to_string(atlas.size()) + " pixel page";
        return false;
    }
    for (const nlohmann::json& e : d["sprites"]) {
        Sprite s;
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("places") ||
            !e["places"].is_array() || e["places"].empty() || e["places"].size() > kMaxLevels) {
            error = "a sprite of the atlas index is broken";
            return false;
        }
        s.name = e["name"].get<std::string>();
        s.levels = static_cast<int>(e["places"].size());
        for (int l = 0; l < s.levels; ++l) {
            const nlohmann::json& p = e["places"][l];
            if (!p.is_array() || p.size() != 4 ||
                !std::all_of(p.begin(), p.end(), [](const auto& v) { return v.is_number_integer(); })) {
                error = "sprite " + s.name + " has a broken place in the atlas index";
                return false;
            }
            s.place[l] = {p[0].get<int>(), p[1].get<int>(), p[2].get<int>(), p[3].get<int>()};
            // The lower bound is `rows`, not the page height, because only those rows are
            // reserved; anything below them may be overwritten by later pictures.
            if (s.place[l].x < 0 || s.place[l].y < 0 || s.place[l].x + s.place[l].w > atlas.size() ||
                s.place[l].y + s.place[l].h > rows) {
                error = "sprite " + s.name + " lies outside the atlas image";
                return false;
            }
        }
        s.size = {static_cast<float>(s.place[0].w), static_cast<float>(s.place[0].h)};
        Add(std::move(s), atlas);
    }
    // Get falls back on ui/missing and untextured shapes sample ui/white, so a set without them
    // cannot draw.
    if (Find("ui/white") == kNoSprite || Find("ui/missing") == kNoSprite) {
        error = "the sprite atlas index has no ui/white or ui/missing";
        return false;
    }
    iconCount_ = d.value("icons", 0);
    usedRows_ = rows;
    atlas.ReservePermanent(rows);
    return true;
}

// The exact name wins; only then is the prefix dropped, so "icons/flame" is looked up again as
// "flame".
SpriteId SpriteSet::Find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    if (name.rfind("icons/", 0) == 0) return Find(name.substr(6));
    return kNoSprite;
}

SpriteId SpriteSet::Resolve(const std::string& name) {
    SpriteId id = Find(name);
    if (id != kNoSprite) return id;
    auto it = unknown_.find(name);
    if (it != unknown_.end()) return it->second;
    // With 40 sprites the first unknown name gets 40 and the next 41, ids that Get recognizes as
    // placeholders by their range.
    id = static_cast<SpriteId>(sprites_.size() + unknown_.size());
    unknown_.emplace(name, id);
    Log::Warning("no sprite named \"" + name + "\"; it draws as a placeholder");
    return id;
}

Vector2 SpriteSet::SizeOf(SpriteId id) const {
    const Sprite* s = Get(id);
    return s ? s->size : Vector2{};
}

// Placeholder ids lead to the ui/missing sprite, so they take its size too; ids outside both
// ranges give null. The pointer goes into sprites_ and does not outlast a further Add.
const SpriteSet::Sprite* SpriteSet::Get(SpriteId id) const {
    if (id >= 0 && id < static_cast<SpriteId>(sprites_.size())) return &sprites_[id];
    if (id >= 0 && id < static_cast<SpriteId>(sprites_.size() + unknown_.size())) return Get(missing_);
    return nullptr;
}

// Halves for as long as the next level still covers `pixels`. From 128, a request for 40 stops at
// 64 (level 1), since 32 would have to be enlarged; 64 also gives level 1, and anything above 64
// gives level 0.
int SpriteSet::LevelFor(const Sprite& sprite, float pixels) {
    int level = 0;
    float size = std::max(sprite.size.x, sprite.size.y);
    while (level + 1 < sprite.levels && size * 0.5f >= pixels) {
        size *= 0.5f;
        ++level;
    }
    return level;
}

}  // namespace lw
