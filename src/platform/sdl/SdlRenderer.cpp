#include "platform/sdl/SdlRenderer.h"

#include <SDL_ttf.h>
#include <dlfcn.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/asset/ShippedAssets.h"
#include "engine/core/Log.h"
#include "platform/draw/RenderListHash.h"
#include "platform/sdl/IconRasterizer.h"
#include "platform/sdl/TtfFontSource.h"

namespace lw {

namespace {

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;
constexpr int kBlurLevels = 5;
// Output pixels from which a flat shape is worth a draw call without texture (see BatchPainter).
constexpr float kOwnBatchArea = 30000;

SDL_Color ToSdlColor(Color c) {
    const Rgba8 v = ToRgba8(c);
    return {v.r, v.g, v.b, v.a};
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// SDL_image's PNG writer, with the image codecs behind it (TIFF, JPEG, WebP and more), is loaded the first
// time a screenshot is written, not with every window. Null, with the reason, when it cannot be.
using SavePngFunction = int (*)(SDL_Surface*, const char*);
SavePngFunction FindSavePng(std::string& why) {
    static std::string reason;
    static const SavePngFunction save = [] {
        void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        void* f = library ? dlsym(library, "IMG_SavePNG") : nullptr;
        if (!f) {
            const char* e = dlerror();
            reason = std::string("cannot load SDL_image: ") + (e ? e : "no IMG_SavePNG");
        }
        return reinterpret_cast<SavePngFunction>(f);
    }();
    why = reason;
    return save;
}

}  // namespace

SdlRenderer::TtfUser::TtfUser() : ok(TTF_Init() == 0) {}

SdlRenderer::TtfUser::~TtfUser() {
    if (ok) TTF_Quit();
}

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SDL_Window* window, const RendererOptions& options,
                                                 std::string& error) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    if (!self->ttf_.ok) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    // We never touch the graphics API behind SDL's back, so SDL may queue draws freely.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    self->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!self->renderer_) {
        Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        self->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!self->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    self->stats_.contextMs = MsSince(start);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(self->renderer_, &info);
    self->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    self->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    self->UpdateOutput();
    self->painter_.SetOwnBatchArea(kOwnBatchArea);
    self->painter_.SetOpaqueRuns(true);

    // Glyphs at a large scale need room; 2048 holds the icons and every common glyph up to 1.3x.
    int atlasSize = self->scale_ > 1.3f ? 4096 : 2048;
    if (info.max_texture_width > 0) atlasSize = std::min(atlasSize, info.max_texture_width);
    if (info.max_texture_height > 0) atlasSize = std::min(atlasSize, info.max_texture_height);
    if (!self->atlas_.Create(self->renderer_, atlasSize, options.coverageAtlas, error)) return nullptr;

    std::string icons =
        options.iconDirectory.empty() ? ShippedAssetsDirectory() + "/icons" : options.iconDirectory;
    auto rasterizeStart = std::chrono::steady_clock::now();
    double iconsMs = 0;
    std::string why;
    if (!options.prebuiltSprites.empty() && self->AdoptPrebuiltSprites(options.prebuiltSprites, icons, why)) {
        self->stats_.prebuilt = true;
        self->stats_.uploadMs = MsSince(rasterizeStart);
    } else {
        if (!why.empty())
            Log::Warning("the build's sprite set is not used (" + why + "); rasterizing the icons");
        std::vector<SpriteSource> iconPictures;
        if (!RasterizeIconFolder(icons, iconPictures, error)) return nullptr;
        iconsMs = MsSince(rasterizeStart);
        if (!self->sprites_.Build(self->atlas_.page(), std::move(iconPictures), error)) return nullptr;
        self->stats_.rasterizeMs = iconsMs + self->sprites_.rasterizeMs();
        self->stats_.uploadMs = self->sprites_.uploadMs();
    }

    auto fontStart = std::chrono::steady_clock::now();
    if (!self->text_.Load(std::make_unique<TtfFontSource>(), error)) return nullptr;
    self->stats_.fontMs = MsSince(fontStart);

    self->stats_.icons = self->sprites_.iconCount();
    self->stats_.atlasSize = atlasSize;
    self->stats_.atlasBytesPerPixel = self->atlas_.bytesPerPixel();
    self->stats_.startupMs = MsSince(start);
    return self;
}

