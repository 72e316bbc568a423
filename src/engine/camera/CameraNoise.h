#pragma once
// The shake channel of a virtual camera: smooth gradient noise that moves the view along its own right
// and up axes and rolls it slightly. The gains scale a small base profile; an amplitude gain of 0 (the
// default) keeps the camera still. Shakes set the amplitude gain and bring it back to 0.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace lw {

class CameraNoise : public Component {
public:
    float amplitudeGain = 0;
    float frequencyGain = 1;
    // The profile at gain 1.
    float positionAmplitude = 0.08f;  // world units
    float rollAmplitude = 0.6f;       // degrees
    float frequency = 6;              // noise cycles per second
    uint32_t seed = 1;

    // Moves the noise on by `dt` seconds (scaled by the frequency gain). Called by the rig for the live
    // camera.
    void Advance(float dt) { time_ += dt * frequencyGain; }
    // The current offset: x along the view's right, y along its up (world units), z roll (degrees).
    Vector3 Offset() const;

    // Smooth 1D gradient noise in [-1, 1], 0 at whole numbers.
    static float Perlin(float x, uint32_t seed);

private:
    double time_ = 0;
};

}  // namespace lw
