/*
 * Assembles a playable run from the options and drives it without a window or through the line
 * protocol. Boot fixes the order: designer data, save store, engine and clock, the static services
 * that point into the store, signals, one set of scenes, then scene 0. The run methods and
 * MakeDriver use the engine, so they need a Boot that succeeded. MakeDriver connects a Driver to
 * the running game with callbacks that look up controllers and save data at each call, so they
 * answer null or an error while there is nothing to read. The destructor takes things down so that
 * whatever refers to the engine or store goes before it.
 */
#include "app/GameApp.h"
#include "platform/headless/HeadlessRenderBackend.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AudioRecording.h"
#include "app/Driver.h"
#include "autoplay/AutoPlayer.h"
#include "combat/CombatController.h"
#include "combat/DropController.h"
#include "combat/Killable.h"
#include "combat/StatsController.h"
#include "content/GameScenes.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/asset/ShippedAssets.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/time/IsoTime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gallery/GalleryMenu.h"
#include "gallery/GalleryMeta.h"
#include "gallery/GalleryScreens.h"
#include "gallery/GalleryTutorial.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "liveops/RemoteConfigManager.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "meta/EnergySettings.h"
#include "meta/MenuChestController.h"
#include "meta/MenuChestSettings.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "powers/PowerUI.h"
#include "save/DateTime.h"
#include "save/SLS.h"
#include "save/SaveDocumentJson.h"
#include "save/SaveLoadSystem.h"
#include "services/AdsHelper.h"
#include "services/AnalyticsHelper.h"
#include "services/AnalyticsService.h"
#include "services/FirebaseABHelper.h"
#include "services/Haptics.h"
#include "services/LocalNotificationService.h"
#include "services/MemoryKeyValueStore.h"
#include "services/RemoteSettingsKeys.h"
#include "services/SimulatedAdNetwork.h"
#include "tutorial/PointerPlacement.h"
#include "tutorial/TutorialEvents.h"
#include "util/Random.h"

