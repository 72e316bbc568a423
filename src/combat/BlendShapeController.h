#pragma once
// The idle face of a character: now and then its token blinks. A token has no blend shapes, so the
// shape's weight (0 to 100) drives one of the token's looks, chosen by `index`:
//   0  blink: the icon darkens towards `closedColor`
//   1  breath: the disc stretches up by `stretch` and narrows by half as much
// The loop starts after a random delay at every hand-out from the pool, so a crowd never blinks in step,
// and stops when the pool takes the character back. Unseen (RenderSystem::Unseen) nothing blinks.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace lw {

class TokenRenderer;

class BlendShapeController : public Component {
public:
    TokenRenderer* rend = nullptr;
    int index = 0;
    Vector2 delay{0, 1};  // (min, max) seconds before the first cycle
    float durationIn = 0.08f;
    float durationOut = 0.12f;
    float waitIn = 0.05f;
    float waitOut = 3;
    Ease easeIn = Ease::OutQuad;
    Ease easeOut = Ease::InQuad;
    Color closedColor = Color::Rgb(0x3A4670);  // blink: the icon at weight 100
    float stretch = 0.06f;                     // breath: extra height at weight 100
    Sequence _seq;

    float weight() const { return _weight; }
    void SetWeight(float weight);
    void StopAnimation();

    void OnSpawned() override;
    void OnDespawned() override { StopAnimation(); }
    void OnDestroy() override { _seq.Kill(); }

private:
    void Begin();

    float _weight = 0;
    Color _openColor = Color::White();
    bool _openKnown = false;
};

}  // namespace lw
