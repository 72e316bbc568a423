#include "platform/sdl/IconRasterizer.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace lw {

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
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        picture = Picture(size, size);
        // Cairo keeps premultiplied colour; only the coverage matters, the colour comes from the tint.
        for (int y = 0; y < size; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < size; ++x) {
                picture.pixels[static_cast<size_t>(y) * size + x] = (row[x] & 0xFF000000u) | 0x00FFFFFFu;
            }
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

bool RasterizeIconFolder(const std::string& directory, std::vector<SpriteSource>& icons, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        error = "no icon folder at " + directory;
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(directory, ec)) {
        if (f.path().extension() == ".svg") files.push_back(f.path());
    }
    std::sort(files.begin(), files.end());
    icons.clear();
    for (const auto& f : files) icons.push_back({f.stem().string(), {}});

    // librsvg handles and cairo surfaces are independent per icon, so the icons rasterize in parallel.
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    workers = std::min<unsigned>(workers, static_cast<unsigned>(std::max<size_t>(1, icons.size() / 4)));
    std::vector<std::string> errors(icons.size());
    auto work = [&](unsigned first) {
        for (size_t i = first; i < icons.size(); i += workers) {
            Picture p = RasterizeSvg(files[i].string(), SpriteSet::kIconSize, errors[i]);
            if (p.w > 0) icons[i].levels = SpriteSet::WithLevels(std::move(p));
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work, t);
    work(0);
    for (auto& t : threads) t.join();
    for (const std::string& e : errors) {
        if (!e.empty()) {
            error = "icon " + e;
            return false;
        }
    }
    return true;
}

}  // namespace lw
