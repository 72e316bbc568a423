// What a player sees of a level, checked on the real level scenes: the walking view fills the screen
// under the hero panel on every map, and every fight shows each of its fighters whole, its token and its
// bar clear of every other, under the panel, with no building in front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "autoplay/AutoPlayer.h"
#include "combat/CombatController.h"
#include "combat/HpBarController.h"
#include "combat/Killable.h"
#include "content/LevelSceneSettings.h"
#include "content/MapTileSet.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/IsoTileRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StructureRenderer.h"
#include "engine/render/TokenRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "save/SLS.h"
#include "sim/Simulator.h"

namespace lw {
namespace {

constexpr float kW = 1080, kH = 1920;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Show(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

// A game booted headless from a save, ready to load a location's level.
struct Game {
    GameApp app;
    bool Boot(const std::string& save, unsigned seed) {
        AppOptions options;
        options.headless = true;
        options.seed = seed;
        options.now = "2024-06-01T12:00:00Z";
        options.saveFile = save;
        std::string error;
        const bool ok = app.Boot(options, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Plays from the menu into the location's level and waits until the level runs.
    bool EnterLevel(int location) {
        for (int i = 0; i < 600 && !GameC::registered(); ++i) app.engine().RunFrames(1);
        app.engine().RunFrames(30);
        SLS::Data().Game.Level.SetValue(location);
        GameC::inst()->LoadLevel();
        for (int i = 0; i < 600 && !PlayerLoopController::registered(); ++i) app.engine().RunFrames(1);
        return PlayerLoopController::registered() != nullptr;
    }
};

const LevelSceneSettings* LevelOf(const std::string& scene) {
    for (LevelSceneSettings* l : AssetDatabase::Current()->All<LevelSceneSettings>())
        if (l->scene == scene) return l;
    return nullptr;
}

struct DraftCase {
    const char* scene;
    int location;
    int draft;
};

class WalkViewTest : public ::testing::TestWithParam<DraftCase> {};

// The map fills the screen's width and the band under the hero panel without an empty third, whole,
// with the hero in it.
TEST_P(WalkViewTest, TheMapFillsTheScreenUnderTheHeroPanel) {
    const DraftCase c = GetParam();
    Game game;
    ASSERT_TRUE(game.Boot(Simulator::DefaultSaveFile(GameApp::DefaultAssetsDir()), 3));
    const LevelSceneSettings* level = LevelOf(c.scene);
    ASSERT_NE(level, nullptr);
    MapTileSet* tiles = level->tileSet.get();
    ASSERT_LT(c.draft, static_cast<int>(tiles->drafts.size()));
    tiles->draftIndex = c.draft;
    ASSERT_TRUE(game.EnterLevel(c.location));
    game.app.engine().RunFrames(5);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    int count = 0;
    for (WorldRenderer* r : ComponentRegistry<WorldRenderer>::items()) {
        auto* tile = dynamic_cast<IsoTileRenderer*>(r);
        if (!tile || tile->height < 0.05f) continue;  // highlights are thin slabs
        ++count;
        const Vector3 top = tile->topCentre();
        const float h = tile->size / 2;
        for (Vector3 k : {Vector3{-h, 0, -h}, Vector3{h, 0, -h}, Vector3{h, 0, h}, Vector3{-h, 0, h},
                          Vector3{-h, -tile->height, -h}, Vector3{h, -tile->height, h},
                          Vector3{h, -tile->height, -h}, Vector3{-h, -tile->height, h}}) {
            const Vector3 p = cam->WorldToScreenPoint(top + k);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    ASSERT_GT(count, 40) << "the map's tiles";
    const float panelBottom = level->walkViewTop * kH;
    SCOPED_TRACE("map from (" + std::to_string(x0) + "," + std::to_string(y0) + ") to (" +
                 std::to_string(x1) + "," + std::to_string(y1) + ")");
    EXPECT_GE(x0, 0);
    EXPECT_LE(x1, kW);
    EXPECT_GE(x1 - x0, 0.88f * kW) << "the map spans the screen's width";
    EXPECT_GE(y0, panelBottom - 1) << "below the hero panel and the loop counter";
    EXPECT_LE(y1, kH);
    EXPECT_GE((y1 - y0) / (kH - panelBottom), 0.67f) << "no empty third under the map";
    const Vector3 hero =
        cam->WorldToScreenPoint(PlayerLoopController::registered()->player->transform().position());
    EXPECT_TRUE(hero.x > x0 && hero.x < x1 && hero.y > y0 && hero.y < y1) << "the hero is in view";
}

INSTANTIATE_TEST_SUITE_P(EveryDraft, WalkViewTest,
                         ::testing::Values(DraftCase{"VerdantVale", 0, 0}, DraftCase{"VerdantVale", 0, 1},
                                           DraftCase{"VerdantVale", 0, 2}, DraftCase{"VerdantVale", 0, 3},
                                           DraftCase{"AshenReach", 1, 0}, DraftCase{"AshenReach", 1, 1},
                                           DraftCase{"AshenReach", 1, 2}, DraftCase{"AshenReach", 1, 3}),
                         [](const auto& info) {
                             return std::string(info.param.scene) + std::to_string(info.param.draft);
                         });

struct FightCase {
    const char* save;
    unsigned seed;
    bool boss;  // the level reaches the boss
    int crowd;  // and a fight with at least this many enemies
};

class FightViewTest : public ::testing::TestWithParam<FightCase> {};

// Each fight of whole levels, looked at once its enemies stand in their places: every fighter's token
// and bar are on screen under the hero panel, none covers another's, and every building is drawn before
// (under) every fighter.
TEST_P(FightViewTest, EveryFightShowsEachFighterUncovered) {
    const FightCase c = GetParam();
    Game game;
    ASSERT_TRUE(game.Boot(GameApp::DefaultAssetsDir() + "/sim/" + c.save, c.seed));
    game.app.autoPlayer().SetOn(true);  // as the simulator plays it: from the menu's play on
    for (int i = 0; i < 600 && !PlayerLoopController::registered(); ++i) game.app.engine().RunFrames(1);
    PlayerLoopController* loop = PlayerLoopController::registered();
    ASSERT_NE(loop, nullptr);
    const LevelSceneSettings* level = LevelOf("VerdantVale");
    const float panelBottom = level->fightLayout.viewTop * kH;
    int fights = 0, looked = 0, biggest = 0;
    bool boss = false;
    bool fightOn = false;
    CombatController::onCombatStart.Add([&] { fightOn = true, ++fights; }, &fights);
    for (int frame = 0; frame < 60 * 900 && LevelController::levelState != LevelState::PostLevel; ++frame) {
        game.app.engine().RunFrames(1);
        if (!fightOn) continue;
        fightOn = false;
        CombatController* combat = loop->combatC;
        // Nobody may fall before the look (a strong hero fells the boss with its first blow).
        std::vector<Killable*> held;
        for (const auto& e : combat->enemies())
            if (e && e->killable) held.push_back(e->killable), e->killable->GodMode();
        loop->player->killable->GodMode();
        game.app.engine().RunFrames(50);  // the enemies step into their places
        std::vector<AbstractCharacterController*> fighters{loop->player};
        for (const auto& e : combat->enemies())
            if (e) fighters.push_back(e.get());
        const auto letGo = [&] {
            for (Killable* k : held) k->GodMode();
            loop->player->killable->GodMode();
        };
        ++looked;
        biggest = std::max(biggest, static_cast<int>(fighters.size()) - 1);
        ASSERT_GE(fighters.size(), 2u);
        boss |= combat->bossBattle();
        RenderSystem::Rebuild();
        std::vector<Rect> shown;
        for (AbstractCharacterController* f : fighters) {
            auto* token = f->gameObject().GetComponentInChildren<TokenRenderer>();
            auto* bar = f->GetComponent<HpBarController>();
            if (!(token && bar && bar->hpCanvas)) letGo();
            ASSERT_TRUE(token && bar && bar->hpCanvas);
            ASSERT_TRUE(bar->hpCanvas->gameObject().activeInHierarchy()) << "every fighter shows its bar";
            const Rect disc = token->lastDiscRect();
            const Rect barRect = Canvas::PixelRect(*bar->hpCanvas->gameObject().rectTransform());
            for (const Rect& r : {disc, barRect}) {
                EXPECT_GE(r.x, 0) << Show(r);
                EXPECT_LE(r.x + r.width, kW) << Show(r);
                EXPECT_GE(r.y, panelBottom) << "under the hero panel " << Show(r);
                EXPECT_LE(r.y + r.height, kH) << Show(r);
            }
            shown.push_back(disc);
            shown.push_back(barRect);
        }
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 2 - a % 2; b < shown.size(); ++b)
                EXPECT_FALSE(Overlap(shown[a], shown[b]))
                    << "fight " << fights << ": " << Show(shown[a]) << " and " << Show(shown[b]);
        // Buildings are drawn with the ground, before anything standing on it.
        for (WorldRenderer* r : ComponentRegistry<WorldRenderer>::items()) {
            if (!dynamic_cast<StructureRenderer*>(r)) continue;
            for (AbstractCharacterController* f : fighters)
                EXPECT_LT(r->sortingLayer,
                          f->gameObject().GetComponentInChildren<TokenRenderer>()->sortingLayer);
        }
        letGo();
        if (::testing::Test::HasFailure()) break;
    }
    CombatController::onCombatStart.RemoveByKey(&fights);
    EXPECT_GT(looked, 5) << "fights looked at";
    RecordProperty("biggest_fight", biggest);
    if (c.boss) EXPECT_TRUE(boss) << "the boss fight is among them";
    EXPECT_GE(biggest, c.crowd) << "a crowded fight is among them";
}

INSTANTIATE_TEST_SUITE_P(Levels, FightViewTest,
                         ::testing::Values(FightCase{"StarterSave.save", 7, false, 3},
                                           FightCase{"VeteranSave.save", 340815906, false, 3},
                                           FightCase{"ChampionSave.save", 1283682024, true, 3}),
                         [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace lw
