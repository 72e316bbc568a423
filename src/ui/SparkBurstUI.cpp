/*
 * Plays the burst on demand: the object switches itself on, the ring grows and fades, the sparks
 * fly out and fade, and a sequence of the same length then clears playing_ and switches the object
 * off.
 */
#include "ui/SparkBurstUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace lw {

void SparkBurstUI::Play() {
    gameObject().SetActive(true);
    playing_ = true;
    auto fade = [this](Image* image) {
        image->color = color;
        // Bright for most of the burst, gone at its end.
        return Tweens::ToAlpha([image] { return image->color; }, [image](Color c) { image->color = c; }, 0,
                               duration)
            .SetEase(Ease::InQuad)
            .SetTarget(image);
    };
    if (ring) {
        // Size and place are tweened on the transform and colour on the image, so a replay has to
        // stop both.
        Tweens::KillTweensOf(&ring->transform());
        Tweens::KillTweensOf(ring);
        ring->transform().SetLocalScale(Vector3::One() * 0.4f);
        Tweens::Scale(ring->transform(), ringScale, duration).SetEase(Ease::OutQuad);
        fade(ring);
    }
    const float step = sparks.empty() ? 0 : 6.2831853f / static_cast<float>(sparks.size());
    for (size_t i = 0; i < sparks.size(); ++i) {
        Image* spark = sparks[i];
        if (!spark) continue;
        Tweens::KillTweensOf(&spark->transform());
        Tweens::KillTweensOf(spark);
        spark->transform().SetLocalPosition(Vector3::Zero());
        // The sparks share the full circle evenly: with 8 the step is about 0.785, so spark 2 at
        // 1.57 ends near (0, 180). An empty slot keeps its share and leaves a gap.
        const float a = step * static_cast<float>(i);
        Tweens::LocalMove(spark->transform(), {std::cos(a) * sparkReach, std::sin(a) * sparkReach, 0},
                          duration)
            .SetEase(Ease::OutCubic);
        fade(spark);
    }
    Sequence done = Tweens::NewSequence();
    done.AppendInterval(duration).AppendCallback([this] {
        playing_ = false;
        gameObject().SetActive(false);
    });
    done.SetTarget(this);
}

}  // namespace lw
