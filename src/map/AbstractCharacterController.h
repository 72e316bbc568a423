#pragma once
// What every character (the hero, an enemy) is made of: its movement, its attacks and its hit points,
// all components of the character's own object. The character templates fill these fields; movement is
// also taken from the object when a template left it empty.

#include "engine/core/Component.h"

namespace lw {

class MovementController;
class AttackController;
class Killable;

class AbstractCharacterController : public Component {
public:
    MovementController* movement = nullptr;
    AttackController* attackC = nullptr;
    Killable* killable = nullptr;

    void Awake() override;

protected:
    AbstractCharacterController() = default;
};

}  // namespace lw
