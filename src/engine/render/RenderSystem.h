#pragma once
// Builds the frame's render list. At the end of every frame (FrameStage::EndFrame), and only while a
// backend is attached, it rebuilds the list: the background blur of active render features aside, first
// the world renderables projected by the main camera and sorted back to front, then every active root
// canvas (and every canvas that overrides sorting) by sorting order, tree order within a canvas. The
// platform draws list() after Engine::Tick returns. Headless runs attach no backend and pay nothing here.
//
// Text measuring and sprite ids always have an answer: the attached backend's, or the fallback's, which
// the program hands in (the headless stand-in: stable ids, a fixed-width estimate), so layouts work the
// same with and without a window. The engine knows only the interface, never a backend.

#include <memory>

#include "engine/render/RenderList.h"
#include "engine/render/RendererSettings.h"

namespace lw {

class RenderSystem {
public:
    // Attaches the drawing backend (null detaches). Sprite ids handed out before are dropped.
    static void SetBackend(RenderBackendInfo* backend);
    static RenderBackendInfo* backend();
    // Whether purely visual motion (particles, bobbing tokens, circling sparkles) plays while nothing is
    // drawn. Headless programs switch it off; the game's own state never depends on that motion.
    static inline bool animateUnseen = true;
    // Nothing draws and unseen motion is off: visual-only work can be skipped.
    static bool Unseen() { return !animateUnseen && !backend(); }
    // Makes the backend that answers while none is attached; each engine makes its own on first use.
    using BackendMaker = std::unique_ptr<RenderBackendInfo> (*)();
    static void SetFallbackMaker(BackendMaker make);
    // The attached backend, or the fallback. Without either the program was not set up: it says so and
    // stops.
    static RenderBackendInfo& info();
    // Changes whenever the backend changes; components that cache sprite ids compare against it.
    static uint32_t backendGeneration();

    // The list of the last rebuild.
    static const RenderList& list();
    // Rebuilds now, backend or not (tests, screenshots of a headless state).
    static void Rebuild();
    // How many times the list was rebuilt.
    static uint64_t rebuildCount();

    // The renderer's settings; its first feature is the full-screen blur behind pop-ups.
    static RendererSettings& rendererSettings();

private:
    static BackendMaker& FallbackMaker();
};

}  // namespace lw
