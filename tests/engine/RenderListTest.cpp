#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/FloatingText.h"
#include "engine/render/FogRenderer.h"
#include "engine/render/IsoTileRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TokenRenderer.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/headless/HeadlessRenderBackend.h"
#include "support/AllocationCounter.h"
#include "support/UiTestSupport.h"

namespace lw {
namespace {

using Kind = DrawCommand::Kind;

class RenderListTest : public ::testing::Test {
protected:
    RenderListTest() {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->LookAtIso({0, 0, 0});
    }
    IsoTileRenderer* Tile(Vector3 at, Color top) {
        GameObject* go = GameObject::Create("Tile");
        go->transform().SetPosition(at);
        auto* t = go->AddComponent<IsoTileRenderer>();
        t->topColor = top;
        return t;
    }
    // The top-face colour of each tile, in the order drawn (a tile's last triangle is its top face).
    std::vector<Color> TileTopsInOrder() {
        std::vector<Color> out;
        const RenderList& l = RenderSystem::list();
        for (const DrawCommand& c : l.commands())
            if (c.kind == Kind::Triangles) out.push_back(l.vertices(c).back().color);
        return out;
    }
    Engine engine;
    Camera* cam;
    HeadlessRenderBackend backend;
};

TEST_F(RenderListTest, RebuiltAtTheEndOfFramesOnlyWithABackend) {
    Tile({0, 0, 0}, Color::White());
    engine.RunFrames(3);
    EXPECT_EQ(RenderSystem::rebuildCount(), 0u) << "headless frames build nothing";
    EXPECT_TRUE(RenderSystem::list().empty());
    RenderSystem::SetBackend(&backend);
    engine.RunFrames(3);
    EXPECT_EQ(RenderSystem::rebuildCount(), 3u);
    EXPECT_FALSE(RenderSystem::list().empty());
    RenderSystem::SetBackend(nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(RenderSystem::rebuildCount(), 3u);
}

TEST_F(RenderListTest, WorldBackToFrontThenInterfaceInCanvasOrder) {
    const Color far = Color::Rgb(0x111111), mid = Color::Rgb(0x222222), nearC = Color::Rgb(0x333333);
    // Made in a scrambled order; the camera looks along +X+Z, so larger X+Z is further away.
    Tile({0, 0, 0}, mid);
    Tile({-2, 0, -1}, nearC);
    Tile({3, 0, 2}, far);
    GameObject* hero = GameObject::Create("Hero");
    hero->transform().SetPosition({3, 0, 2});  // stands on the far tile
    hero->AddComponent<TokenRenderer>()->icon = "hooded-figure";
    GameObject* number = GameObject::Create("Damage");
    number->transform().SetPosition({10, 0, 10});
    number->AddComponent<FloatingText>()->text = "-12";

    Canvas* top = test::MakeCanvas("Popup", 5);
    test::MakeImageAt(&top->transform(), "PopupPanel", {0, 0, 10, 10})->SetPanelStyle();
    Canvas* hud = test::MakeCanvas("Hud", 0);
    test::MakeImageAt(&hud->transform(), "HudBar", {0, 0, 20, 20})->sprite = "lightning-trio";

    RenderSystem::SetBackend(&backend);
    RenderSystem::Rebuild();
    const RenderList& l = RenderSystem::list();
    EXPECT_EQ(TileTopsInOrder(), (std::vector<Color>{far, mid, nearC}));
    std::vector<Kind> kinds;
    for (const DrawCommand& c : l.commands()) kinds.push_back(c.kind);
    // tiles (ground layer) back to front, then the token (shadow, disc, icon), then the floating text,
    // then the hud canvas (order 0) and the pop-up canvas (order 5)
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Triangles, Kind::Triangles, Kind::Triangles, Kind::Ellipse,
                                        Kind::RoundedRect, Kind::Sprite, Kind::Text, Kind::Sprite,
                                        Kind::RoundedRect}));
    EXPECT_EQ(l.uiBegin(), 7u);
    const DrawCommand& panel = l.commands()[8];
    EXPECT_EQ(panel.radius, 24);
    EXPECT_EQ(panel.borderWidth, 2);
    EXPECT_EQ(panel.borderColor, Color::Rgb(0x3A4670, 0.92f)) << "the rim fades with the panel";
    EXPECT_EQ(backend.SpriteName(l.commands()[7].sprite), "lightning-trio");
    EXPECT_EQ(l.runs(l.commands()[6])[0].text, "-12");
}

