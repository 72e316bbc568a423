#pragma once
// Making tweens. Every factory returns a running tween of the current engine; chain options on it.
//
//   Tweens::To([&] { return hp; }, [&](float v) { hp = v; }, 0.0f, 0.3f).SetEase(Ease::InQuint);
//   Tweens::LocalMoveY(icon, -height, 0.4f).SetRelative();
//   Tweens::ShakeScale(gfx, 0.25f, 1, 10, 90, true);
//
// Shortcuts on a transform write it directly and are bound to it: they die when its object is
// destroyed. Colour and alpha tweens take a getter and setter pair, so any graphic can use them.

#include <functional>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace lw {

class Transform;
class RectTransform;
class Object;

namespace detail {
Tween MakeCustom(ValueType type, std::function<TweenValue()> getter,
                 std::function<void(const TweenValue&)> setter, TweenValue end, float duration);
}

namespace Tweens {

// Any value read by `getter` and written by `setter`: float, int, Vector2, Vector3, Color or Quaternion
// (the type of `end` decides).
template <class T, class Getter, class Setter>
Tween To(Getter getter, Setter setter, T end, float duration) {
    static_assert(detail::kTweenable<T>, "tweens take float, int, Vector2, Vector3, Color or Quaternion");
    return detail::MakeCustom(
        detail::TypeOf<T>(), [g = std::move(getter)] { return detail::Pack(static_cast<T>(g())); },
        [s = std::move(setter)](const detail::TweenValue& v) { s(detail::Unpack<T>(v)); }, detail::Pack(end),
        duration);
}

Sequence NewSequence();

// Position in the world or in the parent's space, whole or one axis.
Tween Move(Transform& t, Vector3 to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, Vector3 to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);

// Rotation by Euler angles in degrees. An absolute turn takes the short way on each axis; a relative one
// (SetRelative) turns by exactly the angles given, more than a full turn included, about the axes of
// the rotation it starts from.
Tween Rotate(Transform& t, Vector3 euler, float duration);
Tween LocalRotate(Transform& t, Vector3 euler, float duration);
// Rotation to a quaternion along the shortest arc.
Tween RotateQuaternion(Transform& t, Quaternion to, float duration);
Tween LocalRotateQuaternion(Transform& t, Quaternion to, float duration);

// Local scale.
Tween Scale(Transform& t, Vector3 to, float duration);
Tween Scale(Transform& t, float uniform, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

// Interface rectangles: anchored position and size delta (width and height of a fixed-anchor rectangle).
Tween AnchorPos(RectTransform& t, Vector2 to, float duration);
Tween AnchorPosX(RectTransform& t, float to, float duration);
Tween AnchorPosY(RectTransform& t, float to, float duration);
Tween SizeDelta(RectTransform& t, Vector2 to, float duration);
Tween SizeDeltaX(RectTransform& t, float to, float duration);
Tween SizeDeltaY(RectTransform& t, float to, float duration);

// Colour, and the alpha channel alone (the other channels are read again at every write).
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration);

// Shakes: `vibrato` moves per second in random directions, each turned from the opposite of the last by
// up to `randomness` degrees, scaled by `strength` per axis, shrinking to nothing when `fadeOut`; the
// value returns to where it was. Linear ease unless set. Position and rotation shakes are local.
Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// Punches: out by `punch`, back past the start by `elasticity` (0..1) of it, and so on, `vibrato` times
// per second, shrinking to nothing; the value returns to where it was. Linear ease unless set.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// To `end` in `jumps` hops of height `power` (world Y, or local Y); the ease runs over the whole jump.
Tween Jump(Transform& t, Vector3 end, float power, int jumps, float duration);
Tween LocalJump(Transform& t, Vector3 end, float power, int jumps, float duration);

// Bulk control of the current engine's tweens (see TweenManager).
int KillTweensOf(const Object* target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
bool IsTweening(const Object* target);

}  // namespace Tweens
}  // namespace lw
