// Linked into every test, benchmark and fuzz program: they make engines without booting the program, so
// this hands the engine the headless stand-in backend the way the program does at boot.
#include "engine/render/RenderSystem.h"
#include "platform/headless/HeadlessRenderBackend.h"

namespace {

const bool kInstalled = [] {
    lw::RenderSystem::SetFallbackMaker(&lw::HeadlessRenderBackend::Make);
    return true;
}();

}  // namespace
