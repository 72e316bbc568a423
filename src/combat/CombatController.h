#pragma once
// The automatic fight on one road tile. The player loop hands over the hero and the tile's enemy slot; the
// controller lines both sides up, lets every character attack on its own timer, counts the dead and, once
// one side is wiped out, reports the result through onCombatEnd after the post-combat delay.
//
// Damage numbers are not decided here: the attacker's AttackController picks power and damage, the
// target's Killable applies dodge, defence and armor. Timers that come due after a fight was decided
// (an enemy's first attack, a turn in flight) find a dead attacker, no live target or no listener, and
// do nothing. A missing settings asset counts as zero delays.

#include <string>
#include <vector>

#include "combat/CombatResultInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/signal/Signal.h"

namespace lw {

class AbstractCharacterController;
class PlayerController;
class SlotAffected;
class SlotNPC;
class Tile;
struct CombatSettings;
struct ShakePreset;

class CombatController : public Component {
public:
    CombatSettings* settings = nullptr;
    std::vector<Ref<Transform>> playerPositions;  // where hero-side characters stand, by index
    std::vector<Ref<Transform>> enemyPositions;   // where enemies stand, by index
    ShakePreset* playerDamageShake = nullptr;
    ShakePreset* enemyDamageShake = nullptr;

    static inline Signal<> onCombatStart;
    static inline Signal<CombatResultInfo> onCombatEnd;
    // Raised as a fight begins, once this object stands on the fight's tile and before anyone is sent to
    // a stand place: listeners may move the places (and add enemy places) for the enemies of `slotNpc`.
    Signal<SlotNPC*> onLineUp;

    // Names the two signals for tools and the driver ("CombatController.onCombatStart", ...).
    static void RegisterSignals();

    // Told by the player loop right before InitiateCombat: does the next road tile hold enemies too?
    void SetNextTileInfo(bool hasEnemies);
    // Starts a fight against the enemies on `slotNpc`. The player loop calls it only when the slot has
    // enemies.
    void InitiateCombat(SlotNPC* slotNpc, PlayerController* player);
    // One turn of one character against the live ones among `defenders`.
    void AttackCharacter(AbstractCharacterController* attacker,
                         const std::vector<Ref<AbstractCharacterController>>& defenders);
    void CombatCameraShake(ShakePreset* shake);

    // The enemies of the fight under way or the last one, and whether a boss is among them.
    const std::vector<Ref<AbstractCharacterController>>& enemies() const { return _enemies; }
    bool bossBattle() const { return _isBossBattle; }

    void OnDestroy() override;

private:
    void ResetBattleSettings(SlotNPC* slotNpc);
    void SetupPlayerCharacters(SlotAffected* affectedSlot, PlayerController* player);
    void SetupEnemyCharacters(SlotAffected* affectedSlot, SlotNPC* slotNpc);
    // The death counter, the damage shake, the turn listener and the tile's effects for one fighter's
    // side, and their removal.
    void Subscribe(const Ref<AbstractCharacterController>& character, bool playerSide,
                   SlotAffected* affectedSlot);
    void Unsubscribe(const Ref<AbstractCharacterController>& character, bool playerSide,
                     SlotAffected* affectedSlot);
    // Adds (or takes off again) the stats of every effect on the tile that is meant for this side.
    static void ApplyTileEffects(AbstractCharacterController* character, bool playerSide,
                                 SlotAffected* affectedSlot, bool add);
    void Combat();
    void BodyCountPlayer();
    void BodyCountEnemy();
    void CheckCharacters();
    void CombatEnd(CombatResultInfo info);

    std::vector<Ref<AbstractCharacterController>> _players;
    std::vector<Ref<AbstractCharacterController>> _enemies;
    int _playerBodyCount = 0;
    int _enemyBodyCount = 0;
    Ref<Tile> _currentTile;
    std::string _bossTag = "Boss";
    bool _isBossBattle = false;
    bool _nextTileEnemies = false;
};

}  // namespace lw
