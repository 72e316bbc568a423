/*
 * Returns its own object to the object pool `despawnDelay` seconds after Despawn is called.
 */
#include "combat/CharacterDespawnController.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "util/InvokeExtensions.h"

namespace lw {

void CharacterDespawnController::Despawn() {
    InvokeExtensions::Invoke(this, despawnDelay, [this] { ObjectPool::Get().Despawn(&gameObject()); });
}

}  // namespace lw
