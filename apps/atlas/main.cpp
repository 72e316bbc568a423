// loopwarden-atlas: the sprite atlas, made at build time with the desktop's own tools.
//
//   loopwarden-atlas [--window] OUT_DIR [ICON_DIR]
//
// writes OUT_DIR/atlas.png (the sprite set packed exactly as the desktop renderer packs it: the top rows
// of a 2048 pixel atlas) with OUT_DIR/atlas.json (where each sprite lies) for the browser build, and the
// page's own icons OUT_DIR/icon-192.png and icon-512.png (the Warden on a night-blue token). With --window
// it also writes the same rows as bare coverage bytes for the desktop's window (OUT_DIR/atlas.alpha: one
// byte a pixel, 2048 a row; every sprite is white, tinted at draw time): the desktop build runs it so, and
// the window does not rasterize the icons at every start.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/asset/ShippedAssets.h"
#include "platform/draw/AtlasPage.h"
#include "platform/draw/SpriteSet.h"
#include "platform/sdl/IconRasterizer.h"

namespace {

constexpr int kAtlasSize = 2048;

// Writes w x h ARGB words (white with alpha, or any colour) as a PNG.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb, bool premultiply) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = argb[static_cast<size_t>(y) * w + x];
            if (premultiply) {
                const uint32_t a = p >> 24;
                auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
                p = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
            }
            row[x] = p;
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// The Warden's icon in white on a night-blue disc with a lighter rim, as the game draws its tokens.
bool WriteAppIcon(const std::string& path, const std::string& hero, int size, std::string& error) {
    lw::Picture figure = lw::RasterizeSvg(hero, static_cast<int>(size * 0.62f), error);
    if (figure.w == 0) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0);
    const float c = size * 0.5f, r = size * 0.48f, rim = size * 0.03f;
    auto over = [](uint32_t dst, uint32_t rgb, float a) {
        auto ch = [&](int shift) {
            const float d = static_cast<float>((dst >> shift) & 0xFF),
                        s = static_cast<float>((rgb >> shift) & 0xFF);
            return static_cast<uint32_t>(std::lround(d + (s - d) * a)) << shift;
        };
        const float da = static_cast<float>(dst >> 24) / 255.0f;
        const uint32_t alpha = static_cast<uint32_t>(std::lround((a + da * (1 - a)) * 255));
        return (alpha << 24) | ch(16) | ch(8) | ch(0);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            uint32_t& p = pixels[static_cast<size_t>(y) * size + x];
            p = over(p, 0x3A4670, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            p = over(p, 0x1F2A48, std::clamp(r - rim - d + 0.5f, 0.0f, 1.0f));
        }
    }
    const int offset = (size - figure.w) / 2;
    for (int y = 0; y < figure.h; ++y) {
        for (int x = 0; x < figure.w; ++x) {
            uint32_t& p = pixels[static_cast<size_t>(y + offset) * size + x + offset];
            p = over(p, 0xE6ECF5, figure.Alpha(x, y) / 255.0f);
        }
    }
    if (!WritePng(path, size, size, pixels, true)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool forWindow = !args.empty() && args[0] == "--window";
    if (forWindow) args.erase(args.begin());
    if (args.empty() || args.size() > 2 || args[0] == "--help") {
        std::cerr << "usage: loopwarden-atlas [--window] OUT_DIR [ICON_DIR]\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = args[0];
    const std::string icons = args.size() > 1 ? args[1] : lw::ShippedAssetsDirectory() + "/icons";
    std::error_code ec;
    fs::create_directories(out, ec);

    std::string error;
    std::vector<lw::SpriteSource> pictures;
    if (!lw::RasterizeIconFolder(icons, pictures, error)) {
        std::cerr << "loopwarden-atlas: " << error << "\n";
        return 1;
    }
    std::vector<uint32_t> page(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0x00FFFFFFu);
    lw::AtlasPage atlas;
    atlas.Reset(kAtlasSize, [&page](int x, int y, int w, int h, const uint32_t* pixels) {
        for (int row = 0; row < h; ++row)
            std::copy_n(pixels + static_cast<size_t>(row) * w, w,
                        &page[static_cast<size_t>(y + row) * kAtlasSize + x]);
    });
    lw::SpriteSet sprites;
    if (!sprites.Build(atlas, std::move(pictures), error)) {
        std::cerr << "loopwarden-atlas: " << error << "\n";
        return 1;
    }
    page.resize(static_cast<size_t>(kAtlasSize) * sprites.usedRows());
    if (!WritePng((out / "atlas.png").string(), kAtlasSize, sprites.usedRows(), page, false)) {
        std::cerr << "loopwarden-atlas: cannot write " << (out / "atlas.png") << "\n";
        return 1;
    }
    if (forWindow) {
        std::vector<unsigned char> alpha(page.size());
        for (size_t i = 0; i < page.size(); ++i) {
            if ((page[i] & 0x00FFFFFFu) != 0x00FFFFFFu) {
                std::cerr << "loopwarden-atlas: a sprite is not white; the coverage bytes cannot hold it\n";
                return 1;
            }
            alpha[i] = static_cast<unsigned char>(page[i] >> 24);
        }
        std::ofstream file((out / "atlas.alpha").string(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(alpha.data()), static_cast<std::streamsize>(alpha.size()));
        if (!file) {
            std::cerr << "loopwarden-atlas: cannot write " << (out / "atlas.alpha") << "\n";
            return 1;
        }
    }
    // The index goes last: a window takes the set only when the index is newer than every icon.
    std::ofstream((out / "atlas.json").string()) << sprites.Describe() << "\n";
    for (int size : {192, 512}) {
        if (!WriteAppIcon((out / ("icon-" + std::to_string(size) + ".png")).string(),
                          icons + "/hooded-figure.svg", size, error)) {
            std::cerr << "loopwarden-atlas: " << error << "\n";
            return 1;
        }
    }
    std::cout << sprites.count() << " sprites (" << sprites.iconCount() << " icons) in " << sprites.usedRows()
              << " rows of a " << kAtlasSize << " pixel atlas\n";
    return 0;
}
