#pragma once
// Small builders for interface tests: a canvas, rectangles placed by canvas pixels, and taps through the
// real input path (headless screens are the reference size, so window pixels are canvas pixels).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace lw::test {

inline Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::CreateUI(name);
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// A rectangle at canvas pixels `r` (top-left origin, Y down) inside `parent`, anchored to the parent's
// top-left corner.
inline GameObject* MakeRectAt(Transform* parent, const char* name, Rect r) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, -r.y});
    return go;
}

inline Image* MakeImageAt(Transform* parent, const char* name, Rect r) {
    return MakeRectAt(parent, name, r)->AddComponent<Image>();
}

inline void Press(Vector2 p, int id = 0) {
    Input::QueuePointer({id, PointerPhase::Down, p});
}
inline void Move(Vector2 p, int id = 0) {
    Input::QueuePointer({id, PointerPhase::Move, p});
}
inline void Release(Vector2 p, int id = 0) {
    Input::QueuePointer({id, PointerPhase::Up, p});
}
inline void Tap(Engine& engine, Vector2 p) {
    Press(p);
    Release(p);
    engine.RunFrames(1);
}

inline bool Near(Rect a, Rect b, float eps = 0.01f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.width - b.width) <= eps && std::fabs(a.height - b.height) <= eps;
}

}  // namespace lw::test

namespace lw {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
}  // namespace lw
