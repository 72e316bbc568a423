#pragma once
// Base of everything the interface draws. A graphic has a colour and a separate tint that transitions
// fade (CrossFadeColor; buttons tint their graphics by state without touching the colour a designer or a
// tween set), a rectangle (its RectTransform) and a flag for whether it takes pointer hits.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/render/RenderList.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Canvas.h"

namespace lw {

struct UiDrawContext {
    RenderList& list;
    UiGeometry geometry;
    Color color;  // colour times tint
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform() const { return *gameObject().rectTransform(); }
    Canvas* canvas() const { return Canvas::Of(gameObject()); }

    // The transition tint on top of `color` (white = none).
    Color canvasTint() const { return tint_; }
    void SetCanvasTint(Color tint);
    // Fades the tint to `target` over `duration` seconds (0: at once), in real time if `ignoreTimeScale`;
    // without `useAlpha` the tint's alpha stays. A new fade replaces a running one.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isCrossFading() const;
    // The colour it is drawn with.
    Color drawColor() const { return color * tint_; }

    // Adds its primitives to the list. The default draws nothing (an invisible hit area).
    virtual void Draw(UiDrawContext& ctx);
    // Whether a canvas point (inside its rectangle, already tested) hits it.
    virtual bool Raycast(Vector2 canvasPixels) const;

    void OnDisable() override;

    // The graphics of `root` and of its children that are active under it, depth first. Goes by each
    // object's own active flag, so it gives the same answer from an Awake that runs while the children's
    // hierarchy flags are still being brought up to date.
    static void CollectInChildren(GameObject& root, std::vector<Graphic*>& out);

private:
    Color tint_ = Color::White();
    RoutineHandle fade_;
};

}  // namespace lw
