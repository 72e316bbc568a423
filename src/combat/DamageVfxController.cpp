#include "combat/DamageVfxController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "combat/DamageText.h"
#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TokenRenderer.h"
#include "services/FirebaseABHelper.h"
#include "util/InvokeExtensions.h"
#include "util/Random.h"

namespace lw {

namespace {
constexpr float kClear = 1;  // canvas pixels between a lifted number and the one it clears
}  // namespace

void DamageVfxController::Start() {
    if (!mesh) mesh = gameObject().GetComponentInChildren<TokenRenderer>(true);
    if (additionalMeshes.empty()) gameObject().GetComponentsInChildren<TokenRenderer>(additionalMeshes, true);
    if (!_cam) _cam = Camera::main();
}

void DamageVfxController::OnDamage(DamageInfo info) {
    int shown = info.damage;
    if (damageRandomizer) {
        // Random::Range(int, int) leaves out its upper end: +1 makes the jitter symmetric.
        int64_t jittered = static_cast<int64_t>(info.damage) + Random::Range(-_damageVal, _damageVal + 1);
        if (jittered < 1) jittered = 1;
        if (jittered > std::numeric_limits<int>::max()) jittered = std::numeric_limits<int>::max();
        shown = static_cast<int>(jittered);
    }
    const bool strong = info.attackerAdventage == 1;
    SpawnText(strong ? strongColor : damageColor, std::to_string(-static_cast<int64_t>(shown)),
              strong ? strongScale : 1, FirebaseABHelper::showAdventage ? info.attackerAdventage : 0);
    DamageColor();
}

void DamageVfxController::OnBlock() {
    SpawnText(blockColor, "BLOCKED", wordScale);
}

void DamageVfxController::OnDodge() {
    SpawnText(dodgeColor, "DODGED", wordScale);
}

DamageText* DamageVfxController::SpawnText(Color color, const std::string& label, float scale,
                                           int advantage) {
    if (textPrefab.empty()) return nullptr;
    Vector3 at = transform().position() + Vector3::Up() * Random::Range(verticalOffset.x, verticalOffset.y);
    // Unseen, no number flies; the offset is drawn all the same, so the game's random numbers run the same.
    if (RenderSystem::Unseen()) return nullptr;
    Quaternion facing = _cam ? _cam->transform().rotation() : Quaternion::Identity();
    GameObject* go = ObjectPool::Get().Spawn(textPrefab, nullptr, at, facing);
    DamageText* text = go ? go->GetComponent<DamageText>() : nullptr;
    if (!text) return nullptr;
    text->SetColor(color);
    text->SetText(label);
    text->SetScale(scale);
    text->SetAdventage(advantage);
    MakeRoom(*text);
    return text;
}

void DamageVfxController::MakeRoom(DamageText& text) const {
    if (!_cam) return;
    const Camera& cam = *_cam;
    const Rect mine = text.ScreenRect(cam);
    if (mine.width <= 0) return;
    // Canvas pixels the label moves on screen for a world unit up (the view looks down at the ground).
    const Vector3 from = text.transform().position();
    const float perUnit = cam.WorldToScreenPoint(from + Vector3::Up()).y - cam.WorldToScreenPoint(from).y;
    if (std::fabs(perUnit) < 1e-3f) return;
    std::vector<Rect> others;
    for (DamageText* other : ComponentRegistry<DamageText>::items())
        if (other != &text) {
            const Rect r = other->ScreenRect(cam);
            if (r.width > 0) others.push_back(r);
        }
    const bool upIsDown = perUnit < 0;  // canvas y grows downwards
    // The lowest lift at which `at` covers none of the others: where it is, or just clear above one of
    // the numbers that share its column.
    const auto lowestClear = [&](const Rect& at) {
        const auto across = [&](const Rect& r) { return r.x < at.x + at.width && at.x < r.x + r.width; };
        std::vector<float> lifts{0};
        for (const Rect& r : others)
            if (across(r)) {
                const float shift =
                    upIsDown ? (r.y - kClear - (at.y + at.height)) : (r.y + r.height + kClear - at.y);
                const float lift = shift / perUnit;
                if (lift > 0) lifts.push_back(lift);
            }
        std::sort(lifts.begin(), lifts.end());
        for (float lift : lifts) {
            Rect moved = at;
            moved.y += lift * perUnit;
            if (std::none_of(others.begin(), others.end(), [&](const Rect& r) {
                    return across(r) && r.y < moved.y + moved.height && moved.y < r.y + r.height;
                }))
                return lift;
        }
        return lifts.back();  // above every number in the column: always clear
    };
    float lift = lowestClear(mine);
    Vector3 aside;
    if (stackRoom > 0 && lift > stackRoom && _cam) {
        // The stack has filled the room over the character: a column beside it, if that is lower.
        const Vector3 right = cam.transform().rotation() * Vector3::Right();
        const float perAcross = cam.WorldToScreenPoint(from + right).x - cam.WorldToScreenPoint(from).x;
        if (std::fabs(perAcross) > 1e-3f)
            for (float side : {-1.0f, 1.0f}) {
                Rect beside = mine;
                beside.x += side * (mine.width + kClear);
                const float l = lowestClear(beside);
                if (l < lift) {
                    lift = l;
                    aside = right * (side * (mine.width + kClear) / perAcross);
                }
            }
    }
    text.transform().SetPosition(from + aside + Vector3::Up() * lift);
}

void DamageVfxController::DamageColor() {
    if (RenderSystem::Unseen()) return;
    SetEmission(flickColor);
    InvokeExtensions::Invoke(this, damageFlickTime, [this] { SetEmission(Color::Black()); });
}

void DamageVfxController::SetEmission(Color color) {
    if (mesh) mesh->emission = color;
    for (TokenRenderer* m : additionalMeshes)
        if (m) m->emission = color;
}

}  // namespace lw
