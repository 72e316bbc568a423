// The level's end screens and the "perfect" flourish, driven by the game-wide signals as the game
// controller raises them.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/LevelScreens.h"
#include "content/LevelScreensSettings.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "ui/EndscreenController.h"
#include "ui/GraphicScaleAnimator.h"
#include "ui/LevelUI.h"
#include "ui/LoseUI.h"
#include "ui/TextAnimator.h"
#include "ui/WinUI.h"
#include "util/Random.h"

namespace lw {
namespace {

// Raises the signals by hand in place of the game controller and looks at the built screens. The
// signals are static, so a test needs no link to the controllers beyond the frame that lets them
// subscribe.
class EndScreenTest : public ::testing::Test {
protected:
    EndScreenTest() {
        settings.perfectTexts = {"Perfect!", "Flawless!", "Untouched!"};
        screens = LevelScreensBuilder::Build(settings);
        engine.RunFrames(1);  // Start: the controllers subscribe
    }

    // Asks for the whole chain of parents, so a component on a hidden screen counts as not shown.
    bool On(Component* c) { return c->gameObject().activeInHierarchy(); }
    bool ContinueShown(EndUI* screen) { return screen->continueBtn->gameObject().activeInHierarchy(); }
    // Skips effects that are gone, but puts in a null for one without an animator, which the first
    // loop over the list checks for. The list is read anew at each call.
    std::vector<GraphicScaleAnimator*> Effects() {
        std::vector<GraphicScaleAnimator*> out;
        for (const Ref<GameObject>& e : screens.win->effects)
            if (GameObject* go = e.get()) out.push_back(go->GetComponent<GraphicScaleAnimator>());
        return out;
    }

    Engine engine;
    LevelScreensSettings settings;
    LevelScreens screens;
};

TEST_F(EndScreenTest, AWinShowsTheWinScreenWithItsEffectsAndTheContinueButtonHidden) {
    GameC::onLevelLoad.Invoke(4);
    EXPECT_FALSE(On(screens.win));
    EXPECT_FALSE(On(screens.lose));
    GameC::onLevelEnd.Invoke(true);
    EXPECT_TRUE(On(screens.win));
    EXPECT_FALSE(On(screens.lose));
    EXPECT_FALSE(ContinueShown(screens.win)) << "waits for the reward animation";
    // Asserted first because the loops below would pass without checking a thing if the list were
    // empty.
    ASSERT_EQ(Effects().size(), 2u);
    engine.RunFrames(2);
    for (GraphicScaleAnimator* effect : Effects()) {
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(On(effect));
        EXPECT_TRUE(effect->isAnimating());
    }
    screens.win->ShowContinueButton();
    EXPECT_TRUE(ContinueShown(screens.win));

    GameC::onLevelUnload.Invoke();
    EXPECT_FALSE(On(screens.win));
    for (GraphicScaleAnimator* effect : Effects()) {
        // activeSelf, not the hierarchy: the screen above is already off, so the hierarchy check
        // would pass even if the effect had been left on.
        EXPECT_FALSE(effect->gameObject().activeSelf());
        EXPECT_FALSE(effect->isAnimating());
    }

    // The next win plays everything again, with the button hidden again.
    GameC::onLevelLoad.Invoke(5);
    GameC::onLevelEnd.Invoke(true);
    engine.RunFrames(2);
    EXPECT_FALSE(ContinueShown(screens.win));
    for (GraphicScaleAnimator* effect : Effects()) EXPECT_TRUE(effect->isAnimating());
}

TEST_F(EndScreenTest, ALossShowsTheLoseScreenAndAnUnloadHidesIt) {
    GameC::onLevelLoad.Invoke(2);
    GameC::onLevelEnd.Invoke(false);
    EXPECT_TRUE(On(screens.lose));
    EXPECT_FALSE(On(screens.win));
    EXPECT_FALSE(ContinueShown(screens.lose));
    screens.lose->ShowContinueButton();
    EXPECT_TRUE(ContinueShown(screens.lose));
    GameC::onLevelUnload.Invoke();
    EXPECT_FALSE(On(screens.lose));
}

// Nothing else shows the continue button yet (no chest), so the screens show it themselves once their
// entrance has played; without that a player would be left on the end screen with no way out.
TEST_F(EndScreenTest, TheContinueButtonComesUpOnceTheEntranceHasPlayed) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "win" : "lose");
        // The two screens have different pointer types; the cast gives the conditional a common
        // one.
        EndUI* screen = won ? static_cast<EndUI*>(screens.win) : screens.lose;
        GameC::onLevelLoad.Invoke(3);
        GameC::onLevelEnd.Invoke(won);
        // The button is still hidden at 0.7 s and up by 0.9 s, so these two waits bracket the
        // moment it appears.
        engine.RunSeconds(0.7);
        EXPECT_FALSE(ContinueShown(screen));
        engine.RunSeconds(0.2);
        EXPECT_TRUE(ContinueShown(screen));
        GameC::onLevelUnload.Invoke();
    }
    // A screen closed before its moment does not bring the button up later.
    GameC::onLevelLoad.Invoke(4);
    GameC::onLevelEnd.Invoke(false);
    engine.RunSeconds(0.3);
    GameC::onLevelUnload.Invoke();
    // 0.3 s plus this second is 1.3 s after the end, well past the 0.9 s by which an open screen
    // has its button.
    engine.RunSeconds(1.0);
    EXPECT_FALSE(screens.lose->continueBtn->gameObject().activeSelf());
}

