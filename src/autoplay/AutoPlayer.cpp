#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "build/Build.h"
#include "build/BuildPrefab.h"
#include "build/BuildingSystemManager.h"
#include "build/EffectSettings.h"
#include "build/SlotBuild.h"
#include "content/LevelChest.h"
#include "content/LevelChrome.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "game/InputController.h"
#include "game/LevelController.h"
#include "game/MenuController.h"
#include "map/MapController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "map/SlotRoad.h"
#include "map/Tile.h"
#include "meta/PlayButtonController.h"
#include "powers/InventoryController.h"
#include "powers/LootGenerator.h"
#include "tutorial/NarratorController.h"
#include "tutorial/UIFTUEController.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/BuildUI.h"
#include "ui/InventorySelectionItemUI.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"
#include "util/Random.h"

namespace lw {

const char* PolicyName(PlayPolicy policy) {
    return policy == PlayPolicy::Random ? "random" : "greedy";
}

bool ParsePolicy(const std::string& name, PlayPolicy& out) {
    if (name == "greedy") {
        out = PlayPolicy::Greedy;
        return true;
    }
    if (name == "random") {
        out = PlayPolicy::Random;
        return true;
    }
    return false;
}

namespace {

// Frames after a tap at which a level still waiting gets tapped again (the first press can land on a
// frame in which the level is not listening yet).
constexpr uint64_t kRetapFrames = 30;

bool HasFriendlyEffect(const BuildPrefab* build) {
    if (!build) return false;
    for (const auto& effect : build->effects)
        if (effect && effect->friendlyEffect) return true;
    return false;
}

// A uniform index below n from the game's random source.
size_t Draw(size_t n) {
    return static_cast<size_t>(Random::Range(0, static_cast<int>(n)));
}

}  // namespace

AutoPlayer::AutoPlayer(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FrameStage::AfterLateUpdate, [this] { Frame(); });
    PlayerLoopController::onInputSequenceStart.Add([this] { choosing_ = true; }, this);
    PlayerLoopController::onInputSequenceEnd.Add([this] { choosing_ = false; }, this);
}

AutoPlayer::~AutoPlayer() {
    engine_.RemoveFrameHook(FrameStage::AfterLateUpdate, hook_);
    PlayerLoopController::onInputSequenceStart.RemoveByKey(this);
    PlayerLoopController::onInputSequenceEnd.RemoveByKey(this);
}

float AutoPlayer::ItemScore(const InventoryItemInfo* item, const LootGenerator* loot) {
    if (!item) return 0;
    static const LootGenerator kDefaults{};
    const LootGenerator& base = loot ? *loot : kDefaults;
    auto steps = [](double value, double step) { return step > 0 ? value / step : 0.0; };
    const Stats& s = item->stats;
    return static_cast<float>(steps(s.baseAttackDamage, base.baseDamage) + steps(s.maxHp, base.baseHp) +
                              steps(s.armor, base.baseArmor) + steps(s.dodge, base.baseDodge) +
                              steps(s.regenHp, base.baseRegen));
}

std::vector<bool> AutoPlayer::GreedyPicks(
    const std::vector<std::shared_ptr<InventoryItemInfo>>& offer,
    const std::function<const InventoryItemInfo*(InventoryItemType)>& worn, const LootGenerator* loot) {
    std::vector<bool> take(offer.size(), false);
    // The best offer of every body slot; the first of equals.
    std::map<InventoryItemType, size_t> best;
    for (size_t i = 0; i < offer.size(); ++i) {
        if (!offer[i]) continue;
        auto it = best.find(offer[i]->itemType);
        if (it == best.end() || ItemScore(offer[i].get(), loot) > ItemScore(offer[it->second].get(), loot))
            best[offer[i]->itemType] = i;
    }
    for (const auto& [type, i] : best)
        take[i] = ItemScore(offer[i].get(), loot) > ItemScore(worn ? worn(type) : nullptr, loot);
    return take;
}

int AutoPlayer::FriendlyRoadCover(const BuildPrefab* build, const SlotBuild* slot) {
    MapController* map = MapController::registered();
    if (!map || !slot || !slot->tile || !HasFriendlyEffect(build)) return 0;
    int road = 0;
    for (Tile* t : map->GetTilesByRadius(slot->tile, build->effectRadius.get()))
        if (t && t->GetSlot<SlotRoad>()) ++road;
    return road;
}

bool AutoPlayer::Thought(const void* choice, double times) {
    if (thinkTime_ <= 0) return true;
    const double now = Time::unscaledTime();
    if (thinking_ != choice) {
        thinking_ = choice;
        thinkingSince_ = now;
    }
    if (now - thinkingSince_ < thinkTime_ * times) return false;
    thinking_ = nullptr;
    return true;
}

