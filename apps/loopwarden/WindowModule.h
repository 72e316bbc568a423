#pragma once
// The window is a module beside the program (loopwarden-window.so), loaded when a window opens. It finds
// the engine, the game and the driver in the program itself, which exports its symbols for it.

namespace lw {
class GameApp;
struct AppOptions;
}  // namespace lw

// Plays the booted game in a window (or, with options.drive, serves the driver with a window showing the
// frames) until it quits; the program's exit code.
extern "C" int LoopwardenWindowMain(lw::GameApp& app, const lw::AppOptions& options);

// The module's file name, in the program's own folder.
inline constexpr const char* kWindowModuleName = "loopwarden-window.so";
