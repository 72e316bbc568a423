/*
 * Picks the hero's face from current hit points as a percentage of the maximum. Setup binds one
 * hero and listens for damage, regeneration and stats changes; each of these runs CheckAvatar,
 * which recomputes the face from scratch. The refs kept from Setup are also what Unsubscribe uses
 * to find the events to leave.
 */
#include "combat/PlayerAvatarController.h"

#include <algorithm>

#include "combat/Killable.h"
#include "combat/StatsController.h"
#include "engine/ui/Image.h"
#include "map/PlayerController.h"

namespace lw {

void PlayerAvatarController::Setup(PlayerController* pc) {
    Unsubscribe();
    if (!pc) return;
    player = pc->killable;
    stats = pc->killable ? pc->killable->stats : nullptr;
    if (Killable* k = player.get()) {
        k->onDamage.Add([this](DamageInfo) { CheckAvatar(); }, this);
        k->onRegen.Add([this](int) { CheckAvatar(); }, this);
    }
    // A stats change can move the maximum, and so the percentage, while hp stays the same.
    if (StatsController* s = stats.get()) s->stats.onStatsChange.Add([this] { CheckAvatar(); }, this);
    CheckAvatar();
}

void PlayerAvatarController::Unsubscribe() {
    if (Killable* k = player.get()) {
        k->onDamage.RemoveByKey(this);
        k->onRegen.RemoveByKey(this);
    }
    if (StatsController* s = stats.get()) s->stats.onStatsChange.RemoveByKey(this);
}

void PlayerAvatarController::OnDestroy() {
    Unsubscribe();
}

int PlayerAvatarController::FaceIndex(int percent) const {
    int index = 0;
    // The last threshold reached wins, hence the ascending order: with 0, 30, 60, a percent of 45
    // gives index 1.
    for (size_t i = 0; i < faceTrashold.size(); ++i)
        if (faceTrashold[i] <= percent) index = static_cast<int>(i);
    return index;
}

void PlayerAvatarController::CheckAvatar() {
    Killable* k = player.get();
    if (!k || !playerAvatar || faces.empty()) return;
    const int max = k->maxHp();
    // Whole percent, truncated, kept within 0..100 for hit points beyond either end.
    const int p =
        max > 0 ? std::clamp(static_cast<int>(100.0f * static_cast<float>(k->hp) / static_cast<float>(max)),
                             0, 100)
                : 0;
    // Thresholds beyond the number of faces fall back to the last face.
    const int i = std::min(FaceIndex(p), static_cast<int>(faces.size()) - 1);
    playerAvatar->SetSprite(faces[static_cast<size_t>(i)].sprite);
    playerAvatar->color = faces[static_cast<size_t>(i)].tint;
}

}  // namespace lw
