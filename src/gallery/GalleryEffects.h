#pragma once
// The gallery map's small show, played over and over so that every effect can be seen: the building
// drops onto its tile and lands with a dust burst and a short camera shake, and the damage numbers of a
// fight rise and fade. The first round starts with the landing already done (dust still in the air, no
// shake), so a screenshot taken in the first second shows everything in place.

#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace lw {

class CameraShake;
class FloatingText;
class ParticleEmitter;
class TokenRenderer;

class GalleryEffects : public Component {
public:
    Ref<TokenRenderer> building;
    Ref<ParticleEmitter> dust;
    Ref<CameraShake> shake;
    std::vector<Ref<FloatingText>> numbers;
    float period = 3.2f;      // seconds from one landing to the next
    float dropTime = 0.35f;   // seconds the building falls
    float dropHeight = 2.5f;  // world units it falls from

    void Start() override;

private:
    Routine Show();
    void Land(bool withShake);
};

}  // namespace lw
