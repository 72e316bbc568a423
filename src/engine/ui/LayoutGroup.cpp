/*
 * Runs automatic layout: components register while enabled, and a hook after the late update
 * rebuilds them all. For each axis the pass first collects wanted sizes from the deepest objects
 * up, then hands out real sizes from the top down. LayoutUtility reads what one object asks for,
 * and SetChildAlongAxis and SetSizeWithCurrentAnchors write the results into the rectangles.
 * Groups depend on this order: a parent's sums use its children's totals, and a child's placing
 * uses the size its parent gave it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerEngine.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace lw {

namespace {

float& On(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Number of ancestors, 0 for a root; the pass sorts by it to put parents before children.
int Depth(const Component* c) {
    int d = 0;
    for (const Transform* t = c->transform().parent(); t; t = t->parent()) ++d;
    return d;
}

// Runs the layout once a frame, for as long as the engine has had a layout component.
struct LayoutPass {
    // The constructor installs the hook, so the OnEnable methods call Get just to make sure the
    // pass exists.
    LayoutPass() {
        Engine::Get().AddFrameHook(FrameStage::AfterLateUpdate, [] {
            if (!ComponentRegistry<LayoutGroup>::items().empty() ||
                !ComponentRegistry<ContentSizeFitter>::items().empty())
                LayoutRebuilder::RebuildAll();
        });
    }
    // Holds either a group or a fitter, the other pointer being null. `order` is the place in the
    // registries and settles ties.
    struct Entry {
        int depth;
        int order;
        LayoutGroup* group;
        ContentSizeFitter* fitter;
    };
    // Kept between frames so that its memory is reused.
    std::vector<Entry> entries;
};

}  // namespace

// ---- sizes ------------------------------------------------------------------------------------------

LayoutSizes LayoutUtility::GetSizes(RectTransform& rect, int axis) {
    // The largest wish among the parts wins, and a LayoutElement replaces it after the loop,
    // wherever it stands among the components. A text of 80 and a group of 120 give 120; a
    // preferredWidth of 50 turns that into 50.
    LayoutSizes s;
    LayoutElement* element = nullptr;
    for (auto& comp : rect.gameObject().components()) {
        Component* c = comp.get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* e = dynamic_cast<LayoutElement*>(c)) {
            element = e;
        } else if (auto* t = dynamic_cast<Text*>(c)) {
            s.preferred = std::max(s.preferred, axis == 0 ? t->preferredWidth() : t->preferredHeight());
        } else if (auto* img = dynamic_cast<Image*>(c)) {
            // A sliced sprite is made to stretch, so its own size is not taken as a wish.
            if (!img->sprite.empty() && img->type != Image::Type::Sliced)
                s.preferred = std::max(s.preferred, axis == 0 ? img->nativeSize().x : img->nativeSize().y);
        } else if (auto* g = dynamic_cast<LayoutGroup*>(c)) {
            // Reads the stored totals without recalculating, so a nested group must have run
            // CalculateLayoutInput for this axis before.
            LayoutSizes t = g->totals(axis);
            s.min = std::max(s.min, t.min);
            s.preferred = std::max(s.preferred, t.preferred);
            s.flexible = std::max(s.flexible, t.flexible);
        }
    }
    if (element) {
        float mn = axis == 0 ? element->minWidth : element->minHeight;
        float pr = axis == 0 ? element->preferredWidth : element->preferredHeight;
        float fl = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    // Keeps preferred at or above the minimum, also after an element replaced one of them; the row
    // and column code interpolates between the two.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void LayoutUtility::SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size) {
    Vector2 parentSize;
    if (auto* p = RectTransform::Of(rect.parent())) parentSize = p->size();
    Vector2 sd = rect.sizeDelta();
    Vector2 span = rect.anchorMax() - rect.anchorMin();
    // sizeDelta is what is added to the part of the parent between the anchors: for a size of 300
    // in a parent of 400 with anchors 0 to 0.5 it is 300 - 200 = 100.
    On(sd, axis) = size - On(parentSize, axis) * On(span, axis);
    rect.SetSizeDelta(sd);
}

// ---- groups -----------------------------------------------------------------------------------------

void LayoutGroup::OnEnable() {
    PerEngine<LayoutPass>::Get();
    ComponentRegistry<LayoutGroup>::Add(this);
}

void LayoutGroup::OnDisable() {
    ComponentRegistry<LayoutGroup>::Remove(this);
}

// Refills the same vector on each call, so a reference from an earlier call shows the new
// contents. Inactive children and those with ignoreLayout are left out and keep their place.
const std::vector<RectTransform*>& LayoutGroup::rectChildren() {
    children_.clear();
    for (Transform* t : transform().children()) {
        auto* rt = RectTransform::Of(t);
        if (!rt || !rt->gameObject().activeInHierarchy()) continue;
        if (auto* e = rt->gameObject().GetComponent<LayoutElement>();
            e && e->isActiveAndEnabled() && e->ignoreLayout)
            continue;
        children_.push_back(rt);
    }
    return children_;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The value counts through a 3 by 3 table row by row: 5 gives column 2 and row 1, so 1.0
    // across and 0.5 down.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    Vector2 size = rectTransform().size();
    // Width 300, padding 10 on both sides and 180 needed leave 100, so centred content starts at
    // 10 + 50 = 60. If the content is too large the surplus is negative, and centred or
    // end-aligned content starts before the padding.
    float surplus = (axis == 0 ? size.x : size.y) - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 sd = child.sizeDelta();
    if (size < 0) size = On(sd, axis);
    Vector2 amin = child.anchorMin(), amax = child.anchorMax();
    // Both anchors go to the left or top edge, so sizeDelta is the size itself and the parent's
    // size no longer plays in.
    On(amin, axis) = On(amax, axis) = axis == 0 ? 0.0f : 1.0f;
    On(sd, axis) = size;
    Vector2 ap = child.anchoredPosition();
    Vector2 pivot = child.pivot();
    // `pos` runs right or down from that edge while y points up, hence the minus signs. With pos
    // 30, size 40 and pivot 0.5, x becomes 50 and y becomes -50.
    On(ap, axis) = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
    // The setters are called just for values that differ, so a settled layout writes nothing.
    if (child.anchorMin() != amin || child.anchorMax() != amax) child.SetAnchors(amin, amax);
    if (child.sizeDelta() != sd) child.SetSizeDelta(sd);
    if (child.anchoredPosition() != ap) child.SetAnchoredPosition(ap);
}

// ---- fitter -----------------------------------------------------------------------------------------

void ContentSizeFitter::OnEnable() {
    PerEngine<LayoutPass>::Get();
    ComponentRegistry<ContentSizeFitter>::Add(this);
}

void ContentSizeFitter::OnDisable() {
    ComponentRegistry<ContentSizeFitter>::Remove(this);
}

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = gameObject().rectTransform();
    if (mode == FitMode::Unconstrained || !rt) return;
    LayoutSizes s = LayoutUtility::GetSizes(*rt, axis);
    float size = mode == FitMode::MinSize ? s.min : s.preferred;
    // The small tolerance keeps rounding errors from writing the size again in each frame.
    if (std::fabs((axis == 0 ? rt->size().x : rt->size().y) - size) > 1e-4f)
        LayoutUtility::SetSizeWithCurrentAnchors(*rt, axis, size);
}

// ---- the pass -----------------------------------------------------------------------------------------

void LayoutRebuilder::RebuildAll() {
    auto& entries = PerEngine<LayoutPass>::Get().entries;
    entries.clear();
    int order = 0;
    for (LayoutGroup* g : ComponentRegistry<LayoutGroup>::items())
        if (g->gameObject().rectTransform()) entries.push_back({Depth(g), order++, g, nullptr});
    for (ContentSizeFitter* f : ComponentRegistry<ContentSizeFitter>::items())
        if (f->gameObject().rectTransform()) entries.push_back({Depth(f), order++, nullptr, f});
    // Shallow first; on one object the fitter sizes it before its group places the children.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if ((a.fitter != nullptr) != (b.fitter != nullptr)) return a.fitter != nullptr;
        // std::sort may reorder equal entries, so the registry order is compared last to keep the
        // result the same from frame to frame.
        return a.order < b.order;
    });
    // The horizontal axis is finished before the vertical one starts, because heights can depend
    // on final widths, as in a flexible grid.
    for (int axis = 0; axis < 2; ++axis) {
        // Backwards through the sorted list means deepest first, so a nested group's totals are
        // ready when its parent reads them.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->group) it->group->CalculateLayoutInput(axis);
        // Forwards means parents first: each group places its children in a rectangle that its own
        // parent has already sized.
        for (auto& e : entries) {
            if (e.fitter) e.fitter->SetLayout(axis);
            if (e.group) e.group->SetLayout(axis);
        }
    }
}

}  // namespace lw
