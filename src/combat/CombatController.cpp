/*
 * Runs one fight from line-up to result. InitiateCombat moves this object to the enemy slot,
 * subscribes to both sides and schedules Combat, which gives out the first turns. Later turns come
 * from onAttackReady, and both kinds go through AttackCharacter. Deaths come back through onDeath
 * into the body counts, and the count that completes a side calls CombatEnd. The tile is
 * remembered from set-up to CombatEnd, so that the effects added at the start can be found again
 * and removed.
 */
#include "combat/CombatController.h"

#include "build/EffectSettings.h"
#include "build/SlotAffected.h"
#include "combat/AttackController.h"
#include "combat/CombatSettings.h"
#include "combat/HpBarController.h"
#include "combat/Killable.h"
#include "combat/ShakePreset.h"
#include "combat/StatsController.h"
#include "engine/core/GameObject.h"
#include "engine/signal/SignalRegistry.h"
#include "map/MovementController.h"
#include "map/PlayerController.h"
#include "map/SlotNPC.h"
#include "map/Tile.h"
#include "map/WaypointController.h"
#include "util/InvokeExtensions.h"
#include "util/Random.h"

namespace lw {

// How the driver shows a fight's result.
static nlohmann::json SignalArgToJson(const CombatResultInfo& info) {
    return {{"playerWin", info.playerWin}, {"boss", info.boss}, {"nextTileCombat", info.nextTileCombat}};
}

void CombatController::RegisterSignals() {
    static bool done = false;
    if (done) return;
    done = true;
    SignalRegistry::Register("CombatController.onCombatStart", onCombatStart);
    SignalRegistry::Register("CombatController.onCombatEnd", onCombatEnd);
}

// Kept until the fight is decided. ResetBattleSettings leaves it alone because the value arrives
// before InitiateCombat, and clearing it there would lose it.
void CombatController::SetNextTileInfo(bool hasEnemies) {
    _nextTileEnemies = hasEnemies;
}

// The order matters: the reset moves this object first, then onLineUp listeners may adjust the
// places, and only then do the set-up calls read them. A null slot or player changes nothing and
// raises no signal.
void CombatController::InitiateCombat(SlotNPC* slotNpc, PlayerController* player) {
    if (!slotNpc || !player) return;
    ResetBattleSettings(slotNpc);
    onLineUp.Invoke(slotNpc);
    // The tile's area effects change both sides for this fight; CombatEnd takes them off again.
    Tile* tile = _currentTile.get();
    SlotAffected* affectedSlot = tile ? tile->GetSlot<SlotAffected>() : nullptr;
    SetupPlayerCharacters(affectedSlot, player);
    SetupEnemyCharacters(affectedSlot, slotNpc);
    InvokeExtensions::Invoke(this, settings ? settings->preCombatDelay : 0.0f, [this] { Combat(); });
    onCombatStart.Invoke();
}

void CombatController::ResetBattleSettings(SlotNPC* slotNpc) {
    // Cleared here because SetupEnemyCharacters only ever turns it on; a boss from an earlier
    // fight would otherwise still count.
    _isBossBattle = false;
    // Markers placed under this object follow every fight to its tile.
    transform().SetPosition(slotNpc->transform().position());
    transform().SetRotation(slotNpc->transform().rotation());
    _playerBodyCount = 0;
    _enemyBodyCount = 0;
    _currentTile = slotNpc->tile;
}

// A fighter lacking a Killable or an attack controller is skipped entirely: it takes no turns and
// its death is not counted. Passing `this` as the key lets Unsubscribe remove these listeners
// without holding on to the lambdas.
void CombatController::Subscribe(const Ref<AbstractCharacterController>& character, bool playerSide,
                                 SlotAffected* affectedSlot) {
    AbstractCharacterController* c = character.get();
    if (!c || !c->killable || !c->attackC) return;
    if (playerSide) {
        c->killable->onDeath.Add([this] { BodyCountPlayer(); }, this);
        c->killable->onDamage.Add([this](DamageInfo) { CombatCameraShake(playerDamageShake); }, this);
        // Captures the Ref, not the raw pointer, so the character is looked up again when the turn
        // comes. The opposing list is the member itself, read as it stands at that moment.
        c->attackC->onAttackReady.Add([this, character] { AttackCharacter(character.get(), _enemies); },
                                      this);
    } else {
        c->killable->onDeath.Add([this] { BodyCountEnemy(); }, this);
        c->killable->onDamage.Add([this](DamageInfo) { CombatCameraShake(enemyDamageShake); }, this);
        c->attackC->onAttackReady.Add([this, character] { AttackCharacter(character.get(), _players); },
                                      this);
    }
    // Effects go on before the attack controller starts, so anything it reads from the live stats
    // already includes them.
    ApplyTileEffects(c, playerSide, affectedSlot, true);
    c->attackC->OnCombatStart();
}

void CombatController::Unsubscribe(const Ref<AbstractCharacterController>& character, bool playerSide,
                                   SlotAffected* affectedSlot) {
    AbstractCharacterController* c = character.get();
    if (!c) return;
    if (c->killable) {
        c->killable->onDeath.RemoveByKey(this);
        c->killable->onDamage.RemoveByKey(this);
    }
    if (c->attackC) c->attackC->OnCombatEnd();
    // Only a fighter that got the effects at the start gives them back.
    if (c->killable && c->attackC) ApplyTileEffects(c, playerSide, affectedSlot, false);
}

// Works on the live stats by reference. The effect list is read anew on both calls, so adding and
// removing balance only while the slot holds the same effects throughout the fight.
void CombatController::ApplyTileEffects(AbstractCharacterController* character, bool playerSide,
                                        SlotAffected* affectedSlot, bool add) {
    if (!affectedSlot || !character->killable || !character->killable->stats) return;
    Stats& live = character->killable->stats->stats;
    for (const EffectSettings* effect : affectedSlot->currentEffects) {
        if (!effect || effect->friendlyEffect != playerSide) continue;
        if (add)
            live.Add(effect->stats);
        else
            live.Remove(effect->stats);
    }
}

void CombatController::SetupPlayerCharacters(SlotAffected* affectedSlot, PlayerController* player) {
    _players = {Ref<AbstractCharacterController>(player)};
    for (size_t i = 0; i < _players.size(); ++i) {
        AbstractCharacterController* c = _players[i].get();
        // Places are matched by index and are optional: a character without one stays put but
        // still fights.
        if (c && c->movement && i < playerPositions.size() && playerPositions[i])
            c->movement->Move(playerPositions[i].get());
    }
    for (const auto& c : _players) Subscribe(c, true, affectedSlot);
}

void CombatController::SetupEnemyCharacters(SlotAffected* affectedSlot, SlotNPC* slotNpc) {
    _enemies.clear();
    for (size_t i = 0; i < slotNpc->enemies.size(); ++i) {
        const Ref<AbstractCharacterController>& enemy = slotNpc->enemies[i];
        _enemies.push_back(enemy);
        AbstractCharacterController* c = enemy.get();
        if (!c) continue;
        if (auto* waypoints = c->GetComponent<WaypointController>()) waypoints->Stop();
        if (auto* bar = c->GetComponent<HpBarController>()) {
            // The bar appears at three quarters of the wait: with a preCombatDelay of 2 it shows
            // after 1.5 seconds, ahead of the first turn.
            float showAfter = 0.75f * (settings ? settings->preCombatDelay : 0.0f);
            InvokeExtensions::Invoke(bar, showAfter, [bar] { bar->ToggleHpBar(true); });
        }
        if (c->movement && i < enemyPositions.size() && enemyPositions[i])
            c->movement->MoveDelay(enemyPositions[i].get(), 1);
        if (!_isBossBattle && c->CompareTag(_bossTag)) _isBossBattle = true;
    }
    // Subscribing waits until the whole list is filled, so no listener is attached while _enemies
    // is still growing.
    for (const auto& c : _enemies) Subscribe(c, false, affectedSlot);
}

void CombatController::Combat() {
    // Copies: a first hit can decide the fight, and nothing here may depend on what that changes.
    const auto players = _players;
    for (const auto& p : players) AttackCharacter(p.get(), _enemies);
    const Vector2 range = settings ? settings->enemyAttackDelay : Vector2{};
    const auto enemies = _enemies;
    for (const auto& e : enemies) {
        // Drawn separately for each enemy, so a range of (0.5, 1.5) staggers their first attacks
        // instead of landing them together.
        float delay = Random::Range(range.x, range.y);
        InvokeExtensions::Invoke(this, delay, [this, e] { AttackCharacter(e.get(), _players); });
    }
}

void CombatController::AttackCharacter(AbstractCharacterController* attacker,
                                       const std::vector<Ref<AbstractCharacterController>>& defenders) {
    if (!attacker || !attacker->killable || !attacker->attackC || attacker->killable->IsDead()) return;
    // Rebuilt on every turn, so defenders that died since the last one drop out. The list may be
    // empty when it reaches SelectAttack.
    std::vector<Damageable*> targets;
    for (const auto& d : defenders) {
        AbstractCharacterController* c = d.get();
        if (c && c->killable && !c->killable->IsDead()) targets.push_back(c->killable);
    }
    attacker->attackC->SelectAttack(targets);
}

void CombatController::CombatCameraShake(ShakePreset* shake) {
    if (shake) shake->Shake();
}

void CombatController::BodyCountPlayer() {
    _playerBodyCount += 1;
    CheckCharacters();
}

void CombatController::BodyCountEnemy() {
    _enemyBodyCount += 1;
    CheckCharacters();
}

// Runs after each counted death. With three enemies the third death gives 3 == 3 and wins the
// fight. Enemies are checked first, so if both sides are complete the player wins.
void CombatController::CheckCharacters() {
    if (_enemyBodyCount == static_cast<int>(_enemies.size()))
        CombatEnd(CombatResultInfo{true, _isBossBattle, _nextTileEnemies});
    else if (_playerBodyCount == static_cast<int>(_players.size()))
        CombatEnd(CombatResultInfo{false, _isBossBattle, _nextTileEnemies});
}

void CombatController::CombatEnd(CombatResultInfo info) {
    Tile* tile = _currentTile.get();
    SlotAffected* affectedSlot = tile ? tile->GetSlot<SlotAffected>() : nullptr;
    for (const auto& c : _players) Unsubscribe(c, true, affectedSlot);
    for (const auto& c : _enemies) Unsubscribe(c, false, affectedSlot);
    // Released only after both loops, since affectedSlot belongs to this tile. The character lists
    // stay filled, which keeps enemies() valid after the fight.
    _currentTile.Reset();
    float delay = settings ? settings->postCombatDelay : 0.0f;
    // The result is captured by value: it is fixed at the deciding death, and later changes to the
    // members do not alter it.
    InvokeExtensions::Invoke(this, delay, [info] { onCombatEnd.Invoke(info); });
}

// The start and end signals are static and outlive this object, so their listeners have to be
// dropped explicitly.
void CombatController::OnDestroy() {
    onLineUp.RemoveAll();
    onCombatStart.RemoveAll();
    onCombatEnd.RemoveAll();
}

}  // namespace lw
