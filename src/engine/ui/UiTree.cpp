/*
 * Walks the interface in drawing order and hands graphics and clip rectangles to a visitor; the
 * hit tests are one such visitor. Canvases are gathered and sorted back to front, then each tree
 * is visited parent first, so the last graphic to accept a point is the topmost. Masks narrow the
 * clip on the way down, and those with cullOutside also let subtrees outside them be skipped.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace lw {

namespace {

// Rectangles that merely touch do not overlap: one ending at x = 10 misses one starting there.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Plain(const Transform& t) {
    return t.localRotation() == Quaternion::Identity() && t.localScale() == Vector3::One();
}

// The culling mask an object is under and its rectangle in its own space.
struct Cull {
    const RectTransform* mask = nullptr;
    Rect rect;
};

// Whether `rt` lies wholly outside the culling mask (an empty rectangle never does). Through plain transforms
// (no turn, no scale) its rectangle is carried into the mask's space by the local positions alone; otherwise
// on the canvas.
bool Outside(const RectTransform& rt, const Cull& cull, const Rect& clip) {
    Rect r = rt.rect();
    if (r.width <= 0 || r.height <= 0) return false;  // a bare holder tells nothing of what it holds
    Vector2 offset{};
    // The climb stops below the mask, so the mask's own turn or scale does not matter. A rectangle
    // from -50 to 50 at local x 30, in a holder at -200, lands at -220 to -120, outside a mask
    // spanning -100 to 100.
    for (const Transform* t = &rt; t != cull.mask; t = t->parent()) {
        if (!t || !Plain(*t)) return !Overlaps(Canvas::PixelRect(rt), clip);
        offset += t->localPosition().xy();
    }
    r.x += offset.x;
    r.y += offset.y;
    return !Overlaps(r, cull.rect);
}

void Visit(GameObject& go, UiVisitor& v, const Rect& clip, bool isCanvasRoot, const Cull* cull = nullptr) {
    if (!go.activeInHierarchy()) return;
    // Skips the whole subtree on this object's rectangle alone: a child reaching back into the
    // mask disappears with its parent, unless the parent's rectangle is empty.
    if (cull)
        if (RectTransform* rt = go.rectTransform(); rt && Outside(*rt, *cull, clip)) return;
    if (Canvas* c = go.GetComponent<Canvas>()) {
        if (!c->enabled()) return;
        // Only the object Walk starts from counts as the root; without that flag a canvas with
        // overrideSorting would skip itself.
        if (!isCanvasRoot && c->overrideSorting) return;  // drawn in its own place
    }
    Mask* mask = go.GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    // Runs before the clip is pushed and passes the outer one, so a mask's own graphic is not
    // clipped by that mask.
    for (auto& comp : go.components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->isActiveAndEnabled())
            v.OnGraphic(*g, clip, !mask || mask->showMaskGraphic);
    Rect inner = clip;
    if (mask)
        if (RectTransform* rt = go.rectTransform()) {
            inner = UiTree::Intersect(clip, Canvas::PixelRect(*rt));
            v.OnPushClip(inner);
        }
    // Lives in this stack frame, which outlasts the visits to the children that point to it. A
    // mask without cullOutside passes the outer cull on.
    Cull own;
    const Cull* below = cull;
    if (mask && mask->cullOutside)
        if (RectTransform* rt = go.rectTransform()) {
            own = {rt, rt->rect()};
            below = &own;
        }
    const auto& children = go.transform().children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject(), v, inner, false, below);
    // Must test the same condition as the push above, or the visitor's clips fall out of balance.
    if (mask && go.rectTransform()) v.OnPopClip();
}

struct HitCollector final : UiVisitor {
    Vector2 p;
    std::vector<Graphic*>* all = nullptr;
    Graphic* top = nullptr;
    void OnGraphic(Graphic& g, const Rect& clip, bool) override {
        if (!g.raycastTarget || !clip.Contains(p)) return;
        UiGeometry geo = Canvas::Geometry(g.rectTransform());
        // Each accepted hit overwrites top, so the last one drawn wins.
        if (!geo.visible || !geo.rect.Contains(p) || !g.Raycast(p)) return;
        top = &g;
        if (all) all->push_back(&g);
    }
};

}  // namespace

// Disjoint inputs give zero size, never a negative one: 0 to 10 against 20 to 30 yields x 20,
// width 0.
Rect UiTree::Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void UiTree::CollectCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : ComponentRegistry<Canvas>::items())
        if (c->drawsOnItsOwn() && c->gameObject().rectTransform()) out.push_back(c);
    // Enable stamps are unique, so a plain sort is stable enough (and, unlike stable_sort, allocates
    // nothing).
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        // A nested canvas is sorted by its root's render mode, not its own.
        bool wa = a->rootCanvas()->renderMode == Canvas::RenderMode::WorldSpace;
        bool wb = b->rootCanvas()->renderMode == Canvas::RenderMode::WorldSpace;
        if (wa != wb) return wa;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableStamp() < b->enableStamp();
    });
}

void UiTree::Walk(Canvas& canvas, UiVisitor& visitor) {
    Visit(canvas.gameObject(), visitor, kNoClip, true);
}

Graphic* UiTree::Raycast(Vector2 p) {
    std::vector<Canvas*> canvases;
    CollectCanvases(canvases);
    HitCollector hits;
    hits.p = p;
    // No early exit on a hit, because later canvases lie on top.
    for (Canvas* c : canvases) Walk(*c, hits);
    return hits.top;
}

void UiTree::RaycastAll(Vector2 p, std::vector<Graphic*>& out) {
    out.clear();
    std::vector<Canvas*> canvases;
    CollectCanvases(canvases);
    HitCollector hits;
    hits.p = p;
    hits.all = &out;
    for (Canvas* c : canvases) Walk(*c, hits);
    std::reverse(out.begin(), out.end());
}

}  // namespace lw