void AutoPlayer::Frame() {
    if (releasePending_) {
        Input::QueuePointer({0, PointerPhase::Up, tapAt_});
        releasePending_ = false;
    }
    if (!on_) return;
    PlayFromMenu();
    BeginLevel();
    // A narrator line on screen is read first: one thing at a time, or the think times of the line and
    // of a choice under it would keep starting each other over.
    const bool reading = AnswerNarrator();
    if (goesOn_) ContinueAfterTheEnd();
    if (!choosing_ || reading) return;
    // The loop asks for the item choice first and the building right after; a screen that opens while
    // another one is answered is answered in the same frame.
    AnswerItems();
    AnswerBuildOffer();
    AnswerSlot();
}

// A tutorial's narrator waits for its Next button: the player reads the line (a think time), then presses
// it, twice when the line is still typing.
bool AutoPlayer::AnswerNarrator() {
    LevelController* level = LevelController::registered();
    if (!level) return false;
    // Looked up once per level: most levels have no narrator, and the search walks every object.
    if (narratorOf_.get() != level) {
        narratorOf_ = level;
        narrator_.Reset();
        for (auto& scene : engine_.scenes().loadedScenes()) {
            scene->ForEachObject([this](GameObject* go) {
                if (auto* n = go->GetComponent<NarratorController>()) narrator_ = n;
                return !narrator_;
            });
            if (narrator_) break;
        }
    }
    NarratorController* narrator = narrator_.get();
    if (!narrator || !narrator->shown() || !narrator->skipButton) return false;
    Button* next = narrator->skipButton;
    if (!next->gameObject().activeInHierarchy()) return false;
    if (!Thought(narrator)) return true;
    if (narrator->typing()) next->Press();
    next->Press();
    return true;
}

// A menu tutorial waits for one button at a time: the player reads the step (a think time) and presses
// it, as a tap on the finger would.
bool AutoPlayer::AnswerMenuTutorial() {
    UIFTUEController* walk = UIFTUEController::Running();
    if (!walk) return false;
    Button* next = walk->waitingFor();
    if (next && Thought(walk)) next->Press();
    return true;
}

// In the menu it presses play once the menu has settled (the loading cover has faded) and no menu
// tutorial runs.
void AutoPlayer::PlayFromMenu() {
    static constexpr uint64_t kMenuSettleFrames = 60;
    // The cheap test first: in a level (most frames) there is no menu to look for.
    if (LevelController::registered()) {
        menu_ = nullptr;
        return;
    }
    auto* menu = dynamic_cast<MenuController*>(GameC::currentState.get());
    if (!menu) {
        menu_ = nullptr;
        return;
    }
    const uint64_t frame = Time::frameCount();
    if (menu_.get() != menu) {
        menu_ = menu;
        menuSince_ = frame;
        playPressed_ = false;
        return;
    }
    if (frame < menuSince_ + kMenuSettleFrames || playPressed_) return;
    // A menu tutorial first: play is one of its steps, or comes after it.
    if (AnswerMenuTutorial()) return;
    playPressed_ = true;
    // Through the menu's play button when it has one, which pays the play (and, without enough energy,
    // opens its offer and plays nothing).
    PlayButtonController* button = nullptr;
    for (auto& scene : engine_.scenes().loadedScenes()) {
        scene->ForEachObject([&button](GameObject* go) {
            button = go->activeInHierarchy() ? go->GetComponent<PlayButtonController>() : nullptr;
            return button == nullptr;
        });
        if (button) break;
    }
    if (button)
        button->Play();
    else if (GameC* game = GameC::inst())
        game->LoadLevel();
}

void AutoPlayer::BeginLevel() {
    if (LevelController::levelState != LevelState::PreLevel) return;
    LevelController* level = LevelController::registered();
    InputController* input = InputController::registered();
    if (!level || !input) return;
    const uint64_t frame = Time::frameCount();
    if (begun_.get() == level && frame < tapFrame_ + kRetapFrames) return;
    if (begun_.get() != level) ++levelsBegun_;
    begun_ = level;
    tapFrame_ = frame;
    if (input->beginType == BeginType::Button) {
        input->OnPlayButton.Invoke();
        return;
    }
    tapAt_ = Input::ScreenPointOf(input->gameObject());
    Input::QueuePointer({0, PointerPhase::Down, tapAt_});
    releasePending_ = true;
}

