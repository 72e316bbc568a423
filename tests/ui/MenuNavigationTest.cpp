// The menu's navigation pieces on small fixtures: the tab bar (selection, left and right at the ends, a
// tab pressed again, a tab chosen while the widths still move), the sliding screens, the content groups
// and their disablers, the settings fold-out, and the pause screen outside a level.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"
#include "support/UiTestSupport.h"
#include "ui/MenuScreenController.h"
#include "ui/NavBarButtonUI.h"
#include "ui/PauseMenuController.h"
#include "ui/SettingsUI.h"
#include "ui/TabNavigation.h"
#include "ui/UIContent.h"
#include "ui/UIDisabler.h"

namespace lw {
namespace {

// A canvas with a save system, so the stored settings and the shown level exist.
class MenuFixture : public ::testing::Test {
protected:
    // The save system is created before the canvas and before anything a test adds, so SLS::Data()
    // has something behind it when the menu pieces wake.
    MenuFixture() {
        GameObject* save = GameObject::Create("Save");
        save->AddComponent<SaveLoadSystem>(store);
        canvas = test::MakeCanvas();
    }
    Engine engine;
    // Shared with the save system, so a test can read back the raw text that was stored. Being a
    // member initializer, it is ready before the constructor body uses it.
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    Canvas* canvas = nullptr;
};

// Four tabs, 100 wide when narrow and 300 when selected, starting on tab 2. A tab's id is its
// position in navButtons, and `selected` collects the ids the tab bar reports, in order.
class TabNavigationTest : public MenuFixture {
protected:
    TabNavigationTest() {
        // While the batch is open the new components do not wake, so TabNavigation sees its start
        // index, its duration and all four buttons at once. It sits in an optional so that it can
        // be closed partway through the constructor.
        std::optional<ActivationBatch> batch(std::in_place);
        GameObject* host = GameObject::CreateUI("Tabs", &canvas->transform());
        tabs = host->AddComponent<TabNavigation>();
        tabs->startBtnIndex = 2;
        tabs->sizeChangeDuration = 0.2f;
        for (int i = 0; i < 4; ++i) {
            GameObject* go =
                &test::MakeImageAt(&host->transform(), "Tab", {i * 200.0f, 0, 100, 100})->gameObject();
            auto* nav = go->AddComponent<NavBarButtonUI>();
            nav->btn = go->AddComponent<Button>();
            nav->text = test::MakeRectAt(&go->transform(), "Label", {0, 0, 10, 10})->AddComponent<Text>();
            nav->icon = test::MakeRectAt(&go->transform(), "Icon", {0, 0, 50, 50})->rectTransform();
            nav->minMaxButtonWidth = {100, 300};
            nav->iconHeight = {40, 60};
            tabs->navButtons.push_back(nav);
        }
        // Added before the batch closes, so an event sent while the tab bar starts up would be
        // recorded; the first test relies on this when it expects none.
        tabs->onTabSelection.Add([this](int id) { selected.push_back(id); });
        batch.reset();
        engine.RunFrames(1);
    }
    float Width(int i) const { return tabs->navButtons[static_cast<size_t>(i)]->_rect->sizeDelta().x; }
    float LabelAlpha(int i) const { return tabs->navButtons[static_cast<size_t>(i)]->text->color.a; }

