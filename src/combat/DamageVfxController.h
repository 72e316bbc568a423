#pragma once
// What a hit looks like on the character that takes it: a floating number ("-12", "BLOCKED",
// "DODGED") above it and a short flash of its token. The template connects onDamage, onBlock and
// onDodge of the character's Killable.
//
// The shown number is jittered a little around the real one by default, so that a row of equal hits
// reads as a fight rather than a counter; it never shows 0 or a gain. A new number never covers one
// still in flight (over this character or a neighbour): it starts at its height over the character, or
// just above the lowest numbers in its way (once that stack has filled `stackRoom`, in a column beside
// it when that is lower), and since every number rises at the same speed the two stay apart.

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
    // How far up a number may be lifted over those in flight before it takes a column beside them
    // instead, world units (0: no limit).
    float stackRoom = 0;
    Color defaultColor = Color::White();  // "BLOCKED" and "DODGED"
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
    // A number from the pool over the character, facing the camera, showing `label` in `color` at `scale`
    // times its size, placed clear of the numbers in flight; null without a template.
    DamageText* SpawnText(Color color, const std::string& label, float scale, int advantage = 0);
    void DamageColor();

    void Start() override;
    void OnSpawned() override { SetEmission(Color::Black()); }
    void OnDespawned() override { SetEmission(Color::Black()); }

private:
    void SetEmission(Color color);
    // Lifts `text` until it covers none of the other numbers in flight; past `stackRoom`, a column
    // beside them when that is lower.
    void MakeRoom(DamageText& text) const;
};

}  // namespace lw
