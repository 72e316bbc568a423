/*
 * Sizes root canvases, keeps enabled ones in the component registry, and works out where a
 * rectangle lands in canvas pixels. Geometry moves the rectangle's centre into the space of its
 * topmost RectTransform, then places it through the main camera for a world canvas or by flipping
 * Y otherwise.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace lw {

namespace {
uint64_t g_canvasStamp = 0;  // orders enables only

const RectTransform* RectRoot(const RectTransform& rt) {
    const RectTransform* root = &rt;
    while (auto* p = RectTransform::Of(root->parent())) root = p;
    return root;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
    return top;
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

void Canvas::Awake() {
    ApplyRootSize();
}

void Canvas::ApplyRootSize() {
    // A screen canvas is the reference canvas; a world canvas is as large as its own size says.
    RectTransform* rt = gameObject().rectTransform();
    if (!rt || !isRootCanvas()) return;
    Vector2 want = renderMode == RenderMode::ScreenSpace ? kReferenceResolution : Vector2{};
    // Awake and OnEnable both come here, so a size that is already right is left alone. A zero in
    // `want` stands for the canvas's own sizeDelta.
    if (rt->rect().width != (want.x > 0 ? want.x : rt->sizeDelta().x) ||
        rt->rect().height != (want.y > 0 ? want.y : rt->sizeDelta().y))
        rt->SetRootSize(want);
}

void Canvas::OnEnable() {
    ApplyRootSize();
    // Enabling a canvas again gives it a new, higher stamp, so it counts as the latest.
    stamp_ = ++g_canvasStamp;
    ComponentRegistry<Canvas>::Add(this);
}

void Canvas::OnDisable() {
    ComponentRegistry<Canvas>::Remove(this);
}

UiGeometry Canvas::Geometry(const RectTransform& rt) {
    UiGeometry g;
    const RectTransform* root = RectRoot(rt);
    Rect local = rt.rect();
    Vector3 world = rt.TransformPoint({local.x + local.width / 2, local.y + local.height / 2, 0});
    Vector3 q = root->InverseTransformPoint(world);

    Vector3 rs = root->lossyScale(), s = rt.lossyScale();
    // A root scale of 0 leaves the rectangle's own scale instead of dividing by zero.
    auto ratio = [](float a, float b) { return b == 0 ? a : a / b; };
    float sx = std::fabs(ratio(s.x, rs.x)), sy = std::fabs(ratio(s.y, rs.y));

    Quaternion rel = root->rotation().Inverse() * rt.rotation();
    float z = rel.EulerAngles().z;
    // Takes the short way and flips the sense for Y down: 350 becomes -10, stored as 10 clockwise.
    if (z > 180) z -= 360;
    g.rotation = z == 0 ? 0 : -z;

    Vector2 centre;
    float k = 1;
    const Canvas* canvas = root->gameObject().GetComponent<Canvas>();
    if (canvas && canvas->renderMode == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        if (!cam) {
            // `rect` is still empty here, so callers must look at `visible` first.
            g.visible = false;
            return g;
        }
        Vector3 c = cam->WorldToScreenPoint(root->position());
        k = canvas->worldUnitsPerPixel * rs.y * cam->pixelsPerUnit();
        centre = {c.x + q.x * k, c.y - q.y * k};
    } else {
        Rect rr = root->rect();
        // For a 1080 x 1920 root with its origin in the middle, q = (0, 0) gives (540, 960).
        centre = {q.x - rr.x, rr.y + rr.height - q.y};
    }
    float w = local.width * sx * k, h = local.height * sy * k;
    // The box is not rotated; it shares its centre with the turned rectangle, and `rotation`
    // carries the angle.
    g.rect = {centre.x - w / 2, centre.y - h / 2, w, h};
    g.scale = sy * k;
    return g;
}

}  // namespace lw