TEST_F(RenderListTest, TokensStandOnTheirTileAndFollowTheirOwnSortOrder) {
    IsoTileRenderer* ground = Tile({0, 0, 0}, Color::White());
    ground->lift = -0.5f;  // still rising into place
    GameObject* go = GameObject::Create("Token");
    auto* token = go->AddComponent<TokenRenderer>();
    token->squash = {1.2f, 0.8f};
    RenderSystem::Rebuild();
    Rect disc = token->lastDiscRect();
    float ppu = cam->pixelsPerUnit();
    EXPECT_NEAR(disc.width, 2 * 0.32f * 1.2f * ppu, 1e-3f);
    EXPECT_NEAR(disc.height, 2 * 0.32f * 0.8f * ppu, 1e-3f);
    EXPECT_NEAR(disc.y + disc.height, 960, 1e-3f) << "squashed from its foot";
    const RenderList& l = RenderSystem::list();
    auto verts = l.vertices(l.commands()[0]);
    float lowest = 0;
    for (const DrawVertex& v : verts) lowest = std::max(lowest, v.position.y);
    // A lifted block's top sits 0.5 below its resting place: 0.5 * cos 30 units lower on screen.
    auto top = verts.subspan(verts.size() - 6);
    float topCentreY = (top[0].position.y + top[2].position.y) / 2;
    EXPECT_NEAR(topCentreY, 960 + 0.5f * std::cos(30 * Mathf::Deg2Rad) * ppu, 1e-2f);
    EXPECT_EQ(verts.size(), 18u) << "two side faces and the top";
}

TEST_F(RenderListTest, ATileLeavesOutTheSidesTheTilesInFrontOfItCover) {
    // A 3 x 3 map seen along +X+Z: the sides facing the camera look towards -X and -Z, and they lie under
    // the tops of the tiles at -X, -Z and across the corner, wherever all three stand at the same height.
    IsoTileRenderer* tiles[3][3];
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) tiles[x][z] = Tile({float(x), 0, float(z)}, Color::White());
    auto verticesAt = [&](int x, int z) {
        RenderSystem::Rebuild();
        const RenderList& l = RenderSystem::list();
        const Color top = tiles[x][z]->shadedTop();
        for (const DrawCommand& c : l.commands()) {
            if (c.kind != Kind::Triangles) continue;
            auto v = l.vertices(c);
            // Each tile's top is its last face, at its own projected middle.
            const Vector2 mid = (v[v.size() - 6].position + v[v.size() - 4].position) * 0.5f;
            const Vector3 w = cam->WorldToScreenPoint(tiles[x][z]->topCentre());
            if (std::fabs(mid.x - w.x) < 0.5f && std::fabs(mid.y - w.y) < 0.5f && v.back().color == top)
                return static_cast<int>(v.size());
        }
        return -1;
    };
    RenderSystem::SetBackend(&backend);
    struct Case {
        const char* what;
        int x, z, vertices;
    };
    const Case resting[] = {
        {"the front corner shows both sides", 0, 0, 18},
        {"the front row shows its sides", 2, 0, 18},
        {"covered on both sides and across the corner", 1, 1, 6},
        {"at the back", 2, 2, 6},
    };
    for (const Case& c : resting) EXPECT_EQ(verticesAt(c.x, c.z), c.vertices) << c.what;

    // A tile in front still rising, or fading in, uncovers the sides behind it.
    tiles[0][0]->lift = -0.2f;
    EXPECT_EQ(verticesAt(1, 1), 18) << "the tile across the corner is lower";
    EXPECT_EQ(verticesAt(2, 2), 6);
    tiles[0][0]->lift = 0;
    tiles[1][2]->alpha = 0.5f;
    EXPECT_EQ(verticesAt(2, 2), 18) << "a translucent tile beside it";
    EXPECT_EQ(verticesAt(1, 1), 6);
}

