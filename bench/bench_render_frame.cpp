// A whole frame of a busy level through the SDL renderer, present included: a 9 x 7 map of isometric
// blocks, 20 tokens, 40 floating numbers and the level's interface (hero panel, item slots, power cards,
// loop counter, buttons). The list is built by hand to the shapes the engine emits, so the figure is the
// renderer's own. Run it under Xvfb with a screen the size of the canvas:
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench_render_frame
// SDL_RENDER_DRIVER=software gives the software renderer's figure. LW_BENCH_SCREENSHOT=DIR writes the
// scenes as PNG files into DIR, to look at (with 6 floating numbers instead of 40, to be readable).
// Budget: 4 ms for BM_RenderFrame (docs/performance.md).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/render/RenderList.h"
#include "platform/sdl/SdlPlatform.h"

namespace lw {
namespace {

constexpr Color kPanel = Color::Rgb(0x27304D, 0.92f);
constexpr Color kRim = Color::Rgb(0x3A4670);
constexpr Color kText = Color::Rgb(0xF2F4F8);
constexpr Color kRegular = Color::Rgb(0xC9CFDB);
constexpr Color kPositive = Color::Rgb(0x5BD96B);
constexpr Color kNegative = Color::Rgb(0xF25C5C);
constexpr Color kRareness[4] = {Color::Rgb(0xB8C0CC), Color::Rgb(0x4FA3FF), Color::Rgb(0xB36BFF),
                                Color::Rgb(0xFFB02E)};
constexpr Color kFire = Color::Rgb(0xFF6B3D);
constexpr Color kEarth = Color::Rgb(0x8BC34A);
constexpr Color kWater = Color::Rgb(0x3DA5FF);

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

struct Scene {
    RenderBackendInfo* info;
    RenderList& list;
    float walk = 0;  // how far the hero has walked along the road, canvas pixels

    SpriteId Sprite(const char* name) { return info->SpriteByName(name); }

