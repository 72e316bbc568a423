#pragma once
// A floating number over a character ("-12", "BLOCKED", "DODGED"). It comes from the object pool, rises
// by `distY` over `lifeTime` while its label fades, and goes back to the pool by itself. With the
// advantage flag on, an icon before the number tells whether the attack's element had the upper hand.
// Every number rises at the same steady speed, so numbers that start clear of each other stay clear.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace lw {

class Camera;
class FloatingText;

class DamageText : public Component {
public:
    FloatingText* damageText = nullptr;
    float lifeTime = 0.8f;  // seconds
    float distY = 0.5f;     // world units
    // The label that shows the advantage icon before its text (usually damageText itself).
    FloatingText* AttackerAdvenatageIcon = nullptr;
    std::string adventageIcon;     // sprite: the attack's element beat the defence
    std::string disadvantageIcon;  // sprite: the defence held, or there was none

    float fontSize = 56;  // the label's size at scale 1, canvas pixels

    void SetText(const std::string& text);
    void SetColor(Color color);
    // The label at `scale` times its size (a strong hit is bigger).
    void SetScale(float scale);
    // +1: the advantage icon; any other non-zero value: the disadvantage icon; 0: no icon.
    void SetAdventage(int adv);
    // Where the label shows now through `camera`, in canvas pixels, its outline included (empty
    // without a label).
    Rect ScreenRect(const Camera& camera) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnSpawned() override;
    void OnDespawned() override;
};

}  // namespace lw
