#pragma once
// Reward pictures flying from a chest to where the reward shows: copies of an icon cross the screen
// canvas in a short arc and vanish on arrival. They are for the eye only: unseen (headless) nothing flies,
// and the rewards they stand for are granted by their chest whatever happens to a flight.

#include <string>

#include "engine/math/Color.h"
#include "engine/signal/Signal.h"

namespace lw {

class Component;
class GameObject;
class Transform;

namespace RewardFlight {

// A reward picture sets off (the sound of a reward flying listens here).
inline Signal<> onFlight;

// `count` copies of `icon` in `color` fly from `from` to `to`, one every `gap` seconds, after `delay`
// seconds (bound to `owner`: they stop with it).
void FlyIcons(Component* owner, Transform* from, Transform* to, const std::string& icon, Color color,
              int count, float delay, float gap = 0.01f);
// A reward entry appears: its first child is hidden now and shown after `delay` seconds, when a copy of
// its picture flies in from `from`.
void Reveal(Component* owner, GameObject* entry, Transform* from, float delay);

}  // namespace RewardFlight
}  // namespace lw
