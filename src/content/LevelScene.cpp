#include "content/LevelScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "build/AutoBuildManager.h"
#include "build/BuildingSystemManager.h"
#include "build/SpawnRuleBoss.h"
#include "build/SpawnRuleRandom.h"
#include "build/SpawnerManager.h"
#include "combat/CameraShake.h"
#include "combat/CombatController.h"
#include "combat/DropManager.h"
#include "combat/FightFormation.h"
#include "combat/Killable.h"
#include "combat/StatsController.h"
#include "content/BuildingLooks.h"
#include "content/CharacterPrefabSettings.h"
#include "content/CharacterPrefabs.h"
#include "content/CharacterPresentation.h"
#include "content/CharacterPresentationSettings.h"
#include "content/LevelChest.h"
#include "content/LevelChrome.h"
#include "content/LevelHud.h"
#include "content/LevelHudSettings.h"
#include "content/LevelSceneSettings.h"
#include "content/LevelScreens.h"
#include "content/LevelScreensSettings.h"
#include "content/MapPrefabs.h"
#include "content/UiBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TokenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/CameraController.h"
#include "game/InputController.h"
#include "game/LevelController.h"
#include "game/LevelKeys.h"
#include "game/PauseManager.h"
#include "liveops/AmplitudeHelper.h"
#include "map/MapController.h"
#include "map/MaxLoopUI.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "meta/ChestUI.h"
#include "powers/InventoryController.h"
#include "powers/LevelInventoryController.h"
#include "save/SLS.h"
#include "ui/LevelUI.h"

namespace lw {

void HeroPowers::Awake() {
    auto* stats = GetComponent<StatsController>();
    if (!stats) return;
    if (stats->stats.attacks) stats->stats.attacks = std::make_shared<AttackList>(*stats->stats.attacks);
    stats->LoadStored();
}

namespace {

// The level's view goes through the main scene's camera; the rig and the shake are added to it once
// and stay (with no live virtual camera the rig leaves the camera alone).
CameraRig* MainRig(float blend) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    GameObject& go = cam->gameObject();
    auto* rig = go.GetComponent<CameraRig>();
    if (!rig) {
        ActivationBatch batch;
        rig = go.AddComponent<CameraRig>();
        go.AddComponent<CameraShake>()->brain = rig;
    }
    // Unseen, the views cut: a blend is for the eye only.
    rig->defaultBlend = RenderSystem::Unseen() ? 0 : blend;
    return rig;
}

VirtualCamera* MakeView(Scene& scene, const char* name, Transform* parent, float size, int priority) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* view = go->AddComponent<VirtualCamera>();
    go->AddComponent<CameraNoise>();
    view->orthographicSize = size;
    view->priority = priority;
    go->transform().SetRotation(Camera::IsoRotation());
    return view;
}

PlayerController* BuildHero(Scene& scene) {
    auto* cast = CharacterPrefabSettings::inst();
    if (!cast) return nullptr;
    GameObject* characters = scene.CreateObject("Characters");
    PlayerController* hero = CharacterPrefabs::BuildHero(cast->hero, &characters->transform());
    if (!hero) return nullptr;
    hero->gameObject().AddComponent<HeroPowers>();
    auto* inventory = hero->gameObject().AddComponent<InventoryController>();
    // A worn item's extra maximum fills the current hit points too.
    if (Killable* killable = hero->killable)
        inventory->onItemEquip.Add([killable](const std::shared_ptr<InventoryItemInfo>& item) {
            if (item) killable->OnItemEquip(*item);
        });
    if (auto* look = CharacterPresentationSettings::inst()) CharacterPresentation::AddTo(*hero, *look);
    return hero;
}

CombatController* BuildCombat(Scene& scene, const LevelSceneSettings& s) {
    GameObject* go = scene.CreateObject("Combat");
    auto* combat = go->AddComponent<CombatController>();
    combat->settings = s.combat.get();
    combat->playerDamageShake = s.playerDamageShake.get();
    combat->enemyDamageShake = s.enemyDamageShake.get();
    for (size_t i = 0; i < s.playerPositions.size(); ++i) {
        GameObject* p = scene.CreateObject("PlayerPos" + std::to_string(i), &go->transform());
        p->transform().SetLocalPosition(s.playerPositions[i]);
        combat->playerPositions.emplace_back(&p->transform());
    }
    for (size_t i = 0; i < s.enemyPositions.size(); ++i) {
        GameObject* p = scene.CreateObject("EnemyPos" + std::to_string(i), &go->transform());
        p->transform().SetLocalPosition(s.enemyPositions[i]);
        combat->enemyPositions.emplace_back(&p->transform());
    }
    return combat;
}