    TabNavigation* tabs = nullptr;
    std::vector<int> selected;
};

TEST_F(TabNavigationTest, TheStartTabIsWideAndTheOthersNarrowWithoutAnimation) {
    EXPECT_EQ(tabs->GetCurrentButtonId(), 2);
    for (int i = 0; i < 4; ++i) {
        // Exact values after a single frame: a change animated over 0.2 s would still be on its
        // way.
        EXPECT_EQ(Width(i), i == 2 ? 300 : 100) << i;
        EXPECT_EQ(LabelAlpha(i), i == 2 ? 1 : 0) << i;
    }
    EXPECT_TRUE(selected.empty()) << "starting selects without an event";
}

TEST_F(TabNavigationTest, LeftAndRightMoveOneTabAndStopAtTheEnds) {
    // The steps build on one another, and `events` is the whole history so far, not just the
    // step's own event. From tab 2, right gives 3; right again stays at 3 and adds nothing; three
    // lefts add 2, 1 and 0; the last left stays at 0 and is silent.
    struct Step {
        bool right;
        int expectedTab;
        std::vector<int> events;
    } steps[] = {{true, 3, {3}},        {true, 3, {3}},           {false, 2, {3, 2}},
                 {false, 1, {3, 2, 1}}, {false, 0, {3, 2, 1, 0}}, {false, 0, {3, 2, 1, 0}}};
    for (const Step& s : steps) {
        s.right ? tabs->ChangeTabRight() : tabs->ChangeTabLeft();
        EXPECT_EQ(tabs->GetCurrentButtonId(), s.expectedTab);
        EXPECT_EQ(selected, s.events);
    }
    // The steps ran with no frames between them, so selection does not wait for the animation.
    // Thirty frames, about half a second, are more than the 0.2 s the widths need.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(Width(0), 300);
    EXPECT_FLOAT_EQ(Width(3), 100);
}

TEST_F(TabNavigationTest, PressingTheSelectedTabAnimatesItAgainWithoutAnEvent) {
    // Tab 2 is already the selected one.
    tabs->navButtons[2]->InvokeButton();
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(Tweens::IsTweening(tabs->navButtons[2])) << "its width plays again";
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(Width(2), 300);
}

TEST_F(TabNavigationTest, ATabChosenWhileTheWidthsMoveEndsWideAndTheOneBeforeNarrow) {
    tabs->navButtons[0]->InvokeButton();
    engine.RunFrames(3);  // 0 is widening, 2 narrowing
    tabs->navButtons[1]->InvokeButton();
    engine.RunFrames(3);
    // Tab 0 is chosen again while it is still narrowing from the choice of tab 1. The widths at
    // the end must follow the last choice, with no earlier animation finishing over it.
    tabs->navButtons[0]->InvokeButton();
    engine.RunFrames(40);
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 0}));
    EXPECT_FLOAT_EQ(Width(0), 300);
    EXPECT_FLOAT_EQ(Width(1), 100);
    EXPECT_FLOAT_EQ(Width(2), 100);
    EXPECT_FLOAT_EQ(LabelAlpha(1), 0);
    EXPECT_FLOAT_EQ(LabelAlpha(0), 1);
}

TEST_F(TabNavigationTest, ALockedTabCannotBeReachedFromItsNeighbour) {
    // A tab is locked by making its button not interactable. The move is then dropped altogether:
    // the selection stays and no event goes out.
    tabs->navButtons[3]->btn->SetInteractable(false);
    tabs->ChangeTabRight();
    EXPECT_EQ(tabs->GetCurrentButtonId(), 2);
    EXPECT_TRUE(selected.empty());
}

TEST_F(MenuFixture, ScreensSlideToTheirPlacesAroundTheChosenOne) {
    MenuScreenController* screens = nullptr;
    {
        ActivationBatch batch;
        GameObject* host = GameObject::CreateUI("Screens", &canvas->transform());
        screens = host->AddComponent<MenuScreenController>();
        for (int i = 0; i < 4; ++i)
            screens->screens.emplace_back(
                test::MakeRectAt(&host->transform(), "Screen", {0, 0, 100, 50})->rectTransform());
    }
    engine.RunFrames(1);
    // The slide distance comes from the screens' own width of 100, and the positions expected
    // below depend on it.
    ASSERT_EQ(screens->_screenWidth, 100);
    auto x = [&](size_t i) { return screens->screens[i]->localPosition().x; };
    // Screen i belongs at 100 * (i - id). For id 3 that is -300, -200, -100 and 0, so the chosen
    // screen is always the one at 0.
    auto expectAt = [&](int id) {
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(x(i), 100.0f * (static_cast<float>(i) - id), 0.01f) << i;
    };
    screens->SetScreen(2);
    engine.RunFrames(10);
    EXPECT_GT(x(0), -200) << "still sliding";
    engine.RunFrames(30);
    expectAt(2);  // -200, -100, 0, 100
    screens->SetScreen(0);
    engine.RunFrames(5);
    screens->SetScreenImmediate(3);  // stops the slide that was running
    engine.RunFrames(30);
    expectAt(3);
    GameC::onMenuLoad.Invoke();  // every menu load: the default screen, the map
    // Checked with no frame in between, so the menu load has to place the screens at once and not
    // slide them.
    expectAt(2);
}