bool SdlRenderer::AdoptPrebuiltSprites(const std::string& folder, const std::string& icons,
                                       std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path index = fs::path(folder) / "atlas.json", coverage = fs::path(folder) / "atlas.alpha";
    const auto made = fs::last_write_time(index, ec);
    if (ec) return false;  // no set was built (a build without the tool, a test's own folder)
    // An icon changed, added or taken away since the build made the set: the icons are the truth.
    auto newer = [&](const fs::path& p) {
        std::error_code e;
        const auto t = fs::last_write_time(p, e);
        return e || t > made;
    };
    if (newer(icons)) return why = "the icon folder changed after it was made", false;
    for (const auto& f : fs::directory_iterator(icons, ec))
        if (f.path().extension() == ".svg" && newer(f.path()))
            return why = f.path().filename().string() + " changed after it was made", false;
    if (ec) return why = "the icon folder cannot be read", false;

    std::ifstream indexFile(index, std::ios::binary);
    std::stringstream description;
    description << indexFile.rdbuf();
    const nlohmann::json d = nlohmann::json::parse(description.str(), nullptr, false);
    const int width = atlas_.size();
    const int rows = d.is_object() && d.value("rows", 0) > 0 ? d.value("rows", 0) : 0;
    const auto bytes = fs::file_size(coverage, ec);
    // The set is made for a 2048 pixel page; a larger page (a large window) takes it in its top-left corner.
    constexpr int kSetWidth = 2048;
    if (ec || rows <= 0 || rows > width || kSetWidth > width ||
        bytes != static_cast<uintmax_t>(kSetWidth) * static_cast<uintmax_t>(rows))
        return why = "its index and its coverage do not match", false;
    std::ifstream in(coverage, std::ios::binary);
    // A band of rows at a time: the whole set as colour would be about 10 MB for a moment.
    constexpr int kBand = 64;
    std::vector<uint8_t> alpha(static_cast<size_t>(kSetWidth) * kBand);
    for (int y = 0; y < rows; y += kBand) {
        const int h = std::min(kBand, rows - y);
        const size_t n = static_cast<size_t>(kSetWidth) * h;
        if (!in.read(reinterpret_cast<char*>(alpha.data()), static_cast<std::streamsize>(n)))
            return why = "its coverage cannot be read", false;
        atlas_.UploadCoverage(0, y, kSetWidth, h, alpha.data(), kSetWidth);
    }
    std::string error;
    if (!sprites_.Adopt(description.str(), atlas_.page(), error)) {
        sprites_ = SpriteSet();  // what it took before the broken entry goes too
        return why = error, false;
    }
    return true;
}

SdlRenderer::~SdlRenderer() {
    DropTargets();
    atlas_.Release();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return info.name ? info.name : "";
}

SpriteId SdlRenderer::SpriteByName(const std::string& name) {
    return sprites_.Resolve(name);
}

Vector2 SdlRenderer::SpriteSize(SpriteId id) {
    return sprites_.SizeOf(id);
}

Vector2 SdlRenderer::MeasureText(const std::string& utf8, float fontSize, bool bold) {
    return text_.Measure(utf8, fontSize, bold);
}

void SdlRenderer::UpdateOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == output_.x && h == output_.y) return;
    output_ = {w, h};
    // The same placement as Screen::canvasViewport(), which the platform feeds with this output size.
    scale_ = std::min(w / kCanvasWidth, h / kCanvasHeight);
    float vw = kCanvasWidth * scale_, vh = kCanvasHeight * scale_;
    viewport_ = {(w - vw) * 0.5f, (h - vh) * 0.5f, vw, vh};
    int x0 = static_cast<int>(std::lround(viewport_.x)), y0 = static_cast<int>(std::lround(viewport_.y));
    int x1 = static_cast<int>(std::lround(viewport_.x + vw)),
        y1 = static_cast<int>(std::lround(viewport_.y + vh));
    viewportPixels_ = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    DropTargets();
}

void SdlRenderer::Submit(const GeometryBatch& batch, bool textured) {
    if (!textured) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawGeometry(batch, textured);
}

