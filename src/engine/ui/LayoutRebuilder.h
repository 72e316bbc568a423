#pragma once
// Runs the layout of every running layout group and size fitter of the current engine; the engine does
// it once a frame (after LateUpdate), code that needs positions at once calls RebuildAll().

namespace lw {

class LayoutRebuilder {
public:
    static void RebuildAll();
};

}  // namespace lw
