#include "platform/sdl/RunWindowed.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace lw {

int RunWindowed(Engine& engine, const WindowOptions& options) {
    std::string error;
    auto platform = SdlPlatform::Create(options, error);
    if (!platform) {
        Log::Error(error);
        return 1;
    }
    RenderSystem::SetBackend(&platform->renderer());
    int result = platform->Run(engine);
    // The renderer goes with the platform; nothing may ask it for sprites afterwards.
    RenderSystem::SetBackend(nullptr);
    return result;
}

}  // namespace lw
