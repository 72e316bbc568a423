/*
 * Gives float, int, vector, colour and quaternion values one common shape. Pack puts the
 * components into `v` in order and zeroes the rest, and Unpack reads them back. The record does
 * not say what it holds, so the ValueType from TypeOf has to travel beside it and both ends must
 * use the same T.
 */
#pragma once
// Every tweenable type packed into four floats, so one tween record serves them all. Internal to the
// tween library (the factories of Tweens.h use it to wrap typed getters and setters).

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace lw::detail {

struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

enum class ValueType : uint8_t { Float, Int, Vector2, Vector3, Color, Quaternion };

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

template <class T>
constexpr ValueType TypeOf() {
    if constexpr (std::is_same_v<T, float>) return ValueType::Float;
    if constexpr (std::is_same_v<T, int>) return ValueType::Int;
    if constexpr (std::is_same_v<T, Vector2>) return ValueType::Vector2;
    if constexpr (std::is_same_v<T, Vector3>) return ValueType::Vector3;
    if constexpr (std::is_same_v<T, Color>) return ValueType::Color;
    // A T that matches nothing above is also tagged Quaternion, so check kTweenable before
    // calling, as Tweens::To does.
    return ValueType::Quaternion;
}

inline TweenValue Pack(float f) {
    return {{f, 0, 0, 0}};
}
// A float holds whole numbers exactly up to 16777216; 16777217 comes back as 16777216.
inline TweenValue Pack(int i) {
    return {{static_cast<float>(i), 0, 0, 0}};
}
inline TweenValue Pack(Vector2 v) {
    return {{v.x, v.y, 0, 0}};
}
inline TweenValue Pack(Vector3 v) {
    return {{v.x, v.y, v.z, 0}};
}
inline TweenValue Pack(Color c) {
    return {{c.r, c.g, c.b, c.a}};
}
inline TweenValue Pack(Quaternion q) {
    return {{q.x, q.y, q.z, q.w}};
}

template <class T>
T Unpack(const TweenValue& p) {
    const float* v = p.v;
    if constexpr (std::is_same_v<T, float>) return v[0];
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. A
    // plain cast would cut 9.99 down to 9.
    if constexpr (std::is_same_v<T, int>) return static_cast<int>(std::lround(v[0]));
    if constexpr (std::is_same_v<T, Vector2>) return Vector2{v[0], v[1]};
    if constexpr (std::is_same_v<T, Vector3>) return Vector3{v[0], v[1], v[2]};
    if constexpr (std::is_same_v<T, Color>) return Color{v[0], v[1], v[2], v[3]};
    if constexpr (std::is_same_v<T, Quaternion>) return Quaternion{v[0], v[1], v[2], v[3]};
}

}  // namespace lw::detail
