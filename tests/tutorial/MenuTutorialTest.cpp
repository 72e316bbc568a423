/*
 * Walks the menu tutorials through their steps with the menu-load event and real taps on three
 * buttons, and checks what is shown, locked and stored. Each test sets the stored flags, builds a
 * tutorial, runs a frame and then invokes onMenuLoad, which is where a tutorial decides whether to
 * start. A tap on the current step's button hides that step, and the next one appears once the
 * tutorial's delay has run out. Flags, coins and events are shared between cases, so loops set
 * their values again and destroy the old tutorial before the next load.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "support/UiTestSupport.h"
#include "tutorial/ButtonHighlight.h"
#include "tutorial/ElementFTUEController.h"
#include "tutorial/EquipmentFTUEController.h"
#include "tutorial/FeatureDisablerFTUE.h"
#include "tutorial/FingerFTUEController.h"
#include "tutorial/FuseFTUEController.h"
#include "tutorial/MaskFTUEController.h"
#include "tutorial/TutorialTestSupport.h"

namespace lw {
namespace {

// A small menu: three buttons in a row, a finger, and the tutorial under test walking through them.
class MenuTutorialTest : public ::testing::Test {
protected:
    // The buttons start at x = 100, 400 and 700 and are 200 wide, so their centres lie 300 pixels
    // apart and a tap on one cannot land on another. The finger's graphic begins inactive, so it
    // is seen only once a tutorial shows it.
    MenuTutorialTest() {
        canvas = test::MakeCanvas();
        for (int i = 0; i < 3; ++i) {
            GameObject* go = test::MakeRectAt(&canvas->transform(), ("Button" + std::to_string(i)).c_str(),
                                              {100.0f + 300 * i, 1600, 200, 120});
            go->AddComponent<Image>();
            buttons.push_back(go->AddComponent<Button>());
        }
        GameObject* f = test::MakeRectAt(&canvas->transform(), "Finger", {0, 0, 100, 100});
        f->SetActive(false);
        finger = canvas->gameObject().AddComponent<FingerFTUEController>();
        finger->fingerGfx = f;
    }
    // onMenuLoad is static and outlives the fixture. Handlers left on it would still be called by
    // the next test's menu load.
    ~MenuTutorialTest() override { GameC::onMenuLoad.RemoveAll(); }

    // Builds a tutorial of type T with one step per button, in the order of the row. The fields
    // are filled inside the batch's scope, and a test can still change them after the return, as
    // the fuse test does with its parts, so long as it does so before running a frame.
    template <class T>
    T* Tutorial() {
        ActivationBatch batch;
        auto* t = GameObject::Create("Tutorial")->AddComponent<T>();
        t->finger = finger;
        t->delay = 0.5f;
        for (Button* b : buttons) {
            UIPartFTUE part;
            part.activator = b;
            t->parts.push_back(std::move(part));
        }
        return t;
    }
    // Reads the button's rectangle anew on each call, so it follows a replaced entry in buttons.
    // The index must be 0 to 2 and the button must still exist, because neither is checked.
    Vector2 Centre(int i) {
        return Canvas::PixelRect(*buttons[static_cast<size_t>(i)]->gameObject().rectTransform()).Center();
    }

    // Declared first, so the engine exists before the constructor body creates objects and is torn
    // down after the other members.
    test::TutorialWorld world;
    Canvas* canvas = nullptr;
    std::vector<Button*> buttons;
    FingerFTUEController* finger = nullptr;
};

TEST_F(MenuTutorialTest, StepsFollowEachPressAfterTheDelayAndTheLastPressFinishes) {
    world.ftue().EquipFTUE.SetValue(true);
    auto* t = Tutorial<EquipmentFTUEController>();
    world.engine.RunFrames(1);
    GameC::onMenuLoad.Invoke();
    ASSERT_EQ(t->currentPart(), 0) << "the first step shows at once";
    EXPECT_TRUE(finger->shown());
    EXPECT_NEAR(finger->tip().x, Centre(0).x, 0.5f) << "the finger points at the step's button";
    EXPECT_TRUE(ButtonHighlight::IsRaised(*buttons[0])) << "lifted above the mask";
    // Button 2 belongs to the last step, so this tap also shows that steps cannot be skipped by
    // pressing ahead.
    test::Tap(world.engine, Centre(2));
    EXPECT_EQ(t->currentPart(), 0) << "another button does not move the tutorial on";
    for (int i = 0; i < 2; ++i) {
        test::Tap(world.engine, Centre(i));
        EXPECT_FALSE(ButtonHighlight::IsRaised(*buttons[static_cast<size_t>(i)])) << "back in its screen";
        // The delay is 0.5 s. At 0.45 s no step may be current yet, and the further 0.1 s brings
        // the total to 0.55 s, just past it.
        world.engine.RunSeconds(0.45);
        EXPECT_EQ(t->currentPart(), -1) << "waiting out the delay after step " << i;
        world.engine.RunSeconds(0.1);
        EXPECT_EQ(t->currentPart(), i + 1);
        EXPECT_TRUE(ButtonHighlight::IsRaised(*buttons[static_cast<size_t>(i + 1)]));
    }
    EXPECT_TRUE(world.ftue().EquipFTUE.Value()) << "only the end finishes it";
    // The last press needs no wait: the flag, the finger and the highlight are checked straight
    // after the tap's single frame.
    test::Tap(world.engine, Centre(2));
    EXPECT_FALSE(world.ftue().EquipFTUE.Value());
    EXPECT_FALSE(t->running());
    EXPECT_FALSE(finger->shown());
    EXPECT_FALSE(ButtonHighlight::IsRaised(*buttons[2]));
}

// In the first variant 40 coins become 140 while 250 stay as they are. In the second both 40 and
// 250 end at exactly 100, so there the amount is set, not added, and can go down.
struct CoinCase {
    bool second;
    int coins;
    int expected;
};

TEST_F(MenuTutorialTest, TheEquipTutorialGivesCoinsByVariant) {
    for (CoinCase c : {CoinCase{false, 40, 140}, CoinCase{false, 250, 250}, CoinCase{true, 40, 100},
                       CoinCase{true, 250, 100}}) {
        SCOPED_TRACE(std::to_string(c.second) + " " + std::to_string(c.coins));
        FirebaseABHelper::tutorialType2FTUE = c.second;
        world.ftue().EquipFTUE.SetValue(true);
        SLS::Data().Game.Coins.SetValue(c.coins);
        SLS::Data().Game.PlayerLevel.SetValue(2);
        auto* t = Tutorial<EquipmentFTUEController>();
        // The player level is set to the same number above, so the level condition of the second
        // variant cannot keep the tutorial from starting.
        t->playerLvlToActivate = 2;
        world.engine.RunFrames(1);
        GameC::onMenuLoad.Invoke();
        EXPECT_EQ(SLS::Data().Game.Coins.Value(), c.expected);
        EXPECT_TRUE(t->running());
        // The tutorial is still running here, and a running one keeps others from starting. The
        // extra frame lets the destruction take effect before the next case loads the menu.
        Destroy(&t->gameObject());
        world.engine.RunFrames(1);
    }
}

// Both flags stay pending while the level rises from 1 to 3, so the level alone decides when the
// fuse tutorial starts. The tab lock is checked before the start, after it, and again once the
// equip tutorial is marked done.
TEST_F(MenuTutorialTest, TheSecondVariantWaitsForThePlayerLevelAndUnlocksTheTab) {
    FirebaseABHelper::tutorialType2FTUE = true;
    world.ftue().EquipFTUE.SetValue(true);
    world.ftue().FuseFTUE.SetValue(true);
    SLS::Data().Game.PlayerLevel.SetValue(1);
    auto* fuse = Tutorial<FuseFTUEController>();
    fuse->playerLvlToActivate = 3;
    fuse->fuseTab = buttons[2];
    fuse->parts.erase(fuse->parts.begin(), fuse->parts.begin() + 2);  // one step: its own tab
    auto* disabler = GameObject::Create("Disabler")->AddComponent<FeatureDisablerFTUE>();
    disabler->powersTab = buttons[0];
    disabler->fuseTab = buttons[2];
    FirebaseABHelper::settled = true;  // the menu wakes after the flags settled
    world.engine.RunFrames(1);
    EXPECT_FALSE(buttons[0]->IsInteractable()) << "powers locked while the equip tutorial is pending";
    EXPECT_FALSE(buttons[2]->IsInteractable());
    // Both levels are below the required 3, so each menu load must leave the tutorial waiting
    // without using up its chance to start later.
    for (int level : {1, 2}) {
        SLS::Data().Game.PlayerLevel.SetValue(level);
        GameC::onMenuLoad.Invoke();
        EXPECT_FALSE(fuse->running()) << "player level " << level;
    }
    SLS::Data().Game.PlayerLevel.SetValue(3);
    GameC::onMenuLoad.Invoke();
    EXPECT_TRUE(fuse->running());
    EXPECT_TRUE(buttons[2]->IsInteractable()) << "the fuse tab opens with its tutorial";
    // Equip done, fuse pending: the powers tab works, the fuse tab does not.
    world.ftue().EquipFTUE.SetValue(false);
    // Changing the stored flag is followed by an explicit Apply. It goes by the pending flags, so
    // it locks the fuse tab again even though the running tutorial had just opened it.
    disabler->Apply();
    EXPECT_TRUE(buttons[0]->IsInteractable());
    EXPECT_FALSE(buttons[2]->IsInteractable());
}

// The first menu load is blocked by the pending equip tutorial but still hides the banner. The
// second load, with that flag cleared, starts the tutorial and brings the banner back.
TEST_F(MenuTutorialTest, TheElementTutorialWaitsForTheEquipTutorialAndHidesWhatItTeaches) {
    FirebaseABHelper::hideElementsFTUE = true;
    world.ftue().EquipFTUE.SetValue(true);
    world.ftue().ElementFTUE.SetValue(true);
    GameObject* banner = GameObject::Create("ElementBanner");
    auto* t = Tutorial<ElementFTUEController>();
    t->disableBeforeTutorial = {banner};
    world.engine.RunFrames(1);
    GameC::onMenuLoad.Invoke();
    EXPECT_FALSE(t->running()) << "the equip tutorial comes first";
    EXPECT_FALSE(banner->activeSelf());
    world.ftue().EquipFTUE.SetValue(false);
    GameC::onMenuLoad.Invoke();
    EXPECT_TRUE(t->running());
    EXPECT_TRUE(banner->activeSelf()) << "shown with its tutorial";
    for (int i = 0; i < 3; ++i) {
        test::Tap(world.engine, Centre(i));
        // Waits 0.6 s to outlast the 0.5 s delay, so the next button's step is up before it is
        // tapped.
        world.engine.RunSeconds(0.6);
    }
    EXPECT_FALSE(world.ftue().ElementFTUE.Value());
    // Another load with the flag now cleared must not start the same tutorial object again.
    GameC::onMenuLoad.Invoke();
    EXPECT_FALSE(t->running()) << "done for good";
}

TEST_F(MenuTutorialTest, TheSecondVariantShowsATutorialWhoseLevelWasPassed) {
    // A run can raise the player level by more than one: a tutorial whose level was skipped still comes,
    // or its tab would stay locked for good.
    FirebaseABHelper::tutorialType2FTUE = true;
    world.ftue().EquipFTUE.SetValue(false);
    world.ftue().FuseFTUE.SetValue(true);
    // The required level is 3, so 2 is too low while 3 and 5 both qualify. The row with 5 would
    // fail if the level were tested for equality. No step is pressed, so the flag stays pending
    // from one row to the next.
    for (auto [level, shown] : {std::pair{2, false}, {3, true}, {5, true}}) {
        SCOPED_TRACE(level);
        SLS::Data().Game.PlayerLevel.SetValue(level);
        auto* fuse = Tutorial<FuseFTUEController>();
        fuse->playerLvlToActivate = 3;
        world.engine.RunFrames(1);
        GameC::onMenuLoad.Invoke();
        EXPECT_EQ(fuse->running(), shown);
        Destroy(&fuse->gameObject());
        world.engine.RunFrames(1);
    }
}

// Each spoil makes the second step's button impossible to press in a different way. It is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct MissingCase {
    const char* name;
    void (*spoil)(Button& second);
};

TEST_F(MenuTutorialTest, AStepWithNothingToPressStopsTheTutorialAndStoresNothing) {
    const MissingCase cases[] = {
        {"gone", [](Button& b) { DestroyImmediate(&b.gameObject()); }},
        {"hidden", [](Button& b) { b.gameObject().SetActive(false); }},
        {"locked", [](Button& b) { b.SetInteractable(false); }},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.ftue().EquipFTUE.SetValue(true);
        auto* t = Tutorial<EquipmentFTUEController>();
        int cancelled = 0, done = 0;
        // Exactly one of the two events may fire: a cancelled tutorial must not also report that
        // it is done. The counters are local to the case, which destroys its tutorial before they
        // go out of scope.
        t->onCancel.Add([&cancelled] { ++cancelled; });
        t->onDone.Add([&done] { ++done; });
        world.engine.RunFrames(1);
        GameC::onMenuLoad.Invoke();
        ASSERT_EQ(t->currentPart(), 0);
        // The button is spoiled while step 0 is still showing, so the tutorial meets the problem
        // only when it moves on after the delay. In the first case buttons[1] then points at a
        // destroyed object, and Centre(1) must not be called until the entry is replaced.
        c.spoil(*buttons[1]);
        test::Tap(world.engine, Centre(0));
        world.engine.RunSeconds(0.6);
        EXPECT_FALSE(t->running()) << "no mask left over a menu where nothing answers";
        EXPECT_FALSE(UIFTUEController::AnyRunning());
        EXPECT_FALSE(finger->shown());
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(world.ftue().EquipFTUE.Value()) << "still pending for the next menu load";
        Destroy(&t->gameObject());
        world.engine.RunFrames(1);
        // A fresh second button for the next case.
        GameObject* go = test::MakeRectAt(&canvas->transform(), "Button1b", {400, 1600, 200, 120});
        go->AddComponent<Image>();
        // Must happen before the next pass, because Tutorial() copies the pointers in buttons into
        // its parts. The new button has the same rectangle as the old one, at x = 100 + 300 * 1 =
        // 400.
        buttons[1] = go->AddComponent<Button>();
    }
}

TEST_F(MenuTutorialTest, OneTutorialAtATimeAndOnlyWhenItsCardsAreThere) {
    world.ftue().EquipFTUE.SetValue(true);
    world.ftue().ElementFTUE.SetValue(false);
    SLS::Data().Game.Coins.SetValue(40);
    auto* equip = Tutorial<EquipmentFTUEController>();
    bool cards = false;
    // The lambda holds a reference, so changing cards later also changes the answer. It is false
    // for the first load, so the equip tutorial neither starts nor gives coins, and the fuse
    // tutorial gets its turn.
    equip->ready = [&cards] { return cards; };
    auto* fuse = Tutorial<FuseFTUEController>();
    world.engine.RunFrames(1);
    GameC::onMenuLoad.Invoke();
    EXPECT_FALSE(equip->running()) << "nothing to equip yet";
    EXPECT_EQ(SLS::Data().Game.Coins.Value(), 40) << "and no coins for a tutorial that does not show";
    EXPECT_TRUE(fuse->running()) << "the fuse tutorial was due and ready";
    Destroy(&equip->gameObject());
    world.engine.RunFrames(1);
    // Now the equip tutorial is ready, and only the running fuse tutorial, which was left alive on
    // purpose, can hold it back. The coins must stay at 40 here too.
    cards = true;
    equip = Tutorial<EquipmentFTUEController>();
    equip->ready = [&cards] { return cards; };
    world.engine.RunFrames(1);
    GameC::onMenuLoad.Invoke();
    EXPECT_FALSE(equip->running()) << "the fuse tutorial is still walking";
    EXPECT_EQ(SLS::Data().Game.Coins.Value(), 40);
}

TEST_F(MenuTutorialTest, TheMaskOpensWideOverItsTargetAndClosesIn) {
    auto* mask = canvas->gameObject().AddComponent<MaskFTUEController>();
    GameObject* hole = test::MakeRectAt(&canvas->transform(), "Mask", {0, 0, 300, 300});
    // MakeRectAt puts the pivot in the top-left corner. A centred pivot keeps the hole over its
    // target while its scale changes.
    hole->rectTransform()->SetPivot({0.5f, 0.5f});
    hole->SetActive(false);
    Image* bg = test::MakeImageAt(&canvas->transform(), "Backdrop", {0, 0, 1080, 1920});
    bg->gameObject().SetActive(false);
    mask->mask = hole->rectTransform();
    mask->bg = bg;
    world.engine.RunFrames(1);
    mask->ShowBgOnly();
    EXPECT_TRUE(mask->bgShown());
    mask->ShowUI(&buttons[1]->transform());
    EXPECT_TRUE(mask->maskShown());
    EXPECT_FALSE(mask->bgShown());
    EXPECT_NEAR(hole->transform().localScale().x, 1.2f, 1e-4f);
    const Vector2 centre = Canvas::PixelRect(*hole->rectTransform()).Center();
    EXPECT_NEAR(centre.x, Centre(1).x, 0.5f);
    EXPECT_NEAR(centre.y, Centre(1).y, 0.5f);
    // The scale runs from 1.2 down to 1.0. At 0.15 s it must be strictly between the two, and at
    // 0.31 s it must have arrived.
    world.engine.RunSeconds(0.15);
    EXPECT_LT(hole->transform().localScale().x, 1.2f);
    EXPECT_GT(hole->transform().localScale().x, 1.0f);
    world.engine.RunSeconds(0.16);
    EXPECT_NEAR(hole->transform().localScale().x, 1.0f, 1e-4f);
    GameC::onMenuUnload.Invoke();
    EXPECT_FALSE(mask->maskShown()) << "the mask goes with the menu";
    // The fixture's destructor clears only onMenuLoad, so this test removes the handlers of the
    // unload event itself.
    GameC::onMenuUnload.RemoveAll();
}

}  // namespace
}  // namespace lw
