#pragma once
// A highlight that is an object switched on and off.

#include "build/IHighlighter.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class GameObject;

class HighlighterSimple : public Component, public IHighlighter {
public:
    Ref<GameObject> highlightGfx;

    void ShowHighlight() override;
    void HideHighlight() override;
};

}  // namespace lw
