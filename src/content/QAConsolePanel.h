#pragma once
// The QA console as testers see it: a small button in the top-right corner that opens a panel of test
// shortcuts (load a level by number, add or clear coins, finish the tutorials, speed up, restart the
// level) with the flags overlay, all in the main scene. Hidden unless `open` (the --qa option); F9 shows
// or hides it in any build.

namespace lw {

class Scene;

void BuildQAConsole(Scene& scene, bool open);

}  // namespace lw