TEST_F(RenderListTest, MasksClipAndBackdropsBlurWhatIsBehind) {
    Canvas* c = test::MakeCanvas();
    Image* view = test::MakeImageAt(&c->transform(), "View", {100, 100, 300, 300});
    view->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    test::MakeImageAt(&view->transform(), "Row", {0, 0, 300, 50});
    Canvas* modal = test::MakeCanvas("Modal", 10);
    GameObject* dim = GameObject::CreateUI("Dim", &modal->transform());
    dim->rectTransform()->Stretch();
    dim->AddComponent<Backdrop>();
    RenderSystem::rendererSettings().features[0]->SetActive(true);
    RenderSystem::Rebuild();
    const RenderList& l = RenderSystem::list();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l.commands()[0].kind, Kind::Backdrop) << "the blur feature, under the interface";
    EXPECT_EQ(l.commands()[0].color.a, 0) << "blurs without dimming";
    EXPECT_EQ(l.uiBegin(), 1u);
    EXPECT_EQ(l.commands()[1].kind, Kind::PushClip) << "the mask graphic itself is hidden";
    EXPECT_EQ(l.commands()[1].rect, (Rect{100, 100, 300, 300}));
    EXPECT_EQ(l.commands()[2].kind, Kind::RoundedRect);
    EXPECT_EQ(l.commands()[3].kind, Kind::PopClip);
    EXPECT_EQ(l.commands()[4].kind, Kind::Backdrop);
    EXPECT_FLOAT_EQ(l.commands()[4].color.a, 0.55f);
    EXPECT_EQ(l.commands()[4].rect, (Rect{0, 0, 1080, 1920}));
}

// A culling mask skips what lies wholly outside it, with everything under it, through plain and scaled
// rectangles alike; what overlaps it is drawn (clipped), an empty holder is looked into, and without the
// flag everything is visited as before.
TEST_F(RenderListTest, ACullingMaskSkipsWhatLiesWhollyOutsideIt) {
    Canvas* c = test::MakeCanvas();
    Image* view = test::MakeImageAt(&c->transform(), "View", {100, 100, 300, 300});
    auto* mask = view->gameObject().AddComponent<Mask>();
    mask->showMaskGraphic = false;
    GameObject* content = test::MakeRectAt(&view->transform(), "Content", {0, 0, 300, 2000});
    struct Row {
        const char* name;
        float y;
        bool drawn;
    } rows[] = {{"In", 10, true}, {"Edge", 280, true}, {"Below", 400, false}, {"Far", 1500, false}};
    std::vector<Image*> images;
    for (const Row& r : rows) {
        Image* row = test::MakeImageAt(&content->transform(), r.name, {0, r.y, 300, 50});
        row->color = Color::Rgb(0x123456);
        test::MakeImageAt(&row->transform(), "Part", {10, 10, 20, 20})->color = Color::Rgb(0x654321);
        images.push_back(row);
    }
    // A scaled row out of view (carried on the canvas, not by local positions) and an empty holder whose
    // child is in view.
    Image* scaled = test::MakeImageAt(&content->transform(), "Scaled", {0, 1000, 300, 50});
    scaled->transform().SetLocalScale({1.3f, 1.3f, 1});
    GameObject* holder = test::MakeRectAt(&content->transform(), "Holder", {0, 900, 0, 0});
    test::MakeImageAt(&holder->transform(), "Held", {0, -800, 40, 40})->color = Color::Rgb(0xABCDEF);
    auto count = [](Color color) {
        int n = 0;
        for (const DrawCommand& d : RenderSystem::list().commands())
            if (d.kind == Kind::RoundedRect && d.color == color) ++n;
        return n;
    };
    RenderSystem::Rebuild();
    const size_t everything = RenderSystem::list().size();
    EXPECT_EQ(count(Color::Rgb(0x123456)), 4) << "without the flag every row is visited";
    mask->cullOutside = true;
    RenderSystem::Rebuild();
    EXPECT_EQ(count(Color::Rgb(0x123456)), 2) << "the rows in and at the edge of the view";
    EXPECT_EQ(count(Color::Rgb(0x654321)), 2) << "their parts with them, the others' parts skipped too";
    EXPECT_EQ(count(Color::Rgb(0xABCDEF)), 1) << "an empty holder is looked into";
    EXPECT_EQ(RenderSystem::list().size(), everything - 5) << "two rows with their parts and the scaled row";
}

