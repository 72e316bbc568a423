/*
 * Turns each factory call into a filled-in tween record and hands back a handle to it. The manager
 * supplies the record; the helpers here set its property, value type, target, duration and, for
 * shakes, punches and jumps, its shape. The start value is not read here but captured by the
 * manager later, so options chained on the handle can still change how the tween begins. Shake and
 * punch paths are worked out in full during the call, so a shake draws its random numbers when it
 * is made, not while it plays.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/RectTransform.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace lw {

using detail::Kind;
using detail::Property;
using detail::Shape;
using detail::TweenData;
using detail::TweenValue;
using detail::ValueType;

namespace detail {

// Stores the accessors in place of a property and binds no object, so whatever they refer to must
// stay valid for as long as the tween may run. A negative duration becomes 0.
Tween MakeCustom(ValueType type, std::function<TweenValue()> getter,
                 std::function<void(const TweenValue&)> setter, TweenValue end, float duration) {
    TweenManager& m = TweenManager::Get();
    TweenData& t = m.Create(Kind::Value);
    t.type = type;
    t.getter = std::move(getter);
    t.setter = std::move(setter);
    t.given = end;
    t.duration = std::max(0.0f, duration);
    return m.HandleOf(t);
}

}  // namespace detail

namespace {

// The common part of the transform factories. It returns the record rather than a handle so that
// PathTween and JumpTween can go on filling it in. An `axis` of -1 means the whole value; 0, 1 and
// 2 pick x, y and z.
TweenData& Shortcut(Transform& tr, Property prop, ValueType type, TweenValue given, float duration,
                    int axis = -1) {
    // The reference survives the making of further tweens: records sit in separately allocated
    // blocks, which do not move when the list of blocks grows.
    TweenData& t = TweenManager::Get().Create(Kind::Value);
    t.prop = prop;
    t.type = type;
    t.given = given;
    t.duration = std::max(0.0f, duration);
    t.axis = static_cast<int8_t>(axis);
    t.bound = &tr;
    t.hasBound = true;
    return t;
}

// The handle carries the serial number of the current manager, so `t` must have come from that
// same manager.
Tween Handle(const TweenData& t) {
    return TweenManager::Get().HandleOf(t);
}

// The target goes into the first float whichever axis is meant: MoveY to 5 packs {5, 0, 0, 0} with
// axis 1.
Tween Axis(Transform& tr, Property prop, int axis, float to, float duration) {
    return Handle(Shortcut(tr, prop, ValueType::Float, detail::Pack(to), duration, axis));
}

Tween Whole(Transform& tr, Property prop, Vector3 to, float duration) {
    return Handle(Shortcut(tr, prop, ValueType::Vector3, detail::Pack(to), duration));
}

Tween Whole2(RectTransform& tr, Property prop, Vector2 to, float duration) {
    return Handle(Shortcut(tr, prop, ValueType::Vector2, detail::Pack(to), duration));
}

// A random direction, uniform over the sphere.
Vector3 RandomDirection(std::mt19937& random) {
    std::uniform_real_distribution<float> u(-1, 1);
    // Draws points in a cube and keeps those inside the unit ball; normalising every point would
    // favour the cube's corners. About 52% of draws pass (pi / 6), so two tries are usual.
    for (;;) {
        Vector3 v{u(random), u(random), u(random)};
        float l = v.Length();
        // The lower bound keeps the division away from vectors too short to have a reliable
        // direction.
        if (l > 1e-3f && l <= 1) return v / l;
    }
}

// Counts the points of a path, the closing zero included: vibrato 10 over 0.25 s is 2.5, rounded
// to 3. The minimum of 2 leaves one real offset before the zero and keeps the `n - 1` divisors in
// the callers above zero.
int PointCount(int vibrato, float duration) {
    return std::max(2, static_cast<int>(std::lround(vibrato * duration)));
}

// Builds offsets from the starting value, not absolute values. Each call advances the manager's
// generator, so the shakes made earlier affect the ones made later.
std::vector<Vector3> ShakePath(float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    std::mt19937& random = TweenManager::Get().random();
    const int n = PointCount(vibrato, duration);
    // The distribution needs its lower bound no greater than its upper, so `randomness` must not
    // be negative.
    std::uniform_real_distribution<float> turn(-randomness, randomness);
    std::vector<Vector3> path;
    path.reserve(n);
    Vector3 dir = RandomDirection(random);
    for (int i = 0; i < n - 1; ++i) {
        // Reverses the last direction, then tilts it about a random axis. With `randomness` 0 the
        // shake runs back and forth along one line.
        if (i > 0) dir = Quaternion::AngleAxis(turn(random), RandomDirection(random)) * -dir;
        // With n = 5 the factors are 1, 0.75, 0.5 and 0.25, and the closing zero completes the
        // fade.
        float fade = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
        // Strength scales a copy, so `dir` keeps unit length for the next turn. An axis with
        // strength 0 does not move.
        path.push_back(Vector3::Scale(dir, strength) * fade);
    }
    // The zero offset at the end is what brings the value back to its start, also without a fade.
    path.push_back({});
    return path;
}

// Even points go out and odd points swing back. A punch of 1 with n = 5 and elasticity 0.5 gives
// 1, -0.375, 0.5, -0.125, 0. With elasticity 0 the odd points stop at the start value instead of
// passing it.
std::vector<Vector3> PunchPath(Vector3 punch, float duration, int vibrato, float elasticity) {
    const int n = PointCount(vibrato, duration);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vector3> path;
    path.reserve(n);
    for (int i = 0; i < n - 1; ++i) {
        float decay = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        path.push_back(punch * (i % 2 == 0 ? decay : -decay * elasticity));
    }
    path.push_back({});
    return path;
}

// The target value stays empty because the path holds every point to visit.
Tween PathTween(Transform& tr, Property prop, float duration, std::vector<Vector3> path) {
    TweenData& t = Shortcut(tr, prop, ValueType::Vector3, {}, duration);
    t.shape = Shape::Path;
    // The decay is already in the points, so the time along them runs evenly. A SetEase chained on
    // the handle comes later and replaces this.
    t.ease = Ease::Linear;
    t.path = std::move(path);
    return Handle(t);
}

Tween JumpTween(Transform& tr, Property prop, Vector3 end, float power, int jumps, float duration) {
    TweenData& t = Shortcut(tr, prop, ValueType::Vector3, detail::Pack(end), duration);
    t.shape = Shape::Jump;
    t.jumpPower = power;
    // Zero or negative counts become a single hop.
    t.jumps = std::max(1, jumps);
    return Handle(t);
}

}  // namespace

namespace Tweens {

Sequence NewSequence() {
    return Sequence::Create();
}

Tween Move(Transform& t, Vector3 to, float duration) {
    return Whole(t, Property::Position, to, duration);
}
Tween MoveX(Transform& t, float to, float duration) {
    return Axis(t, Property::Position, 0, to, duration);
}
Tween MoveY(Transform& t, float to, float duration) {
    return Axis(t, Property::Position, 1, to, duration);
}
Tween MoveZ(Transform& t, float to, float duration) {
    return Axis(t, Property::Position, 2, to, duration);
}
Tween LocalMove(Transform& t, Vector3 to, float duration) {
    return Whole(t, Property::LocalPosition, to, duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) {
    return Axis(t, Property::LocalPosition, 0, to, duration);
}
Tween LocalMoveY(Transform& t, float to, float duration) {
    return Axis(t, Property::LocalPosition, 1, to, duration);
}
Tween LocalMoveZ(Transform& t, float to, float duration) {
    return Axis(t, Property::LocalPosition, 2, to, duration);
}

// Packed as three angles because a quaternion cannot tell a turn of 360 degrees from none, and
// relative turns may go past a full circle.
Tween Rotate(Transform& t, Vector3 euler, float duration) {
    return Whole(t, Property::Euler, euler, duration);
}
Tween LocalRotate(Transform& t, Vector3 euler, float duration) {
    return Whole(t, Property::LocalEuler, euler, duration);
}
Tween RotateQuaternion(Transform& t, Quaternion to, float duration) {
    return Handle(Shortcut(t, Property::Rotation, ValueType::Quaternion, detail::Pack(to), duration));
}
Tween LocalRotateQuaternion(Transform& t, Quaternion to, float duration) {
    return Handle(Shortcut(t, Property::LocalRotation, ValueType::Quaternion, detail::Pack(to), duration));
}

Tween Scale(Transform& t, Vector3 to, float duration) {
    return Whole(t, Property::Scale, to, duration);
}
Tween Scale(Transform& t, float uniform, float duration) {
    return Whole(t, Property::Scale, {uniform, uniform, uniform}, duration);
}
Tween ScaleX(Transform& t, float to, float duration) {
    return Axis(t, Property::Scale, 0, to, duration);
}
Tween ScaleY(Transform& t, float to, float duration) {
    return Axis(t, Property::Scale, 1, to, duration);
}
Tween ScaleZ(Transform& t, float to, float duration) {
    return Axis(t, Property::Scale, 2, to, duration);
}

// Shortcut accepts any Transform, so the RectTransform parameter here is what keeps the anchored
// properties off plain transforms.
Tween AnchorPos(RectTransform& t, Vector2 to, float duration) {
    return Whole2(t, Property::AnchoredPosition, to, duration);
}
Tween AnchorPosX(RectTransform& t, float to, float duration) {
    return Axis(t, Property::AnchoredPosition, 0, to, duration);
}
Tween AnchorPosY(RectTransform& t, float to, float duration) {
    return Axis(t, Property::AnchoredPosition, 1, to, duration);
}
Tween SizeDelta(RectTransform& t, Vector2 to, float duration) {
    return Whole2(t, Property::SizeDelta, to, duration);
}
Tween SizeDeltaX(RectTransform& t, float to, float duration) {
    return Axis(t, Property::SizeDelta, 0, to, duration);
}
Tween SizeDeltaY(RectTransform& t, float to, float duration) {
    return Axis(t, Property::SizeDelta, 1, to, duration);
}

Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return To(std::move(getter), std::move(setter), to, duration);
}

Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration) {
    // Both closures need the getter, so it is copied into each; a getter with state of its own
    // ends up with separate copies.
    auto read = [getter] { return getter().a; };
    auto write = [getter, setter = std::move(setter)](float a) {
        // Reading the colour afresh lets a change of red, green or blue made during the fade
        // survive. A colour saved at the start would undo it on each write.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return To(std::move(read), std::move(write), alpha, duration);
}

Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return PathTween(t, Property::LocalPosition, duration,
                     ShakePath(duration, strength, vibrato, randomness, fadeOut));
}
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
// The offsets are Euler angles, so `strength` is in degrees. It scales a unit direction: 90 on
// each axis makes a first offset of length 90 shared among the axes, not 90 on each.
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return PathTween(t, Property::LocalEuler, duration,
                     ShakePath(duration, strength, vibrato, randomness, fadeOut));
}
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    return PathTween(t, Property::Scale, duration,
                     ShakePath(duration, strength, vibrato, randomness, fadeOut));
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PathTween(t, Property::LocalPosition, duration, PunchPath(punch, duration, vibrato, elasticity));
}
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PathTween(t, Property::LocalEuler, duration, PunchPath(punch, duration, vibrato, elasticity));
}
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PathTween(t, Property::Scale, duration, PunchPath(punch, duration, vibrato, elasticity));
}

Tween Jump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    return JumpTween(t, Property::Position, end, power, jumps, duration);
}
Tween LocalJump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    return JumpTween(t, Property::LocalPosition, end, power, jumps, duration);
}

// Get makes the manager if no tween has needed it yet; there is then nothing to kill and the
// result is 0. KillById and IsTweening go through Get in the same way.
int KillTweensOf(const Object* target, bool complete) {
    return TweenManager::Get().KillTweensOf(target, complete);
}
int KillById(std::string_view id, bool complete) {
    return TweenManager::Get().KillById(id, complete);
}
bool IsTweening(const Object* target) {
    return TweenManager::Get().IsTweening(target);
}

}  // namespace Tweens
}  // namespace lw