    void Panel(Rect r, float radius = 24) {
        auto& c = list.Add(DrawCommand::Kind::RoundedRect);
        c.rect = r;
        c.radius = radius;
        c.color = kPanel;
        c.borderWidth = 2;
        c.borderColor = kRim;
    }
    void Box(Rect r, float radius, Color color, float border = 0, Color borderColor = {}) {
        auto& c = list.Add(DrawCommand::Kind::RoundedRect);
        c.rect = r;
        c.radius = radius;
        c.color = color;
        c.borderWidth = border;
        c.borderColor = borderColor;
    }
    void Circle(Vector2 centre, float radius, Color color, float border = 0, Color borderColor = {}) {
        auto& c = list.Add(DrawCommand::Kind::Ellipse);
        c.rect = {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
        c.color = color;
        c.borderWidth = border;
        c.borderColor = borderColor;
    }
    DrawCommand& Icon(const char* name, Rect r, Color tint) {
        auto& c = list.Add(DrawCommand::Kind::Sprite);
        c.sprite = Sprite(name);
        c.rect = r;
        c.color = tint;
        return c;
    }
    void Label(const std::string& text, Rect r, float size, Color color, bool bold = false,
               TextAlign align = TextAlign::Left) {
        auto& c = list.Add(DrawCommand::Kind::Text);
        c.rect = r;
        c.fontSize = size;
        c.align = align;
        c.wrap = false;
        auto& run = list.AddRun(c);
        run.text = text;
        run.color = color;
        run.bold = bold;
    }

    // Tile (i, j) of the map, raised `lift` canvas pixels: top diamond, then the two visible sides.
    static constexpr float kTileWidth = 124, kTileHeight = 62, kTileDepth = 34;
    static constexpr Vector2 kMapOrigin{478, 850};

    // `sides`: false where the tiles in front cover them, which the world's tiles leave out.
    void Block(int i, int j, Color top, float lift, bool sides = true) {
        const float tw = kTileWidth, th = kTileHeight, depth = kTileDepth;
        Vector2 c = TileTop(i, j) - Vector2{0, lift};
        Vector2 n{c.x, c.y - th * 0.5f}, e{c.x + tw * 0.5f, c.y}, s{c.x, c.y + th * 0.5f},
            w{c.x - tw * 0.5f, c.y};
        Vector2 down{0, depth};
        auto& cmd = list.Add(DrawCommand::Kind::Triangles);
        auto tri = [&](Vector2 a, Vector2 b, Vector2 d, Color col) {
            list.AddVertex(cmd, a, col);
            list.AddVertex(cmd, b, col);
            list.AddVertex(cmd, d, col);
        };
        Color left = Shade(top, 0.72f), right = Shade(top, 0.56f);
        tri(n, e, s, top);
        tri(n, s, w, top);
        if (!sides) return;
        tri(w, s, s + down, left);
        tri(w, s + down, w + down, left);
        tri(s, e, e + down, right);
        tri(s, e + down, s + down, right);
    }
    Vector2 TileTop(int i, int j) const {
        return {kMapOrigin.x + (i - j) * kTileWidth * 0.5f, kMapOrigin.y + (i + j) * kTileHeight * 0.5f};
    }

    void Token(Vector2 foot, float radius, Color body, const char* icon, Color rim = Color::Rgb(0xF2F4F8)) {
        auto& shadow = list.Add(DrawCommand::Kind::Sprite);
        shadow.sprite = Sprite("ui/shadow");
        shadow.rect = {foot.x - radius * 1.2f, foot.y - radius * 0.45f, radius * 2.4f, radius * 0.9f};
        shadow.color = Color(0, 0, 0, 0.45f);
        Vector2 centre{foot.x, foot.y - radius * 1.1f};
        Circle(centre, radius, body, 4, rim);
        Icon(icon, {centre.x - radius * 0.68f, centre.y - radius * 0.68f, radius * 1.36f, radius * 1.36f},
             Color::Rgb(0xF2F4F8));
    }

    void Map() {
        for (int sum = 0; sum <= 8 + 6; ++sum) {
            for (int i = 0; i < 9; ++i) {
                int j = sum - i;
                if (j < 0 || j >= 7) continue;
                bool road =
                    (i >= 1 && i <= 7 && (j == 1 || j == 5)) || (j >= 1 && j <= 5 && (i == 1 || i == 7));
                Color top = road ? Color::Rgb(0xC9A56E)
                                 : ((i * 7 + j * 3) % 5 == 0 ? Color::Rgb(0x6FB45F) : Color::Rgb(0x7CC46A));
                // Tiles beside it towards the viewer on both sides and across the corner cover its sides.
                Block(i, j, top, 0, !(i + 1 < 9 && j + 1 < 7));
            }
        }
    }

    void Tokens() {
        struct T {
            int i, j;
            const char* icon;
            Color body;
            float r;
        };
        const T tokens[] = {
            {1, 1, "hooded-figure", Color::Rgb(0x5877B8), 34},
            {3, 1, "goblin-head", Color::Rgb(0x6E8F3A), 26},
            {4, 1, "goblin-head", Color::Rgb(0x6E8F3A), 26},
            {5, 1, "goblin-head", Color::Rgb(0x6E8F3A), 26},
            {7, 2, "skeleton", Color::Rgb(0x8A8FA3), 28},
            {7, 3, "bandit", Color::Rgb(0xA0563B), 28},
            {7, 4, "slime", Color::Rgb(0x3D8FB8), 26},
            {6, 5, "witch-face", Color::Rgb(0x7B4FA8), 28},
            {4, 5, "rock-golem", Color::Rgb(0x7A6E62), 32},
            {2, 5, "goblin-head", Color::Rgb(0x6E8F3A), 26},
            {1, 4, "skeleton", Color::Rgb(0x8A8FA3), 28},
            {1, 3, "slime", Color::Rgb(0x3D8FB8), 26},
            {0, 0, "campfire", Color::Rgb(0xB8552E), 30},
            {8, 0, "tombstone", Color::Rgb(0x5F6472), 30},
            {8, 6, "stone-tower", Color::Rgb(0x6B6E7E), 30},
            {0, 6, "cauldron", Color::Rgb(0x3D6FA8), 30},
            {4, 3, "crowned-skull", Color::Rgb(0x3B2F4F), 44},
            {2, 3, "water-fountain", Color::Rgb(0x3D8FB8), 28},
            {6, 3, "spikes", Color::Rgb(0x6B5A48), 28},
            {0, 3, "camping-tent", Color::Rgb(0xA0563B), 28},
        };
        for (const T& t : tokens) {
            Color rim = t.icon[0] == 'h' ? Color::Rgb(0xD8E2F0) : Color::Rgb(0xF2F4F8, 0.85f);
            if (t.icon[1] == 'r' && t.icon[2] == 'o') rim = kRareness[3];  // the crowned boss
            Vector2 foot = TileTop(t.i, t.j);
            if (t.icon[0] == 'h') foot = foot + Vector2{walk, walk * 0.5f};
            Token(foot, t.r * 1.2f, t.body, t.icon, rim);
        }
    }

    // Damage and healing numbers rising from the fights, each with a soft drop shadow.
    void FloatingTexts(int count) {
        for (int k = 0; k < count; ++k) {
            float x = 150 + static_cast<float>((k * 137) % 780);
            float y = 780 + static_cast<float>((k * 89) % 480);
            bool heal = k % 5 == 0;
            std::string text =
                heal ? "+" + std::to_string(3 + k % 7) : "-" + std::to_string(4 + (k * 7) % 23);
            Label(text, {x - 57, y - 27, 120, 60}, 44, Color(0, 0, 0, 0.45f), true, TextAlign::Center);
            Label(text, {x - 60, y - 30, 120, 60}, 44, heal ? kPositive : (k % 3 ? kText : kNegative), true,
                  TextAlign::Center);
        }
    }

    void HeroPanel() {
        Panel({30, 40, 1020, 330});
        // avatar
        Circle({130, 140}, 72, Color::Rgb(0x5877B8), 4, Color::Rgb(0xD8E2F0));
        Icon("hooded-figure", {80, 90, 100, 100}, kText);
        // hit points
        Box({230, 78, 540, 52}, 26, Color::Rgb(0x1A2038));
        Box({230, 78, 540 * 0.72f, 52}, 26, Color::Rgb(0x3FAE52));
        Label("86 / 120", {230, 78, 540, 52}, 32, kText, true, TextAlign::Center);
        // fight numbers
        const char* icons[4] = {"crossed-swords", "checked-shield", "heart-plus", "dodging"};
        const char* values[4] = {"12", "5", "3", "8%"};
        for (int k = 0; k < 4; ++k) {
            float x = 230 + k * 158;
            Icon(icons[k], {x, 150, 44, 44}, kRegular);
            Label(values[k], {x + 52, 146, 100, 52}, 40, kText, true);
        }
        // speed and pause
        for (int k = 0; k < 2; ++k) {
            Vector2 c{850.0f + k * 110.0f, 104.0f};
            Circle(c, 44, Color::Rgb(0x323C60), 2, kRim);
            Icon(k == 0 ? "fast-forward-button" : "pause-button", {c.x - 28, c.y - 28, 56, 56}, kText);
        }
        // item slots
        const char* items[5] = {"visored-helm", "chest-armor", "leg-armor", "broadsword", "boots"};
        for (int k = 0; k < 5; ++k) {
            Rect slot{70.0f + k * 118.0f, 228, 100, 100};
            Color rare = kRareness[k % 4];
            Box(slot, 18, Color::Rgb(0x1A2038), 3, rare);
            Icon(items[k], {slot.x + 16, slot.y + 16, 68, 68}, rare);
        }
        // power cards with their cooldowns
        const char* powers[3] = {"fireball", "stone-wall", "ice-spear"};
        const Color elements[3] = {kFire, kEarth, kWater};
        for (int k = 0; k < 3; ++k) {
            Rect card{680.0f + k * 118.0f, 228, 100, 100};
            Box(card, 18, Shade(elements[k], 0.45f), 3, elements[k]);
            Icon(powers[k], {card.x + 14, card.y + 14, 72, 72}, kText);
            auto& cool = Icon("ui/rounded-16", card, Color(0, 0, 0, 0.5f));
            cool.fill = FillMethod::Radial360;
            cool.fillAmount = 0.25f + 0.3f * k;
        }
        Label("LOOP 3", {0, 380, 1080, 70}, 54, kText, true, TextAlign::Center);
    }

    void BottomBar() {
        Panel({30, 1700, 1020, 180});
        const char* icons[3] = {"two-coins", "crystal-growth", "lightning-trio"};
        const char* values[3] = {"1 250", "36", "42 / 150"};
        const Color tints[3] = {kRareness[3], kRareness[1], Color::Rgb(0xFFE066)};
        for (int k = 0; k < 3; ++k) {
            float x = 80 + k * 330;
            Icon(icons[k], {x, 1745, 80, 80}, tints[k]);
            Label(values[k], {x + 96, 1750, 220, 70}, 40, kText, true);
        }
    }

    void ChoiceCards() {
        auto& backdrop = list.Add(DrawCommand::Kind::Backdrop);
        backdrop.radius = 12;
        backdrop.color = Color(0, 0, 0, 0.55f);
        Label("Choose a building", {0, 1090, 1080, 80}, 54, kText, true, TextAlign::Center);
        struct Card {
            const char* name;
            const char* icon;
            Color element;
            const char* line;
        };
        const Card cards[3] = {{"Ember Camp", "campfire", kFire, "Spawns goblins beside the road."},
                               {"Old Graveyard", "tombstone", kEarth, "Spawns skeletons away from it."},
                               {"Healing Shrine", "healing", kWater, "Heals the Warden nearby."}};
        for (int k = 0; k < 3; ++k) {
            Rect r{30.0f + k * 345.0f, 1190, 330, 470};
            Panel(r);
            Circle({r.x + r.width / 2, r.y + 120}, 84, Shade(cards[k].element, 0.5f), 4, cards[k].element);
            Icon(cards[k].icon, {r.x + r.width / 2 - 56, r.y + 64, 112, 112}, kText);
            Label(cards[k].name, {r.x, r.y + 228, r.width, 60}, 40, kText, false, TextAlign::Center);
            auto& text = list.Add(DrawCommand::Kind::Text);
            text.rect = {r.x + 24, r.y + 300, r.width - 48, 140};
            text.fontSize = 32;
            text.align = TextAlign::Center;
            text.valign = TextVAlign::Top;
            auto& icon = list.AddRun(text);
            icon.inlineSprite = Sprite(k == 0 ? "flame" : k == 1 ? "oak-leaf" : "water-drop");
            icon.color = cards[k].element;
            auto& run = list.AddRun(text);
            run.text = std::string(" ") + cards[k].line;
            run.color = kRegular;
        }
    }
};

void BuildLevel(RenderList& list, RenderBackendInfo& info, bool modal, float walk = 0, int floating = 40) {
    list.Clear();
    Scene s{&info, list, walk};
    s.Map();
    s.Tokens();
    s.FloatingTexts(floating);
    list.MarkUiBegin();
    s.HeroPanel();
    s.BottomBar();
    if (modal) s.ChoiceCards();
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Window {
    std::unique_ptr<SdlPlatform> platform;
    std::string error;
    Window() {
        WindowOptions o;
        o.width = 1080;
        o.height = 1920;
        o.vsync = false;  // the figure is the frame's cost, not the display's rate
        platform = SdlPlatform::Create(o, error);
    }
};

void RenderFrame(benchmark::State& state, bool modal, bool worldMoves = false) {
    Window w;
    if (!w.platform) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    SdlRenderer& r = w.platform->renderer();
    RenderList list;
    BuildLevel(list, r, modal);
    // The first frame rasterizes the glyphs; the frames measured find them in the atlas.
    r.Draw(list);
    r.Present();
    if (const char* dir = std::getenv("LW_BENCH_SCREENSHOT")) {
        // Fewer floating numbers than measured, so that the picture can be read.
        RenderList shot;
        BuildLevel(shot, r, modal, 0, 6);
        std::string error, path = std::string(dir) + (modal ? "/level-modal.png" : "/level.png");
        r.Draw(shot);
        if (!r.SavePng(path, error)) std::fprintf(stderr, "%s\n", error.c_str());
        r.Present();
    }
    int frame = 0;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        SDL_PumpEvents();
        if (worldMoves) {
            // The hero walks on under the pop-up: the world differs from the frame before.
            list.Clear();
            BuildLevel(list, r, modal, static_cast<float>(++frame % 60));
        }
        r.Draw(list);
        r.Present();
    }
    // Every thread's processor time, the rasterizer's included: on a machine others keep busy it moves
    // far less than the wall clock does.
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["blur_reused"] = r.stats().blurReused ? 1 : 0;
    state.counters["commands"] = static_cast<double>(list.size());
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["vertices"] = r.stats().vertices;
    state.counters["startup_ms"] = r.stats().startupMs;
    state.counters["draw_ms"] = r.stats().drawMs;
    state.SetLabel(r.driverName() + " " + std::to_string(r.outputSize().x) + "x" +
                   std::to_string(r.outputSize().y));
}

void BM_RenderFrame(benchmark::State& state) {
    RenderFrame(state, false);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same level with a choice up: the world blurred and dimmed under three cards. The world stands
// still (the game pauses for the choice), so the blurred picture is reused.
void BM_RenderFrameModal(benchmark::State& state) {
    RenderFrame(state, true);
}
BENCHMARK(BM_RenderFrameModal)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pop-up over a world that goes on moving: drawn off-screen and blurred every frame.
void BM_RenderFrameModalMoving(benchmark::State& state) {
    RenderFrame(state, true, true);
}
BENCHMARK(BM_RenderFrameModalMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the window: SDL, the renderer, every icon rasterized and packed, the fonts.
void BM_RendererStartup(benchmark::State& state) {
    double rasterize = 0, startup = 0;
    for (auto _ : state) {
        Window w;
        if (!w.platform) {
            state.SkipWithError(w.error.c_str());
            return;
        }
        rasterize = w.platform->renderer().stats().rasterizeMs;
        startup = w.platform->renderer().stats().startupMs;
    }
    state.counters["renderer_ms"] = startup;
    state.counters["rasterize_ms"] = rasterize;
}
BENCHMARK(BM_RendererStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The floor under every frame: the sky gradient and presenting it.
void BM_EmptyFrame(benchmark::State& state) {
    Window w;
    if (!w.platform) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    RenderList list;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        SDL_PumpEvents();
        w.platform->renderer().Draw(list);
        w.platform->renderer().Present();
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lw
