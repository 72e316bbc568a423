#pragma once

#include "util/Enum.h"

namespace lw {

enum class LevelState { PreLevel = 0, Level = 1, PostLevel = 2 };

// How a level begins: by the first press on the screen, or by the play button.
enum class BeginType { Tap = 0, Button = 1 };

}  // namespace lw
