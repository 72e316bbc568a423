/*
 * Computes a repeatable camera shake: Offset samples Perlin on three channels at the accumulated
 * time, and Perlin blends slopes that Hash fixes for each whole number and seed.
 */
#include "engine/camera/CameraNoise.h"

#include <cmath>

namespace lw {

namespace {
uint32_t Hash(int32_t i, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
// A gradient in [-1, 1] for lattice point i.
float Gradient(int32_t i, uint32_t seed) {
    return (Hash(i, seed) & 0xFFFF) / 32767.5f - 1.0f;
}
}  // namespace

float CameraNoise::Perlin(float x, uint32_t seed) {
    float fl = std::floor(x);
    int32_t i = static_cast<int32_t>(fl);
    float t = x - fl;
    float a = Gradient(i, seed) * t;
    float b = Gradient(i + 1, seed) * (t - 1);
    // Flat at t = 0 and t = 1, so neighbouring cells join without a jolt.
    float fade = t * t * t * (t * (t * 6 - 15) + 10);
    // Two slopes meet at most 0.5 apart; scale the result to about [-1, 1].
    return (a + (b - a) * fade) * 2.0f;
}

Vector3 CameraNoise::Offset() const {
    // An exact zero, which lets the rig's bitwise compare see an unchanged input.
    if (amplitudeGain == 0) return {};
    float t = static_cast<float>(time_ * frequency);
    // Separate seeds and time shifts keep the three channels from moving in step.
    return {Perlin(t, seed) * positionAmplitude * amplitudeGain,
            Perlin(t + 31.7f, seed + 1) * positionAmplitude * amplitudeGain,
            Perlin(t + 63.1f, seed + 2) * rollAmplitude * amplitudeGain};
}

}  // namespace lw
