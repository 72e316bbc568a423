/*
 * Switches the linked object on and off, and does nothing when there is none.
 */
#include "build/HighlighterSimple.h"

#include "engine/core/GameObject.h"

namespace lw {

void HighlighterSimple::ShowHighlight() {
    if (GameObject* gfx = highlightGfx.get()) gfx->SetActive(true);
}

void HighlighterSimple::HideHighlight() {
    if (GameObject* gfx = highlightGfx.get()) gfx->SetActive(false);
}

}  // namespace lw
