// The gallery's sample map: a 9 x 7 block of Verdant Vale tiles around a closed road loop, with the hero,
// a few enemies and a building as tokens, damage numbers, a dust burst and fog over a hidden corner,
// seen by the game's camera rig and framed into the top of the canvas.

#include <cmath>
#include <string>

#include "combat/CameraShake.h"
#include "content/UiBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/FloatingText.h"
#include "engine/render/FogRenderer.h"
#include "engine/render/IsoTileRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TokenRenderer.h"
#include "gallery/GalleryEffects.h"
#include "gallery/GalleryLayout.h"
#include "gallery/GalleryScene.h"

namespace lw::Gallery {

namespace {

using namespace GalleryLayout;

// The looks of the Verdant Vale tile set (assets/map/VerdantValeTileSet.json), as a sample.
struct Look {
    const char* name;
    Color top;
    Color side;
    float height;
    int variant;
    const char* decoration;
    float decorationScale;
};
constexpr float kTileSize = 0.96f;
const Look kStart{"Fireplace", Color::Rgb(0xC9A46C), Color::Rgb(0x6D4C32), 0.24f, 0, "campfire", 0.6f};
const Look kRoad{"Road", Color::Rgb(0xB08A5A), Color::Rgb(0x6D4C32), 0.22f, 0, "", 0};
const Look kRoadWorn{"Road", Color::Rgb(0xB08A5A), Color::Rgb(0x6D4C32), 0.22f, 2, "", 0};
const Look kMeadow{"Meadow", Color::Rgb(0x7CB342), Color::Rgb(0x5D4037), 0.3f, 0, "", 0};
const Look kShrub{"MeadowShrub", Color::Rgb(0x7CB342), Color::Rgb(0x5D4037), 0.3f, 1, "oak-leaf", 0.45f};
const Look kStones{"MeadowStones", Color::Rgb(0x7CB342), Color::Rgb(0x5D4037), 0.3f, 2, "stone-pile", 0.4f};
const Look kField{"Field", Color::Rgb(0x689F38), Color::Rgb(0x4E342E), 0.34f, 0, "", 0};
const Look kGrove{"Grove", Color::Rgb(0x689F38), Color::Rgb(0x4E342E), 0.34f, 3, "oak-leaf", 0.7f};
const Look kBoulder{"Boulder", Color::Rgb(0x689F38), Color::Rgb(0x4E342E), 0.34f, 1, "rock", 0.55f};
const Look kTrodden{"Trodden", Color::Rgb(0xA1887F), Color::Rgb(0x5D4037), 0.3f, 0, "", 0};

// The map by rows of cells (i, j), j = 0 first: R road, S the start, B the building's ground, F fog over
// a hidden tile, H a raised hill tile, g a grove, b a boulder, s a shrub, t stones, . plain ground.
// Cell (0, 0) is the corner nearest the camera (the bottom of the picture), (8, 0) the right corner and
// (0, 6) the left one; decorations stand at the back so they hide no token.
constexpr const char* kRows[kMapRows] = {
    ".......FF",  //
    ".SRRRR..F",  //
    "tR...RRR.",  //
    ".R.....R.",  //
    ".RR...BRs",  //
    "H.RRRRRR.",  //
    "HH.g..b.g",  //
};

bool IsRoad(int i, int j) {
    if (i < 0 || j < 0 || i >= kMapColumns || j >= kMapRows) return false;
    char c = kRows[j][i];
    return c == 'R' || c == 'S';
}

bool NextToRoad(int i, int j) {
    for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di)
            if (IsRoad(i + di, j + dj)) return true;
    return false;
}

// Cell (i, j) on the ground, the middle of the map at the origin.
Vector3 Cell(int i, int j, float y = 0) {
    return {i - (kMapColumns - 1) / 2.0f, y, j - (kMapRows - 1) / 2.0f};
}

std::string CellName(const char* kind, int i, int j) {
    return std::string(kind) + " " + std::to_string(i) + "," + std::to_string(j);
}

void Tile(Transform* parent, const Look& look, int i, int j, float raise = 0) {
    GameObject* go = GameObject::Create(CellName(look.name, i, j), parent);
    // The road sits a little lower than the meadow around it; a hill stands taller, down to the same
    // bottom as its neighbours.
    go->transform().SetPosition(Cell(i, j, raise));
    auto* r = go->AddComponent<IsoTileRenderer>();
    r->gridPosition = {i, j};
    r->size = kTileSize;
    r->height = look.height + raise;
    r->topColor = look.top;
    r->sideColor = look.side;
    r->variant = look.variant;
    r->decoration = look.decoration;
    r->decorationScale = look.decorationScale;
}

const Look& GroundLook(char c, int i, int j) {
    bool close = NextToRoad(i, j);
    switch (c) {
        case 'g':
            return kGrove;
        case 'b':
            return kBoulder;
        case 's':
            return kShrub;
        case 't':
            return kStones;
        case 'B':
            return kTrodden;
        default:
            return close ? kMeadow : kField;
    }
}

void Tiles(Transform* parent) {
    int roadCount = 0;
    for (int j = 0; j < kMapRows; ++j) {
        for (int i = 0; i < kMapColumns; ++i) {
            char c = kRows[j][i];
            if (c == 'F') continue;  // hidden under the fog
            if (c == 'S')
                Tile(parent, kStart, i, j, -0.02f);
            else if (c == 'R')
                Tile(parent, ++roadCount % 4 == 0 ? kRoadWorn : kRoad, i, j, -0.04f);
            else if (c == 'H')
                Tile(parent, kField, i, j, 0.22f);
            else
                Tile(parent, GroundLook(c, i, j), i, j);
        }
    }
}

void Fog(Transform* parent) {
    uint32_t seed = 11;
    for (int j = 0; j < kMapRows; ++j) {
        for (int i = 0; i < kMapColumns; ++i) {
            if (kRows[j][i] != 'F') continue;
            GameObject* go = GameObject::Create(CellName("Fog", i, j), parent);
            go->transform().SetPosition(Cell(i, j, -0.3f));
            auto* fog = go->AddComponent<FogRenderer>();
            fog->seed = seed += 6;
        }
    }
}

TokenRenderer* Token(Transform* parent, const char* name, const char* icon, int i, int j, Color base,
                     Color rim, float radius) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(Cell(i, j));
    auto* t = go->AddComponent<TokenRenderer>();
    t->icon = icon;
    t->baseColor = base;
    t->rimColor = rim;
    t->radius = radius;
    return t;
}