// The level's end: the keeper of the top score, which the level controller records in (reaching the
// last loop opens the next location), and the end screen's chest, set up for the loops completed.
void BuildLevelEnd(Scene& scene, LevelController& level, PlayerLoopController& loop,
                   const LevelScreens& screens) {
    const int total = loop.settings ? loop.settings->totalLoopCount : 10;
    // Every way out of the end screens waits for the chest to be opened.
    ChestUI* chest = LevelChestBuilder::Build(&screens.canvas->transform(),
                                              {screens.winContinue, screens.loseContinue,
                                               screens.winPlayAgain, screens.losePlayAgain, screens.winNext},
                                              total);
    // The top score's keeper, for the level controller's record at the end.
    auto* record = scene.CreateObject("TopScore")->AddComponent<MaxLoopUI>();
    record->settings = loop.settings;
    Ref<ChestUI> chestRef(chest);
    Ref<PlayerLoopController> loopRef(&loop);
    chest->onChestOpen.Add([chestRef](int) {
        AmplitudeHelper* amplitude = AmplitudeHelper::Find();
        if (ChestUI* c = chestRef.get(); c && amplitude) amplitude->BoxOpen(c->chestIndex());
    });
    // The level controller records the top score itself (with the loop the boss win completed); the
    // chest is prepared with the rest of the bookkeeping.
    level.onLevelEndBookkeeping.Add([chestRef, loopRef](bool) {
        PlayerLoopController* l = loopRef.get();
        if (!l) return;
        if (ChestUI* c = chestRef.get()) c->Setup(l->loopCount);
    });
}

}  // namespace

void WalkViewFraming::Start() {
    Vector3 centre;
    Vector2 vmin, vmax;
    if (view && map && MapPrefabs::MapExtentAcross(*map, view->transform().rotation(), centre, vmin, vmax)) {
        // The map's extent across the view, from its centre.
        const Quaternion rot = view->transform().rotation();
        const Vector3 right = rot * Vector3::Right(), up = rot * Vector3::Up();
        const Vector3 forward = rot * Vector3::Forward();
        // The map fills the band under the hero panel, with a margin on every side.
        const float band = std::max(0.2f, 1 - topReserved - bottomReserved);
        const float spanX = (vmax.x - vmin.x) * (1 + 2 * margin);
        const float spanY = (vmax.y - vmin.y) * (1 + 2 * margin);
        const float size = std::max({minSize, spanY / (2 * band), spanX / (2 * Camera::aspect())});
        view->orthographicSize = size;
        // Shift the look point so the map's middle sits in the middle of the band, not of the screen.
        const float bandMiddle = topReserved + band / 2;  // from the top, as a fraction of the height
        const float down = (bandMiddle - 0.5f) * 2 * size;
        const Vector3 look =
            centre + right * ((vmin.x + vmax.x) * 0.5f) + up * ((vmin.y + vmax.y) * 0.5f + down);
        view->transform().SetPosition(look - forward * 50.0f);
    }
    SetEnabled(false);
}