// Headless programs switch unseen motion off: an emitter then only keeps time, so a pooled effect is
// still taken back when its particles would have died.
TEST(UnseenParticles, KeepTimeWithoutParticlesUntilTheLongestLifeIsOver) {
    Engine engine;
    struct Restore {
        ~Restore() { RenderSystem::animateUnseen = true; }
    } restore;
    RenderSystem::SetBackend(nullptr);
    RenderSystem::animateUnseen = false;
    GameObject* go = GameObject::Create("Dust");
    auto* dust = go->AddComponent<ParticleEmitter>();
    dust->ApplyPreset(ParticleEmitter::Preset::Dust);
    dust->lifetime = {0.2f, 0.5f};
    dust->Play();
    EXPECT_EQ(dust->particleCount(), 0) << "nothing is simulated one by one";
    engine.RunSeconds(0.45);
    EXPECT_TRUE(dust->isAlive()) << "the longest-lived particle would still be there";
    engine.RunSeconds(0.1);
    EXPECT_FALSE(dust->isAlive());

    // With something drawing, or with unseen motion on, the particles are real.
    RenderSystem::animateUnseen = true;
    dust->Play();
    EXPECT_GT(dust->particleCount(), 0);
}

// An emitter with nothing to move costs no frame work: seen once its particles are gone, unseen while it
// emits without end; it comes back when played again, and an endless stream stopped unseen lives on for
// the longest life.
TEST(RestingParticles, EmittersLeaveTheUpdateListWhileTheyHaveNothingToMove) {
    Engine engine;
    struct Restore {
        ~Restore() { RenderSystem::animateUnseen = true; }
    } restore;
    RenderSystem::SetBackend(nullptr);
    GameObject* go = GameObject::Create("Dust");
    auto* dust = go->AddComponent<ParticleEmitter>();
    dust->ApplyPreset(ParticleEmitter::Preset::Dust);
    dust->Play();
    engine.RunSeconds(0.2);
    EXPECT_EQ(engine.runningComponentCount(), 1);
    engine.RunSeconds(0.6);
    EXPECT_FALSE(dust->isAlive());
    EXPECT_EQ(engine.runningComponentCount(), 0);
    dust->Play();
    engine.RunFrames(1);
    EXPECT_EQ(engine.runningComponentCount(), 1);
    EXPECT_GT(dust->particleCount(), 0) << "the burst moves again";

    RenderSystem::animateUnseen = false;
    GameObject* fire = GameObject::Create("Embers");
    auto* embers = fire->AddComponent<ParticleEmitter>();
    embers->ApplyPreset(ParticleEmitter::Preset::Embers);
    embers->Play();
    engine.RunSeconds(1);
    EXPECT_FALSE(embers->updating());
    EXPECT_TRUE(embers->isAlive());
    embers->Stop();
    engine.RunSeconds(embers->lifetime.y - 0.1f);
    EXPECT_TRUE(embers->isAlive()) << "the last particles would still be in the air";
    engine.RunSeconds(0.2);
    EXPECT_FALSE(embers->isAlive());
}

TEST_F(RenderListTest, ParticlesAndFloatingTextPlayOutDeterministically) {
    auto burst = [](uint32_t seed) {
        Engine inner;
        GameObject* go = GameObject::Create("Dust");
        auto* p = go->AddComponent<ParticleEmitter>();
        p->ApplyPreset(ParticleEmitter::Preset::Dust);
        p->seed = seed;
        p->Play();
        inner.RunFrames(10);
        std::vector<float> xs;
        for (auto& q : p->particles()) xs.push_back(q.position.x);
        return xs;
    };
    EXPECT_EQ(burst(3), burst(3));
    EXPECT_NE(burst(3), burst(4));

    GameObject* go = GameObject::Create("Embers");
    auto* embers = go->AddComponent<ParticleEmitter>();
    embers->ApplyPreset(ParticleEmitter::Preset::Embers);
    embers->maxParticles = 8;
    embers->Play();
    engine.RunSeconds(3);
    EXPECT_TRUE(embers->isEmitting()) << "endless";
    EXPECT_EQ(embers->particleCount(), 8) << "capped";
    embers->Stop();
    engine.RunSeconds(2);
    EXPECT_FALSE(embers->isAlive());

    GameObject* t = GameObject::Create("Number");
    auto* text = t->AddComponent<FloatingText>();
    text->lifetime = 1;
    text->rise = 0.5f;
    text->fadeFrom = 0.5f;
    engine.RunSeconds(0.25);
    EXPECT_NEAR(text->currentRise(), 0.125f, 0.02f);
    EXPECT_EQ(text->currentAlpha(), 1);
    engine.RunSeconds(0.5);
    EXPECT_NEAR(text->currentAlpha(), 0.5f, 0.04f);
    engine.RunSeconds(0.3);
    EXPECT_EQ(text->currentAlpha(), 0);
    text->text = "BLOCKED";
    RenderSystem::Rebuild();
    for (const DrawCommand& c : RenderSystem::list().commands()) EXPECT_NE(c.kind, Kind::Text) << "faded out";
    text->Play();
    RenderSystem::Rebuild();
    EXPECT_EQ(RenderSystem::list().commands().back().kind, Kind::Text);
}

