/*
 * Switches objects on or off, at once or after a wait, and hands work on children to
 * TransformExtensions. A delayed call goes through AfterSeconds or AfterFrames, which start a
 * coroutine with the object as its owner; the coroutine waits once and then sets the flag. Null
 * objects are ignored throughout.
 */
#include "util/ObjectExtensions.h"

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "util/InvokeExtensions.h"
#include "util/TransformExtensions.h"

namespace lw {

namespace {

// The routine owns the object, so the scheduler ends it before it could touch an object that is gone.
Routine ActivateAfterSeconds(GameObject* x, double delay, bool active) {
    co_await WaitSeconds{delay};
    x->SetActive(active);
}

Routine ActivateAfterFrames(GameObject* x, int frames, bool active) {
    co_await WaitFrames{frames};
    x->SetActive(active);
}

void AfterSeconds(GameObject* x, double delay, bool active) {
    // Checked before the coroutine is created, because its body dereferences x without a check of
    // its own.
    if (!x) return;
    Engine::Get().routines().Start(ActivateAfterSeconds(x, delay, active), x);
}

void AfterFrames(GameObject* x, int frames, bool active) {
    if (!x) return;
    Engine::Get().routines().Start(ActivateAfterFrames(x, frames, active), x);
}

}  // namespace

void ObjectExtensions::SetActive(GameObject* x) {
    if (x) x->SetActive(true);
}

void ObjectExtensions::SetInactive(GameObject* x) {
    if (x) x->SetActive(false);
}

void ObjectExtensions::SetActive(GameObject* x, float delay) {
    // The type of the delay picks the path: 2.0f is converted by GameSeconds, 2.0 is passed on as
    // it is, and a plain 2 counts frames.
    AfterSeconds(x, InvokeExtensions::GameSeconds(delay), true);
}

void ObjectExtensions::SetActive(GameObject* x, double delay) {
    AfterSeconds(x, delay, true);
}

void ObjectExtensions::SetActive(GameObject* x, int frames) {
    AfterFrames(x, frames, true);
}

void ObjectExtensions::SetInactive(GameObject* x, float delay) {
    AfterSeconds(x, InvokeExtensions::GameSeconds(delay), false);
}

void ObjectExtensions::SetInactive(GameObject* x, double delay) {
    AfterSeconds(x, delay, false);
}

void ObjectExtensions::SetInactive(GameObject* x, int frames) {
    AfterFrames(x, frames, false);
}

void ObjectExtensions::SetChildrenActive(GameObject* go, bool active) {
    if (go) TransformExtensions::SetChildrenActive(&go->transform(), active);
}

void ObjectExtensions::DestroyAllChildImmediate(GameObject* go) {
    if (go) TransformExtensions::DestroyAllChildImmediate(&go->transform());
}

}  // namespace lw