namespace lw {

namespace fs = std::filesystem;

namespace {

// A power as the driver tells it: kind, element, rareness, level and its number (damage or percent).
nlohmann::json PowerJson(const PowerSettings* p) {
    // A missing power becomes JSON null, so callers can pass an empty slot straight in.
    if (!p) return nullptr;
    static const char* const kinds[] = {"defence", "target", "area"};
    // The name is picked by the numeric value of TypeId(), so the order of kinds must follow that
    // enum and a new type needs its own entry: value 0 gives "defence", 2 gives "area".
    nlohmann::json out{{"kind", kinds[static_cast<int>(p->TypeId())]},
                       {"element", static_cast<int>(p->element)},
                       {"rareness", p->rareness},
                       {"level", p->level}};
    // The casts decide which number appears. A power of neither class gets neither field, so
    // readers of the answer must not expect both.
    if (const auto* a = dynamic_cast<const AttackSettings*>(p)) out["damage"] = a->damage;
    if (const auto* d = dynamic_cast<const DefenceSettings*>(p)) out["defencePercent"] = d->defencePercent;
    return out;
}

// The product analytics API key is a secret: it comes from the environment, never from the code.
std::string AnalyticsKeyFromEnvironment() {
    // getenv gives null for an unset variable, and a std::string must not be built from null, so
    // an unset key becomes an empty string.
    const char* key = std::getenv("LW_ANALYTICS_KEY");
    return key ? key : "";
}

}  // namespace

// Defined here because the header only forward-declares the classes held by unique_ptr; creating
// and destroying those members needs their full types.
GameApp::GameApp() = default;

GameApp::~GameApp() {
    // The recording and the built-in player were both constructed with a reference to the engine,
    // so they go before engine_.reset(). After a failed Boot some of these pointers are still
    // empty, and resetting an empty one does nothing. The store is a member released after this
    // body, so it still exists while the services and scenes shut down.
    recording_.reset();
    autoPlayer_.reset();
    AnalyticsService::Reset();
    LocalNotificationService::Reset();
    engine_.reset();  // scenes first: the save system writes through the store
    FirebaseABHelper::Reset();
    AnalyticsHelper::Reset();
    // The current database is a raw global pointer to what assets_ owns. It is cleared only if it
    // still points here, so a database that someone else has made current stays in place.
    if (AssetDatabase::Current() == assets_.get()) AssetDatabase::SetCurrent(nullptr);
    // This flag is shared by the whole process and Boot may have switched it off; turning it on
    // again keeps the choice from carrying over to a later GameApp.
    RenderSystem::animateUnseen = true;
}

std::string GameApp::DefaultAssetsDir() {
    return ShippedAssetsDirectory();
}

// Reads options_, so Boot must have filled them in first. A save file alone gives true; a save
// file with a data folder gives false, and the document is then written into that folder's store.
bool GameApp::keepsRealSaveAside() const {
    return !options_.saveFile.empty() && options_.dataDir.empty();
}

bool GameApp::OpenStore(std::string& error) {
    if (keepsRealSaveAside()) {
        store_ = std::make_shared<MemoryKeyValueStore>();
    } else {
        fs::path dir = options_.ResolvedDataDir();
        // With an error_code the call reports failure instead of throwing, so it can become the
        // message below. A folder that already exists is not an error.
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            error = "cannot create the data folder " + dir.string() + ": " + ec.message();
            return false;
        }
        store_ = OpenDeviceStore(dir);
    }
    if (!options_.saveFile.empty()) {
        // A folder opens like a file and reads as nothing, which would start a new game without a word.
        std::error_code ec;
        // A path that does not exist gives false here without throwing, and the open that follows
        // reports it.
        if (fs::is_directory(options_.saveFile, ec)) {
            error = "--save names a folder, not a save document: " + options_.saveFile;
            return false;
        }
        // Binary mode passes the document on byte for byte, without newline translation on
        // platforms that do it.
        std::ifstream in(options_.saveFile, std::ios::binary);
        if (!in) {
            error = "cannot read the save document " + options_.saveFile;
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (in.bad()) {
            error = "cannot read the save document " + options_.saveFile;
            return false;
        }
        // The document goes in under the save system's own key before the engine exists, so it is
        // already in place when the first scene loads.
        if (!store_->SetString(SaveLoadSystem::DataKey, text.str())) {
            error = "cannot store the save document " + options_.saveFile;
            return false;
        }
    }
    return true;
}

bool GameApp::LoadAssets(std::string& error) {
    // The asset types are registered with the new database before the folder is read, so a new
    // kind of designer data belongs in RegisterGameAssetTypes.
    assets_ = std::make_unique<AssetDatabase>();
    RegisterGameAssetTypes(*assets_);
    std::string dir = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
    if (!fs::is_directory(dir)) {
        error = "the designer data folder " + dir + " is missing";
        return false;
    }
    AssetLoadResult result = assets_->LoadDirectory(dir);
    if (!result.ok) {
        error = "the designer data is broken, the game will not start:\n" + result.error;
        return false;
    }
    // Made current only after a complete load, so a missing folder or broken data leaves the
    // global pointer as it was.
    AssetDatabase::SetCurrent(assets_.get());
    return true;
}

bool GameApp::Boot(const AppOptions& options, std::string& error) {
    // A copy is kept because the menu gallery fills in saveFile further down, and the helpers read
    // options_ rather than the argument. The caller's options stay unchanged.
    options_ = options;
    // What the engine measures text and sprites with until a window attaches its renderer.
    RenderSystem::SetFallbackMaker(&HeadlessRenderBackend::Make);
    // Tests whether a seed was given, not its value, so a seed of 0 counts. Seeding before the
    // data and scenes are loaded means random draws made during boot follow the seed too.
    if (options_.seed) Random::InitState(*options_.seed);
    // Loaded before the store is opened, so broken designer data ends the boot before a data
    // folder is created or a save document is stored.
    if (!LoadAssets(error)) return false;
    // The menu's gallery plays on its sample save, in memory.
    if (options_.demo.starts_with("menu") && options_.saveFile.empty())
        options_.saveFile =
            GalleryMenu::SampleSave(options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir);
    // Has to follow the sample save above: saveFile decides both whether the store is in memory
    // and which document goes into it.
    if (!OpenStore(error)) return false;

    engine_ = std::make_unique<Engine>();
    // Without a window nobody sees particles, bobbing and sparkles: they only keep time.
    RenderSystem::animateUnseen = options_.window || !(options_.headless || options_.drive);
    // Without a given time or the driver, manualClock_ stays null and the engine keeps its own
    // clock. Under the driver without a given time, the clock starts at the real time of boot.
    if (!options_.now.empty() || options_.drive) {
        WallTime start = options_.now.empty() ? std::chrono::system_clock::now() : *ParseIso(options_.now);
        manualClock_ = std::make_shared<ManualClock>(start);
        engine_->SetClock(manualClock_);
        // Outside the driver the clock follows the frames; under the driver it moves only when told.
        if (!options_.drive) {
            // The hook holds its own share of the clock, but only a plain pointer to the engine,
            // which the hook is registered with.
            auto clock = manualClock_;
            Engine* engine = engine_.get();
            // Uses the unscaled frame time, so slowing or pausing the game does not slow the wall
            // clock: at time scale 0.5, a frame of 0.02 unscaled seconds moves the clock by 0.02,
            // not 0.01.
            engine_->AddFrameHook(FrameStage::EndFrame, [clock, engine] {
                clock->Advance(std::chrono::duration<double>(engine->time().unscaledDeltaTime));
            });
        }
    }

    // The helper's state is static, so anything left by an earlier run in the same process is
    // cleared before the new configuration.
    FirebaseABHelper::Reset();
    FirebaseABHelper::Config flags;
    flags.flagsUrl = options_.FlagsUrl();
    flags.probeUrl = options_.ProbeUrl();
    flags.store = store_.get();
    FirebaseABHelper::Configure(flags);

    // The services receive a plain pointer to the store and do not share ownership here, which is
    // why the destructor resets them while store_ is still held. The log file is left unset when
    // the real save is kept aside, so such a run names no log in the player's data folder.
    AnalyticsService::Config analytics;
    analytics.store = store_.get();
    if (!keepsRealSaveAside())
        analytics.logFile = fs::path(options_.ResolvedDataDir()) / AnalyticsService::kLogFileName;
    // The takeAnalytics hook in MakeDriver answers from these kept events, so it depends on the
    // drive option being set at boot.
    analytics.keepForDriver = options_.drive;
    AnalyticsService::Configure(analytics);
    AnalyticsHelper::SetStore(store_.get());

    LocalNotificationService::Config notices;
    notices.store = store_.get();
    // Only a game someone plays puts notices on the desktop; headless runs and tests record them.
    if (!options_.headless && !options_.drive)
        notices.desktop = LocalNotificationService::SystemDesktopNotifier();
    LocalNotificationService::Configure(notices);

    // Signals are registered before any scene is loaded, so objects coming up with scene 0 can
    // already rely on them. A class with new signals needs its call in this block.
    GameC::RegisterSignals();
    FirebaseABHelper::RegisterSignals();
    CombatController::RegisterSignals();
    DropController::RegisterSignals();
    PlayerLoopController::RegisterSignals();
    TutorialEvents::RegisterSignals();
    // Exactly one branch registers scenes. For the prefixed demos, the page name starts after the
    // prefix and one separator character: "meta" has 4 characters, so substr(5) turns "meta:shop"
    // into "shop", while "meta" or "meta:" falls back to "map". "screens" has 7, hence the 8
    // there.
    if (options_.demo == "ui")
        RegisterGalleryScenes(engine_->scenes());
    else if (options_.demo == "tutorial")
        RegisterTutorialGallery(engine_->scenes());
    else if (options_.demo.starts_with("meta"))
        RegisterMetaGallery(engine_->scenes(), options_.demo.size() > 5 ? options_.demo.substr(5) : "map");
    else if (options_.demo.starts_with("screens"))
        RegisterScreensGallery(engine_->scenes(),
                               options_.demo.size() > 8 ? options_.demo.substr(8) : "offer");
    else {
        // The values are matched to the config's fields by position, so a change to the order of
        // GameSceneConfig must be repeated here.
        GameSceneConfig config{store_, options_.AnalyticsUrl(), AnalyticsKeyFromEnvironment(),
                               options_.SettingsUrl(), options_.ProbeUrl(), options_.qa};
        // The menu's gallery is the game with a director pressing the page's buttons.
        if (options_.demo.starts_with("menu"))
            config.mainExtra = GalleryMenu::Director(options_.demo.size() > 5 ? options_.demo.substr(5) : "map");
        RegisterGameScenes(engine_->scenes(), config);
    }
    // Switched on before scene 0 loads, so the player is already active when the scene comes up.
    if (options_.autoplay) autoPlayer().SetOn(true);
    if (!options_.recordAudioFile.empty()) {
        // Also started before the scene loads. If it cannot start, it fills in the error and the
        // whole boot fails rather than running without the requested recording.
        recording_ = std::make_unique<AudioRecording>(*engine_, engine_->Service<AudioService>());
        if (!recording_->Start(options_.recordAudioFile, options_.recordFrom, error)) return false;
    }
    // Index 0 refers to the set registered by the branch taken above, so each set has to put its
    // opening scene first.
    if (!engine_->scenes().LoadScene(0)) {
        error = "the main scene could not be built";
        return false;
    }
    return true;
}

void GameApp::Quit() {
    engine_->Quit();
}

int GameApp::RunHeadless(int frames) {
    // The game may quit by itself before the requested number of frames, so the message below
    // prints the engine's own count instead of `frames`.
    engine_->RunFrames(frames);
    Quit();
    std::cerr << "loopwarden: ran " << engine_->time().frameCount << " frames (" << engine_->time().time
              << " s of game time) headless\n";
    if (recording_) {
        // Finished explicitly so that a failed write can be reported and turned into exit code 1;
        // a run without a recording returns 0.
        const bool written = recording_->Finish();
        std::cerr << "loopwarden: " << (written ? "wrote " : "could not finish ") << options_.recordAudioFile
                  << " (" << recording_->secondsWritten() << " s of sound)\n";
        if (!written) return 1;
    }
    return 0;
}

int GameApp::RunDrive() {
    std::unique_ptr<Driver> driver = MakeDriver();
    driver->Serve(std::cin, std::cout);
    // A "quit" command or the game itself may already have quit the engine; the check keeps the
    // quit-time work from being asked for twice. Failed commands show up in their answers, not in
    // the exit code, which is 0 either way.
    if (!engine_->quitRequested()) Quit();  // end of input: quit as the application does
    return 0;
}

std::unique_ptr<Driver> GameApp::MakeDriver(
    std::function<bool(const std::string&, std::string&)> screenshot) {
    // The hooks and commands capture this object, its built-in player and the engine's audio
    // service by reference or pointer, so the Driver must be destroyed before this GameApp.
    Driver::Hooks hooks;
    hooks.screenshot = std::move(screenshot);
    // With no save data loaded the answer is an empty string, not an empty document.
    hooks.saveText = [] {
        SaveLoadData* data = SLS::TryData();
        return data ? SaveDocumentJson::Write(*data) : std::string{};
    };
    hooks.quit = [this] { Quit(); };
    hooks.takeAnalytics = [](size_t& dropped) {
        nlohmann::json events = nlohmann::json::array();
        for (AnalyticsEvent& e : AnalyticsService::TakeRecorded(&dropped)) {
            // Starting from an object makes an event without properties answer {} and not null.
            // Visiting the variant keeps the type of each value, so a number is not turned into
            // text.
            nlohmann::json props = nlohmann::json::object();
            for (const auto& [key, value] : e.props)
                std::visit([&props, &name = key](const auto& v) { props[name] = v; }, value);
            events.push_back({{"backend", ToString(e.backend)}, {"event", e.name}, {"props", props}});
        }
        return events;
    };
    // The local name hides the method, hence `this->`. The call creates the player if Boot did
    // not, without switching it on.
    AutoPlayer& autoPlayer = this->autoPlayer();
    hooks.autoplay = [&autoPlayer](bool on, bool goOn) {
        // Set before switching on, so the player starts with the right end-of-level behaviour.
        autoPlayer.SetGoesOnAfterTheEnd(goOn);
        autoPlayer.SetOn(on);
    };
    // What would have played, for the "sounds" command.
    AudioService& sound = engine_->Service<AudioService>();
    // The service keeps played sounds for the hook below, which takes them out, so each answer
    // holds those since the one before.
    sound.SetRecording(true);
    hooks.takeSounds = [&sound](size_t& dropped) {
        nlohmann::json list = nlohmann::json::array();
        for (const AudioService::Played& p : sound.TakePlayed(&dropped))
            list.push_back({{"frame", p.frame},
                            {"time", p.time},
                            {"name", p.name},
                            {"kind", p.music ? "Music" : SoundKindName(p.kind)},
                            {"heard", p.heard}});
        return list;
    };
    // manualClock_ is null here if the run was booted with neither a given time nor the drive
    // option.
    auto made = std::make_unique<Driver>(*engine_, *store_, manualClock_, hooks);
    Driver& driver = *made;
    driver.AddCommand("notifications", [](const nlohmann::json&) {
        auto notice = [](const ScheduledNotification& n) {
            return nlohmann::json{{"id", n.id},
                                  {"channel", n.channel},
                                  {"title", n.title},
                                  {"text", n.text},
                                  {"fire_at", DateTime::LocalFromWallTime(n.fireTime).ToIsoString()},
                                  {"repeat_s", n.repeatInterval.count()}};
        };
        // Channels and scheduled notices are listed as they stand and can be asked for repeatedly.
        // Shown notices are taken out of the record, so a second command answers only newer ones,
        // and "dropped" counts for that list alone.
        nlohmann::json scheduled = nlohmann::json::array(), shown = nlohmann::json::array(),
                       channels = nlohmann::json::array();
        for (const ScheduledNotification& n : LocalNotificationService::scheduled())
            scheduled.push_back(notice(n));
        size_t dropped = 0;
        for (const ShownNotification& s : LocalNotificationService::TakeShown(&dropped)) {
            nlohmann::json entry = notice(s.notice);
            entry["shown_at"] = DateTime::LocalFromWallTime(s.shownAt).ToIsoString();
            entry["desktop"] = s.onDesktop;
            shown.push_back(entry);
        }
        for (const NotificationChannel& c : LocalNotificationService::channels())
            channels.push_back({{"id", c.id},
                                {"name", c.name},
                                {"description", c.description},
                                {"importance", c.importance}});
        return Driver::WithDropped(
            nlohmann::json{{"channels", channels}, {"scheduled", scheduled}, {"shown", shown}}, dropped);
    });
    driver.AddCommand("remote_settings", [](const nlohmann::json&) {
        RemoteConfigManager* remote = RemoteConfigManager::registered();
        if (!remote) return nlohmann::json{{"error", "no remote settings manager is running"}};
        // Goes through the full table of known keys, so a setting is listed with its origin
        // whether or not a fetch has supplied it.
        nlohmann::json origins = nlohmann::json::object();
        for (const RemoteSettingKey& key : RemoteSettingKeys())
            origins[std::string(key.name)] = ToString(remote->OriginOf(key.name));
        nlohmann::json energy = nullptr;
        if (const EnergySettings* e = EnergySettings::inst())
            energy = {{"maxEnergy", e->maxEnergy},
                      {"energyPerPlay", e->energyPerPlay},
                      {"minutesPerEnergy", e->minutesPerEnergy}};
        return nlohmann::json{{"fetches", remote->fetchCount()},
                              {"fetching", remote->fetching()},
                              {"origins", origins},
                              {"energy", energy}};
    });
    driver.AddCommand("haptics", [](const nlohmann::json&) {
        nlohmann::json played = nlohmann::json::array();
        // Without a haptics object the command still succeeds, with an empty list and nothing
        // dropped, unlike "ads" and "remote_settings", which answer an error when their manager is
        // absent.
        size_t dropped = 0;
        if (Haptics* haptics = Haptics::Current())
            for (const Haptics::Played& p : haptics->TakePlayed(&dropped))
                played.push_back({{"frame", p.frame}, {"type", ToString(p.type)}, {"rumbled", p.rumbled}});
        return Driver::WithDropped(nlohmann::json{{"on", Haptics::HapticsActive()}, {"played", played}},
                                   dropped);
    });
    driver.AddCommand("ads", [](const nlohmann::json&) {
        AdsHelper* ads = AdsHelper::Instance();
        if (!ads) return nlohmann::json{{"error", "no ads helper is running"}};
        // Stays null when there is no network, when the network is not the simulated one, or when
        // no ad is on screen; the cast of a null pointer covers the first case.
        nlohmann::json showing = nullptr;
        if (auto* network = dynamic_cast<SimulatedAdNetwork*>(ads->network.get());
            network && network->showing())
            showing = {{"placement", network->showing()->placement},
                       {"seconds_left", network->showing()->left},
                       {"rewarded", network->showing()->rewarded}};
        // "ready" checks the network pointer first, so without a network it is false instead of a
        // call through null.
        return nlohmann::json{
            {"inited", ads->Inited()},
            {"ready", ads->network && ads->network->IsRewardedAdReady(ads->rewardedAdUnitId)},
            {"retry_attempt", ads->rewardedRetryAttempt},
            {"status", ads->rewardedStatus},
            {"time_scale", Time::timeScale()},
            {"showing", showing}};
    });
    driver.AddStateField("levelState", []() -> nlohmann::json {
        // levelState is static and can be read without a controller; the check answers null
        // instead of a value that belongs to no running level.
        if (!LevelController::registered()) return nullptr;
        return static_cast<int>(LevelController::levelState);
    });
    // Builds a state reader from a function that picks one saved field. The picker is copied into
    // the reader, which outlives this scope, and the save data is looked up at each call. The
    // pickers return `auto&` so the field is read in place, not copied.
    auto stored = [](auto pick) {
        return [pick]() -> nlohmann::json {
            SaveLoadData* data = SLS::TryData();
            if (!data) return nullptr;
            return pick(*data).Value();
        };
    };
    driver.AddStateField("loopCount", []() -> nlohmann::json {
        PlayerLoopController* loop = PlayerLoopController::registered();
        if (!loop) return nullptr;
        return loop->loopCount;
    });
    driver.AddStateField("tileCount", []() -> nlohmann::json {
        PlayerLoopController* loop = PlayerLoopController::registered();
        if (!loop) return nullptr;
        return loop->tileCount;
    });
    driver.AddStateField("heroHp", []() -> nlohmann::json {
        PlayerLoopController* loop = PlayerLoopController::registered();
        // Each link is checked because a command can arrive before the hero is set up or after it
        // is gone. An hp of 0 is therefore a real reading, distinct from null.
        if (!loop || !loop->player || !loop->player->killable) return nullptr;
        return loop->player->killable->hp;
    });
    // The fight under way: how many enemies stand in it, and whether the boss is one of them.
    auto fight = [](auto read) {
        // Requires the Combat state as well as a controller, so data left in the controller
        // between fights is not reported. A count of 0 means a fight is on with no enemies in it;
        // null means no fight.
        return [read]() -> nlohmann::json {
            PlayerLoopController* loop = PlayerLoopController::registered();
            if (!loop || !loop->combatC || loop->playerState() != PlayerState::Combat) return nullptr;
            return read(*loop->combatC);
        };
    };
    driver.AddStateField("fightEnemies", fight([](const CombatController& c) -> nlohmann::json {
                             return static_cast<int>(c.enemies().size());
                         }));
    driver.AddStateField("fightBoss",
                         fight([](const CombatController& c) -> nlohmann::json { return c.bossBattle(); }));
    driver.AddStateField("energy", stored([](SaveLoadData & d) -> auto& { return d.Game.Energy; }));
    driver.AddStateField("coins", stored([](SaveLoadData & d) -> auto& { return d.Game.Coins; }));
    driver.AddStateField("crystals", stored([](SaveLoadData & d) -> auto& { return d.Game.Crystals; }));
    driver.AddStateField("playerLevel", stored([](SaveLoadData & d) -> auto& { return d.Game.PlayerLevel; }));
    // Reads Game.Level, which is a different saved field from the PlayerLevel used just above.
    driver.AddStateField("location", stored([](SaveLoadData & d) -> auto& { return d.Game.Level; }));
    // Whole seconds until the shop's free chest is ready, by the save document and the wall clock.
    driver.AddStateField("chestSecondsLeft", []() -> nlohmann::json {
        SaveLoadData* data = SLS::TryData();
        if (!data) return nullptr;
        const MenuChestSettings* chest = MenuChestSettings::inst();
        // The literal stands in for the cook time only when no chest settings are loaded.
        const double left = MenuChestController::SecondsLeft(data->Game, DateTime::Now(),
                                                             chest ? chest->chestCookTime : 43200.0);
        // Rounded up so that 0 is not answered too early: 0.2 seconds left gives 1.
        return static_cast<long long>(std::ceil(left));
    });
    // The powers the hero fights with in the running level (null outside one).
    driver.AddStateField("heroPowers", []() -> nlohmann::json {
        PlayerLoopController* loop = PlayerLoopController::registered();
        if (!loop || !loop->player || !loop->player->killable || !loop->player->killable->stats)
            return nullptr;
        const Stats& s = loop->player->killable->stats->stats;
        // All three keys are present from the start, so an empty slot reads as null instead of
        // being absent.
        nlohmann::json out{{"defence", PowerJson(s.defence.get())}, {"target", nullptr}, {"area", nullptr}};
        // The attack list itself may be null, and so may its entries. Each attack goes under the
        // key chosen by its area flag; if two share a flag, the later one replaces the earlier.
        if (s.attacks)
            for (const auto& atk : *s.attacks)
                if (atk) out[atk->area ? "area" : "target"] = PowerJson(atk.get());
        return out;
    });
    driver.AddFindField([](GameObject& go, nlohmann::json& answer) {
        // Fields are added only for components the object has, so a missing "text" means no Text
        // component, while an empty one means a Text showing nothing.
        if (auto* text = go.GetComponent<Text>()) answer["text"] = text->text();
        if (auto* card = go.GetComponent<PowerUI>()) answer["power"] = PowerJson(card->power.get());
        if (auto* selectable = go.GetComponent<Selectable>())
            answer["interactable"] = selectable->IsInteractable();
        // Where an interface element is on the window, and the point its pivot names (a pointer's tip).
        if (RectTransform* rt = go.rectTransform(); rt && Canvas::Of(go)) {
            // Both corners are converted to window coordinates and the size is taken from their
            // difference, so any canvas scaling is included: corners at (100, 50) and (300, 110)
            // answer [100, 50, 200, 60].
            const Rect r = Canvas::PixelRect(*rt);
            const Vector2 a = Screen::CanvasToScreen(r.Min()), b = Screen::CanvasToScreen(r.Max());
            answer["rect"] = {a.x, a.y, b.x - a.x, b.y - a.y};
            const Vector2 p = Screen::CanvasToScreen(PointerPlacement::PivotPoint(*rt));
            answer["pivot"] = {p.x, p.y};
        }
    });
    return made;
}

AutoPlayer& GameApp::autoPlayer() {
    // Boot and MakeDriver share this one instance, so switching it from the driver affects the
    // same player that the autoplay option turned on. It needs the engine, so Boot must have
    // created that first.
    if (!autoPlayer_) autoPlayer_ = std::make_unique<AutoPlayer>(*engine_);
    return *autoPlayer_;
}

}  // namespace lw
