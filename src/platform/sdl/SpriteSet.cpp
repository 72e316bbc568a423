/*
 * Turns the interface's shapes and a folder of SVG icons into white pictures that carry only
 * coverage, packs them into the atlas and finds them again by name. Shapes are computed from
 * distance formulas and icons are drawn by librsvg; many get a chain of halved copies for small
 * sizes. Build has to succeed before lookups mean anything: it fills the sprite table, whose
 * indexes are the ids. After that a name goes through Resolve to an id, Get turns the id into a
 * sprite, and LevelFor chooses which copy to sample.
 */
#include "platform/sdl/SpriteSet.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace lw {

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Coverage of a pixel by a shape whose signed distance (negative inside) at the pixel centre is `d`.
float Coverage(float d) {
    // An edge through the centre (d = 0) gives half coverage; the ramp is one pixel wide, full at
    // -0.5 and gone at 0.5.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Samples at pixel centres, hence the added 0.5. `distance` must return pixels, negative inside,
// or the one-pixel edge ramp comes out too soft or too hard.
template <class Distance>
Picture FromDistance(int w, int h, Distance distance) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) p.SetAlpha(x, y, Coverage(distance(x + 0.5f, y + 0.5f)));
    }
    return p;
}

constexpr int kRoundedRadii[] = {8, 12, 16, 24, 32, 48};

}  // namespace