LevelSceneParts BuildLevelScene(Scene& scene, const LevelSceneSettings& s, int draftIndex) {
    using namespace UiBuilder;
    ActivationBatch batch;  // everything wakes with its fields set, the map first (it was made first)

    GameObject* root = scene.CreateObject("Level");
    auto* level = root->AddComponent<LevelController>();
    level->globalSettings = LevelControllerGlobalSettings::inst();

    // The enemy kinds and the presentation's effects, as the pool's templates for this level.
    ObjectPool& pool = ObjectPool::Get();
    auto* cast = CharacterPrefabSettings::inst();
    auto* look = CharacterPresentationSettings::inst();
    if (cast && look) {
        CharacterPresentation::RegisterPrefabs(*look, pool);
        CharacterPresentation::RegisterPresentedEnemies(*cast, *look, pool);
    } else if (cast) {
        CharacterPrefabs::RegisterEnemies(*cast, pool);
    }

    auto* mapHolder = root->AddComponent<LevelMapHolder>();
    LevelMap& map = mapHolder->map;
    TileSlotSettings slots;
    slots.spawner = s.spawner.get();
    slots.startSpawner = s.startSpawner.get();
    slots.standPositions = s.waitPositions;
    slots.startStandPositions = s.fireplacePositions;
    slots.countFrom = s.enemyCountFrom;
    if (s.tileSet) map = MapPrefabs::BuildLevelMap(scene, *s.tileSet, draftIndex, slots);
    BuildingLooks::RegisterAll();
    PlayerController* hero = BuildHero(scene);
    CombatController* combat = BuildCombat(scene, s);

    GameObject* loopObject = scene.CreateObject("PlayerLoop");
    auto* loop = loopObject->AddComponent<PlayerLoopController>();
    loop->mapC = map.mapController;
    loop->combatC = combat;
    loop->player = hero;
    loop->settings = s.loopSettings.get();
    loop->multis = s.multis.get();

    // Buildings: the player's offer, the level's own placements (from the table, then the boss building,
    // in that order: a rule without an answer ends a loop's pass, so the boss rule, silent in every loop
    // but one, comes last) and the spawners' drops.
    GameObject* buildings = scene.CreateObject("Buildings");
    auto* offer = buildings->AddComponent<BuildingSystemManager>();
    offer->settings = s.buildManager.get();
    offer->shake = s.placeShake.get();
    auto* builder = buildings->AddComponent<AutoBuildManager>();
    builder->shake = s.placeShake.get();
    builder->plc = loop;
    if (s.autoBuilds) {
        auto* fromTable = buildings->AddComponent<SpawnRuleRandom>();
        fromTable->table = s.buildTable.get();
        fromTable->allSlots = map.tilesObject ? &map.tilesObject->transform() : nullptr;
        fromTable->plc = loop;
        auto* boss = buildings->AddComponent<SpawnRuleBoss>();
        boss->settings = s.loopSettings.get();
        boss->bossBuild = s.bossBuild.get();
        boss->plc = loop;
    }
    auto* spawners = buildings->AddComponent<SpawnerManager>();
    spawners->settings = s.loopSettings.get();
    spawners->dropsPerLoop = s.dropsPerLoop;
    loop->buildChoice = offer;

    auto* items = loopObject->AddComponent<LevelInventoryController>();
    loop->itemChoice = items;
    auto* drops = loopObject->AddComponent<DropManager>();
    drops->dropFrom = &combat->transform();
    if (hero) drops->dropTo = &hero->transform();
    GameObject* dropped = scene.CreateObject("DroppedItem");
    auto* chest = dropped->AddComponent<TokenRenderer>();
    chest->icon = "chest";
    chest->radius = 0.14f;
    chest->baseColor = Color::Rgb(0xFFB02E);
    chest->rimColor = Color::Rgb(0xF2F4F8);
    drops->dropGfx = &dropped->transform();
    drops->animDuration = 0.45f;

    MainRig(s.cameraBlend);
    GameObject* cameras = scene.CreateObject("Cameras");
    VirtualCamera* walk = MakeView(scene, "WalkCam", &cameras->transform(), s.walkViewSize, 1);
    // The walk looks down more steeply than the fight: the whole loop fits the portrait screen larger.
    walk->transform().SetRotation(Quaternion::Euler(s.walkViewPitch, s.viewYaw, 0));
    VirtualCamera* fight = MakeView(scene, "FightCam", &cameras->transform(), s.fightViewSize, 0);
    fight->transform().SetRotation(Quaternion::Euler(s.fightViewPitch, s.viewYaw, 0));
    auto* framing = cameras->AddComponent<WalkViewFraming>();
    framing->view = walk;
    framing->minSize = s.walkViewSize;
    framing->topReserved = s.walkViewTop;
    framing->bottomReserved = s.walkViewBottom;
    framing->map = &mapHolder->map;
    auto* cameraC = cameras->AddComponent<CameraController>();
    cameraC->combatC = combat;
    cameraC->player = hero;
    cameraC->mainCam = walk;
    cameraC->combatCam = fight;
    cameraC->returnDelay = s.fightViewHold;
    auto* formation = cameras->AddComponent<FightFormation>();
    formation->combat = combat;
    formation->view = fight;
    formation->hero = hero;
    formation->settings = s.fightLayout;
    formation->minSize = s.fightViewSize;
    level->mainCam = walk;

    // The pause manager takes its list when it first runs, after everything above exists.
    root->AddComponent<PauseManager>();

    // The end of the level is the win and lose screens' (below), not the chrome's plain panel.
    LevelChrome chrome = BuildLevelChrome(0.42f, false);

    LevelHud hud;
    if (auto* hudSettings = LevelHudSettings::inst()) {
        hud = LevelHudBuilder::Build(*hudSettings, 10);
        loop->playerStatsUI = hud.stats;
        loop->playerAvatar = hud.avatar;
    }
    if (chrome.keys) chrome.keys->speed = hud.speed;
    if (auto* screenSettings = LevelScreensSettings::inst()) {
        LevelScreens screens = LevelScreensBuilder::Build(*screenSettings, &chrome.canvas->transform());
        screens.levelUI->playerStatsUI = hud.stats;
        screens.levelUI->playerAvatar = hud.avatar;
        BuildLevelEnd(scene, *level, *loop, screens);
        if (chrome.keys) {
            // Space: the next level, else the same again, else on; Esc: on to the menu.
            chrome.keys->playButtons = {screens.winNext, screens.winPlayAgain, screens.losePlayAgain,
                                        screens.winContinue, screens.loseContinue};
            chrome.keys->backButtons = {screens.winContinue, screens.loseContinue};
        }
    }
    LevelSceneParts parts;
    parts.level = level;
    parts.loop = loop;
    parts.buildings = buildings;
    parts.offer = offer;
    parts.builder = builder;
    parts.canvas = chrome.canvas;
    parts.map = &mapHolder->map;
    return parts;
}

}  // namespace lw
