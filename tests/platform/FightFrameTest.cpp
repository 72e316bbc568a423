// The fights of a whole level drawn in the real window: once its fighters stand in their places, each
// one's token is drawn on the stand place the fight's formation gave it, its hit-point bar over it, and
// the pixels there are the token's and the bar's own colours, not a building's or anyone else's.
#if LW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "autoplay/AutoPlayer.h"
#include "combat/CombatController.h"
#include "combat/HpBarController.h"
#include "combat/Killable.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TokenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/LevelController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "platform/WindowTestSupport.h"
#include "platform/sdl/SdlPlatform.h"

namespace lw {
namespace {

using test::Near;
using test::PixelImage;
using test::Rgb;
using test::RgbOf;
using test::Show;

constexpr float kCanvasWidth = 1080;

std::string Show(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

Color Lit(Color c, Color emission) {
    return {std::min(1.0f, c.r + emission.r), std::min(1.0f, c.g + emission.g),
            std::min(1.0f, c.b + emission.b), 1};
}

// One fighter as the frame must show it.
struct Fighter {
    AbstractCharacterController* character = nullptr;
    Transform* place = nullptr;  // its stand place in the formation
};

// The window, with its renderer lent to the game; it goes before the game does, as in the program.
struct LentWindow {
    std::unique_ptr<SdlPlatform> platform;
    ~LentWindow() { RenderSystem::SetBackend(nullptr); }
};

// Looks at one fight frame; false once the test has failed (the reasons are in its failures).
bool LookAtTheFrame(SdlPlatform& platform, const std::vector<Fighter>& fighters, int fight) {
    const std::string png = test::TempPng("fight-" + std::to_string(fight));
    RenderSystem::Rebuild();
    std::string error;
    EXPECT_TRUE(platform.Screenshot(png, &error)) << error;
    const PixelImage shot = PixelImage::Load(png);
    EXPECT_GT(shot.w, 0) << "no readable screenshot";
    if (shot.w == 0) return false;
    const float k = shot.w / kCanvasWidth;  // window pixels per canvas pixel (the window is portrait 9:16)
    Camera* cam = Camera::main();
    EXPECT_NE(cam, nullptr);
    if (!cam) return false;
    for (const Fighter& f : fighters) {
        SCOPED_TRACE("fight " + std::to_string(fight) + ", " + f.character->gameObject().name());
        auto* token = f.character->gameObject().GetComponentInChildren<TokenRenderer>();
        auto* bar = f.character->GetComponent<HpBarController>();
        EXPECT_TRUE(token && bar && bar->hpCanvas && bar->hpSliderTop && bar->hpSliderTop->fillRect);
        if (!(token && bar && bar->hpCanvas && bar->hpSliderTop && bar->hpSliderTop->fillRect)) return false;

        // The token stands on its place: the disc's foot is the place's projection.
        const Vector3 place = cam->WorldToScreenPoint(f.place->position());
        const Rect disc = token->lastDiscRect();
        const float r = disc.width / 2;
        const Vector2 centre{disc.x + r, disc.y + disc.height / 2};
        EXPECT_NEAR(centre.x, place.x, 3) << "disc " << Show(disc);
        EXPECT_NEAR(disc.y + disc.height, place.y, 3) << "disc " << Show(disc);

        // Its bar floats just over it, centred on it.
        const Rect barRect = Canvas::PixelRect(*bar->hpCanvas->gameObject().rectTransform());
        EXPECT_NEAR(barRect.x + barRect.width / 2, centre.x, 3) << "bar " << Show(barRect);
        EXPECT_LE(barRect.y + barRect.height, disc.y + 1)
            << "bar " << Show(barRect) << " disc " << Show(disc);
        EXPECT_GE(barRect.y + barRect.height, disc.y - r)
            << "bar " << Show(barRect) << " disc " << Show(disc);

        // The pixels: the disc's own colour between the icon and the rim (left, right, top, bottom), the
        // rim's colour all round, and the bar's fill colour in the middle of what is filled.
        const Rgb base = RgbOf(Lit(token->baseColor, token->emission));
        const Rgb rim = RgbOf(token->rimColor);
        const float border = token->rimWidth / token->radius * r;
        int baseHits = 0, rimHits = 0;
        std::string seen;
        for (int a = 0; a < 4; ++a) {
            const float dx = a == 0 ? -1 : a == 1 ? 1 : 0, dy = a == 2 ? -1 : a == 3 ? 1 : 0;
            const Rgb got = shot.at(k * (centre.x + dx * 0.76f * r), k * (centre.y + dy * 0.76f * r));
            baseHits += Near(got, base, 14) ? 1 : 0;
            seen += Show(got) + " ";
        }
        constexpr int kRimSpots = 12;
        for (int a = 0; a < kRimSpots; ++a) {
            const float angle = 6.2831853f * (a + 0.5f) / kRimSpots, d = r - border / 2;
            const Rgb got =
                shot.at(k * (centre.x + std::cos(angle) * d), k * (centre.y + std::sin(angle) * d));
            rimHits += Near(got, rim, 40) ? 1 : 0;
        }
        EXPECT_GE(baseHits, 3) << "the token's disc " << Show(base) << " at " << Show(disc) << ": " << seen;
        EXPECT_GE(rimHits, 8) << "the token's rim " << Show(rim) << " at " << Show(disc);

        const Rect fill = Canvas::PixelRect(*bar->hpSliderTop->fillRect);
        auto* fillImage = bar->hpSliderTop->fillRect->gameObject().GetComponent<Image>();
        EXPECT_NE(fillImage, nullptr);
        if (fillImage && fill.width >= 4) {
            const Rgb want = RgbOf(fillImage->color);
            const float share =
                shot.Share(k * (fill.x + 2), k * (fill.y + 2), k * (fill.x + fill.width - 2),
                           k * (fill.y + fill.height - 2), [&](Rgb p) { return Near(p, want, 14); });
            EXPECT_GT(share, 0.8f) << "the bar's fill " << Show(want) << " at " << Show(fill);
        }
    }
    // A frame that failed stays for a look.
    if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "the frame: " << png;
        return false;
    }
    std::filesystem::remove(png);
    return true;
}

// The champion's level of this seed: some sixty fights of one to three enemies, many on tiles beside
// buildings and crowds waiting next door, and the boss's fight at the end.
TEST(FightFrame, EveryFighterShowsItsTokenAndBarOnItsPlaceUncovered) {
    LW_UNDER_XVFB();
    GameApp app;
    std::string error;
    AppOptions options;
    options.headless = true;  // the frames run when the test says
    options.seed = 1283682024;
    options.now = "2024-06-01T12:00:00Z";
    options.saveFile = GameApp::DefaultAssetsDir() + "/sim/ChampionSave.save";
    ASSERT_TRUE(app.Boot(options, error)) << error;
    LentWindow window;
    WindowOptions o;  // the phone's portrait 540 x 960
    o.hidden = true;
    o.vsync = false;
    window.platform = SdlPlatform::Create(o, error);
    ASSERT_TRUE(window.platform) << error;

    RenderSystem::SetBackend(&window.platform->renderer());
    app.autoPlayer().SetOn(true);
    Engine& engine = app.engine();
    for (int i = 0; i < 600 && !PlayerLoopController::registered(); ++i) engine.RunFrames(1);
    PlayerLoopController* loop = PlayerLoopController::registered();
    ASSERT_NE(loop, nullptr);

    bool fightOn = false;
    int fights = 0, looked = 0, biggest = 0;
    bool boss = false;
    CombatController::onCombatStart.Add([&] { fightOn = true, ++fights; }, &fights);
    // The listener goes with this test's locals, whichever way the test leaves.
    struct Unsubscribe {
        int* key;
        ~Unsubscribe() { CombatController::onCombatStart.RemoveByKey(key); }
    } unsubscribe{&fights};
    for (int frame = 0; frame < 60 * 900 && LevelController::levelState != LevelState::PostLevel; ++frame) {
        engine.RunFrames(1);
        if (!fightOn) continue;
        fightOn = false;
        CombatController* combat = loop->combatC;
        ASSERT_NE(combat, nullptr);
        std::vector<Fighter> fighters;
        if (!combat->playerPositions.empty())
            fighters.push_back({loop->player, combat->playerPositions[0].get()});
        const auto& enemies = combat->enemies();
        for (size_t i = 0; i < enemies.size() && i < combat->enemyPositions.size(); ++i)
            if (enemies[i]) fighters.push_back({enemies[i].get(), combat->enemyPositions[i].get()});
        ASSERT_GE(fighters.size(), 2u);
        std::vector<Killable*> held;
        for (const Fighter& f : fighters)
            if (f.character->killable)
                held.push_back(f.character->killable), f.character->killable->GodMode();
        // Nobody falls before the look; everyone walks to its place, then the look waits for a moment when
        // no token is out on a lunge (a token at rest stands on its character's feet).
        auto standing = [&] {
            for (const Fighter& f : fighters)
                if ((f.character->transform().position() - f.place->position()).Length() > 0.01f)
                    return false;
            return true;
        };
        auto atRest = [&] {
            for (const Fighter& f : fighters) {
                auto* token = f.character->gameObject().GetComponentInChildren<TokenRenderer>();
                if (token &&
                    (token->transform().position() - f.character->transform().position()).Length() > 0.005f)
                    return false;
            }
            return true;
        };
        for (int i = 0; i < 240 && !standing(); ++i) engine.RunFrames(1);
        engine.RunFrames(30);  // the bars show a little after the fighters arrive
        for (int i = 0; i < 120 && !atRest(); ++i) engine.RunFrames(1);
        EXPECT_TRUE(standing()) << "fight " << fights << ": the fighters reach their places";
        EXPECT_TRUE(atRest()) << "fight " << fights << ": a moment without a lunge";
        const bool ok = LookAtTheFrame(*window.platform, fighters, fights);
        for (Killable* k : held) k->GodMode();
        ++looked;
        biggest = std::max(biggest, static_cast<int>(fighters.size()) - 1);
        boss |= combat->bossBattle();
        if (!ok) break;
    }
    EXPECT_GT(looked, 20) << "fights looked at";
    EXPECT_TRUE(boss) << "the boss's fight is among them";
    EXPECT_GE(biggest, 3) << "a crowded fight is among them";
}

}  // namespace
}  // namespace lw

#endif  // LW_HAS_WINDOW
