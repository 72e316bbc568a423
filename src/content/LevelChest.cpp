/*
 * Assembles the object tree of the end screen's chest and wires its components to one another by
 * pointer, keeping no state of its own. The four components sit on the root and the visible parts
 * hang under one view, so the view can be off while the root stays active. Sibling order decides
 * what draws over what: the level row first, then the reward slot, then the chest. Opening the
 * chest raises onChestOpen, whose loop number goes straight to the reward controller. The reward
 * panel and the view are switched off last, while the activation batch is still open.
 */
#include "content/LevelChest.h"

#include "content/MetaWidgets.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ChestAnimation.h"
#include "meta/ChestRewardController.h"
#include "meta/ChestRewardItemUI.h"
#include "meta/ChestUI.h"
#include "meta/LevelChestSettings.h"
#include "meta/PlayerLevelReward.h"
#include "meta/PlayerLevelSettings.h"

namespace lw::LevelChestBuilder {

namespace {

using namespace UiBuilder;

// Canvas rows (from the top of the 1920 canvas) of the middle of the end panels.
constexpr float kLevelY = 1050;
constexpr float kChestY = 1240;
// How far below its resting place the reward panel starts: 1240 + 60 puts it at row 1300 before it
// slides.
constexpr float kRewardSlide = 60;

// Anchors to the middle of the parent's top edge and negates y, so callers count rows downwards.
// The rows match the canvas only under parents stretched over it, as the view and the chest part
// are.
RectTransform* At(GameObject* go, float y, Vector2 size, float x = 0) {
    return Place(go, {0.5f, 1}, size, {x, -y});
}

GameObject* BuildLevel(Transform* root, PlayerLevelReward* reward) {
    GameObject* level = GameObject::CreateUI("Level", root);
    At(level, kLevelY, {640, 70});
    // The radius of 35 is half the 70-unit side set below, which makes the badge a circle; change
    // both together.
    Image* badge = Box("Badge", &level->transform(), Color::Rgb(0x1F2A48), 35, 4, MetaWidgets::kLevel);
    Place(&badge->gameObject(), {0, 0.5f}, {70, 70}, {45, 0});
    Text* number = Label("Text", &badge->transform(), "1", FontSize::kBody, true);
    Stretch(&number->gameObject());
    Text* caption = Label("Caption", &level->transform(), "Level", FontSize::kSmall);
    // Offsets here are Y up, unlike the rows given to At: the caption at 14 sits above the row's
    // middle and the bar at -16 below it.
    Place(&caption->gameObject(), {0, 0.5f}, {140, 40}, {170, 14});
    caption->color = Palette::kRegularText;
    reward->levelSlider = MetaWidgets::ProgressBar("Bar", &level->transform(), {0, 0.5f}, {500, 24},
                                                   {360, -16}, MetaWidgets::kLevel);
    reward->levelText = number;
    reward->levelNumGb = badge->gameObject().rectTransform();
    reward->levleUI = level;
    return level;
}

}  // namespace

ChestUI* Build(Transform* parent, std::vector<Button*> continueButtons, int totalLoopCount) {
    // Holds back waking until the batch ends, so the components wake with the fields set below.
    ActivationBatch batch;
    LevelChestSettings* settings = LevelChestSettings::inst();
    GameObject* root = GameObject::CreateUI("Chest", parent);
    Stretch(root);
    auto* chest = root->AddComponent<ChestUI>();
    auto* reward = root->AddComponent<ChestRewardController>();
    auto* level = root->AddComponent<PlayerLevelReward>();
    auto* idle = root->AddComponent<ChestAnimation>();
    chest->settings = settings;
    chest->totalLoopCount = totalLoopCount;
    chest->continueButtons = std::move(continueButtons);
    GameObject* view = GameObject::CreateUI("View", &root->transform());
    Stretch(view);
    // This is the whole view, not just the reward panel, which goes into rewardBg.
    chest->rewardUI = view;
    chest->reward = reward;
    chest->playerLevel = level;
    chest->onChestOpen.Add([reward](int loop) { reward->GenerateReward(loop); }, reward);
    chest->chestAnim = idle;
    reward->settings = settings;
    reward->totalLoopCount = totalLoopCount;
    level->settings = PlayerLevelSettings::inst();
    level->totalLoopCount = totalLoopCount;
    // Without settings the idle animation keeps its own default values, while the chest and the
    // reward controller are left with a null pointer.
    if (settings) {
        idle->idleShake = settings->idleShake;
        idle->idleInterval = settings->idleInterval;
    }
    BuildLevel(&view->transform(), level);

    // The reward panel rests in its slot at the chest's row and slides up into it when the chest opens.
    GameObject* slot = GameObject::CreateUI("RewardSlot", &view->transform());
    // The slot stays put and only its child moves, so the slide can be expressed relative to the
    // slot: from -60 to 0 vertically.
    At(slot, kChestY, {860, 280});
    GameObject* rewards = GameObject::CreateUI("Rewards", &slot->transform());
    Place(rewards, {0.5f, 0.5f}, {860, 280}, {0, -kRewardSlide});
    chest->rewardBg = rewards->rectTransform();
    reward->rewardHolder = &rewards->transform();
    // The three arrays run in parallel: index i picks name, icon and colour of one tile. The
    // assignments after the loop rely on the same order, so a new order must be made there too.
    const char* names[] = {"Coins", "Crystals", "Energy"};
    const char* icons[] = {"two-coins", "crystal-growth", "lightning-trio"};
    const Color colors[] = {MetaWidgets::kCoin, MetaWidgets::kCrystal, MetaWidgets::kEnergy};
    ChestRewardItemUI* tiles[3];
    for (int i = 0; i < 3; ++i) {
        tiles[i] = MetaWidgets::CurrencyTile(names[i], &rewards->transform(), icons[i], colors[i]);
        // The tiles' x runs -280, 0, 280; at 250 wide they leave gaps of 30.
        Place(&tiles[i]->gameObject(), {0.5f, 1}, {250, 104},
              {-280.0f + 280.0f * static_cast<float>(i), -56});
    }
    reward->coinRewardGfx = tiles[0];
    reward->crystalRewardGfx = tiles[1];
    reward->energyRewardGfx = tiles[2];
    GameObject* powers = GameObject::CreateUI("Powers", &rewards->transform());
    Place(powers, {0.5f, 0}, {860, 116}, {0, 62});
    auto* row = powers->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childAlignment = TextAnchor::MiddleCenter;
    Transform* holder = &powers->transform();
    // The parent passed in is ignored: entries go into the Powers row so that its layout group
    // spaces and centres them. The lambda keeps a plain pointer to that row and must not be called
    // after the row is destroyed.
    reward->powerPrefab = [holder](Transform*, const RewardPower& power) {
        return MetaWidgets::PowerEntry(holder, power);
    };
    // Made after the reward panel, so the opening chest draws over the panel sliding in under it.
    GameObject* part = GameObject::CreateUI("ChestPart", &view->transform());
    Stretch(part);
    chest->chestUI = part;
    GameObject* flash = GameObject::CreateUI("Flash", &part->transform());
    At(flash, kChestY, {460, 460});
    chest->chestVfx = flash->AddComponent<Image>();
    // The flash is 460 across and the button 220, so as a raycast target it would catch taps
    // around the button.
    chest->chestVfx->raycastTarget = false;
    GameObject* button = GameObject::CreateUI(kOpenChestButtonName, &part->transform());
    At(button, kChestY, {220, 220});
    Image* picture = button->AddComponent<Image>();
    picture->SetSprite("chest");
    picture->preserveAspect = true;
    auto* open = button->AddComponent<Button>();
    open->transition = Selectable::Transition::None;
    chest->openChestButton = open;
    chest->chestImg = picture;
    // The idle animation gets the button's transform, so picture and tap area move together while
    // the hint, a sibling, stays still. The reward controller's chestUI is this button too,
    // whereas the chest's own chestUI is the whole ChestPart.
    idle->chestGfx = &button->transform();
    reward->chestUI = &button->transform();
    Text* hint = Label("Hint", &part->transform(), "Tap to open", FontSize::kSmall);
    At(&hint->gameObject(), kChestY + 132, {400, 36});
    hint->color = Palette::kRegularText;
    chest->tapHint = &hint->gameObject();

    // The panel needs its own switch: otherwise turning the view on would show the rewards before
    // the chest is opened.
    rewards->SetActive(false);
    view->SetActive(false);
    return chest;
}

}  // namespace lw::LevelChestBuilder