// A damage number rising over the token on cell (i, j).
FloatingText* Number(Transform* parent, const char* name, const std::string& text, Color color, int i,
                     int j) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(Cell(i, j, 1.0f));
    auto* f = go->AddComponent<FloatingText>();
    f->text = text;
    f->color = color;
    f->fontSize = 52;
    f->lifetime = 1.5f;
    f->rise = 0.45f;
    f->fadeFrom = 0.6f;
    return f;
}

// The camera pose that puts the middle of the map at kMapCentre, kMapWidth pixels across.
void FrameMap(VirtualCamera& view) {
    const float across = (kMapColumns - 1 + kMapRows - 1) / std::sqrt(2.0f) + kTileSize * std::sqrt(2.0f);
    const float pixelsPerUnit = kMapWidth / across;
    view.orthographicSize = kCanvasHeight / (2 * pixelsPerUnit);
    const Quaternion rot = Camera::IsoRotation();
    const Vector3 right = rot * Vector3::Right(), up = rot * Vector3::Up();
    // The view's middle is the canvas's middle; shift it so the map's middle lands where the layout wants.
    const Vector3 look = Vector3{} + right * ((kCanvasWidth / 2 - kMapCentre.x) / pixelsPerUnit) -
                         up * ((kCanvasHeight / 2 - kMapCentre.y) / pixelsPerUnit);
    view.transform().SetRotation(rot);
    view.transform().SetPosition(look - Camera::IsoForward() * 50.0f);
}

}  // namespace

void BuildMap() {
    GameObject* cameraObject = GameObject::Create("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    auto* rig = cameraObject->AddComponent<CameraRig>();
    rig->defaultBlend = 0;
    auto* shake = cameraObject->AddComponent<CameraShake>();
    shake->brain = rig;

    GameObject* viewObject = GameObject::Create("MapView");
    auto* view = viewObject->AddComponent<VirtualCamera>();
    viewObject->AddComponent<CameraNoise>();
    FrameMap(*view);

    GameObject* map = GameObject::Create("Map");
    Transform* mt = &map->transform();
    Tiles(&GameObject::Create("Tiles", mt)->transform());
    Fog(&GameObject::Create("Fog", mt)->transform());

    Transform* tokens = &GameObject::Create("Tokens", mt)->transform();
    const Color enemyRim = Color::Rgb(0xF2F4F8, 0.85f);
    Token(tokens, "Hero", "hooded-figure", 3, 1, Color::Rgb(0x5877B8), Color::Rgb(0xD8E2F0), 0.42f);
    Token(tokens, "Goblin", "goblin-head", 5, 1, Color::Rgb(0x6E8F3A), enemyRim, 0.34f);
    Token(tokens, "Skeleton", "skeleton", 4, 5, Color::Rgb(0x8A8FA3), enemyRim, 0.36f);
    Token(tokens, "Bandit", "bandit", 2, 4, Color::Rgb(0xA0563B), enemyRim, 0.36f);
    TokenRenderer* shrine =
        Token(tokens, "HealingShrine", "healing", 6, 4, Color::Rgb(0x3D6FA8), GalleryLayout::kWater, 0.4f);

    GameObject* dustObject = GameObject::Create("Dust", mt);
    // At the building's foot on the camera's side, where the landing kicks it up.
    dustObject->transform().SetPosition(Cell(6, 4, 0.02f) - Vector3{0.22f, 0, 0.22f});
    auto* dust = dustObject->AddComponent<ParticleEmitter>();
    dust->ApplyPreset(ParticleEmitter::Preset::Dust);
    // Longer-lived than in a level, so the burst is still in the air when a screenshot is taken.
    dust->burstCount = 18;
    dust->lifetime = {0.7f, 1.3f};
    dust->seed = 5;

    Transform* numbers = &GameObject::Create("Numbers", mt)->transform();
    auto* effects = map->AddComponent<GalleryEffects>();
    effects->building = shrine;
    effects->dust = dust;
    effects->shake = shake;
    effects->numbers.push_back(Number(numbers, "GoblinDamage", "-18", Palette::kText, 5, 1));
    effects->numbers.push_back(Number(numbers, "HeroDamage", "-6", Palette::kNegative, 3, 1));
}

}  // namespace lw::Gallery
