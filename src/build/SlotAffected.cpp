#include "build/SlotAffected.h"

#include <algorithm>

#include "build/EffectSettings.h"
#include "engine/pool/ObjectPool.h"

namespace lw {

namespace {

// The pool hands instances out in the main scene; a tile particle belongs to the level it marks.
// Parenting moves an object into its parent's scene, and letting go again keeps it there, in place.
void MoveIntoSceneOf(GameObject& object, Transform& anchor) {
    if (object.scene() == anchor.gameObject().scene()) return;
    object.transform().SetParent(&anchor);
    object.transform().SetParent(nullptr);
}

}  // namespace

void SlotAffected::AddEffectData(const std::vector<const EffectSettings*>& effects) {
    for (const EffectSettings* effect : effects) AddEffectData(effect);
}

void SlotAffected::AddEffectData(const EffectSettings* effect) {
    if (!effect) return;
    currentEffects.push_back(effect);
    if (effect->tileEffectVfx.empty()) return;
    GameObject* vfx = ObjectPool::Get().Spawn(effect->tileEffectVfx, nullptr, transform().position());
    if (!vfx) return;
    MoveIntoSceneOf(*vfx, transform());
    effectVfxs.emplace_back(vfx);
    _vfxEffects.push_back(effect);
}

void SlotAffected::RemoveEffectData(const std::vector<const EffectSettings*>& effects) {
    for (const EffectSettings* effect : effects) RemoveEffectData(effect);
}

void SlotAffected::RemoveEffectData(const EffectSettings* effect) {
    if (!effect) return;
    if (!effect->tileEffectVfx.empty()) {
        auto shown = std::find(_vfxEffects.begin(), _vfxEffects.end(), effect);
        if (shown != _vfxEffects.end()) {
            const auto index = shown - _vfxEffects.begin();
            GameObject* vfx = effectVfxs[static_cast<size_t>(index)].get();
            effectVfxs.erase(effectVfxs.begin() + index);
            _vfxEffects.erase(shown);
            if (vfx) ObjectPool::Get().Despawn(vfx);
        }
    }
    auto it = std::find(currentEffects.begin(), currentEffects.end(), effect);
    if (it != currentEffects.end()) currentEffects.erase(it);
}

}  // namespace lw