// Takes the chosen items with their tiles' buttons, as taps would, then presses done if the screen is
// still up (taking the last item closes it by itself).
void AutoPlayer::AnswerItems() {
    LevelUI* ui = LevelUI::registered();
    ItemSelectorControllerUI* screen = ui ? ui->itemSelectorUI : nullptr;
    if (!screen || !screen->shown() || !Thought(screen)) return;
    const std::vector<std::shared_ptr<InventoryItemInfo>> offer = screen->currentItems();
    std::vector<bool> take(offer.size(), false);
    for (const auto& item : offer) itemsOffered_ += item ? 1 : 0;
    if (policy_ == PlayPolicy::Random) {
        for (size_t i = 0; i < offer.size(); ++i)
            if (offer[i]) take[i] = Random::Range(0, 2) == 0;
    } else {
        InventoryController* inventory = nullptr;
        if (PlayerLoopController* loop = PlayerLoopController::registered(); loop && loop->player)
            inventory = loop->player->GetComponent<InventoryController>();
        take = GreedyPicks(
            offer,
            [inventory](InventoryItemType type) {
                return inventory ? inventory->GetItemInfo(type) : nullptr;
            },
            LootGenerator::inst());
    }
    for (size_t i = 0; i < offer.size() && screen->shown(); ++i) {
        if (!take[i]) continue;
        InventorySelectionItemUI* tile = screen->GetItemUI(static_cast<int>(i));
        if (tile && tile->itemInfo() == offer[i] && tile->equipButton) tile->equipButton->Press();
    }
    if (screen->shown()) {
        if (screen->doneButton) screen->doneButton->Press();
        // A done button switched off (or missing) must not keep the level waiting on a screen nobody
        // can close: close it as done would.
        if (screen->shown()) screen->Hide();
    }
    ++choicesAnswered_;
}

void AutoPlayer::AnswerBuildOffer() {
    LevelUI* ui = LevelUI::registered();
    BuildSelectorControllerUI* screen = ui ? ui->buildSelectorUI : nullptr;
    if (!screen || screen->offered().empty() || !Thought(screen)) return;
    BuildingSystemManager* system = BuildingSystemManager::registered();
    std::vector<BuildUI*> cards;
    for (BuildUI* card : screen->buildUIs)
        if (card && card->build && card->gameObject().activeInHierarchy()) cards.push_back(card);
    if (cards.empty()) return;
    auto fits = [system](const BuildUI* card) {
        return !system || system->HasFreeSlot(card->build->placeType);
    };
    BuildUI* chosen = nullptr;
    if (policy_ == PlayPolicy::Random) {
        std::vector<BuildUI*> fitting;
        for (BuildUI* card : cards)
            if (fits(card)) fitting.push_back(card);
        const std::vector<BuildUI*>& from = fitting.empty() ? cards : fitting;
        chosen = from[Draw(from.size())];
    } else {
        int bestScore = -1;
        for (BuildUI* card : cards) {
            int score = 0;
            if (fits(card)) {
                int cover = 0;
                if (system)
                    for (SlotBuild* slot : system->FreeSlots(card->build->placeType))
                        cover = std::max(cover, FriendlyRoadCover(card->build, slot));
                score = 1 + cover;
            }
            if (score > bestScore) bestScore = score, chosen = card;
        }
    }
    ++choicesAnswered_;
    screen->BuildSelected(chosen);
}

void AutoPlayer::AnswerSlot() {
    BuildingSystemManager* system = BuildingSystemManager::registered();
    if (!system || !system->_currentBuild || !Thought(system->_currentBuild.get())) return;
    const BuildPrefab* build = system->_currentBuild->prefab;
    std::vector<SlotBuild*> lit;
    for (const SlotList& list : system->buildSlots)
        for (const Ref<SlotBuild>& ref : list.buildSlots)
            if (SlotBuild* slot = ref.get(); slot && slot->highlighted() && !slot->IsOccupied())
                lit.push_back(slot);
    if (lit.empty()) return;
    SlotBuild* chosen = lit.front();
    if (policy_ == PlayPolicy::Random) {
        chosen = lit[Draw(lit.size())];
    } else if (HasFriendlyEffect(build)) {
        int most = -1;
        for (SlotBuild* slot : lit)
            if (int cover = FriendlyRoadCover(build, slot); cover > most) most = cover, chosen = slot;
    }
    system->SetBuild(chosen);
}

// The end screens (the level's win and lose screens, a stand-in level's end panel) name their continue
// button alike; it counts once it is shown and can be pressed. The result stays up three think times.
void AutoPlayer::ContinueAfterTheEnd() {
    if (LevelController::levelState != LevelState::PostLevel || !LevelController::registered()) return;
    Button* next = nullptr;
    // The chest first (the continue button waits for it), then continue.
    for (const char* name : {LevelChestBuilder::kOpenChestButtonName, kContinueButtonName}) {
        for (auto& scene : engine_.scenes().loadedScenes()) {
            scene->ForEachObject([&next, name](GameObject* go) {
                if (go->name() != name || !go->activeInHierarchy()) return true;
                auto* button = go->GetComponent<Button>();
                if (!button || !button->IsInteractable()) return true;
                next = button;
                return false;
            });
            if (next) break;
        }
        if (next) break;
    }
    if (next && Thought(next, 3)) next->Press();
}

}  // namespace lw
