#pragma once
// The group shown over a loaded level before it starts; the level controller keeps it.

#include "engine/core/MonoSingleton.h"

namespace lw {

class MenuUI : public MonoSingleton<MenuUI> {};

}  // namespace lw