void SdlRenderer::SubmitOpaque(const GeometryBatch& batch) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    DrawGeometry(batch, false);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawGeometry(const GeometryBatch& batch, bool textured) {
    const auto& v = batch.vertices();
    const auto& i = batch.indices();
    // BatchVertex is laid out as SDL_Vertex: position, four colour bytes, texture coordinate.
    static_assert(sizeof(BatchVertex) == sizeof(SDL_Vertex));
    const int stride = static_cast<int>(sizeof(BatchVertex));
    SDL_RenderGeometryRaw(renderer_, textured ? atlas_.texture() : nullptr, &v[0].position.x, stride,
                          reinterpret_cast<const SDL_Color*>(&v[0].color), stride, &v[0].uv.x, stride,
                          static_cast<int>(v.size()), i.data(), static_cast<int>(i.size()), sizeof(int));
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(v.size());
}

void SdlRenderer::SetClip(const PixelClip& clip) {
    const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::BlurBelow(float radiusPixels) {
    if (drawingToTarget_) Blur(radiusPixels, true);
}

void SdlRenderer::Paint(const RenderList& list, size_t begin, size_t end) {
    painter_.SetViewport(
        viewport_, {viewportPixels_.x, viewportPixels_.y, viewportPixels_.w, viewportPixels_.h}, scale_);
    painter_.Paint(list, begin, end);
}

void SdlRenderer::BeginCanvas(const RenderList* list, SDL_Point target) {
    // The background covers the whole target when there are no bars; clearing it first would be wasted.
    const bool bars = viewportPixels_.x > 0 || viewportPixels_.y > 0 || viewportPixels_.w < target.x ||
                      viewportPixels_.h < target.y || viewport_.x != 0 || viewport_.y != 0 ||
                      viewport_.width != static_cast<float>(target.x) ||
                      viewport_.height != static_cast<float>(target.y);
    if (bars || !list) {
        SDL_Color bar = ToSdlColor(kBarColor);
        SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
        SDL_RenderClear(renderer_);
    }
    painter_.SetViewport(
        viewport_, {viewportPixels_.x, viewportPixels_.y, viewportPixels_.w, viewportPixels_.h}, scale_);
    painter_.Begin(*this);
    if (!list) return;
    const SDL_Color top = ToSdlColor(list->background), bottom = ToSdlColor(list->backgroundBottom);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (software_) {
        // SDL's own rasterizer fills a full-screen gradient triangle twenty times slower than rectangles,
        // so there the sky is bands of one colour each, as many as the gradient has 8-bit steps (the
        // same picture).
        const int steps =
            std::max({std::abs(top.r - bottom.r), std::abs(top.g - bottom.g), std::abs(top.b - bottom.b)});
        const int rows = std::max(1, viewportPixels_.h);
        const int bands = std::clamp(2 * steps + 1, 1, rows);
        int y = viewportPixels_.y;
        for (int i = 0; i < bands; ++i) {
            const int next =
                viewportPixels_.y + static_cast<int>(static_cast<int64_t>(rows) * (i + 1) / bands);
            const float t = bands > 1 ? (i + 0.5f) / static_cast<float>(bands) : 0;
            const SDL_Color c = ToSdlColor(Color::Lerp(list->background, list->backgroundBottom, t));
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
            const SDL_Rect band{viewportPixels_.x, y, viewportPixels_.w, next - y};
            SDL_RenderFillRect(renderer_, &band);
            y = next;
        }
    } else {
        // One opaque quad without texture, so it goes out without blending.
        const float x0 = viewport_.x, y0 = viewport_.y, x1 = x0 + viewport_.width, y1 = y0 + viewport_.height;
        const SDL_Vertex v[4] = {{{x0, y0}, top, {0, 0}},
                                 {{x1, y0}, top, {0, 0}},
                                 {{x1, y1}, bottom, {0, 0}},
                                 {{x0, y1}, bottom, {0, 0}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++stats_.drawCalls;
}

void SdlRenderer::Draw(const RenderList& list) {
    auto start = std::chrono::steady_clock::now();
    UpdateOutput();
    stats_.drawCalls = 0;
    stats_.vertices = 0;
    stats_.blurReused = false;

    const auto commands = list.commands();
    size_t lastBlur = commands.size();
    int depth = 0, depthAtBlur = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawCommand::Kind::PushClip) ++depth;
        if (c.kind == DrawCommand::Kind::PopClip && depth > 0) --depth;
        if (c.kind == DrawCommand::Kind::Backdrop && c.radius > 0) {
            lastBlur = i;
            depthAtBlur = depth;
        }
    }
    const bool blurs = lastBlur < commands.size() && EnsureTargets(depthAtBlur > 0);

    if (blurs && depthAtBlur == 0) {
        // What lies under the last blurring backdrop is drawn off-screen and blurred; the blurred picture
        // is kept, and while the world under a pop-up stands still (it usually is paused) later frames
        // reuse it and only draw the pop-up.
        const uint64_t hash =
            HashPrefix(list, lastBlur) ^ (static_cast<uint64_t>(commands[lastBlur].radius * 64) << 1);
        if (!blurCached_ || hash != blurHash_) {
            DrawUnderBackdrop(list, lastBlur);
            Blur(commands[lastBlur].radius * scale_, false);
            blurHash_ = hash;
            blurCached_ = true;
        } else {
            stats_.blurReused = true;
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        drawingToTarget_ = false;
        BeginCanvas(nullptr, output_);
        ShowBlurred(commands[lastBlur].color);
        Paint(list, lastBlur + 1, commands.size());
        painter_.Flush();
    } else if (blurs) {
        // A backdrop inside a clip blurs only there: draw the whole frame off-screen.
        SDL_SetRenderTarget(renderer_, frame_);
        drawingToTarget_ = true;
        BeginCanvas(&list, output_);
        Paint(list, 0, commands.size());
        painter_.Flush();
        SDL_SetRenderTarget(renderer_, nullptr);
        drawingToTarget_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        ++stats_.drawCalls;
    } else {
        SDL_SetRenderTarget(renderer_, nullptr);
        drawingToTarget_ = false;
        BeginCanvas(&list, output_);
        Paint(list, 0, commands.size());
        painter_.Flush();
    }
    stats_.glyphs = text_.cachedGlyphs();
    stats_.glyphResets = text_.atlasResets();
    stats_.drawMs = MsSince(start);
}

void SdlRenderer::DrawUnderBackdrop(const RenderList& list, size_t end) {
    // Drawn at half size straight into the first blur level: it is about to be blurred anyway, and a
    // quarter of the pixels is a quarter of the work. Backdrops further down only dim (drawingToTarget_
    // is off); the blur on top spreads them as well.
    int w = 1, h = 1;
    SDL_QueryTexture(levels_[0], nullptr, nullptr, &w, &h);
    const Rect viewport = viewport_;
    const SDL_Rect pixels = viewportPixels_;
    const float scale = scale_;
    scale_ = scale * static_cast<float>(w) / viewport.width;
    viewport_ = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    viewportPixels_ = {0, 0, w, h};
    SDL_SetRenderTarget(renderer_, levels_[0]);
    drawingToTarget_ = false;
    BeginCanvas(&list, {w, h});
    Paint(list, 0, end);
    painter_.Flush();
    viewport_ = viewport;
    viewportPixels_ = pixels;
    scale_ = scale;
}

void SdlRenderer::ShowBlurred(Color dim) {
    SDL_Texture* blurred = levels_[0];
    SDL_SetTextureBlendMode(blurred, SDL_BLENDMODE_NONE);
    // Dimming towards black is a multiply, so it rides on the copy instead of costing a full-screen pass.
    const bool black = dim.r == 0 && dim.g == 0 && dim.b == 0;
    const Uint8 keep = black ? static_cast<Uint8>(std::lround((1 - Mathf::Clamp01(dim.a)) * 255)) : 255;
    SDL_SetTextureColorMod(blurred, keep, keep, keep);
    SDL_RenderCopy(renderer_, blurred, nullptr, &viewportPixels_);
    SDL_SetTextureColorMod(blurred, 255, 255, 255);
    ++stats_.drawCalls;
    if (!black) painter_.Cover(dim);
}

uint64_t SdlRenderer::HashPrefix(const RenderList& list, size_t end) const {
    // The kept picture is only good for the output size it was drawn at.
    const uint64_t size =
        static_cast<uint64_t>(static_cast<uint32_t>(output_.x)) << 32 | static_cast<uint32_t>(output_.y);
    return HashRenderListPrefix(list, end) ^ (size * 1099511628211ull);
}

SDL_Texture* SdlRenderer::MakeTarget(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       std::max(1, w), std::max(1, h));
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

bool SdlRenderer::EnsureTargets(bool withFrame) {
    if (targetsFor_.x != output_.x || targetsFor_.y != output_.y) {
        DropTargets();
        if (!SDL_RenderTargetSupported(renderer_)) return false;
        bool ok = true;
        for (int i = 1; i <= kBlurLevels && ok; ++i) {
            levels_.push_back(MakeTarget(viewportPixels_.w >> i, viewportPixels_.h >> i));
            scratch_.push_back(MakeTarget(viewportPixels_.w >> i, viewportPixels_.h >> i));
            ok = levels_.back() && scratch_.back();
        }
        if (!ok) {
            Log::Warning(std::string("no off-screen targets for the backdrop blur: ") + SDL_GetError());
            DropTargets();
            return false;
        }
        targetsFor_ = output_;
    }
    // The full-size frame is only needed when a backdrop blurs inside a clip.
    if (withFrame && !frame_) frame_ = MakeTarget(output_.x, output_.y);
    return !withFrame || frame_;
}

void SdlRenderer::DropTargets() {
    if (frame_) SDL_DestroyTexture(frame_);
    for (SDL_Texture* t : levels_) {
        if (t) SDL_DestroyTexture(t);
    }
    for (SDL_Texture* t : scratch_) {
        if (t) SDL_DestroyTexture(t);
    }
    frame_ = nullptr;
    blurCached_ = false;
    levels_.clear();
    scratch_.clear();
    targetsFor_ = {0, 0};
}

void SdlRenderer::Blur(float radiusPixels, bool inFrame) {
    // Halving with linear filtering averages 2x2 texels exactly; a few halvings, a small cross-shaped
    // average at the bottom and doubling back up spread the picture over about `radiusPixels`.
    int levels = static_cast<int>(std::lround(std::log2(std::max(radiusPixels, 1.5f) / 1.5f)));
    levels = std::clamp(levels, 1, kBlurLevels);
    auto copy = [&](SDL_Texture* from, const SDL_Rect* source, SDL_Texture* to, const SDL_Rect* dest) {
        SDL_SetRenderTarget(renderer_, to);
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, from, source, dest);
        ++stats_.drawCalls;
    };
    auto average = [&](SDL_Texture* from, SDL_Texture* to) {
        int w = 0, h = 0;
        SDL_QueryTexture(from, nullptr, nullptr, &w, &h);
        copy(from, nullptr, to, nullptr);
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
        const SDL_FPoint offsets[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // Each copy weighs 1/(n+1) over the n before it: an even average of all five.
            SDL_SetTextureAlphaMod(from, static_cast<Uint8>(255 / (i + 2)));
            SDL_FRect d{offsets[i].x, offsets[i].y, static_cast<float>(w), static_cast<float>(h)};
            SDL_RenderCopyF(renderer_, from, nullptr, &d);
            ++stats_.drawCalls;
        }
        SDL_SetTextureAlphaMod(from, 255);
    };
    if (inFrame) copy(frame_, &viewportPixels_, levels_[0], nullptr);
    for (int i = 1; i < levels; ++i) copy(levels_[i - 1], nullptr, levels_[i], nullptr);
    average(levels_[levels - 1], scratch_[levels - 1]);
    average(scratch_[levels - 1], levels_[levels - 1]);
    for (int i = levels - 2; i >= 0; --i) copy(levels_[i + 1], nullptr, levels_[i], nullptr);
    if (!inFrame) return;
    // Back into the frame within the clip that is in force: switching targets dropped it.
    SDL_SetRenderTarget(renderer_, frame_);
    SetClip(painter_.clip());
    SDL_SetTextureBlendMode(levels_[0], SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, levels_[0], nullptr, &viewportPixels_);
    ++stats_.drawCalls;
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::SavePng(const std::string& path, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, output_.x, output_.y, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
    if (!ok) error = std::string("cannot read the picture back: ") + SDL_GetError();
    std::string why;
    SavePngFunction save = ok ? FindSavePng(why) : nullptr;
    if (ok && !save) {
        error = "cannot write " + path + ": " + why;
        ok = false;
    }
    if (ok && save(surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + SDL_GetError();
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace lw
