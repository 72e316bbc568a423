#pragma once
// The one call the program makes to play in a window: opens it, attaches its renderer as the engine's
// render backend (sprite ids, text measuring), runs the frame loop until the game quits, and detaches.

#include "platform/sdl/SdlPlatform.h"

namespace lw {

class Engine;

// 0 when the game ended normally; 1 when the window could not be opened or a requested screenshot not
// be written (the reason is logged).
int RunWindowed(Engine& engine, const WindowOptions& options);

}  // namespace lw
