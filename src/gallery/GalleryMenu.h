#pragma once
// The menu's gallery (`loopwarden --demo menu[:page]`): the real game on a sample save of its own
// (assets/ui/MenuDemo.save, kept in memory), driven to the page through the same button presses a player
// makes. Pages: "map", "powers", "craft", "shop", "description" (a power's panel open), "fuse" (three equal
// powers fused: the burst about 0.3 s after it), "settings" (the fold-out open) and "pause" (a level
// played for two seconds, then paused).

#include <functional>
#include <string>

namespace lw {

class Scene;

namespace GalleryMenu {
inline constexpr const char* kPages[] = {"map",         "powers", "craft",    "shop",
                                         "description", "fuse",   "settings", "pause"};
bool IsPage(const std::string& page);
// The sample save's file.
std::string SampleSave(const std::string& assetsDir);
// What the main scene adds for the page: the director that presses the buttons once the menu is there.
std::function<void(Scene&)> Director(const std::string& page);
}  // namespace GalleryMenu

}  // namespace lw
