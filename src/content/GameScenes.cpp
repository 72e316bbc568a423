/*
 * Lists the asset types the game loads, registers its scenes, and assembles the main and menu
 * scenes. RegisterGameScenes reads the level provider from the loaded settings, so the types and
 * then the assets have to be in place before it. It only stores builder functions; BuildMain,
 * BuildMenu and the level builders run later, when the scene manager asks for a scene. The
 * builders copy settings assets into components or point components at them, and where a settings
 * asset is absent the component keeps its defaults or the part is left out.
 */
#include "content/GameScenes.h"

#include <set>
#include <string>

#include "build/AffectionRadius.h"
#include "build/BuildInfo.h"
#include "build/BuildManagerSettings.h"
#include "build/BuildPrefab.h"
#include "build/BuildTable.h"
#include "build/EffectSettings.h"
#include "build/SpawnSettings.h"
#include "build/SpawnerSettings.h"
#include "combat/CombatSettings.h"
#include "combat/StatsSettings.h"
#include "content/AdPanel.h"
#include "content/BuildingLookSettings.h"
#include "content/CharacterPrefabSettings.h"
#include "content/CharacterPresentation.h"
#include "content/GameInterface.h"
#include "content/GameSounds.h"
#include "content/LevelScene.h"
#include "content/LevelSceneSettings.h"
#include "content/LevelScreensSettings.h"
#include "content/MapTileSet.h"
#include "content/MenuInterface.h"
#include "content/MenuSettings.h"
#include "content/MenuTutorialSettings.h"
#include "content/MenuTutorials.h"
#include "content/NotificationBanner.h"
#include "content/QAConsolePanel.h"
#include "content/SoundCueSettings.h"
#include "content/TutorialLevel.h"
#include "content/TutorialLevelSettings.h"
#include "content/UiBuilder.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/audio/SoundMixSettings.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/GameControllerSettings.h"
#include "game/InputController.h"
#include "game/LevelControllerGlobalSettings.h"
#include "game/LevelProviderManual.h"
#include "game/LoadingScreenController.h"
#include "game/LoadingScreenSettings.h"
#include "game/MenuController.h"
#include "game/QAConsoleSettings.h"
#include "liveops/AdsSettings.h"
#include "liveops/AmplitudeHelper.h"
#include "liveops/NotificationsController.h"
#include "liveops/RemoteConfigManager.h"
#include "liveops/RemoteConfigSettings.h"
#include "map/MapDraft.h"
#include "map/MovementSettings.h"
#include "map/PlayerLoopSettings.h"
#include "meta/EnergySettings.h"
#include "meta/LevelChestSettings.h"
#include "meta/LocationSettings.h"
#include "meta/MenuChestSettings.h"
#include "meta/PlayerLevelSettings.h"
#include "powers/AttackGenerator.h"
#include "powers/LootGenerator.h"
#include "powers/PlayerSettings.h"
#include "powers/PowerMultiplayers.h"
#include "powers/PowerUpgradeSettings.h"
#include "save/SaveLoadSystem.h"
#include "ui/UnsavedProgressUI.h"
#include "save/SaveSystemSettings.h"

