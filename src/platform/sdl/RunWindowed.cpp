#include "platform/sdl/RunWindowed.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace lw {

int RunWindowed(Engine& engine, const WindowOptions& options) {
    std::string error;
    auto platform = SdlPlatform::Create(options, error);
    if (!platform) {
        Log::Error(error);
        return 1;
    }
    RenderSystem::SetBackend(&platform->renderer());
    // Sound is welcome, not needed: without a device the game plays on silent, and says so once. The
    // device opens beside the first frames.
    SdlAudioDevice audio;
    AudioService& sound = engine.Service<AudioService>();
    sound.Open(&audio);
    int result = platform->Run(engine);
    sound.Close();
    // The renderer goes with the platform; nothing may ask it for sprites afterwards.
    RenderSystem::SetBackend(nullptr);
    return result;
}

}  // namespace lw
