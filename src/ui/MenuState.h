#pragma once
// The menu's tabs and screens, in their order on the tab bar.

namespace lw {

enum class MenuState { Powers = 0, Craft = 1, Map = 2, Shop = 3 };

}  // namespace lw
