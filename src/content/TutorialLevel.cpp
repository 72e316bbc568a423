#include "content/TutorialLevel.h"

#include <algorithm>

#include "build/AutoBuildManager.h"
#include "build/Build.h"
#include "build/BuildingSystemManager.h"
#include "build/SlotBuild.h"
#include "combat/DropController.h"
#include "content/LevelScene.h"
#include "content/TutorialLevelSettings.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "map/EnemyController.h"
#include "map/MapController.h"
#include "map/PlayerLoopController.h"
#include "map/Tile.h"
#include "powers/InventoryController.h"
#include "tutorial/ArrowFTUEController.h"
#include "tutorial/BuildingFTUE.h"
#include "tutorial/ElementDisabler.h"
#include "tutorial/FingerFTUEController.h"
#include "tutorial/ItemsFTUE.h"
#include "tutorial/LevelFTUEController.h"
#include "tutorial/MaskFTUEController.h"
#include "tutorial/NarrativeController.h"
#include "tutorial/NarrativeFingerController.h"
#include "tutorial/NarratorController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/Tutorial_TapToPlay.h"
#include "tutorial/Tutorial_TypeText.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"
#include "util/InvokeExtensions.h"

namespace lw {

namespace {

// The veil and the pointers draw over the level's screens (20); a lifted button draws at 99, between.
constexpr int kVeilOrder = 60;
constexpr int kPointerOrder = 110;
constexpr float kHole = 300;   // the spotlight's width, canvas pixels
constexpr float kVeil = 4000;  // each dark side of the veil reaches this far from the hole

template <class T>
void ForEachInLoadedScenes(T&& visit) {
    for (auto& scene : Engine::Get().scenes().loadedScenes()) scene->ForEachObject(visit);
}

}  // namespace

void TutorialScript::Start() {
    PlacePresets();
    if (!settings) return;
    if (settings->dropItems > 0)
        GameC::onLevelStart.AddOnce(
            [this] {
                // The preset buildings' enemies come onto the road within their spawners' delay; each one
                // that comes takes an item, until the level's count is reached.
                InvokeExtensions::InvokeRepeating(this, 0.1f, 0.25f, 20, [this] {
                    dropsMarked_ += MarkDrops(settings->dropItems - dropsMarked_);
                });
            },
            this);
    if (settings->itemsWalk)
        if (LevelUI* ui = LevelUI::inst(); ui && ui->itemSelectorUI)
            (selector_ = ui->itemSelectorUI)
                ->onShow.AddOnce(
                    [this] {
                        if (auto* walk = GetComponent<ItemsFTUE>()) walk->SetFinger();
                    },
                    this);
    if (settings->autoPlacement)
        if (BuildingSystemManager* offer = BuildingSystemManager::inst())
            offer->onBuildSelected.Add(
                [this] {
                    // A moment for the player to see the place light up before the building lands.
                    InvokeExtensions::Invoke(this, 0.6f, [] {
                        if (BuildingSystemManager* o = BuildingSystemManager::registered();
                            o && o->_currentBuild)
                            o->SetBuildAutoFTUE();
                    });
                },
                this);
}

void TutorialScript::OnDestroy() {
    GameC::onLevelStart.RemoveByKey(this);
    if (ItemSelectorControllerUI* selector = selector_.get()) selector->onShow.RemoveByKey(this);
    if (BuildingSystemManager* offer = BuildingSystemManager::registered())
        offer->onBuildSelected.RemoveByKey(this);
}

namespace {

// Free places of a kind by their distance from the start tile, nearest first: the tutorial builds near
// the start, where the player's eye is, and the preset buildings stand farther along the road, so that
// their enemies wait on the road instead of crowding the start tile.
std::vector<SlotBuild*> ByDistanceFromStart(std::vector<SlotBuild*> slots) {
    PlayerLoopController* loop = PlayerLoopController::registered();
    const Tile* first = loop && loop->mapC ? loop->mapC->GetCurrentTile() : nullptr;
    const Vector3 start = first ? first->transform().position() : Vector3{};
    std::stable_sort(slots.begin(), slots.end(), [start](SlotBuild* a, SlotBuild* b) {
        return (a->transform().position() - start).Length() < (b->transform().position() - start).Length();
    });
    return slots;
}

}  // namespace

void TutorialScript::PlacePresets() {
    BuildingSystemManager* offer = BuildingSystemManager::inst();
    AutoBuildManager* builder = AutoBuildManager::inst();
    if (!offer || !settings) return;
    if (offer->buildSlots.empty()) offer->FindBuildSlots();
    std::vector<SlotBuild*> close = ByDistanceFromStart(offer->FreeSlots(BuildPlaceType::Close));
    SlotBuild* tutorialPlace = settings->tutorialSlot < static_cast<int>(close.size())
                                   ? close[static_cast<size_t>(settings->tutorialSlot)]
                                   : nullptr;
    for (const TutorialPreset& preset : settings->presets) {
        const BuildPrefab* build = preset.build.get();
        std::vector<SlotBuild*> free = ByDistanceFromStart(offer->FreeSlots(build->placeType));
        std::erase(free, tutorialPlace);
        std::reverse(free.begin(), free.end());  // farthest first
        SlotBuild* slot = preset.slot < static_cast<int>(free.size()) ? free[static_cast<size_t>(preset.slot)]
                          : free.empty()                              ? nullptr
                                                                      : free.back();
        presetSlots_.emplace_back(slot);
        if (slot && builder) builder->SpawnBuild(build, slot);
    }
    if (tutorialPlace) offer->SetSlotFTUE(tutorialPlace);
}

int TutorialScript::MarkDrops(int count) {
    InventoryController* inventory = nullptr;
    ForEachInLoadedScenes([&inventory](GameObject* go) {
        if (go->activeInHierarchy() && !go->GetComponent<EnemyController>())
            inventory = go->GetComponent<InventoryController>();
        return inventory == nullptr;
    });
    if (!inventory) return 0;
    int marked = 0;
    ForEachInLoadedScenes([&](GameObject* go) {
        if (marked >= count) return false;
        if (!go->activeInHierarchy() || !go->GetComponent<EnemyController>()) return true;
        DropController* drop = go->GetComponent<DropController>();
        if (drop && !drop->statsToBase) drop->SetAsDropCreator(inventory), ++marked;
        return true;
    });
    return marked;
}

namespace {

struct Overlay {
    MaskFTUEController* mask = nullptr;
    FingerFTUEController* finger = nullptr;
    ArrowFTUEController* arrow = nullptr;
    NarratorController* narrator = nullptr;
    std::vector<TutorialItem*> welcome;
};

Image* Dark(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset) {
    GameObject* go = GameObject::CreateUI(name, parent);
    UiBuilder::Place(go, anchor, size, offset);
    auto* image = go->AddComponent<Image>();
    image->color = Color(0.04f, 0.05f, 0.1f, 0.72f);
    return image;
}

Overlay BuildOverlay(const TutorialLevelSettings& s) {
    using namespace UiBuilder;
    Overlay out;
    Canvas* veil = MakeCanvas("TutorialVeil", kVeilOrder);
    auto* mask = veil->gameObject().AddComponent<MaskFTUEController>();
    // The veil: a round hole and four dark sides around it; the hole lets presses through.
    GameObject* hole = GameObject::CreateUI("Mask", &veil->transform());
    Place(hole, {0, 1}, {kHole, kHole});
    auto* spot = hole->AddComponent<Image>();
    spot->SetSprite("ui/spot");
    spot->color = Color(0.04f, 0.05f, 0.1f, 0.72f);
    spot->raycastTarget = false;
    const float v = kVeil;
    Dark("Top", &hole->transform(), {0.5f, 1}, {kHole + 2 * v, v}, {0, v / 2});
    Dark("Bottom", &hole->transform(), {0.5f, 0}, {kHole + 2 * v, v}, {0, -v / 2});
    Dark("Left", &hole->transform(), {0, 0.5f}, {v, kHole}, {-v / 2, 0});
    Dark("Right", &hole->transform(), {1, 0.5f}, {v, kHole}, {v / 2, 0});
    hole->SetActive(false);
    mask->mask = hole->rectTransform();
    Image* backdrop = Dark("Backdrop", &veil->transform(), {0.5f, 0.5f}, {0, 0}, {});
    Stretch(&backdrop->gameObject());
    backdrop->gameObject().SetActive(false);
    mask->bg = backdrop;
    out.mask = mask;

    Canvas* pointers = MakeCanvas("Pointers", kPointerOrder);
    Transform* pt = &pointers->transform();
    // Welcome: the tapping hand over the middle of the map, its line above it.
    if (!s.welcomeText.empty()) {
        GameObject* welcome = GameObject::CreateUI("Welcome", pt);
        Place(welcome, {0.5f, 0.4f}, {700, 420});
        GameObject* ring = GameObject::CreateUI("Ring", &welcome->transform());
        Place(ring, {0.5f, 0.35f}, {170, 170});
        auto* ringImage = ring->AddComponent<Image>();
        ringImage->SetSprite("ui/ring");
        ringImage->raycastTarget = false;
        GameObject* hand = GameObject::CreateUI("Hand", &welcome->transform());
        Place(hand, {0.5f, 0.35f}, {150, 150}, {30, -70});
        auto* handImage = hand->AddComponent<Image>();
        handImage->SetSprite("pointing");
        handImage->raycastTarget = false;
        auto* tap = welcome->AddComponent<TutorialUI::Tutorial_TapToPlay>();
        tap->hand = hand->rectTransform();
        tap->circle = ringImage;
        Text* line = Label("Line", &welcome->transform(), s.welcomeText, FontSize::kHeader, true);
        Place(&line->gameObject(), {0.5f, 0.92f}, {700, 120});
        line->alignment = TextAlign::Center;
        line->raycastTarget = false;
        auto* typed = line->gameObject().AddComponent<TutorialUI::Tutorial_TypeText>();
        typed->text = line;
        typed->time = 1.2f;
        typed->timeType = TimeType::FullTime;
        out.welcome = {tap, typed};
    }

    GameObject* finger = GameObject::CreateUI("Finger", pt);
    // The fingertip is the pivot: the hand's picture points down and to the right.
    Place(finger, {0, 1}, {150, 150}, {}, {0.88f, 0.12f});
    auto* fingerImage = finger->AddComponent<Image>();
    fingerImage->SetSprite("pointing");
    fingerImage->raycastTarget = false;
    finger->SetActive(false);
    auto* fingerC = pointers->gameObject().AddComponent<FingerFTUEController>();
    fingerC->fingerGfx = finger;
    out.finger = fingerC;

    GameObject* arrow = GameObject::CreateUI("Arrow", pt);
    Place(arrow, {0, 1}, {110, 110}, {}, {0.5f, 0});
    auto* arrowImage = arrow->AddComponent<Image>();
    arrowImage->SetSprite("plain-arrow");
    arrowImage->color = Color::Rgb(0xFFB02E);
    arrowImage->raycastTarget = false;
    arrow->transform().SetLocalRotation(Quaternion::Euler(0, 0, -90));
    arrow->SetActive(false);
    auto* arrowC = pointers->gameObject().AddComponent<ArrowFTUEController>();
    arrowC->fingerRect = arrow->rectTransform();
    out.arrow = arrowC;

    // The narrator: Hoot's face beside a speech bubble at the bottom, the Next button under the line.
    GameObject* narratorRoot = GameObject::CreateUI("Narrator", pt);
    Stretch(narratorRoot);
    auto* narrator = narratorRoot->AddComponent<NarratorController>();
    Image* panel = Panel("Panel", &narratorRoot->transform());
    RectTransform* panelRect = Place(&panel->gameObject(), {0.5f, 0}, {1000, 360}, {0, 230});
    GameObject* face = GameObject::CreateUI("Face", &panel->transform());
    Place(face, {0, 0.5f}, {200, 200}, {130, 20});
    auto* faceBack = face->AddComponent<Image>();
    faceBack->SetSprite("ui/circle");
    faceBack->color = Color::Rgb(0x3A4670);
    GameObject* owl = GameObject::CreateUI("Owl", &face->transform());
    Place(owl, {0.5f, 0.5f}, {160, 160});
    auto* owlImage = owl->AddComponent<Image>();
    owlImage->SetSprite("barn-owl");
    owlImage->color = Color::Rgb(0xE8C58A);
    owlImage->raycastTarget = false;
    Text* name = Label("Name", &panel->transform(), "Hoot", FontSize::kSmall, true);
    Place(&name->gameObject(), {0, 0}, {200, 50}, {130, 50});
    name->alignment = TextAlign::Center;
    name->color = Color::Rgb(0xE8C58A);
    GameObject* bubble = GameObject::CreateUI("Bubble", &panel->transform());
    RectTransform* bubbleRect = Place(bubble, {0, 0.5f}, {720, 300}, {630, 0});
    Text* text = Label("Text", &bubble->transform(), "", FontSize::kBody);
    Place(&text->gameObject(), {0.5f, 0.62f}, {700, 200});
    text->alignment = TextAlign::Left;
    Button* next = TextButton("NextButton", &panel->transform(), "Next");
    Place(&next->gameObject(), {1, 0}, {220, 96}, {-150, 70});
    narrator->skipButton = next;
    narrator->posT = panelRect;
    narrator->speachBubble = bubbleRect;
    narrator->narratorText = text;
    narrator->levelPosY = 230;
    narrator->menuPosY = 360;
    out.narrator = narrator;
    return out;
}

}  // namespace

void BuildTutorialLevel(Scene& scene, const TutorialLevelSettings& s) {
    ActivationBatch batch;
    LevelSceneParts parts = BuildLevelScene(scene, *s.level, s.draftIndex);
    if (parts.loop) {
        parts.loop->offsetTilePlayerUI = s.choiceTiles;
        parts.loop->skipItemUI = s.skipItemChoice;
        parts.loop->skipBuildUI = s.skipBuildChoice;
    }
    Overlay overlay = BuildOverlay(s);
    // The welcome hint says what the plain start hint says, in its place.
    if (!s.welcomeText.empty() && parts.canvas)
        if (GameObject* hint = scene.Find("Canvas/StartHint")) hint->SetActive(false);

    GameObject* go = scene.CreateObject("Tutorial");
    auto* hints = go->AddComponent<TutorialController>();
    if (!overlay.welcome.empty()) {
        TutorialElement welcome;
        welcome.tag = "Welcome";
        welcome.activateEvent = TutorialEvent::Manual;
        welcome.deactivateEvent = TutorialEvent::LevelStart;
        for (TutorialItem* item : overlay.welcome) welcome.items.emplace_back(item);
        hints->tutorialItems.push_back(std::move(welcome));
    }
    auto* disabler = go->AddComponent<ElementDisabler>();
    disabler->buildManagerSettings = s.offer.get();
    auto* script = go->AddComponent<TutorialScript>();
    script->settings = &s;
    auto* ftue = go->AddComponent<LevelFTUEController>();
    ftue->idFTUE = s.idFTUE;
    ftue->lastTutorialLevel = s.lastTutorialLevel;
    ftue->maskBuildSelect = s.maskBuildSelect;
    ftue->showFingerOnBuilding = s.showFingerOnBuilding;
    ftue->endOnLoop = s.endOnLoop;
    ftue->hideDoneItems = s.hideDoneItems;
    ftue->mask = overlay.mask;
    ftue->finger = overlay.finger;
    auto* items = go->AddComponent<ItemsFTUE>();
    items->finger = overlay.finger;
    items->mask = overlay.mask;
    go->AddComponent<BuildingFTUE>();

    auto* pointing = go->AddComponent<NarrativeFingerController>();
    pointing->finger = overlay.arrow;
    auto* story = go->AddComponent<NarrativeController>();
    story->narrator = overlay.narrator;
    story->narratorDelay = s.narratorDelay;
    int activation = 0;
    for (NarratorActivationType a : s.narratorActivation) activation |= a;
    story->narratorActivation = activation;
    for (const TutorialLine& line : s.lines) {
        NarrativePart part;
        part.text = line.text;
        part.pauseBehaviour = line.pauseBehaviour;
        part.breakPoint = line.breakPoint;
        const int target = line.target;
        switch (line.action) {
            case TutorialAction::None:
                break;
            case TutorialAction::ShowBg:
                part.action.Add([ftue] { ftue->ShowBg(); });
                break;
            case TutorialAction::MaskHide:
                part.action.Add([ftue] { ftue->MaskHide(); });
                break;
            case TutorialAction::PointAtPreset:
                part.action.Add([script, pointing, target] {
                    // The arrow's targets are the preset buildings' places, filled once they stand.
                    pointing->targets.clear();
                    for (const Ref<SlotBuild>& slot : script->presetSlots())
                        pointing->targets.push_back(slot ? &slot->transform() : nullptr);
                    pointing->ShowTarget(target);
                });
                break;
            case TutorialAction::HideArrow:
                part.action.Add([pointing] { pointing->HideTarget(); });
                break;
            case TutorialAction::ShowBanner:
                part.action.Add([ftue] { ftue->ShowBanner(); });
                break;
            case TutorialAction::HideBanner:
                part.action.Add([ftue] { ftue->HideBanner(); });
                break;
        }
        story->narativeParts.push_back(std::move(part));
    }
}

}  // namespace lw
