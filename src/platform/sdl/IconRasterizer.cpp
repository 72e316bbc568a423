#include "platform/sdl/IconRasterizer.h"

#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <type_traits>

namespace lw {

namespace {

// librsvg with cairo and GLib is some thirty libraries; a window that takes the build's sprite set never
// rasterizes an icon, so they are loaded the first time one is asked for, not with the window.
struct Rsvg {
    decltype(&rsvg_handle_new_from_file) newFromFile = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&cairo_image_surface_create) surfaceCreate = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    decltype(&cairo_surface_flush) surfaceFlush = nullptr;
    decltype(&cairo_image_surface_get_data) surfaceData = nullptr;
    decltype(&cairo_image_surface_get_stride) surfaceStride = nullptr;
    decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;
    std::string error;  // why it could not be loaded; empty when it was

    Rsvg() {
        // Kept loaded for the rest of the run: GLib's types cannot be unloaded.
        void* library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            error = std::string("cannot load librsvg: ") + (why ? why : "not found");
            return;
        }
        // Cairo's and GLib's functions are found through librsvg's own dependencies.
        auto find = [&](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(library, name));
            if (!f && error.empty()) error = std::string("librsvg has no ") + name;
        };
        find(newFromFile, "rsvg_handle_new_from_file");
        find(renderDocument, "rsvg_handle_render_document");
        find(errorFree, "g_error_free");
        find(objectUnref, "g_object_unref");
        find(surfaceCreate, "cairo_image_surface_create");
        find(create, "cairo_create");
        find(destroy, "cairo_destroy");
        find(surfaceFlush, "cairo_surface_flush");
        find(surfaceData, "cairo_image_surface_get_data");
        find(surfaceStride, "cairo_image_surface_get_stride");
        find(surfaceDestroy, "cairo_surface_destroy");
    }
    static const Rsvg& Get() {
        static const Rsvg rsvg;
        return rsvg;
    }
};

}  // namespace

Picture RasterizeSvg(const std::string& path, int size, std::string& error) {
    const Rsvg& rsvg = Rsvg::Get();
    if (!rsvg.error.empty()) {
        error = path + ": " + rsvg.error;
        return {};
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg.newFromFile(path.c_str(), &gerror);
    if (!handle) {
        error = path + ": " + (gerror ? gerror->message : "cannot be read");
        if (gerror) rsvg.errorFree(gerror);
        return {};
    }
    cairo_surface_t* surface = rsvg.surfaceCreate(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = rsvg.create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    bool ok = rsvg.renderDocument(handle, cr, &viewport, &gerror);
    rsvg.destroy(cr);
    rsvg.objectUnref(handle);
    Picture picture;
    if (!ok) {
        error = path + ": " + (gerror ? gerror->message : "cannot be drawn");
        if (gerror) rsvg.errorFree(gerror);
    } else {
        rsvg.surfaceFlush(surface);
        const unsigned char* data = rsvg.surfaceData(surface);
        const int stride = rsvg.surfaceStride(surface);
        picture = Picture(size, size);
        // Cairo keeps premultiplied colour; only the coverage matters, the colour comes from the tint.
        for (int y = 0; y < size; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < size; ++x) {
                picture.pixels[static_cast<size_t>(y) * size + x] = (row[x] & 0xFF000000u) | 0x00FFFFFFu;
            }
        }
    }
    rsvg.surfaceDestroy(surface);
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