// Records what its Setup was handed.
class RecordingWinUI : public WinUI {
public:
    // Addresses for comparison; nothing here keeps the infos alive.
    std::vector<const EndScreenInfo*> seen;
    void Setup(const EndScreenInfo& info) override { seen.push_back(&info); }
};

TEST_F(EndScreenTest, EveryLevelLoadHandsTheScreenAFreshInfo) {
    GameObject* go = GameObject::CreateUI("RecordingWin", &screens.canvas->transform());
    auto* recording = go->AddComponent<RecordingWinUI>();
    go->SetActive(false);
    // Replaced after the controllers have started, so the controller has to read winUI when the
    // level ends rather than keep the earlier one.
    screens.endscreen->winUI = recording;
    GameC::onLevelLoad.Invoke(1);
    std::shared_ptr<EndScreenInfo> first = EndscreenController::info;  // held: its address stays taken
    ASSERT_NE(first, nullptr);
    GameC::onLevelEnd.Invoke(true);
    ASSERT_EQ(recording->seen.size(), 1u);
    EXPECT_EQ(recording->seen[0], first.get());
    GameC::onLevelUnload.Invoke();

    GameC::onLevelLoad.Invoke(2);
    EXPECT_NE(EndscreenController::info, first);
    GameC::onLevelEnd.Invoke(true);
    ASSERT_EQ(recording->seen.size(), 2u);
    EXPECT_EQ(recording->seen[1], EndscreenController::info.get());
}

TEST_F(EndScreenTest, WinEffectsStopInOrderUpToTheFirstOneThatIsGone) {
    GameObject* a = GameObject::CreateUI("A", &screens.win->transform());
    GameObject* b = GameObject::CreateUI("B", &screens.win->transform());
    GameObject* c = GameObject::CreateUI("C", &screens.win->transform());
    // Plain objects without an animator are enough here, as the test looks at their active flags.
    // The assignment drops the effects the builder put in.
    screens.win->effects = {a, b, c};
    screens.endscreen->ShowEndScreen(true);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf() && c->activeSelf());
    // Immediate, because no frame runs before the hide: the middle reference has to be empty by
    // then.
    DestroyImmediate(b);
    screens.endscreen->HideEndScreen();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(c->activeSelf()) << "the stop ends at the missing effect";
}

TEST_F(EndScreenTest, PerfectShowsOneOfItsTextsAndEveryLevelEventResetsIt) {
    LevelUI* level = screens.levelUI;
    Text* label = level->perfectText->textToAnimate.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontSize, 0) << "invisible until shown";
    // A fixed seed makes the draws the same on each run, so the set below cannot come out short by
    // chance on one run and full on another.
    Random::InitState(3);
    std::set<std::string> shown;
    // With three equally likely texts, 30 draws would miss one of them about once in 64,000 tries.
    for (int i = 0; i < 30; ++i) {
        level->ShowPerfecrt();
        shown.insert(label->text());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Perfect!", "Flawless!", "Untouched!"}));
    engine.RunSeconds(0.25);
    EXPECT_GT(label->fontSize, 0) << "the animation runs";

    struct Event {
        const char* name;
        // Captureless lambdas convert to plain function pointers, which is possible because the
        // signals are static.
        void (*raise)();
    } events[] = {{"load", [] { GameC::onLevelLoad.Invoke(1); }},
                  {"end", [] { GameC::onLevelEnd.Invoke(true); }},
                  {"unload", [] { GameC::onLevelUnload.Invoke(); }}};
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        level->ShowPerfecrt();
        engine.RunSeconds(0.25);
        e.raise();
        // Checked before a frame runs, so the reset has to happen inside the signal itself.
        EXPECT_EQ(label->fontSize, 0);
        engine.RunSeconds(0.2);
        EXPECT_EQ(label->fontSize, 0) << "stopped, not merely set back";
    }
}

}  // namespace
}  // namespace lw
