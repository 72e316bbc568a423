#pragma once
// What a hit looks like on the character that takes it: a floating number ("-12", "BLOCKED",
// "DODGED") above it and a short flash of its token. The template connects onDamage, onBlock and
// onDodge of the character's Killable.
//
// The shown number is jittered a little around the real one by default, so that a row of equal hits
// reads as a fight rather than a counter; it never shows 0 or a gain. Successive numbers over the same
// character start a little left and right of its middle in turn, so two close hits do not cover each
// other.

#include <string>
#include <vector>

#include "combat/DamageInfo.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace lw {

class Camera;
class DamageText;
class TokenRenderer;

class DamageVfxController : public Component {
public:
    TokenRenderer* mesh = nullptr;  // the first token on the object or below it, when it first runs
    std::vector<TokenRenderer*> additionalMeshes;  // every token on the object and below it, likewise
    std::string textPrefab;                        // pool key of the DamageText template
    Vector2 verticalOffset;                        // (min, max) height of a number above the character
    Color defaultColor = Color::White();           // "BLOCKED" and "DODGED"
    Color damageColor = Color::White();
    // Each of its own, so the three read apart at a glance: a block, a dodge and a hit whose element beat
    // the defence (drawn bigger by `strongScale`); "BLOCKED" and "DODGED" are words, a little smaller.
    Color blockColor = Color::White();
    Color dodgeColor = Color::White();
    Color strongColor = Color::White();
    float strongScale = 1;
    float wordScale = 1;
    float damageFlickTime = 0.1f;  // seconds
    Color flickColor{0.2f, 0.2f, 0.2f, 1};
    bool damageRandomizer = true;
    int _damageVal = 5;
    Camera* _cam = nullptr;

    void OnDamage(DamageInfo info);
    void OnBlock();
    void OnDodge();
    // A number from the pool over the character, facing the camera, in `color`; null without a template.
    DamageText* SpawnText(Color color);
    void DamageColor();

    void Start() override;
    void OnSpawned() override { SetEmission(Color::Black()); }
    void OnDespawned() override { SetEmission(Color::Black()); }

private:
    void SetEmission(Color color);
    int _side = 0;  // where the next number starts: left, middle, right
};

}  // namespace lw