// Draws the document into a size by size square. On failure `error` starts with the path and the
// returned picture is empty, which Build recognises by its width.
Picture RasterizeSvg(const std::string& path, int size, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
    if (!handle) {
        error = path + ": " + (gerror ? gerror->message : "cannot be read");
        if (gerror) g_error_free(gerror);
        return {};
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    g_object_unref(handle);
    Picture picture;
    if (!ok) {
        error = path + ": " + (gerror ? gerror->message : "cannot be drawn");
        if (gerror) g_error_free(gerror);
    } else {
        // Cairo requires a flush before its pixels are read directly.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        picture = Picture(size, size);
        // Cairo keeps premultiplied colour; only the coverage matters, the colour comes from the tint.
        for (int y = 0; y < size; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < size; ++x) {
                // Alpha is the top byte of the native-endian pixel, so the mask works on whole
                // 32-bit words, not on bytes.
                picture.pixels[static_cast<size_t>(y) * size + x] = (row[x] & 0xFF000000u) | 0x00FFFFFFu;
            }
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

// Averages each 2x2 block of alpha, rounding to nearest: 255, 255, 0, 0 gives (510 + 2) / 4 = 128.
// An odd last row or column is left out, so a width of 5 becomes 2.
Picture HalfSize(const Picture& p) {
    Picture half(std::max(1, p.w / 2), std::max(1, p.h / 2));
    for (int y = 0; y < half.h; ++y) {
        for (int x = 0; x < half.w; ++x) {
            int sum = p.Alpha(2 * x, 2 * y) + p.Alpha(2 * x + 1, 2 * y) + p.Alpha(2 * x, 2 * y + 1) +
                      p.Alpha(2 * x + 1, 2 * y + 1);
            half.pixels[static_cast<size_t>(y) * half.w + x] =
                (static_cast<uint32_t>((sum + 2) / 4) << 24) | 0x00FFFFFFu;
        }
    }
    return half;
}

Picture MakeCircle(int size) {
    // The radius stops one pixel short of the border, so the soft edge is not cut off: at size 128
    // it is 63, and the outermost pixel centres, 63.5 away, get no coverage.
    float c = size * 0.5f, r = size * 0.5f - 1.0f;
    return FromDistance(size, size, [&](float x, float y) { return std::hypot(x - c, y - c) - r; });
}

Picture MakeRing(int size, float thickness) {
    // This radius is the middle of the band; half the thickness on either side puts the outer edge
    // where MakeCircle has its own.
    float c = size * 0.5f, r = size * 0.5f - 1.0f - thickness * 0.5f;
    return FromDistance(size, size, [&](float x, float y) {
        return std::fabs(std::hypot(x - c, y - c) - r) - thickness * 0.5f;
    });
}

Picture MakeShadow(int size) {
    Picture p(size, size);
    float c = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            // Squaring the falloff makes it reach zero without a visible rim: 1 at the centre,
            // 0.75 * 0.75 = 0.56 halfway out, 0 from the border on.
            float a = std::max(0.0f, 1.0f - d * d);
            p.SetAlpha(x, y, a * a);
        }
    }
    return p;
}

Picture MakeRoundedSquare(int radius) {
    // One pixel of straight edge between the corners is all that nine-slice stretches.
    int size = 2 * radius + 2;
    float half = size * 0.5f, inner = half - radius;
    return FromDistance(size, size, [&](float x, float y) {
        // Distances past an inner box that the radius is then grown around. For radius 8 the size
        // is 18 and `inner` is 1; beyond both sides the hypotenuse makes the round corner,
        // elsewhere the larger of the two decides.
        float qx = std::fabs(x - half) - inner, qy = std::fabs(y - half) - inner;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

Picture MakeMissing(int size) {
    float half = size * 0.5f, inner = half - 2.0f - size * 0.2f, radius = size * 0.2f;
    return FromDistance(size, size, [&](float x, float y) {
        float qx = std::fabs(x - half) - inner, qy = std::fabs(y - half) - inner;
        float d =
            std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
        // Folds the filled shape into an outline lying just inside its edge: at size 100 the band
        // covers distances from -8 to 0.
        return std::fabs(d + size * 0.04f) - size * 0.04f;
    });
}

bool SpriteSet::Build(AtlasTexture& atlas, const std::string& iconDirectory, std::string& error) {
    auto start = std::chrono::steady_clock::now();
    namespace fs = std::filesystem;

    // What goes in: a name and its pictures from the largest down.
    struct Entry {
        std::string name;
        std::vector<Picture> levels;
        std::string path;
    };
    std::vector<Entry> entries;
    // Must stay the first entry: the white point below is taken from the first place in the atlas.
    entries.push_back({"ui/white", {}, {}});
    {
        Picture white(4, 4);
        for (uint32_t& px : white.pixels) px = 0xFFFFFFFFu;
        entries.back().levels.push_back(std::move(white));
    }
    auto withLevels = [](Picture p) {
        std::vector<Picture> levels;
        levels.push_back(std::move(p));
        while (static_cast<int>(levels.size()) < kMaxLevels) levels.push_back(HalfSize(levels.back()));
        return levels;
    };
    entries.push_back({"ui/circle", withLevels(MakeCircle(kIconSize)), {}});
    entries.push_back({"ui/ring", withLevels(MakeRing(kIconSize, 10)), {}});
    entries.push_back({"ui/shadow", withLevels(MakeShadow(kIconSize)), {}});
    entries.push_back({"ui/missing", withLevels(MakeMissing(kIconSize)), {}});
    for (int r : kRoundedRadii) {
        entries.push_back({"ui/rounded-" + std::to_string(r), {}, {}});
        entries.back().levels.push_back(MakeRoundedSquare(r));
    }

    std::error_code ec;
    std::vector<size_t> icons;
    if (fs::is_directory(iconDirectory, ec)) {
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(iconDirectory, ec)) {
            if (f.path().extension() == ".svg") files.push_back(f.path());
        }
        // Directory order is unspecified; sorting keeps ids and the order of packing the same for
        // the same files.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            // Indexes rather than pointers, because `entries` still grows and may move.
            icons.push_back(entries.size());
            entries.push_back({f.stem().string(), {}, f.string()});
        }
    } else {
        error = "no icon folder at " + iconDirectory;
        return false;
    }

    // librsvg handles and cairo surfaces are independent per icon, so the icons rasterize in parallel.
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // One worker per four icons, at least one: 10 icons use two at most.
    workers = std::min<unsigned>(workers, static_cast<unsigned>(std::max<size_t>(1, icons.size() / 4)));
    std::vector<std::string> errors(icons.size());
    auto work = [&](unsigned first) {
        // Worker t takes icons t, t + workers and so on. Each writes only its own entry and error
        // slot, and neither vector is resized meanwhile, so no lock is needed.
        for (size_t i = first; i < icons.size(); i += workers) {
            Entry& e = entries[icons[i]];
            Picture p = RasterizeSvg(e.path, kIconSize, errors[i]);
            if (p.w > 0) e.levels = withLevels(std::move(p));
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work, t);
    work(0);
    for (auto& t : threads) t.join();
    // One broken icon fails the whole build; the first in file order is reported, whichever thread
    // met it.
    for (const std::string& e : errors) {
        if (!e.empty()) {
            error = "icon " + e;
            return false;
        }
    }
    rasterizeMs_ = MsSince(start);

    auto uploadStart = std::chrono::steady_clock::now();
    // Points into `entries`, which must not change until the atlas has taken the pictures.
    std::vector<const Picture*> pictures;
    for (const Entry& e : entries) {
        for (const Picture& p : e.levels) pictures.push_back(&p);
    }
    auto places = atlas.AddPermanent(pictures);
    if (!places) {
        error = "the sprites do not fit into a " + std::to_string(atlas.size()) + " pixel atlas";
        return false;
    }
    // `k` walks the places in the order the pictures were listed, so both loops must visit entries
    // and levels alike.
    size_t k = 0;
    for (const Entry& e : entries) {
        Sprite s;
        s.name = e.name;
        s.size = {static_cast<float>(e.levels[0].w), static_cast<float>(e.levels[0].h)};
        s.levels = static_cast<int>(e.levels.size());
        for (int l = 0; l < s.levels; ++l) s.uv[l] = atlas.Uv((*places)[k++]);
        byName_[s.name] = static_cast<SpriteId>(sprites_.size());
        sprites_.push_back(std::move(s));
    }
    missing_ = byName_["ui/missing"];
    const AtlasRect& white = (*places)[0];
    // The middle of the white picture, so a filtered sample does not reach its neighbours.
    whiteUv_ = atlas.UvPoint(white.x + white.w * 0.5f, white.y + white.h * 0.5f);
    iconCount_ = static_cast<int>(icons.size());
    uploadMs_ = MsSince(uploadStart);
    return true;
}

SpriteId SpriteSet::Find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    // Icons are stored by bare file stem, so "icons/sword" is looked up again as "sword".
    if (name.rfind("icons/", 0) == 0) return Find(name.substr(6));
    return kNoSprite;
}

SpriteId SpriteSet::Resolve(const std::string& name, bool* added) {
    if (added) *added = false;
    SpriteId id = Find(name);
    if (id != kNoSprite) return id;
    auto it = unknown_.find(name);
    if (it != unknown_.end()) return it->second;
    // Unknown names get ids just past the real sprites: with 40 sprites the first gets 40, the
    // next 41. Adding sprites later would make these ids point at real ones.
    id = static_cast<SpriteId>(sprites_.size() + unknown_.size());
    unknown_.emplace(name, id);
    if (added) *added = true;
    return id;
}

const SpriteSet::Sprite* SpriteSet::Get(SpriteId id) const {
    if (id >= 0 && id < static_cast<SpriteId>(sprites_.size())) return &sprites_[id];
    // An id handed out for an unknown name draws the placeholder; ids never given out yield null.
    if (id >= 0 && id < static_cast<SpriteId>(sprites_.size() + unknown_.size())) return Get(missing_);
    return nullptr;
}

int SpriteSet::LevelFor(const Sprite& sprite, float pixels) {
    int level = 0;
    float size = std::max(sprite.size.x, sprite.size.y);
    // Goes down while the next copy is still at least as large as drawn, so sprites are not
    // enlarged needlessly: a 128 pixel sprite drawn at 40 uses the 64 copy, since 32 would be too
    // small.
    while (level + 1 < sprite.levels && size * 0.5f >= pixels) {
        size *= 0.5f;
        ++level;
    }
    return level;
}

}  // namespace lw
