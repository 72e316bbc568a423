#pragma once
// When a tutorial element switches itself on or off: on the level's load, on its start, or only when asked.

namespace lw {

enum class TutorialEvent { LevelLoad = 0, LevelStart = 1, Manual = 2 };

}  // namespace lw
