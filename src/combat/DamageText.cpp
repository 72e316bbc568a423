#include "combat/DamageText.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/FloatingText.h"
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

void DamageText::OnSpawned() {
    if (damageText) {
        // The label fades over the same life; the rise is this object's own.
        damageText->lifetime = lifeTime;
        damageText->rise = 0;
        damageText->Play();
    }
    InvokeExtensions::Invoke(this, lifeTime, [this] { ObjectPool::Get().Despawn(&gameObject()); });
    Tweens::MoveY(transform(), distY, lifeTime).SetRelative();
}

void DamageText::OnDespawned() {
    Tweens::KillTweensOf(&transform());
    if (AttackerAdvenatageIcon) AttackerAdvenatageIcon->icon.clear();
}

}  // namespace lw
