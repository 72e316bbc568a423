/*
 * Reads and changes the size of a rectangle; a null rectangle has size zero and is left alone by
 * SetSize.
 */
#include "util/RectTransformExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace lw {

RectTransform* RectTransformExtensions::GetRectTransform(const Component* component) {
    return component ? component->gameObject().rectTransform() : nullptr;
}

Vector2 RectTransformExtensions::GetSize(const RectTransform* trans) {
    return trans ? trans->size() : Vector2{};
}

float RectTransformExtensions::GetWidth(const RectTransform* trans) {
    return GetSize(trans).x;
}

float RectTransformExtensions::GetHeight(const RectTransform* trans) {
    return GetSize(trans).y;
}

void RectTransformExtensions::SetSize(RectTransform* trans, Vector2 newSize) {
    if (!trans) return;
    Vector2 change = newSize - trans->size();
    Vector2 pivot = trans->pivot();
    // Growing 100 x 50 to 140 x 50 with pivot (0.25, 0.5) gives a change of (40, 0): the left edge
    // moves by -10, the right by +30.
    trans->SetOffsetMin(trans->offsetMin() - Vector2::Scale(change, pivot));
    trans->SetOffsetMax(trans->offsetMax() + Vector2::Scale(change, Vector2::One() - pivot));
}

}  // namespace lw
