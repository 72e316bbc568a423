#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include "engine/asset/ShippedAssets.h"
#include "engine/core/Log.h"

namespace lw {

namespace {

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;
constexpr int kBlurLevels = 5;
// Output pixels from which a flat shape is worth a draw call without texture (see Use).
constexpr float kOwnBatchArea = 30000;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r)) return {a.x, a.y, 0, 0};
    return r;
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

    // Glyphs at a large scale need room; 2048 holds the icons and every common glyph up to 1.3x.
    int atlasSize = self->scale_ > 1.3f ? 4096 : 2048;
    if (info.max_texture_width > 0) atlasSize = std::min(atlasSize, info.max_texture_width);
    if (info.max_texture_height > 0) atlasSize = std::min(atlasSize, info.max_texture_height);
    if (!self->atlas_.Create(self->renderer_, atlasSize, error)) return nullptr;

    std::string icons =
        options.iconDirectory.empty() ? ShippedAssetsDirectory() + "/icons" : options.iconDirectory;
    if (!self->sprites_.Build(self->atlas_, icons, error)) return nullptr;
    self->batch_.SetWhiteUv(self->sprites_.whiteUv());

    auto fontStart = std::chrono::steady_clock::now();
    if (!self->text_.Load(error)) return nullptr;
    self->stats_.fontMs = MsSince(fontStart);

    self->stats_.rasterizeMs = self->sprites_.rasterizeMs();
    self->stats_.uploadMs = self->sprites_.uploadMs();
    self->stats_.icons = self->sprites_.iconCount();
    self->stats_.atlasSize = atlasSize;
    self->stats_.startupMs = MsSince(start);
    return self;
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
    bool added = false;
    SpriteId id = sprites_.Resolve(name, &added);
    if (added) Log::Warning("no sprite named \"" + name + "\"; it draws as a placeholder");
    return id;
}

