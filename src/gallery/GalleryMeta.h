#pragma once
// The economy's gallery (`loopwarden --demo meta[:page]`): the map screen's location cards and the shop's
// free chest as the menu places them, over a sample save of their own. Pages: "map" (the first location),
// "map-locked" (the second, still locked), "map-open" (the second, opened), "shop" (the chest cooking) and
// "shop-ready".

#include <string>

namespace lw {

class SceneManager;

namespace GalleryMeta {
inline constexpr const char* kPages[] = {"map", "map-locked", "map-open", "shop", "shop-ready"};
bool IsPage(const std::string& page);
}  // namespace GalleryMeta

void RegisterMetaGallery(SceneManager& scenes, const std::string& page);

}  // namespace lw
