/*
 * Registers one scene under build index 0, the slot the game's main scene otherwise takes, so a
 * run registers either this or the game. Its builder makes a canvas with a title.
 */
#include "content/GameScenes.h"
#include "content/UiBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace lw {

void RegisterGalleryScenes(SceneManager& scenes) {
    scenes.Register(0, "Gallery", [](Scene&) {
        Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0);
        UiBuilder::Place(&UiBuilder::Label("Title", &canvas->transform(), "Gallery", FontSize::kTitle, true)->gameObject(),
                         {0.5f, 0.9f}, {960, 120});
    });
}

}  // namespace lw
