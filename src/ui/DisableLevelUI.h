#pragma once
// When the running level's interface group goes away: as soon as the level ends, or only when it unloads
// (the level stays visible under its end screen).

namespace lw {

enum class DisableLevelUI { EndLevel = 0, UnloadLevel = 1 };

}  // namespace lw
