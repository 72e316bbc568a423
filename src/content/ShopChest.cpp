/*
 * Assembles the free-chest panel and connects the three components on it: the chest controller,
 * the reward controller and the idle animation. A tap on the chest goes to
 * MenuChestController::Open, and the collect button calls HideRewardBox on the reward controller.
 * Reward entries are not built here; the reward controller gets a function that makes them. Apart
 * from the optional tab mark, all objects hang under the given place.
 */
#include "content/ShopChest.h"

#include "content/MetaWidgets.h"
#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ChestAnimation.h"
#include "meta/MenuChestController.h"
#include "meta/MenuChestRewardController.h"
#include "meta/MenuChestSettings.h"

namespace lw::ShopChestBuilder {

namespace {

using namespace UiBuilder;

constexpr Color kGold = Color::Rgb(0xFFB02E);

}  // namespace

// Returns null and builds nothing when there is no place. A null tabButton is allowed and leaves
// out only the mark.
MenuChestController* Build(Transform* place, Button* tabButton) {
    if (!place) return nullptr;
    MenuChestSettings* settings = MenuChestSettings::inst();
    Image* panel = Panel("FreeChest", place);
    Place(&panel->gameObject(), {0.5f, 1}, {900, 760}, {0, -20}, {0.5f, 1});
    Transform* pt = &panel->transform();
    auto* chest = panel->gameObject().AddComponent<MenuChestController>();
    auto* reward = panel->gameObject().AddComponent<MenuChestRewardController>();
    auto* idle = panel->gameObject().AddComponent<ChestAnimation>();
    chest->settings = settings;
    chest->reward = reward;
    chest->chestAnimation = idle;
    reward->settings = settings;
    // Without settings the idle animation keeps its own default shake and interval.
    if (settings) {
        idle->idleShake = settings->idleShake;
        idle->idleInterval = settings->idleInterval;
    }

    Text* caption = Label("Caption", pt, "Free chest", FontSize::kHeader, true);
    Place(&caption->gameObject(), {0.5f, 1}, {800, 80}, {0, -70});
    GameObject* box = GameObject::CreateUI("Chest", pt);
    Place(box, {0.5f, 1}, {320, 320}, {0, -300});
    Image* picture = box->AddComponent<Image>();
    picture->SetSprite("chest");
    picture->color = kGold;
    picture->preserveAspect = true;
    auto* button = box->AddComponent<Button>();
    // The button shows no state changes of its own, which leaves the picture's gold tint alone.
    button->transition = Selectable::Transition::None;
    button->onClick.Add([chest] { chest->Open(); });
    chest->chest = button;
    idle->chestGfx = &box->transform();
    reward->chestUI = picture;
    Text* timer = Label("Timer", pt, "", FontSize::kTitle, true);
    Place(&timer->gameObject(), {0.5f, 1}, {800, 100}, {0, -530});
    timer->color = kGold;
    chest->timer = timer;
    // A literal, not taken from the settings, so a change to the chest's waiting time has to be
    // repeated here.
    Text* note = Label("Note", pt, "A new one every twelve hours", FontSize::kSmall);
    Place(&note->gameObject(), {0.5f, 1}, {800, 50}, {0, -620});
    note->color = Palette::kRegularText;

    // The box rests below the panel's middle and slides up over the chest when it opens.
    Image* rewardBox = Panel("RewardBox", pt);
    Place(&rewardBox->gameObject(), {0.5f, 0.5f}, {860, 420}, {0, -200});
    reward->rewardBox = rewardBox->gameObject().rectTransform();
    Text* title = Label("Title", &rewardBox->transform(), "You got", FontSize::kHeader, true);
    Place(&title->gameObject(), {0.5f, 1}, {800, 70}, {0, -56});
    GameObject* powers = GameObject::CreateUI("Powers", &rewardBox->transform());
    Place(powers, {0.5f, 0.5f}, {820, 120}, {0, 10});
    auto* row = powers->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childAlignment = TextAnchor::MiddleCenter;
    reward->rewardHolder = &powers->transform();
    // Builds an entry under whatever parent it is given; under rewardHolder, the layout group
    // centres the entries and keeps them 20 apart.
    reward->powerPrefab = [](Transform* parent, const RewardPower& power) {
        return MetaWidgets::PowerEntry(parent, power);
    };
    Button* collect = TextButton("CollectButton", &rewardBox->transform(), "Collect", Palette::kPositive);
    Place(&collect->gameObject(), {0.5f, 0}, {360, 100}, {0, 70});
    collect->onClick.Add([reward] { reward->HideRewardBox(); });

    if (tabButton) {
        Image* mark = Box("ChestMark", &tabButton->transform(), Palette::kNegative, 16, 3, Palette::kText);
        Place(&mark->gameObject(), {1, 1}, {32, 32}, {-24, -22});
        // The mark lies over the tab button, so it must let taps through to it.
        mark->raycastTarget = false;
        // Starts hidden; the chest controller receives it below as shopTabMark.
        mark->gameObject().SetActive(false);
        chest->shopTabMark = &mark->gameObject();
    }
    return chest;
}

}  // namespace lw::ShopChestBuilder
