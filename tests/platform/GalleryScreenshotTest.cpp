// The interface gallery (`loopwarden --demo ui`). Headless, it must put every element where
// GalleryLayout.h says, keep its panels apart and inside the canvas, and wire its widgets. In a real
// window under Xvfb, the program's own screenshot must show that layout: sky at the edges, panels,
// buttons, bars and cooldowns in their colours at the places the layout computes, and the map above.

#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "content/GameScenes.h"
#include "content/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gallery/GalleryLayout.h"

#if LW_HAS_WINDOW
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace lw {
namespace {

using namespace GalleryLayout;

std::string Show(const Rect& r) {
    std::ostringstream os;
    os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
    return os.str();
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class GalleryScene : public ::testing::Test {
protected:
    GalleryScene() {
        RegisterGalleryScenes(engine.scenes());
        scene = engine.scenes().LoadScene(0);
        engine.RunFrames(2);  // layout groups and fitters settle after the first frames
    }
    GameObject* Find(const std::string& path) {
        GameObject* go = scene ? scene->Find(path) : nullptr;
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    Rect PixelRect(const std::string& path) {
        GameObject* go = Find(path);
        return go ? Canvas::PixelRect(*go->rectTransform()) : Rect{};
    }
    template <class T>
    T* Get(const std::string& path) {
        GameObject* go = Find(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }

    Engine engine;
    Scene* scene = nullptr;
};

TEST_F(GalleryScene, PutsItsElementsWhereTheLayoutSays) {
    ASSERT_NE(scene, nullptr);
    struct Case {
        const char* path;
        Rect expected;
    };
    const Case cases[] = {
        {"Canvas/Title", kTitle},
        {"Canvas/Fps", kFps},
        {"Canvas/Buttons", kButtonsPanel},
        {"Canvas/Buttons/PlayButton", Within(kButtonsPanel, kPlayButton)},
        {"Canvas/Buttons/DisabledButton", Within(kButtonsPanel, kDisabledButton)},
        {"Canvas/Buttons/PopupButton", Within(kButtonsPanel, kPopupButton)},
        {"Canvas/Hero/HpBar", Within(kHeroPanel, kHpBar)},
        {"Canvas/Hero/FireCard", Within(kHeroPanel, kPowerCard(0))},
        {"Canvas/Hero/EarthCard", Within(kHeroPanel, kPowerCard(1))},
        {"Canvas/Hero/WaterCard", Within(kHeroPanel, kPowerCard(2))},
        {"Canvas/Settings/Volume", Within(kSettingsPanel, kSlider)},
        {"Canvas/Settings/NameField", Within(kSettingsPanel, kInputField)},
        {"Canvas/Toggle/ToggleButton", Within(kTogglePanel, kToggleButton)},
        {"Canvas/Toggle/Card", Within(kTogglePanel, kToggledCard)},
        {"Canvas/Items/ItemScroll", Within(kItemsPanel, kItemsViewport)},
        {"Canvas/Text/Fight", Within(kTextPanel, kRichLine1)},
        {"Canvas/Motion/LoopText", Within(kMotionPanel, kLoopText)},
    };
    for (const Case& c : cases) {
        Rect got = PixelRect(c.path);
        EXPECT_NEAR(got.x, c.expected.x, 0.5f) << c.path << " " << Show(got);
        EXPECT_NEAR(got.y, c.expected.y, 0.5f) << c.path << " " << Show(got);
        EXPECT_NEAR(got.width, c.expected.width, 0.5f) << c.path << " " << Show(got);
        EXPECT_NEAR(got.height, c.expected.height, 0.5f) << c.path << " " << Show(got);
    }
    // The item tiles start at the view's left edge, one after the other, as the screenshot test assumes.
    const Rect view = Within(kItemsPanel, kItemsViewport);
    for (int i : {0, 1, 5}) {
        Rect tile = PixelRect("Canvas/Items/ItemScroll/Content/Item" + std::to_string(i));
        EXPECT_NEAR(tile.x, view.x + i * (kItemTile + kItemSpacing), 0.5f) << i << " " << Show(tile);
        EXPECT_NEAR(tile.width, kItemTile, 0.5f) << i;
    }
}

TEST_F(GalleryScene, KeepsItsPanelsApartInsideTheMarginsAndTheirContentInsideThem) {
    ASSERT_NE(scene, nullptr);
    const char* panels[] = {"Buttons", "Hero", "Settings", "Toggle", "Items", "Text", "Motion"};
    const Rect safe{kMargin, kMargin, kCanvasWidth - 2 * kMargin, kCanvasHeight - 2 * kMargin};
    std::vector<Rect> rects;
    for (const char* name : panels) {
        GameObject* panel = Find(std::string("Canvas/") + name);
        ASSERT_NE(panel, nullptr);
        Rect r = Canvas::PixelRect(*panel->rectTransform());
        EXPECT_TRUE(Inside(r, safe)) << name << " " << Show(r);
        // Below the map and its heading.
        EXPECT_GE(r.y, kSubtitle.y + kSubtitle.height) << name;
        for (Transform* child : panel->transform().children()) {
            Rect c = Canvas::PixelRect(*child->gameObject().rectTransform());
            const Rect padded{r.x + kPadding / 2, r.y + kPadding / 2, r.width - kPadding,
                              r.height - kPadding};
            EXPECT_TRUE(Inside(c, padded)) << name << "/" << child->gameObject().name() << " " << Show(c)
                                           << " leaves its panel " << Show(r);
        }
        rects.push_back(r);
    }
    for (size_t a = 0; a < rects.size(); ++a) {
        for (size_t b = a + 1; b < rects.size(); ++b) {
            EXPECT_FALSE(Overlap(rects[a], rects[b])) << panels[a] << " and " << panels[b];
            // At least one gutter apart along one axis.
            const Rect& p = rects[a];
            const Rect& q = rects[b];
            float gapX = std::max(q.x - (p.x + p.width), p.x - (q.x + q.width));
            float gapY = std::max(q.y - (p.y + p.height), p.y - (q.y + q.height));
            EXPECT_GE(std::max(gapX, gapY), kGutter - 0.5f) << panels[a] << " and " << panels[b];
        }
    }
}

TEST_F(GalleryScene, ButtonsOpenThePopupWithItsBlurToggleThePanelAndTheSliderShowsItsValue) {
    ASSERT_NE(scene, nullptr);
    GameObject* shade = Find("Popup/Shade");
    ASSERT_NE(shade, nullptr);
    auto& features = RenderSystem::rendererSettings().features;
    ASSERT_FALSE(features.empty());
    EXPECT_FALSE(shade->activeInHierarchy()) << "off by default, so the gallery stays readable";
    EXPECT_FALSE(features.front()->isActive());

    Get<Button>("Canvas/Buttons/PopupButton")->Press();
    EXPECT_TRUE(shade->activeInHierarchy());
    EXPECT_TRUE(features.front()->isActive());
    GameObject* dialog = Find("Popup/Shade/Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(dialog->transform().localScale().x, 0.92f, 0.01f) << "pop-ups grow from 0.92";
    engine.RunSeconds(0.3);
    EXPECT_NEAR(dialog->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(dialog->GetComponent<Image>()->color.a, 0.92f, 1e-3f) << "faded in to the panel's opacity";
    Get<Button>("Popup/Shade/Dialog/CloseButton")->Press();
    EXPECT_FALSE(shade->activeInHierarchy());
    EXPECT_FALSE(features.front()->isActive());

    // The locked button ignores presses; nothing else is disabled.
    EXPECT_FALSE(Get<Button>("Canvas/Buttons/DisabledButton")->IsInteractable());
    EXPECT_TRUE(Get<Button>("Canvas/Buttons/PlayButton")->IsInteractable());

    Image* card = Get<Image>("Canvas/Toggle/Card");
    Text* label = Get<Text>("Canvas/Toggle/ToggleButton/Label");
    Text* state = Get<Text>("Canvas/Toggle/State");
    ASSERT_TRUE(card && label && state);
    const float shownX = card->rectTransform().localPosition().x;
    EXPECT_NEAR(card->color.a, 1, 1e-4f);
    Get<Button>("Canvas/Toggle/ToggleButton")->Press();
    engine.RunSeconds(0.3);
    EXPECT_NEAR(card->color.a, 0, 1e-4f);
    EXPECT_GT(card->rectTransform().localPosition().x, shownX + 40) << "slid out to the right";
    EXPECT_EQ(label->text(), "Show");
    EXPECT_EQ(state->text(), "hidden");
    Get<Button>("Canvas/Toggle/ToggleButton")->Press();
    engine.RunSeconds(0.3);
    EXPECT_NEAR(card->color.a, 1, 1e-4f);
    EXPECT_NEAR(card->rectTransform().localPosition().x, shownX, 1e-3f);
    EXPECT_EQ(label->text(), "Hide");

    Text* volume = Get<Text>("Canvas/Settings/VolumeValue");
    Slider* slider = Get<Slider>("Canvas/Settings/Volume");
    ASSERT_TRUE(volume && slider);
    EXPECT_EQ(volume->text(), "70%");
    slider->SetValue(0.25f);
    EXPECT_EQ(volume->text(), "25%");

    EXPECT_EQ(Get<Text>("Canvas/Fps")->text(), "FPS:60") << "at the fixed step of headless runs";
}

#if LW_HAS_WINDOW

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb RgbOf(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// `top` with alpha `a` over `below`.
Color Over(Color top, float a, Color below) {
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The screenshot, and where the 1080 x 1920 canvas sits in it (the window scales and centres it).
struct Shot {
    int w = 0, h = 0;
    std::vector<Rgb> pixels;
    float scale = 1, ox = 0, oy = 0;

    bool Load(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return false;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        if (!s) return false;
        w = s->w;
        h = s->h;
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        }
        SDL_FreeSurface(s);
        scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
        ox = (w - kCanvasWidth * scale) / 2;
        oy = (h - kCanvasHeight * scale) / 2;
        return w > 0 && h > 0;
    }
    // The pixel at a canvas point.
    Rgb At(float cx, float cy) const {
        int x = std::clamp(static_cast<int>(ox + cx * scale), 0, w - 1);
        int y = std::clamp(static_cast<int>(oy + cy * scale), 0, h - 1);
        return pixels[static_cast<size_t>(y) * w + x];
    }
    Rgb At(Rect r, float fx, float fy) const { return At(r.x + r.width * fx, r.y + r.height * fy); }
    // The share of the pixels inside a canvas rectangle that match.
    template <class F>
    float Share(Rect r, F match) const {
        int x0 = static_cast<int>(ox + r.x * scale), x1 = static_cast<int>(ox + (r.x + r.width) * scale);
        int y0 = static_cast<int>(oy + r.y * scale), y1 = static_cast<int>(oy + (r.y + r.height) * scale);
        int n = 0, hits = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++n)
                hits += match(pixels[static_cast<size_t>(y) * w + x]) ? 1 : 0;
        return n ? static_cast<float>(hits) / n : 0;
    }
};

Rect Inset(Rect r, float d) {
    return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d};
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const Color kSkyTop = Color::Rgb(0x141A2E);
const Color kSkyBottom = Color::Rgb(0x1F2A48);

Color Sky(float canvasY) {
    return Color::Lerp(kSkyTop, kSkyBottom, canvasY / kCanvasHeight);
}

// A panel's colour where it is drawn over the sky.
Color PanelAt(float canvasY) {
    return Over(Color::Rgb(0x27304D), 0.92f, Sky(canvasY));
}

TEST(GalleryScreenshot, TheRealWindowShowsTheGalleryWhereItsLayoutPutsIt) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the screenshot test needs it";
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lw-gallery-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string png = (dir / "gallery.png").string(), log = (dir / "run.log").string();
    // Its own data folder, so the run leaves the real save alone; `timeout` ends a hung window.
    const std::string command = "timeout 90 xvfb-run -a -s '-screen 0 1080x1920x24' '" +
                                lw::test::LoopwardenExe() + "' --demo ui --data-dir '" +
                                (dir / "data").string() + "' --screenshot '" + png + "' --frames 30 > '" +
                                log + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFile(log);
    Shot shot;
    const bool loaded = shot.Load(png);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n" << output;
    ASSERT_TRUE(loaded) << "no readable screenshot: " << IMG_GetError() << "\n" << output;
    ASSERT_GE(shot.w, 270) << "a window too small to check";
    EXPECT_NEAR(static_cast<float>(shot.w) / shot.h, kCanvasWidth / kCanvasHeight, 0.01f);

    // Not blank: an empty window shows only the few dozen colours of the sky's gradient.
    std::unordered_set<int> colours;
    for (const Rgb& p : shot.pixels) colours.insert(p.r << 16 | p.g << 8 | p.b);
    EXPECT_GT(colours.size(), 2000u);

    // The sky at the top and bottom edges, where nothing else is drawn.
    for (float x : {20.0f, 300.0f, 540.0f, 780.0f, 1060.0f}) {
        Rgb top = shot.At(x, 2), bottom = shot.At(x, kCanvasHeight - 4);
        EXPECT_TRUE(Near(top, RgbOf(kSkyTop), 4)) << "top at " << x << ": " << Show(top);
        EXPECT_TRUE(Near(bottom, RgbOf(kSkyBottom), 4)) << "bottom at " << x << ": " << Show(bottom);
    }

    // Empty spots of panels show the panel colour over the sky (so no pop-up dims them).
    const Rect buttons = kButtonsPanel, motion = kMotionPanel;
    for (Vector2 spot : {Vector2{buttons.x + 420, buttons.y + 40}, Vector2{motion.x + 240, motion.y + 262}}) {
        Rgb got = shot.At(spot.x, spot.y);
        EXPECT_TRUE(Near(got, RgbOf(PanelAt(spot.y)), 5)) << spot.x << "," << spot.y << ": " << Show(got);
    }

    // Buttons: the normal one in the accent colour; the disabled one at half strength over its panel;
    // the ButtonXL in gold.
    const Rgb accent = RgbOf(Color::Rgb(0x4FA3FF));
    const Rect play = Within(kButtonsPanel, kPlayButton);
    EXPECT_GT(shot.Share(Inset(play, 10), [&](Rgb p) { return Near(p, accent, 8); }), 0.6f);
    const Rect locked = Within(kButtonsPanel, kDisabledButton);
    const Color dimmed = Over(Color::Rgb(0x4FA3FF) * Color(0.78f, 0.78f, 0.78f, 1), 0.5f,
                              PanelAt(locked.y + locked.height / 2));
    Rgb lockedEdge = shot.At(locked.x + 16, locked.y + locked.height / 2);
    EXPECT_TRUE(Near(lockedEdge, RgbOf(dimmed), 8)) << Show(lockedEdge) << " vs " << Show(RgbOf(dimmed));
    EXPECT_LT(shot.Share(Inset(locked, 10), [&](Rgb p) { return Near(p, accent, 8); }), 0.05f);
    const Rect popup = Within(kButtonsPanel, kPopupButton);
    Rgb gold = shot.At(popup.x + 14, popup.y + popup.height / 2);
    EXPECT_TRUE(Near(gold, RgbOf(Palette::kRareness[3]), 6)) << Show(gold);

    // The hit-point bar is green up to its value and the sunken track after it.
    const Rect bar = Within(kHeroPanel, kHpBar);
    Rgb filled = shot.At(bar, 0.08f, 0.5f), empty = shot.At(bar, 0.92f, 0.5f);
    EXPECT_TRUE(Near(filled, RgbOf(Color::Rgb(0x5BD96B)), 6)) << Show(filled);
    EXPECT_TRUE(Near(empty, RgbOf(kWell), 6)) << Show(empty);

    // Cooldowns run clockwise from the top and darken what is still to run: the fire card (65% left)
    // is dark from the top right round to the bottom left, the water card (30%) only at the top right.
    // The spots lie between the icon and the card's rim, at 45, 135, 225 and 315 degrees.
    const Rgb clear = RgbOf(kWell), dark = RgbOf(Over(Color::Rgb(0x0B0F1C), 0.7f, kWell));
    struct Spot {
        int card;
        float x, y;  // from the card's top-left corner
        bool covered;
    };
    for (const Spot& s :
         {Spot{0, 96, 24, true}, Spot{0, 96, 96, true}, Spot{0, 24, 96, true}, Spot{0, 24, 24, false},
          Spot{2, 96, 24, true}, Spot{2, 96, 96, false}, Spot{2, 24, 96, false}, Spot{2, 24, 24, false}}) {
        const Rect card = Within(kHeroPanel, kPowerCard(s.card));
        Rgb got = shot.At(card.x + s.x, card.y + s.y);
        EXPECT_TRUE(Near(got, s.covered ? dark : clear, 6))
            << "card " << s.card << " at " << s.x << "," << s.y << ": " << Show(got);
    }
    // The earth card is ready: its leaf and rim in the element's colour.
    const Rgb earth = RgbOf(kEarth);
    EXPECT_GT(shot.Share(Within(kHeroPanel, kPowerCard(1)), [&](Rgb p) { return Near(p, earth, 30); }),
              0.15f);

    // The first item tiles of the scroll view carry their rareness colours (legendary, then epic).
    const Rect view = Within(kItemsPanel, kItemsViewport);
    for (int i : {0, 1}) {
        const Rect tile{view.x + i * (kItemTile + kItemSpacing), view.y, kItemTile, kItemTile};
        const Rgb tint = RgbOf(Palette::kRareness[i == 0 ? 3 : 2]);
        EXPECT_GT(shot.Share(tile, [&](Rgb p) { return Near(p, tint, 30); }), 0.1f) << "item " << i;
    }

    // The map stands above the panels: a good part of its area is meadow.
    const Rect mapArea{kMapCentre.x - kMapWidth / 2, kMapCentre.y - 200, kMapWidth, 400};
    const Rgb meadow = RgbOf(Color::Rgb(0x7CB342)), field = RgbOf(Color::Rgb(0x689F38));
    EXPECT_GT(shot.Share(mapArea, [&](Rgb p) { return Near(p, meadow, 24) || Near(p, field, 24); }), 0.15f);
}

#endif  // LW_HAS_WINDOW

}  // namespace
}  // namespace lw
