/*
 * Turns the scene and the interface into one flat draw list. The list, the renderer settings and
 * the backend live in one state per engine, whose construction hooks the rebuild to the end of the
 * frame. A rebuild draws the sorted world renderers, then world-space canvases, then active blur
 * features, then marks where the interface begins and walks the remaining canvases. That order
 * matters, since a backdrop blurs just what was added before it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdlib>

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PerEngine.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace lw {

namespace {

struct SortItem {
    int layer;
    float depth;
    // Registry order settles equal depths; std::sort is not stable and could otherwise swap such
    // renderers between frames.
    uint32_t order;
    WorldRenderer* renderer;
};

struct State {
    State() {
        settings.features.push_back(
            std::make_shared<RenderFeature>("Blur", RenderFeature::Kind::FullScreenBlur, 12));
        // The hook captures `this`, so the state must keep its address for as long as the hook can
        // run.
        Engine::Get().AddFrameHook(FrameStage::EndFrame, [this] {
            if (backend) Rebuild();
        });
    }
    void Rebuild();

    RenderBackendInfo* backend = nullptr;
    std::unique_ptr<RenderBackendInfo> fallback;  // made by the fallback maker on first use
    // Starts at 1 while components start their cached generation at 0, so their first sprite
    // lookup goes through.
    uint32_t generation = 1;
    uint64_t rebuilds = 0;
    RenderList list;
    RendererSettings settings;
    std::vector<SortItem> items;
    std::vector<Canvas*> canvases;
};

State& S() {
    return PerEngine<State>::Get();
}

struct DrawVisitor final : UiVisitor {
    RenderList* list = nullptr;
    void OnGraphic(Graphic& g, const Rect&, bool visible) override {
        if (!visible) return;
        UiGeometry geo = Canvas::Geometry(g.rectTransform());
        if (!geo.visible) return;
        UiDrawContext ctx{*list, geo, g.drawColor()};
        g.Draw(ctx);
    }
    void OnPushClip(const Rect& clip) override { list->Add(DrawCommand::Kind::PushClip).rect = clip; }
    void OnPopClip() override { list->Add(DrawCommand::Kind::PopClip); }
};

void State::Rebuild() {
    // Counted before drawing: whatever caches per rebuild, as IsoTileRenderer's tile index does,
    // must see a new number while it draws.
    ++rebuilds;
    list.Clear();
    if (Camera* cam = Camera::main()) {
        Vector3 camPos = cam->transform().position();
        Vector3 fwd = cam->transform().rotation() * Vector3::Forward();
        items.clear();
        uint32_t order = 0;
        // Depth is measured along the camera's view. A positive sortingOffset pulls a renderer
        // nearer: within a layer, depth 10 with offset 0.5 sorts as 9.5 and is drawn after a plain
        // 10.
        for (WorldRenderer* r : ComponentRegistry<WorldRenderer>::items())
            items.push_back(
                {r->sortingLayer, Vector3::Dot(r->SortPoint() - camPos, fwd) - r->sortingOffset, order++, r});
        std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.depth != b.depth) return a.depth > b.depth;  // far first
            return a.order < b.order;
        });
        WorldDrawContext ctx{list, *cam, cam->pixelsPerUnit()};
        for (const SortItem& it : items) it.renderer->Draw(ctx);
    }

    UiTree::CollectCanvases(canvases);
    DrawVisitor visitor;
    visitor.list = &list;
    size_t firstScreen = 0;
    // Stops at the first canvas of another mode, so it relies on world-space canvases coming
    // first.
    while (firstScreen < canvases.size() &&
           canvases[firstScreen]->rootCanvas()->renderMode == Canvas::RenderMode::WorldSpace)
        UiTree::Walk(*canvases[firstScreen++], visitor);

    for (auto& f : settings.features)
        if (f && f->isActive() && f->kind == RenderFeature::Kind::FullScreenBlur) {
            DrawCommand& c = list.Add(DrawCommand::Kind::Backdrop);
            c.rect = {0, 0, float(Screen::kReferenceWidth), float(Screen::kReferenceHeight)};
            c.radius = f->radius;
            // A clear colour means blur without dimming.
            c.color = Color::Clear();
        }

    list.MarkUiBegin();
    for (size_t i = firstScreen; i < canvases.size(); ++i) UiTree::Walk(*canvases[i], visitor);
}

}  // namespace

void RenderSystem::SetBackend(RenderBackendInfo* backend) {
    State& s = S();
    if (s.backend == backend) return;
    s.backend = backend;
    ++s.generation;
}

RenderBackendInfo* RenderSystem::backend() {
    return S().backend;
}

// The maker is static and so shared by all engines, while the fallback it makes is kept in each
// engine's state.
RenderSystem::BackendMaker& RenderSystem::FallbackMaker() {
    static BackendMaker maker = nullptr;
    return maker;
}

void RenderSystem::SetFallbackMaker(BackendMaker make) {
    FallbackMaker() = make;
}

RenderBackendInfo& RenderSystem::info() {
    State& s = S();
    if (s.backend) return *s.backend;
    if (!s.fallback && FallbackMaker()) s.fallback = FallbackMaker()();
    if (!s.fallback) {
        Log::Error("render system: no backend; the program hands one in (RenderSystem::SetFallbackMaker)");
        std::abort();
    }
    return *s.fallback;
}

uint32_t RenderSystem::backendGeneration() {
    return S().generation;
}

const RenderList& RenderSystem::list() {
    return S().list;
}

void RenderSystem::Rebuild() {
    S().Rebuild();
}

uint64_t RenderSystem::rebuildCount() {
    return S().rebuilds;
}

RendererSettings& RenderSystem::rendererSettings() {
    return S().settings;
}

}  // namespace lw
