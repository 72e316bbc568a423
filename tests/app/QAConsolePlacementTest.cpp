// The QA console is placed in the main scene of every run: hidden unless --qa, shown and hidden by F9,
// and its shortcuts work through the real input path.
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/DeveloperHelperController.h"
#include "game/QAConsole.h"
#include "save/SLS.h"
#include "services/TempDir.h"

namespace lw {
namespace {

void Press(Key key, Engine& engine) {
    Input::QueueKey({key, true});
    engine.RunFrames(1);
    Input::QueueKey({key, false});
    engine.RunFrames(1);
}

void Tap(GameObject& object, Engine& engine) {
    const Vector2 at = Input::ScreenPointOf(object);
    Input::QueuePointer({0, PointerPhase::Down, at});
    engine.RunFrames(1);
    Input::QueuePointer({0, PointerPhase::Up, at});
    engine.RunFrames(1);
}

TEST(QAConsolePlacement, HiddenUnlessAskedForAndToggledByF9) {
    for (const bool qa : {false, true}) {
        SCOPED_TRACE(qa ? "--qa" : "no --qa");
        test::TempDir dir;
        GameApp app;
        AppOptions options;
        options.headless = true;
        options.qa = qa;
        options.dataDir = dir.path().string();
        std::string error;
        ASSERT_TRUE(app.Boot(options, error)) << error;
        app.engine().RunFrames(30);
        DeveloperHelperController* helper = DeveloperHelperController::inst();
        ASSERT_NE(helper, nullptr) << "placed in the main scene";
        ASSERT_NE(helper->qaConsole, nullptr);
        EXPECT_EQ(helper->GetQA(), qa);
        EXPECT_EQ(helper->qaConsole->enabled(), qa);

        Press(Key::F9, app.engine());
        EXPECT_EQ(helper->GetQA(), !qa);
        Press(Key::F9, app.engine());
        EXPECT_EQ(helper->GetQA(), qa);
        if (!qa) Press(Key::F9, app.engine());

        // Open the panel with the corner button, then add coins with its shortcut.
        Tap(*helper->qaButton, app.engine());
        ASSERT_TRUE(helper->qaConsole->qaPanel->activeSelf());
        EXPECT_TRUE(helper->qaConsole->overlay->gameObject().activeSelf()) << "the flags overlay shows";
        const int coins = SLS::Data().Game.Coins.Value();
        Tap(helper->qaConsole->addCoinsButton->gameObject(), app.engine());
        EXPECT_EQ(SLS::Data().Game.Coins.Value(), coins + helper->qaConsole->coinAmount);
    }
}

}  // namespace
}  // namespace lw