Vector2 SdlRenderer::SpriteSize(SpriteId id) {
    const SpriteSet::Sprite* s = sprites_.Get(id);
    return s ? s->size : Vector2{};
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

PixelRect SdlRenderer::ToPixels(const Rect& c) const {
    return {viewport_.x + c.x * scale_, viewport_.y + c.y * scale_, c.width * scale_, c.height * scale_};
}

Vector2 SdlRenderer::ToPixels(Vector2 c) const {
    return {viewport_.x + c.x * scale_, viewport_.y + c.y * scale_};
}

void SdlRenderer::Flush() {
    if (batch_.empty()) return;
    const auto& v = batch_.vertices();
    const auto& i = batch_.indices();
    if (!textured_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, textured_ ? atlas_.texture() : nullptr, v.data(),
                       static_cast<int>(v.size()), i.data(), static_cast<int>(i.size()));
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(v.size());
    batch_.Clear();
}

void SdlRenderer::ApplyClip() {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlRenderer::Use(bool textured, float area) {
    if (textured) {
        if (!textured_) {
            Flush();
            textured_ = true;
        }
        return;
    }
    // Sampling the atlas's white texel costs more per pixel than plain colour in software rasterizers
    // (Mesa's llvmpipe, SDL's own), so big flat shapes get a batch without texture. Small ones ride
    // along in the textured batch rather than cost a draw call of their own.
    if (textured_ && (batch_.empty() || area >= kOwnBatchArea)) {
        Flush();
        textured_ = false;
    }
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
    clips_.assign(1, viewportPixels_);
    ApplyClip();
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
    batch_.Clear();
    textured_ = true;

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
        DrawRange(list, lastBlur + 1, commands.size());
        Flush();
    } else if (blurs) {
        // A backdrop inside a clip blurs only there: draw the whole frame off-screen.
        SDL_SetRenderTarget(renderer_, frame_);
        drawingToTarget_ = true;
        BeginCanvas(&list, output_);
        DrawRange(list, 0, commands.size());
        Flush();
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
        DrawRange(list, 0, commands.size());
        Flush();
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
    DrawRange(list, 0, end);
    Flush();
    viewport_ = viewport;
    viewportPixels_ = pixels;
    scale_ = scale;
}

void SdlRenderer::DrawRange(const RenderList& list, size_t begin, size_t end) {
    const auto commands = list.commands();
    for (size_t i = begin; i < end; ++i) {
        const DrawCommand& c = commands[i];
        switch (c.kind) {
            case DrawCommand::Kind::Triangles:
                DrawTriangles(list, c);
                break;
            case DrawCommand::Kind::RoundedRect: {
                PixelRect r = ToPixels(c.rect);
                Use(false, r.w * r.h);
                batch_.RoundedRect(r, c.radius * scale_, c.color, c.borderWidth * scale_, c.borderColor);
                break;
            }
            case DrawCommand::Kind::Ellipse: {
                PixelRect r = ToPixels(c.rect);
                Use(false, r.w * r.h);
                batch_.Ellipse({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, {r.w * 0.5f, r.h * 0.5f}, c.color,
                               c.borderWidth * scale_, c.borderColor);
                break;
            }
            case DrawCommand::Kind::Sprite:
                DrawSprite(c);
                break;
            case DrawCommand::Kind::Text:
                Use(true, 0);
                text_.Draw(c, list.runs(c), ToPixels(c.rect), scale_, sprites_, atlas_, batch_,
                           [this] { Flush(); });
                break;
            case DrawCommand::Kind::PushClip: {
                Flush();
                PixelRect r = ToPixels(c.rect);
                int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
                int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
                clips_.push_back(Intersect(clips_.back(), SDL_Rect{x0, y0, x1 - x0, y1 - y0}));
                ApplyClip();
                break;
            }
            case DrawCommand::Kind::PopClip:
                Flush();
                if (clips_.size() > 1) clips_.pop_back();
                ApplyClip();
                break;
            case DrawCommand::Kind::Backdrop:
                DrawBackdrop(c);
                break;
        }
    }
}

void SdlRenderer::DrawSprite(const DrawCommand& c) {
    PixelRect r = ToPixels(c.rect);
    if (r.w <= 0 || r.h <= 0) return;
    const SpriteSet::Sprite* s = sprites_.Get(c.sprite);
    if (!s) {
        // No sprite: a plain tinted rectangle, as an image without a picture shows.
        Use(false, r.w * r.h);
        SDL_FPoint w = sprites_.whiteUv();
        batch_.Sprite(r, {w.x, w.y, w.x, w.y}, c.color, c.rotation);
        return;
    }
    Use(true, 0);
    const size_t firstVertex = batch_.vertices().size();
    if (c.slice > 0 && c.fill == FillMethod::None) {
        const UvRect& uv = s->uv[0];
        float border = std::min({c.slice * scale_, r.w * 0.5f, r.h * 0.5f});
        float ub = c.slice / s->size.x * (uv.u1 - uv.u0), vb = c.slice / s->size.y * (uv.v1 - uv.v0);
        const float xs[4] = {r.x, r.x + border, r.x + r.w - border, r.x + r.w};
        const float ys[4] = {r.y, r.y + border, r.y + r.h - border, r.y + r.h};
        const float us[4] = {uv.u0, uv.u0 + ub, uv.u1 - ub, uv.u1};
        const float vs[4] = {uv.v0, uv.v0 + vb, uv.v1 - vb, uv.v1};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                batch_.Sprite({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                              {us[x], vs[y], us[x + 1], vs[y + 1]}, c.color);
            }
        }
        if (c.rotation != 0) batch_.Rotate(firstVertex, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, c.rotation);
        return;
    }
    UvRect uv = s->uv[SpriteSet::LevelFor(*s, std::max(r.w, r.h))];
    const float amount = Mathf::Clamp01(c.fillAmount);
    switch (c.fill) {
        case FillMethod::None:
            batch_.Sprite(r, uv, c.color, c.rotation);
            break;
        case FillMethod::Horizontal: {
            PixelRect part = r;
            UvRect pu = uv;
            part.w = r.w * amount;
            if (c.fillFromEnd) {
                part.x = r.x + r.w - part.w;
                pu.u0 = uv.u1 - (uv.u1 - uv.u0) * amount;
            } else {
                pu.u1 = uv.u0 + (uv.u1 - uv.u0) * amount;
            }
            if (amount > 0) batch_.Sprite(part, pu, c.color);
            if (c.rotation != 0) batch_.Rotate(firstVertex, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, c.rotation);
            break;
        }
        case FillMethod::Vertical: {
            PixelRect part = r;
            UvRect pu = uv;
            part.h = r.h * amount;
            if (c.fillFromEnd) {
                pu.v1 = uv.v0 + (uv.v1 - uv.v0) * amount;
            } else {
                part.y = r.y + r.h - part.h;
                pu.v0 = uv.v1 - (uv.v1 - uv.v0) * amount;
            }
            if (amount > 0) batch_.Sprite(part, pu, c.color);
            if (c.rotation != 0) batch_.Rotate(firstVertex, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, c.rotation);
            break;
        }
        case FillMethod::Radial360: {
            if (amount <= 0) break;
            if (amount >= 1) {
                batch_.Sprite(r, uv, c.color, c.rotation);
                break;
            }
            // A fan from the centre to the rectangle's edge, from the top round by `amount` of a turn. The
            // rim passes through every corner inside the sweep, so the straight edges stay straight.
            const Vector2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            const float hw = r.w * 0.5f, hh = r.h * 0.5f;
            const float dir = c.fillClockwise ? 1.0f : -1.0f;
            const float start = -Mathf::PI / 2, sweep = amount * 2 * Mathf::PI;
            auto edgePoint = [&](float angle) {
                float dx = std::cos(angle), dy = std::sin(angle);
                float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                                   std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
                return Vector2{centre.x + dx * t, centre.y + dy * t};
            };
            struct Corner {
                float progress;
                Vector2 point;
            };
            Corner corners[4];
            int n = 0;
            for (Vector2 k : {Vector2{hw, -hh}, Vector2{hw, hh}, Vector2{-hw, hh}, Vector2{-hw, -hh}}) {
                float progress = (std::atan2(k.y, k.x) - start) * dir;
                progress = std::fmod(progress + 4 * Mathf::PI, 2 * Mathf::PI);
                if (progress < sweep) corners[n++] = {progress, centre + k};
            }
            for (int i = 1; i < n; ++i) {
                for (int j = i; j > 0 && corners[j].progress < corners[j - 1].progress; --j) {
                    std::swap(corners[j], corners[j - 1]);
                }
            }
            rim_.clear();
            rim_.push_back(edgePoint(start));
            for (int i = 0; i < n; ++i) rim_.push_back(corners[i].point);
            rim_.push_back(edgePoint(start + dir * sweep));
            batch_.SpriteFan(r, uv, c.color, centre, rim_, c.rotation);
            break;
        }
    }
}

void SdlRenderer::DrawTriangles(const RenderList& list, const DrawCommand& c) {
    auto vertices = list.vertices(c);
    const SpriteSet::Sprite* s = c.sprite != kNoSprite ? sprites_.Get(c.sprite) : nullptr;
    positions_.clear();
    colors_.clear();
    uvs_.clear();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const DrawVertex& v : vertices) {
        positions_.push_back(ToPixels(v.position));
        lo = {std::min(lo.x, positions_.back().x), std::min(lo.y, positions_.back().y)};
        hi = {std::max(hi.x, positions_.back().x), std::max(hi.y, positions_.back().y)};
        colors_.push_back(v.color * c.color);
        if (s) {
            // Vertex uv spans the sprite: (0,0) its top-left, (1,1) its bottom-right.
            const UvRect& uv = s->uv[0];
            uvs_.push_back({uv.u0 + v.uv.x * (uv.u1 - uv.u0), uv.v0 + v.uv.y * (uv.v1 - uv.v0)});
        }
    }
    if (positions_.empty()) return;
    Use(s != nullptr, (hi.x - lo.x) * (hi.y - lo.y));
    batch_.Triangles(positions_.data(), colors_.data(), s ? uvs_.data() : nullptr,
                     static_cast<int>(positions_.size()));
}

void SdlRenderer::DrawBackdrop(const DrawCommand& c) {
    Flush();
    if (c.radius > 0 && drawingToTarget_) Blur(c.radius * scale_, true);
    Use(false, viewport_.width * viewport_.height);
    batch_.Solid({viewport_.x, viewport_.y, viewport_.width, viewport_.height}, c.color, c.color);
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
    if (!black) {
        Use(false, viewport_.width * viewport_.height);
        batch_.Solid({viewport_.x, viewport_.y, viewport_.width, viewport_.height}, dim, dim);
    }
}

uint64_t SdlRenderer::HashPrefix(const RenderList& list, size_t end) const {
    // FNV-1a over every field that changes what is drawn.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= (v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    auto f = [&](float v) { mix(std::bit_cast<uint32_t>(v)); };
    auto color = [&](const Color& c) { f(c.r), f(c.g), f(c.b), f(c.a); };
    color(list.background);
    color(list.backgroundBottom);
    mix(static_cast<uint32_t>(output_.x));
    mix(static_cast<uint32_t>(output_.y));
    const auto commands = list.commands();
    for (size_t i = 0; i < end && i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        mix(static_cast<uint32_t>(c.kind) | static_cast<uint32_t>(c.fill) << 8 |
            static_cast<uint32_t>(c.align) << 16 | static_cast<uint32_t>(c.valign) << 24);
        mix(static_cast<uint32_t>(c.wrap) | static_cast<uint32_t>(c.fillClockwise) << 1 |
            static_cast<uint32_t>(c.fillFromEnd) << 2);
        f(c.rect.x), f(c.rect.y), f(c.rect.width), f(c.rect.height);
        color(c.color);
        color(c.borderColor);
        f(c.radius), f(c.borderWidth), f(c.rotation), f(c.fillAmount), f(c.slice), f(c.fontSize);
        mix(static_cast<uint32_t>(c.sprite));
        for (const TextRun& r : list.runs(c)) {
            for (char ch : r.text) mix(static_cast<unsigned char>(ch));
            color(r.color);
            mix(static_cast<uint32_t>(r.bold) | 0x100u);
            mix(static_cast<uint32_t>(r.inlineSprite));
        }
        for (const DrawVertex& v : list.vertices(c)) {
            f(v.position.x), f(v.position.y), f(v.uv.x), f(v.uv.y);
            color(v.color);
        }
    }
    return h;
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
    ApplyClip();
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
    if (ok && IMG_SavePNG(surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace lw
