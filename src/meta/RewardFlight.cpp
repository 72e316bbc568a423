/*
 * Schedules icon flights on an owner component and runs each as a short-lived UI object under the
 * root canvas. Both public functions wait out their delay through InvokeExtensions, then end in
 * FlyOne, which places the copy, signals onFlight and tweens it to the target, where it is
 * destroyed.
 */
#include "meta/RewardFlight.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "util/InvokeExtensions.h"

namespace lw {
namespace RewardFlight {

namespace {

constexpr float kFlightTime = 0.45f;
constexpr float kIconSize = 72;

// Depth-first search, the object itself before its children; an Image with an empty sprite is
// passed over, so its children are still tried.
Image* FirstImage(GameObject& go) {
    if (auto* image = go.GetComponent<Image>(); image && !image->sprite.empty()) return image;
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (Image* found = FirstImage(t.GetChild(i)->gameObject())) return found;
    return nullptr;
}

void FlyOne(Transform* from, Transform* to, const std::string& icon, Color color) {
    if (!from || !to || RenderSystem::Unseen()) return;
    const RectTransform* a = RectTransform::Of(from);
    const RectTransform* b = RectTransform::Of(to);
    Canvas* canvas = Canvas::Of(to->gameObject());
    if (!a || !b || !canvas) return;
    Canvas* root = canvas->rootCanvas();
    const Vector2 start = Canvas::PixelRect(*a).Center();
    const Vector2 end = Canvas::PixelRect(*b).Center();
    GameObject* go = GameObject::CreateUI("Flight", &root->transform());
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetSizeDelta({kIconSize, kIconSize});
    // Anchored to the canvas's top-left corner, so the pixel y is negated: a centre at (300, 200)
    // becomes (300, -200).
    rt->SetAnchoredPosition({start.x, -start.y});
    auto* image = go->AddComponent<Image>();
    image->SetSprite(icon);
    image->color = color;
    image->preserveAspect = true;
    // Reached only once the checks above have passed, so a skipped flight sends no signal.
    onFlight.Invoke();
    Tweens::AnchorPos(*rt, {end.x, -end.y}, kFlightTime)
        .SetEase(Ease::InOutQuad)
        .SetUpdate(true)
        .SetLink(go)
        .OnComplete([go] { Destroy(go); });
}

}  // namespace

void FlyIcons(Component* owner, Transform* from, Transform* to, const std::string& icon, Color color,
              int count, float delay, float gap) {
    if (!owner || count <= 0) return;
    // The calls run later, so they hold Refs and look the ends up again then; FlyOne drops the
    // flight if either is null.
    Ref<Transform> a(from), b(to);
    for (int i = 0; i < count; ++i)
        InvokeExtensions::Invoke(owner, delay + gap * static_cast<float>(i),
                                 [a, b, icon, color] { FlyOne(a.get(), b.get(), icon, color); });
}

void Reveal(Component* owner, GameObject* entry, Transform* from, float delay) {
    if (!owner || !entry) return;
    Transform& t = entry->transform();
    GameObject* inner = t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
    if (inner) inner->SetActive(false);
    // An entry without children is not hidden, and is itself what gets activated and searched for
    // a picture.
    Ref<GameObject> show(inner ? inner : entry);
    Ref<Transform> source(from);
    InvokeExtensions::Invoke(owner, delay, [show, source] {
        GameObject* go = show.get();
        if (!go) return;
        go->SetActive(true);
        if (Image* picture = FirstImage(*go))
            FlyOne(source.get(), &go->transform(), picture->sprite, picture->color);
    });
}

}  // namespace RewardFlight
}  // namespace lw
