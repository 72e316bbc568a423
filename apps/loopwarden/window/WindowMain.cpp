// The window half of the program, built as a module that loopwarden loads only when it opens a window
// (WindowModule.h). SDL and its font library are linked here, so a headless run, a test or the simulator
// never loads, relocates or pages them in; the window itself loads librsvg only to rasterize icons the
// build's sprite set lacks, and SDL_image only to write a screenshot.

#include <filesystem>
#include <iostream>
#include <memory>

#include "WindowModule.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "autoplay/AutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "platform/sdl/RunWindowed.h"

namespace {

// The sprite set the build made beside the program (apps/CMakeLists.txt): the window takes it instead of
// rasterizing the icons at every start, unless an icon changed since.
std::string BuiltSprites() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (self.parent_path() / "sprites").string();
}

}  // namespace

extern "C" int LoopwardenWindowMain(lw::GameApp& app, const lw::AppOptions& options) {
    std::string error;
    if (options.drive) {
        // The driver runs the frames; the window only shows them and takes the screenshots.
        lw::WindowOptions window;
        window.prebuiltSprites = BuiltSprites();
        std::unique_ptr<lw::SdlPlatform> platform = lw::SdlPlatform::Create(window, error);
        if (!platform) {
            std::cerr << "loopwarden: " << error << "\n";
            return 1;
        }
        lw::RenderSystem::SetBackend(&platform->renderer());
        auto driver = app.MakeDriver([&platform](const std::string& file, std::string& message) {
            return platform->Screenshot(file, &message);
        });
        driver->Serve(std::cin, std::cout);
        if (!app.engine().quitRequested()) app.Quit();
        lw::RenderSystem::SetBackend(nullptr);
        return 0;
    }
    // Someone may be watching: the built-in player lets every choice show for a moment, and goes on to
    // the next level after each end.
    app.autoPlayer().SetThinkTime(0.9);
    app.autoPlayer().SetGoesOnAfterTheEnd(true);
    lw::WindowOptions window;
    window.frames = options.frames;
    window.screenshotFile = options.screenshotFile;
    window.prebuiltSprites = BuiltSprites();
    int code = lw::RunWindowed(app.engine(), window);
    app.Quit();
    return code;
}
