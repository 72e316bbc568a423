#include "combat/DamageText.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/FloatingText.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "util/InvokeExtensions.h"

namespace lw {

void DamageText::SetText(const std::string& text) {
    if (damageText) damageText->text = text;
}

void DamageText::SetColor(Color color) {
    if (damageText) damageText->color = color;
}

void DamageText::SetScale(float scale) {
    if (damageText) damageText->fontSize = fontSize * scale;
}

void DamageText::SetAdventage(int adv) {
    if (!AttackerAdvenatageIcon || adv == 0) return;
    AttackerAdvenatageIcon->icon = adv == 1 ? adventageIcon : disadvantageIcon;
}

Rect DamageText::ScreenRect(const Camera& camera) const {
    const FloatingText* label = damageText;
    if (!label || (label->text.empty() && label->icon.empty())) return {};
    const Vector3 at = label->transform().position() + Vector3{0, label->currentRise(), 0};
    const Vector3 p = camera.WorldToScreenPoint(at);
    // As the label draws itself: the text's box, an icon a font size wide before it, the outline round.
    Vector2 size = label->text.empty()
                       ? Vector2{0, label->fontSize}
                       : RenderSystem::info().MeasureText(label->text, label->fontSize, label->bold);
    if (!label->icon.empty()) size.x += label->fontSize;
    const float edge = std::max(0.0f, label->outlineWidth);
    return {p.x - size.x / 2 - edge, p.y - size.y / 2 - edge, size.x + 2 * edge, size.y + 2 * edge};
}

void DamageText::OnEnable() {
    ComponentRegistry<DamageText>::Add(this);
}

void DamageText::OnDisable() {
    ComponentRegistry<DamageText>::Remove(this);
}

void DamageText::OnSpawned() {
    if (damageText) {
        // The label fades over the same life; the rise is this object's own.
        damageText->lifetime = lifeTime;
        damageText->rise = 0;
        damageText->Play();
    }
    InvokeExtensions::Invoke(this, lifeTime, [this] { ObjectPool::Get().Despawn(&gameObject()); });
    // Steady, not eased: two numbers in flight keep the distance they started with.
    Tweens::MoveY(transform(), distY, lifeTime).SetRelative().SetEase(Ease::Linear);
}

void DamageText::OnDespawned() {
    Tweens::KillTweensOf(&transform());
    if (AttackerAdvenatageIcon) AttackerAdvenatageIcon->icon.clear();
}

}  // namespace lw