TEST_F(RenderListTest, WorldCanvasesHangAtTheirWorldPositionAfterTheWorld) {
    // A hit-point bar over a character at the origin, 200 x 20 interface units of 0.005 world units each.
    Canvas* bar;
    {
        ActivationBatch batch;
        GameObject* go = GameObject::CreateUI("HpCanvas");
        bar = go->AddComponent<Canvas>();
        bar->renderMode = Canvas::RenderMode::WorldSpace;
        bar->worldUnitsPerPixel = 0.005f;
        go->rectTransform()->SetSizeDelta({200, 20});
        GameObject* fill = GameObject::CreateUI("Fill", &go->transform());
        fill->rectTransform()->Stretch();
        fill->AddComponent<Image>();
    }
    Canvas* hud = test::MakeCanvas("Hud", -5);
    test::MakeImageAt(&hud->transform(), "Top", {0, 0, 1080, 100});
    Tile({0, 0, 0}, Color::White());
    RenderSystem::Rebuild();
    const RenderList& l = RenderSystem::list();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l.commands()[0].kind, Kind::Triangles);
    float k = 0.005f * cam->pixelsPerUnit();  // canvas pixels per interface unit
    EXPECT_TRUE(test::Near(l.commands()[1].rect, Rect{540 - 100 * k, 960 - 10 * k, 200 * k, 20 * k}))
        << l.commands()[1].rect;
    EXPECT_EQ(l.uiBegin(), 2u) << "world canvases belong to the world, before any screen canvas";
    EXPECT_EQ(Input::RaycastUI({540, 960}), &bar->transform().GetChild(0)->gameObject())
        << "and take hits there";
}

TEST_F(RenderListTest, SteadyFramesAllocateNothing) {
    RenderSystem::SetBackend(&backend);
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z) Tile({float(x), 0, float(z)}, Color::White())->decoration = "oak-leaf";
    GameObject* fog = GameObject::Create("Fog");
    fog->AddComponent<FogRenderer>();
    GameObject* hero = GameObject::Create("Hero");
    hero->AddComponent<TokenRenderer>()->icon = "hooded-figure";
    Canvas* c = test::MakeCanvas();
    Text* label = test::MakeRectAt(&c->transform(), "Label", {0, 0, 600, 100})->AddComponent<Text>();
    label->SetText("A long label well past any small-string buffer <color=#5BD96B>+12</color> <b>LOOP 3</b>");
    label->autoSize = true;
    test::MakeImageAt(&c->transform(), "Bar", {0, 200, 600, 40})->type = Image::Type::Filled;
    GameObject* list = test::MakeRectAt(&c->transform(), "List", {0, 300, 600, 600});
    list->AddComponent<VerticalLayoutGroup>()->childControlHeight = true;
    for (int i = 0; i < 4; ++i)
        GameObject::CreateUI("Row", &list->transform())
            ->AddComponent<Text>()
            ->SetText("Another row, long enough to wrap");
    engine.RunFrames(5);  // warm up: pools grow, ids resolve, text is parsed and sized
    long before = test::AllocationCount();
    engine.RunFrames(20);  // layout, rebuild and everything else a frame does
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_GT(RenderSystem::list().size(), 36u);
}

}  // namespace
}  // namespace lw