TEST_F(MenuFixture, ADisablerHidesItsTargetsOnTheLevelsItNamesWheneverItsGroupShows) {
    // Before hides up to and including the named level: with 3, levels 1 and 3 are hidden and 4 is
    // shown. After hides only above it: 3 is shown and 4 is hidden. After with -1 hides at level 1
    // as well, since 1 is above -1.
    struct Case {
        DisableMode mode;
        int lvl;
        int shownLevel;
        bool hidden;
    } cases[] = {{DisableMode::Before, 3, 1, true},  {DisableMode::Before, 3, 3, true},
                 {DisableMode::Before, 3, 4, false}, {DisableMode::After, 3, 3, false},
                 {DisableMode::After, 3, 4, true},   {DisableMode::After, -1, 1, true}};
    engine.RunFrames(1);
    GameObject* groupGo = GameObject::CreateUI("Group", &canvas->transform());
    auto* group = groupGo->AddComponent<UIContent>();
    GameObject* a = GameObject::CreateUI("A", &groupGo->transform());
    GameObject* b = GameObject::CreateUI("B", &groupGo->transform());
    // Placed under B and not directly under the group, so its own active flag shows what the
    // disabler did, apart from the group switching A and B.
    GameObject* target = GameObject::CreateUI("Target", &b->transform());
    auto* disabler = groupGo->AddComponent<UIDisabler>();
    disabler->toDisable.emplace_back(&target->transform());
    group->uiDisablers.emplace_back(disabler);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownLevel);
        disabler->disableMode = c.mode;
        disabler->disableLvl = c.lvl;
        // Set before Show, because showing the group is when the level is compared; the group is
        // hidden and shown again for each case.
        SLS::Data().Game.LevelDisplay.SetValue(c.shownLevel);
        group->Show();
        EXPECT_TRUE(a->activeSelf());
        EXPECT_TRUE(b->activeSelf());
        EXPECT_EQ(target->activeSelf(), !c.hidden);
        group->Hide();
        EXPECT_FALSE(a->activeSelf());
        EXPECT_FALSE(b->activeSelf());
        EXPECT_TRUE(target->activeSelf()) << "hiding gives the targets back";
        EXPECT_TRUE(groupGo->activeSelf()) << "the group's own object stays";
    }
}

