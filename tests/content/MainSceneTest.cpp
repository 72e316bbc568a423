/*
 * Boots the whole game headless on a private copy of the assets whose main scene data has been
 * rewritten, then reads the values back from the components of the running scene. The copy must be
 * complete and edited before Boot, which receives its path through the options. The data directory
 * lies inside the same temporary directory, so the run leaves the real assets alone.
 */
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/LoadingScreenController.h"
#include "save/SaveLoadSystem.h"
#include "services/TempDir.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// The main scene takes its timings from the designer's data: another save window and another fade in
// assets/game/MainScene.json are what the save system and the loading cover run with.
TEST(MainScene, TheSaveWindowAndTheCoverFadeAreTheDesignersValues) {
    test::TempDir tmp;
    const fs::path dir = tmp / "assets";
    fs::copy(test::AssetsDir(), dir, fs::copy_options::recursive);
    {
        // Opening the stream empties the copied file, so these two assets become its whole
        // content. The inner scope closes the stream, which writes the text out before Boot reads
        // it.
        std::ofstream out(dir / "game" / "MainScene.json");
        out << R"({"assets": [
            {"type": "SaveSystemSettings", "name": "SaveSystem", "saveDelay": 2.5},
            {"type": "LoadingScreenSettings", "name": "LoadingScreen", "animateBgColor": true,
             "fadeOnGameStart": false, "fadeInTime": 1.25}]})";
    }
    GameApp app;
    AppOptions options;
    options.headless = true;
    options.assetsDir = dir.string();
    options.dataDir = (dir / "data").string();
    std::string error;
    ASSERT_TRUE(app.Boot(options, error)) << error;
    Scene* main = app.engine().scenes().GetSceneAt(0);
    ASSERT_NE(main, nullptr);
    GameObject* core = main->Find("GameC");
    GameObject* loading = main->Find("Loading");
    ASSERT_TRUE(core && loading);
    auto* save = core->GetComponent<SaveLoadSystem>();
    auto* cover = loading->GetComponent<LoadingScreenController>();
    ASSERT_TRUE(save && cover);
    EXPECT_FLOAT_EQ(save->saveDelay, 2.5f);
    EXPECT_FLOAT_EQ(cover->fadeInTime, 1.25f);
    EXPECT_FALSE(cover->fadeOnGameStart);
    app.engine().RunFrames(2);
    EXPECT_FALSE(cover->covered()) << "not covered at the start, as the data says";
    app.Quit();
}

}  // namespace
}  // namespace lw
