#pragma once
// The pointer events a component can take. A component implements the interfaces it cares about; the
// dispatcher sends each event to the nearest object, from the hit object up through its parents, that has
// an enabled component implementing that interface, and calls every such component on that object.
//
//   press:   IPointerDownHandler (and IInitializePotentialDragHandler on the drag target)
//   move:    IBeginDragHandler once past the drag threshold, then IDragHandler on every move
//   release: IPointerUpHandler on the pressed object, IPointerClickHandler when the release is over the
//            same click target as the press and no other object took a drag, IEndDragHandler
//   hover:   IPointerEnterHandler / IPointerExitHandler as the pointer comes onto / leaves an object and
//            its parents; every pointer leaves at its release (a finger is gone then; a mouse enters
//            again with its next move)

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace lw {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;        // canvas pixels
    Vector2 screenPosition;  // window pixels
    Vector2 delta;           // canvas pixels since the previous event of this pointer
    Vector2 screenDelta;     // window pixels
    Vector2 pressPosition;   // canvas pixels, where the pointer went down
    bool pressed = false;    // the pointer is down
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;     // a drag target may turn it off when the press begins
    Ref<GameObject> pointerEnter;     // the object under the pointer (the hit itself)
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerPress;     // the object that took the press (or the click target)
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    // Set when the hit was a world collider: the point on it.
    bool worldHit = false;
    Vector3 worldPosition;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace lw
