#pragma once
// The level screens' gallery (`loopwarden --demo screens[:page]`): the sample map under the building
// offer, the item choice, the win screen and the lose screen, filled with sample buildings and items.
// Each screen leads to the next (pick a card, take or press done, continue), so all of them can be tried
// by hand; `page` says which comes first ("taken": the item choice with its second item already worn).

#include <string>

namespace lw {

class SceneManager;

namespace GalleryScreens {
// The pages in their order; "offer" is the first.
inline constexpr const char* kPages[] = {"offer", "items", "taken", "win", "lose", "chest", "chest-open"};
bool IsPage(const std::string& page);
}  // namespace GalleryScreens

void RegisterScreensGallery(SceneManager& scenes, const std::string& page);

}  // namespace lw