namespace lw {

// Ties each type to the name the database knows it by. The compiler does not check the string
// against the class, so a renamed or new asset type needs its line here changed or added by hand.
void RegisterGameAssetTypes(AssetDatabase& db) {
    db.RegisterType<LevelProviderManual>("LevelProviderManual");
    db.RegisterType<GameControllerSettings>("GameControllerSettings");
    db.RegisterType<LevelControllerGlobalSettings>("LevelControllerGlobalSettings");
    db.RegisterType<TutorialLevelSettings>("TutorialLevelSettings");
    db.RegisterType<LoadingScreenSettings>("LoadingScreenSettings");
    db.RegisterType<SaveSystemSettings>("SaveSystemSettings");
    db.RegisterType<MenuTutorialSettings>("MenuTutorialSettings");
    db.RegisterType<MapDraft>("MapDraft");
    db.RegisterType<MapTileSet>("MapTileSet");
    db.RegisterType<MovementSettings>("MovementSettings");
    db.RegisterType<PlayerLoopSettings>("PlayerLoopSettings");
    db.RegisterType<AffectionRadius>("AffectionRadius");
    db.RegisterType<SpawnSettings>("SpawnSettings");
    db.RegisterType<SpawnerSettings>("SpawnerSettings");
    db.RegisterType<EffectSettings>("EffectSettings");
    db.RegisterType<BuildInfo>("BuildInfo");
    db.RegisterType<BuildPrefab>("BuildPrefab");
    db.RegisterType<BuildTable>("BuildTable");
    db.RegisterType<BuildManagerSettings>("BuildManagerSettings");
    db.RegisterType<AttackSettings>("AttackSettings");
    db.RegisterType<DefenceSettings>("DefenceSettings");
    db.RegisterType<StatsSettings>("StatsSettings");
    db.RegisterType<CombatSettings>("CombatSettings");
    db.RegisterType<PowerMultiplayers>("PowerMultiplayers");
    db.RegisterType<AttackGenerator>("AttackGenerator");
    db.RegisterType<LootGenerator>("LootGenerator");
    db.RegisterType<PowerUpgradeSettings>("PowerUpgradeSettings");
    db.RegisterType<PlayerSettings>("PlayerSettings");
    db.RegisterType<CharacterPrefabSettings>("CharacterPrefabSettings");
    db.RegisterType<LevelSceneSettings>("LevelSceneSettings");
    db.RegisterType<LevelScreensSettings>("LevelScreensSettings");
    db.RegisterType<BuildingLookSettings>("BuildingLookSettings");
    db.RegisterType<EnergySettings>("EnergySettings");
    db.RegisterType<LevelChestSettings>("LevelChestSettings");
    db.RegisterType<LocationSettings>("LocationSettings");
    db.RegisterType<MenuChestSettings>("MenuChestSettings");
    db.RegisterType<PlayerLevelSettings>("PlayerLevelSettings");
    db.RegisterType<MenuSettings>("MenuSettings");
    db.RegisterType<RemoteConfigSettings>("RemoteConfigSettings");
    db.RegisterType<AdsSettings>("AdsSettings");
    // The character presentation registers its own asset types, which is why they are not in this
    // list.
    CharacterPresentation::RegisterAssetTypes(db);
    db.RegisterType<SoundEffect>("SoundEffect");
    db.RegisterType<MusicTrack>("MusicTrack");
    db.RegisterType<SoundMixSettings>("SoundMixSettings");
    db.RegisterType<SoundCueSettings>("SoundCueSettings");
    db.RegisterType<QAConsoleSettings>("QAConsoleSettings");
}

namespace {

// The remote settings land in the shared settings assets; every variant of an enemy kind is named after it
// ("StatsWitch", "StatsWitchElder", ...).
void BuildRemoteConfig(GameObject& core, const GameSceneConfig& config) {
    auto* remote = core.AddComponent<RemoteConfigManager>();
    remote->source.settingsUrl = config.settingsUrl;
    remote->source.probeUrl = config.probeUrl;
    // A plain pointer: ownership stays with the shared_ptr in the config, of which the registered
    // scene builder keeps a copy.
    remote->source.store = config.store.get();
    if (const RemoteConfigSettings* settings = RemoteConfigSettings::inst())
        remote->refetchSeconds = settings->refetchSeconds;
    AssetDatabase* db = AssetDatabase::Current();
    // The source's addresses and store are set by now; without a database just the targets below
    // stay unset.
    if (!db) return;
    remote->energySettings = EnergySettings::inst();
    remote->chestRewardController = LevelChestSettings::inst();
    // Taking the first one is enough where a type is looked up without a name. The stats below
    // share one type, so they have to be told apart by asset name.
    remote->powerUpgradeSettings = db->FindFirst<PowerUpgradeSettings>();
    remote->playerLoopSettings = PlayerLoopSettings::inst();
    remote->lootGenerator = LootGenerator::inst();
    remote->effectSettingsHeal = db->Find<EffectSettings>("EffectSettingsHeal");
    remote->playerStats = db->Find<StatsSettings>("StatsPlayer");
    remote->slimeStats = db->Find<StatsSettings>("StatsSlime");
    remote->bossStats = db->Find<StatsSettings>("StatsBoss");
    // Pairs a name prefix with the address of the component's own list, so the loop below fills
    // the component directly.
    const std::pair<const char*, std::vector<StatsSettings*>*> kinds[] = {
        {"StatsWitch", &remote->witchStats},
        {"StatsGolem", &remote->golemStats},
        {"StatsGoblin", &remote->goblinStats},
        {"StatsBandit", &remote->banditStats},
        {"StatsSkeleton", &remote->skeletonStats}};
    // No prefix here begins another, so an asset joins one list at most: "StatsWitchElder" goes to
    // witchStats, while "StatsPlayer", "StatsSlime" and "StatsBoss" match none and are reached
    // through their own fields.
    for (StatsSettings* stats : db->All<StatsSettings>())
        for (const auto& [prefix, list] : kinds)
            if (stats->name.starts_with(prefix)) list->push_back(stats);
}

// Puts the run-wide components on one GameC object, then adds the camera, the loading cover, the
// game interface, the unsaved-progress band and the QA console. The canvas orders settle what
// covers what: interface 15, pause 40, loading 1000, unsaved progress 1100.
void BuildMain(Scene& scene, const GameSceneConfig& config) {
    using namespace UiBuilder;
    GameObject* core = scene.CreateObject("GameC");
    // Added ahead of GameSounds, whose Start asks SLS for the save data and skips its sound,
    // vibration and energy listeners when there is none.
    auto* save = core->AddComponent<SaveLoadSystem>(config.store);
    if (auto* saveSettings = SaveSystemSettings::inst()) save->saveDelay = saveSettings->saveDelay;
    auto* game = core->AddComponent<GameC>();
    core->AddComponent<GameSounds>();
    auto* amplitude = core->AddComponent<AmplitudeHelper>();
    amplitude->serverUrl = config.analyticsUrl;
    amplitude->key = config.analyticsKey;
    BuildRemoteConfig(*core, config);
    AdPanelBuilder::Build(*core, config.probeUrl);
    core->AddComponent<Notifications::Modules::NotificationsController>()->settings = EnergySettings::inst();
    NotificationBannerBuilder::Build();
    if (auto* settings = GameControllerSettings::inst()) {
        // The settings asset goes on owning the provider; GameC just points at it.
        game->levelProvider = settings->levelProvider.get();
        game->activeScene = settings->activeScene;
        game->firstLvlOnce = settings->firstLvlOnce;
        game->firstLvlAmount = settings->firstLvlAmount;
        game->restartsTilHint = settings->restartsTilHint;
    }
    // Writes into the shared provider asset itself, so whoever else reads levelsCount from it gets
    // the same number. The count comes from the provider's scenes, not from a figure kept by hand.
    if (game->levelProvider) game->levelProvider->levelsCount = game->levelProvider->SceneCount();

    GameObject* cam = scene.CreateObject("MainCamera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();

    // Far above the pause screen's 40, so the cover hides the whole interface while scenes change.
    Canvas* loading = MakeCanvas("Loading", 1000);
    GameObject* cover = GameObject::CreateUI("Cover", &loading->transform());
    Stretch(cover);
    auto* image = cover->AddComponent<Image>();
    image->color = Palette::kBackground;
    auto* screen = loading->gameObject().AddComponent<LoadingScreenController>();
    screen->bgImage = image;
    if (auto* timing = LoadingScreenSettings::inst()) {
        screen->animateBgColor = timing->animateBgColor;
        screen->fadeOnGameStart = timing->fadeOnGameStart;
        screen->fadeInTime = timing->fadeInTime;
    }
    screen->fadeOutColor = Palette::kBackground;
    // The same red, green and blue as fadeOutColor with alpha 0. As only the alpha differs, a fade
    // between the two does not drift through another tint, as it would towards a transparent
    // black.
    screen->fadeInColor = Color{Palette::kBackground.r, Palette::kBackground.g, Palette::kBackground.b, 0};

    // The returned pointers are not needed here, since the objects already belong to the scene.
    // Without menu settings there is no game interface at all.
    if (const MenuSettings* menu = MenuSettings::inst()) BuildGameInterface(*menu);

    // Above everything, the loading cover included: a player must see it whatever is on screen.
    Canvas* unsaved = MakeCanvas("UnsavedProgress", 1100);
    Image* band = Box("Band", &unsaved->transform(), Palette::kNegative, 18);
    Place(&band->gameObject(), {0.5f, 1.0f}, {1000, 110}, {0, -430}, {0.5f, 1.0f});  // below the top bars
    const GameControllerSettings* gameSettings = GameControllerSettings::inst();
    // Without the settings asset the band is still built, with an empty text.
    Text* text = Label("Text", &band->transform(), gameSettings ? gameSettings->unsavedProgressText : "",
                       FontSize::kSmall, true);
    text->alignment = TextAlign::Center;
    Stretch(&text->gameObject(), 16);
    band->gameObject().SetActive(false);
    // The component sits on the canvas and not on the band, so it stays active to show the band
    // again after the band has been switched off.
    unsaved->gameObject().AddComponent<UnsavedProgressUI>()->band = &band->gameObject();

    BuildQAConsole(scene, config.qa);
    // Runs last, so the extra builder finds the finished main scene. The test matters because
    // calling an empty std::function throws.
    if (config.mainExtra) config.mainExtra(scene);
}

void BuildMenu(Scene& scene) {
    // The menu first: the controller's hooks on the menu's load then run after the menu's own.
    const MenuSettings* settings = MenuSettings::inst();
    // Without settings the menu is an empty MenuInterface, and the controller is still created and
    // bound to it. BindMenuController therefore has to accept unset parts.
    MenuInterface menu = settings ? BuildMenuInterface(*settings) : MenuInterface{};
    auto* controller = scene.CreateObject("MenuController")->AddComponent<MenuController>();
    BindMenuController(*controller, menu);
    // Last, so that the tutorials look at the menu after it has loaded its powers and shown its tab.
    if (const MenuTutorialSettings* tutorials = MenuTutorialSettings::inst(); tutorials && settings)
        BuildMenuTutorials(menu, *tutorials);
}

}  // namespace

// Build indices are handed out in order: main 0, menu 1, and the levels from 2 on, in the order
// the provider's lists name them.
void RegisterGameScenes(SceneManager& scenes, const GameSceneConfig& config) {
    // The config is captured by value because the builder runs after this function has returned,
    // when the caller's reference may be gone. The copy shares the store through its shared_ptr.
    scenes.Register(0, "Main", [config](Scene& s) { BuildMain(s, config); });
    auto* settings = GameControllerSettings::inst();
    LevelProviderManual* provider = settings ? settings->levelProvider.get() : nullptr;
    // Without a provider the main scene is the only one registered.
    if (!provider) return;
    int index = 1;
    scenes.Register(index++, provider->menuScene, [](Scene& s) { BuildMenu(s); });
    // Starts with the menu's name, so a list that also names the menu scene does not register it
    // twice.
    std::set<std::string> seen{provider->menuScene};
    // Every scene the provider names is a location's level or a tutorial level.
    auto find = [](auto* type, const std::string& name) -> decltype(type) {
        // The pointer argument carries nothing but the type to search for; callers pass a null
        // pointer and it is never dereferenced. The result is the first asset of that type whose
        // scene has the given name, or null.
        AssetDatabase* db = AssetDatabase::Current();
        if (!db) return nullptr;
        for (auto* candidate : db->All<std::remove_pointer_t<decltype(type)>>())
            if (candidate->scene == name) return candidate;
        return nullptr;
    };
    // The order of the lists decides the build indices, tutorials before locations. With
    // tutorialScenes {A, B} and sceneFields {B, C}, A gets 2, B gets 3 and C gets 4: the second B
    // is skipped and uses up no index. Moving a list here renumbers the scenes after it.
    for (const auto* list :
         {&provider->tutorialScenes, &provider->tutorialFingerScenes, &provider->tutorialAutoScenes,
          &provider->tutorialType2Scenes, &provider->tutorialType2FingerScenes,
          &provider->tutorialType2AutoScenes, &provider->sceneFields, &provider->sceneFieldsGen}) {
        for (const std::string& name : *list) {
            // insert reports false in second when the name is already in the set.
            if (!seen.insert(name).second) continue;
            // A level asset wins if a tutorial asset describes the same scene. The builder
            // captures the asset's pointer and reads it when the scene is built, so the asset has
            // to stay loaded until then. A name that neither kind describes is logged once and
            // takes no index, which keeps the numbering without gaps.
            if (const auto* level = find(static_cast<LevelSceneSettings*>(nullptr), name))
                scenes.Register(index++, name, [level](Scene& s) { BuildLevelScene(s, *level); });
            else if (const auto* tutorial = find(static_cast<TutorialLevelSettings*>(nullptr), name))
                scenes.Register(index++, name, [tutorial](Scene& s) { BuildTutorialLevel(s, *tutorial); });
            else
                Log::Error("the level provider names the scene \"" + name + "\", which no level describes");
        }
    }
}

}  // namespace lw