TEST_F(MenuFixture, TheSettingsFoldOutOpensAndClosesAndEachSwitchIsStoredAtOnce) {
    std::optional<ActivationBatch> batch(std::in_place);
    GameObject* host = GameObject::CreateUI("Settings", &canvas->transform());
    auto* ui = host->AddComponent<SettingsUI>();
    GameObject* row = test::MakeRectAt(&host->transform(), "Row", {0, 0, 400, 100});
    ui->settingsContentImage = row->AddComponent<Image>();
    ui->settingsContentLyout = row->AddComponent<HorizontalLayoutGroup>();
    // The values are left padding, right padding and spacing, as the checks after opening show. A
    // spacing of -96 cancels the 96 pixel width of the icons, so when closed they lie on top of
    // each other.
    ui->paddingSettingsHide = {0, 0, -96};
    ui->paddingSettingsShow = {24, 156, 20};
    ui->showHideDuration = 0.2f;
    ui->soundImg = test::MakeImageAt(&row->transform(), "Sound", {0, 0, 96, 96});
    ui->vibrationImg = test::MakeImageAt(&row->transform(), "Vibration", {0, 0, 96, 96});
    ui->soundOn = "speaker", ui->soundOff = "speaker-off";
    ui->vibrationOn = "buzz", ui->vibrationOff = "quiet";
    // Collects what the vibration event reports. The sound switch is pressed as well, so the
    // single entry expected later shows that only vibration raises it.
    std::vector<bool> heard;
    ui->onVibrationChanged.Add([&heard](bool on) { heard.push_back(on); });
    batch.reset();  // everything wakes with its fields set
    engine.RunFrames(1);
    auto* layout = ui->settingsContentLyout;
    EXPECT_EQ(layout->spacing, -96) << "closed at once when it first runs";
    EXPECT_EQ(ui->soundImg->sprite, "speaker");

    ui->ShowHide();
    engine.RunFrames(6);  // 0.1 s: half open
    EXPECT_GT(ui->settingsContentImage->color.a, 0.3f);
    EXPECT_LT(ui->settingsContentImage->color.a, 0.7f);
    // The cast drops any fraction, so the two sides are equal only if the moving spacing is a
    // whole number.
    EXPECT_EQ(layout->spacing, static_cast<float>(static_cast<int>(layout->spacing))) << "whole pixels";
    // Sixteen frames in total, about 0.27 s, which takes the 0.2 s animation past its end.
    engine.RunFrames(10);
    EXPECT_EQ(layout->padding.left, 24);
    EXPECT_EQ(layout->padding.right, 156);
    EXPECT_EQ(layout->spacing, 20);
    EXPECT_TRUE(ui->settingsOpened);

    ui->OnSoundClick();
    ui->OnVibrationClick();
    EXPECT_FALSE(SLS::Data().Settings.SoundEnabled.Value());
    EXPECT_FALSE(SLS::Data().Settings.VibrationEnabled.Value());
    EXPECT_EQ(ui->soundImg->sprite, "speaker-off");
    EXPECT_EQ(ui->vibrationImg->sprite, "quiet");
    EXPECT_EQ(heard, std::vector<bool>{false});
    // No frame runs between the clicks and this read, so the store must have been written by the
    // clicks themselves. It is an ASSERT because the next line dereferences the result.
    ASSERT_TRUE(store->GetString("Data"));
    EXPECT_NE(store->GetString("Data")->find("\"SoundEnabled\":{\"Value\":false}"), std::string::npos)
        << "stored, not only shown";

    ui->ShowHide();
    engine.RunFrames(20);
    EXPECT_EQ(layout->spacing, -96);
    EXPECT_FALSE(ui->settingsOpened);
}

TEST_F(MenuFixture, PausingOutsideALevelOpensTheScreenWithoutHomeAndPausesNothing) {
    GameObject* host = GameObject::CreateUI("Pause", &canvas->transform());
    auto* pause = host->AddComponent<PauseMenuController>();
    GameObject* screen = GameObject::CreateUI("Screen", &host->transform());
    GameObject* home = GameObject::CreateUI("Home", &screen->transform());
    // The screen starts hidden, so the first toggle has to be the one that opens it.
    screen->SetActive(false);
    pause->pauseMenuUI = screen;
    pause->homeButton = home;
    engine.RunFrames(1);
    pause->TogglePauseMenu();
    // inPause follows the screen being open, while pausedLevel() and the time scale tell whether a
    // game was stopped. With no level running, the first turns true and the other two stay as they
    // were.
    EXPECT_TRUE(pause->inPause);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(home->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(pause->pausedLevel());
    pause->TogglePauseMenu();
    EXPECT_FALSE(pause->inPause);
    EXPECT_FALSE(screen->activeSelf());
}

}  // namespace
}  // namespace lw
