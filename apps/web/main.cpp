// loopwarden in a browser page: boots the same game as the desktop program on the browser's store, draws
// it with WebGL 2 and runs it on the page's animation frames. The page (src/platform/web/page) passes its
// address's query as options (?seed=1 is --seed 1).

#include <emscripten.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "build/SlotBuild.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "platform/web/WebPlatform.h"
#include "services/BlobKeyValueStore.h"
#include "services/KeyValueStore.h"

namespace {

// The page's one game; it lives as long as the page.
std::unique_ptr<lw::GameApp> app;
std::unique_ptr<lw::WebPlatform> platform;
std::unique_ptr<lw::Driver> driver;
std::string answer;

}  // namespace

extern "C" {

// One driver command line (docs/driver.md) answered at once, for the page's own tests. Commands that
// run frames are not for a page that runs on its own; the rest answer as under the desktop driver.
EMSCRIPTEN_KEEPALIVE const char* lw_drive(const char* line) {
    if (!driver) return R"({"ok":false,"error":"the game has not started"})";
    answer = driver->Handle(line);
    return answer.c_str();
}

// How the page is doing: frames drawn, the last frame's logic and drawing times, when the first frame
// was shown, whether the store keeps anything.
EMSCRIPTEN_KEEPALIVE const char* lw_page_stats() {
    nlohmann::json stats = {{"started", platform != nullptr}};
    if (platform) {
        const auto& f = platform->frameStats();
        const auto& r = platform->renderer().stats();
        stats["frames"] = f.frames;
        stats["logicMs"] = f.logicMs;
        stats["drawMs"] = f.drawMs;
        stats["firstFrameAt"] = f.firstFrameAt;
        stats["drawCalls"] = r.drawCalls;
        stats["vertices"] = r.vertices;
        stats["rendererStartupMs"] = r.startupMs;
        stats["blurReused"] = r.blurReused;
        stats["width"] = platform->renderer().width();
        stats["height"] = platform->renderer().height();
    }
    if (app) {
        auto* blob = dynamic_cast<lw::BlobKeyValueStore*>(&app->store());
        stats["storeKeeps"] = blob && blob->persistent();
    }
    answer = stats.dump();
    return answer.c_str();
}

}  // extern "C"

namespace {
// Notes the page time of a step to the first frame (page.js keeps them).
void Mark(const char* step) {
    EM_ASM(
        {
            if (window.loopwarden) window.loopwarden.timings[UTF8ToString($0)] = performance.now();
        },
        step);
}
}  // namespace

int main(int argc, char** argv) {
    Mark("main");
    lw::AppOptions options;
    std::string error;
    if (!lw::AppOptions::Parse(argc, argv, options, error)) {
        lw::WebPlatform::ShowMessage("Loopwarden could not start",
                                     "The page's address has an option the game "
                                     "does not know: " +
                                         error);
        return 1;
    }
    app = std::make_unique<lw::GameApp>();
    if (!app->Boot(options, error)) {
        lw::Log::Error(error);
        lw::WebPlatform::ShowMessage("Loopwarden could not start", error);
        return 1;
    }
    Mark("booted");
    lw::WebRendererOptions web;
    platform = lw::WebPlatform::Create(web, error);
    if (!platform) {
        lw::Log::Error(error);
        return 1;
    }
    Mark("rendererReady");
    lw::RenderSystem::SetBackend(&platform->renderer());
    driver = app->MakeDriver();
    // The page's tests press through the browser's own touch events, so they need to know where.
    driver->AddFindField([](lw::GameObject& go, nlohmann::json& out) {
        const lw::Vector2 p = lw::Input::ScreenPointOf(go);
        out["screen"] = {p.x, p.y};
        // Where a player could put the building in hand: the lit, empty building slots among the
        // object's children (the map's tiles share names, so they cannot be found one by one).
        nlohmann::json open = nlohmann::json::array();
        for (lw::Transform* child : go.transform().children()) {
            auto* slot = child->gameObject().GetComponent<lw::SlotBuild>();
            if (!slot || !slot->highlighted() || slot->IsOccupied()) continue;
            const lw::Vector2 at = lw::Input::ScreenPointOf(child->gameObject());
            open.push_back({at.x, at.y});
        }
        if (!open.empty()) out["openSlots"] = open;
    });
    // A hidden page may be closed without another word: what must last is written now.
    platform->Run(app->engine(), [] { app->store().Flush(); });
    return 0;
}
