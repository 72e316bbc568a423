// The real window under Xvfb (WindowTestSupport.h): draw known primitives, write the screenshot, read it
// back and look at pixels.
#if LW_HAS_WINDOW

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "platform/WindowTestSupport.h"
#include "platform/sdl/RunWindowed.h"
#include "platform/sdl/SdlPlatform.h"

namespace lw {
namespace {

using test::Near;
using test::Rgb;
using test::RgbOf;
using test::Show;
using test::TempPng;
using Image = test::PixelImage;

// A window with its renderer; the tests draw through it directly.
struct Window {
    std::unique_ptr<SdlPlatform> platform;
    explicit Window(int w, int h, const std::string& prebuiltSprites = "", bool coverageAtlas = true) {
        WindowOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        o.prebuiltSprites = prebuiltSprites;
        o.coverageAtlas = coverageAtlas;
        std::string error;
        platform = SdlPlatform::Create(o, error);
        EXPECT_TRUE(platform) << error;
    }
    SdlRenderer& r() { return platform->renderer(); }
    Vector2 ToPixels(Vector2 canvas) {
        Rect v = r().canvasViewport();
        return {v.x + canvas.x * r().scale(), v.y + canvas.y * r().scale()};
    }
    Image Shoot(const RenderList& list, const std::string& name) {
        r().Draw(list);
        std::string path = TempPng(name), error;
        EXPECT_TRUE(r().SavePng(path, error)) << error;
        r().Present();
        Image img = Image::Load(path);
        std::filesystem::remove(path);
        return img;
    }
};

DrawCommand& Text(RenderList& list, Rect rect, float size, const std::string& text, Color color,
                  bool bold = false) {
    DrawCommand& c = list.Add(DrawCommand::Kind::Text);
    c.rect = rect;
    c.fontSize = size;
    c.align = TextAlign::Center;
    TextRun& run = list.AddRun(c);
    run.text = text;
    run.color = color;
    run.bold = bold;
    return c;
}

constexpr Color kRed = Color::Rgb(0xE8453C);
constexpr Color kOrange = Color::Rgb(0xFF6B3D);

TEST(SdlWindow, DrawsPrimitivesInTheLetterboxedCanvasOfALandscapeWindow) {
    LW_UNDER_XVFB();
    Window win(960, 540);
    ASSERT_TRUE(win.platform);
    RenderList list;
    auto& rect = list.Add(DrawCommand::Kind::RoundedRect);
    rect.rect = {240, 400, 600, 400};
    rect.radius = 48;
    rect.color = kRed;
    Text(list, {40, 1000, 1000, 200}, 120, "Loopwarden", Color::White(), true);
    auto& icon = list.Add(DrawCommand::Kind::Sprite);
    icon.sprite = win.r().SpriteByName("flame");
    icon.rect = {340, 1400, 400, 400};
    icon.color = kOrange;

    Image img = win.Shoot(list, "landscape");
    ASSERT_EQ(img.w, 960);
    ASSERT_EQ(img.h, 540);

    // The portrait canvas is 540/1920 of its size here: 303.75 pixels wide, centred.
    const Rect v = win.r().canvasViewport();
    EXPECT_NEAR(v.width, 303.75f, 0.01f);
    EXPECT_NEAR(v.x, 328.125f, 0.01f);
    const Rgb bar = RgbOf(SdlRenderer::kBarColor);
    for (float x : {5.0f, 200.0f, 320.0f, 640.0f, 800.0f, 955.0f}) {
        for (float y : {5.0f, 270.0f, 535.0f})
            EXPECT_TRUE(Near(img.at(x, y), bar, 2)) << x << "," << y << " " << Show(img.at(x, y));
    }
    // Inside the canvas, the night-sky gradient from top to bottom.
    EXPECT_TRUE(Near(img.at(480, 1), RgbOf(list.background), 3)) << Show(img.at(480, 1));
    EXPECT_TRUE(Near(img.at(480, 538), RgbOf(list.backgroundBottom), 3)) << Show(img.at(480, 538));

    Vector2 c = win.ToPixels({540, 600});
    EXPECT_TRUE(Near(img.at(c.x, c.y), RgbOf(kRed), 3)) << Show(img.at(c.x, c.y));
    // The rounded corner: the very corner of the rect shows the background, the edge's middle is red.
    Vector2 corner = win.ToPixels({242, 402}), edge = win.ToPixels({540, 404});
    EXPECT_FALSE(Near(img.at(corner.x, corner.y), RgbOf(kRed), 60)) << Show(img.at(corner.x, corner.y));
    EXPECT_TRUE(Near(img.at(edge.x, edge.y), RgbOf(kRed), 40)) << Show(img.at(edge.x, edge.y));

    Vector2 t0 = win.ToPixels({40, 1000}), t1 = win.ToPixels({1040, 1200});
    float white = img.Share(t0.x, t0.y, t1.x, t1.y, [](Rgb p) { return Near(p, {255, 255, 255}, 40); });
    EXPECT_GT(white, 0.03f);
    EXPECT_LT(white, 0.6f);

    Vector2 i0 = win.ToPixels({340, 1400}), i1 = win.ToPixels({740, 1800});
    float orange = img.Share(i0.x, i0.y, i1.x, i1.y, [](Rgb p) { return Near(p, RgbOf(kOrange), 30); });
    EXPECT_GT(orange, 0.15f);
    EXPECT_LT(orange, 0.9f);
}

TEST(SdlWindow, BackdropBlursAndDimsWhatIsUnderItAndReusesItWhileTheWorldStandsStill) {
    LW_UNDER_XVFB();
    Window win(540, 960);
    ASSERT_TRUE(win.platform);
    RenderList list;
    auto build = [&](float squareX) {
        list.Clear();
        auto& square = list.Add(DrawCommand::Kind::RoundedRect);
        square.rect = {squareX, 400, 280, 280};
        square.color = Color::White();
        auto& backdrop = list.Add(DrawCommand::Kind::Backdrop);
        backdrop.radius = 40;
        backdrop.color = Color(0, 0, 0, 0.5f);
        // After the backdrop, sharp again: a clipped green band and a quarter of a radial fill.
        list.Add(DrawCommand::Kind::PushClip).rect = {0, 1200, 540, 200};
        auto& band = list.Add(DrawCommand::Kind::RoundedRect);
        band.rect = {0, 1100, 1080, 400};
        band.color = Color::Rgb(0x5BD96B);
        list.Add(DrawCommand::Kind::PopClip);
        auto& pie = list.Add(DrawCommand::Kind::Sprite);
        pie.sprite = win.r().SpriteByName("ui/white");
        pie.rect = {100, 1500, 300, 300};
        pie.color = Color::Rgb(0x3DA5FF);
        pie.fill = FillMethod::Radial360;
        pie.fillAmount = 0.25f;
    };
    build(400);

    Image first = win.Shoot(list, "backdrop-1");
    EXPECT_FALSE(win.r().stats().blurReused);
    ASSERT_EQ(first.w, 540);

    Vector2 centre = win.ToPixels({540, 540});
    Rgb mid = first.at(centre.x, centre.y);
    EXPECT_TRUE(Near(mid, {128, 128, 128}, 14)) << "the square's middle, dimmed by half: " << Show(mid);
    // Blurred: just outside the square's edge light has spread out; far away it is the dimmed sky.
    Vector2 outside = win.ToPixels({540, 380}), far = win.ToPixels({540, 100});
    Rgb near = first.at(outside.x, outside.y), sky = first.at(far.x, far.y);
    EXPECT_GT(near.r, sky.r + 25) << Show(near) << " vs " << Show(sky);
    EXPECT_LT(sky.b, RgbOf(list.background).b) << "dimmed";

    auto green = [](Rgb p) { return Near(p, {0x5B, 0xD9, 0x6B}, 6); };
    Vector2 in = win.ToPixels({270, 1300}), outX = win.ToPixels({800, 1300}),
            outY = win.ToPixels({270, 1150});
    EXPECT_TRUE(green(first.at(in.x, in.y))) << Show(first.at(in.x, in.y));
    EXPECT_FALSE(green(first.at(outX.x, outX.y))) << "clipped on the right";
    EXPECT_FALSE(green(first.at(outY.x, outY.y))) << "clipped above";

    // A quarter turn clockwise from the top fills the top-right quarter only.
    auto blue = [](Rgb p) { return Near(p, {0x3D, 0xA5, 0xFF}, 8); };
    Vector2 topRight = win.ToPixels({325, 1575}), topLeft = win.ToPixels({175, 1575}),
            bottomRight = win.ToPixels({325, 1725});
    EXPECT_TRUE(blue(first.at(topRight.x, topRight.y))) << Show(first.at(topRight.x, topRight.y));
    EXPECT_FALSE(blue(first.at(topLeft.x, topLeft.y)));
    EXPECT_FALSE(blue(first.at(bottomRight.x, bottomRight.y)));

    // The same list again: the kept blur is shown, and the picture is the same.
    Image second = win.Shoot(list, "backdrop-2");
    EXPECT_TRUE(win.r().stats().blurReused);
    ASSERT_EQ(second.pixels.size(), first.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < first.pixels.size(); ++i)
        differing += Near(first.pixels[i], second.pixels[i], 1) ? 0 : 1;
    EXPECT_EQ(differing, 0);

    // The world moved: blurred anew, and the square's light is somewhere else.
    build(100);
    Image third = win.Shoot(list, "backdrop-3");
    EXPECT_FALSE(win.r().stats().blurReused);
    EXPECT_LT(third.at(centre.x, centre.y).r, 100) << Show(third.at(centre.x, centre.y));

    // A backdrop inside a clip blurs and dims only there.
    RenderList clipped;
    auto& wide = clipped.Add(DrawCommand::Kind::RoundedRect);
    wide.rect = {200, 400, 680, 280};
    wide.color = Color::White();
    clipped.Add(DrawCommand::Kind::PushClip).rect = {0, 0, 540, 1920};
    auto& dim = clipped.Add(DrawCommand::Kind::Backdrop);
    dim.radius = 40;
    dim.color = Color(0, 0, 0, 0.5f);
    clipped.Add(DrawCommand::Kind::PopClip);
    Image fourth = win.Shoot(clipped, "backdrop-4");
    Vector2 left = win.ToPixels({400, 540}), right = win.ToPixels({700, 540});
    EXPECT_TRUE(Near(fourth.at(left.x, left.y), {128, 128, 128}, 14)) << Show(fourth.at(left.x, left.y));
    EXPECT_TRUE(Near(fourth.at(right.x, right.y), {255, 255, 255}, 2)) << Show(fourth.at(right.x, right.y));
    Vector2 edge = win.ToPixels({700, 370});
    EXPECT_TRUE(Near(fourth.at(edge.x, edge.y),
                     RgbOf(Color::Lerp(clipped.background, clipped.backgroundBottom, 370.0f / 1920)), 3))
        << "outside the clip nothing is blurred: " << Show(fourth.at(edge.x, edge.y));
}

TEST(SdlWindow, TextBeforeAFullGlyphAtlasSurvivesTheAtlasStartingOver) {
    LW_UNDER_XVFB();
    Window win(540, 960);
    ASSERT_TRUE(win.platform);
    RenderList alone;
    Text(alone, {0, 100, 1080, 200}, 96, "Warden 42", Color::White(), true);
    Image reference = win.Shoot(alone, "glyphs-alone");

    // The same text, then enough huge distinct characters to fill the glyph space several times over.
    RenderList crowded;
    Text(crowded, {0, 100, 1080, 200}, 96, "Warden 42", Color::White(), true);
    std::string many;
    for (uint32_t cp = 0x410; cp < 0x450; ++cp) {  // Cyrillic capitals and small letters, all in DejaVu
        many += static_cast<char>(0xC0 | (cp >> 6));
        many += static_cast<char>(0x80 | (cp & 0x3F));
    }
    Text(crowded, {0, 400, 1080, 1400}, 1400, many, Color::Rgb(0x4FA3FF));
    const int resetsBefore = win.r().stats().glyphResets;
    Image img = win.Shoot(crowded, "glyphs-crowded");
    EXPECT_GT(win.r().stats().glyphResets, resetsBefore);

    Vector2 a = win.ToPixels({0, 100}), b = win.ToPixels({1080, 300});
    int differing = 0, inked = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            differing += Near(img.at(x, y), reference.at(x, y), 2) ? 0 : 1;
            inked += Near(reference.at(x, y), {255, 255, 255}, 30) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(differing, 0);

    // A glyph bigger than the whole glyph space is left out, without emptying the space for nothing
    // every frame; the text around it still draws.
    RenderList giant;
    Text(giant, {0, 100, 1080, 200}, 96, "Warden 42", Color::White(), true);
    Text(giant, {0, 400, 1080, 1400}, 5000, "W", Color::White());
    const int resets = win.r().stats().glyphResets;
    win.Shoot(giant, "glyphs-giant-1");
    Image second = win.Shoot(giant, "glyphs-giant-2");
    EXPECT_EQ(win.r().stats().glyphResets, resets);
    int same = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            same += Near(second.at(x, y), reference.at(x, y), 2) ? 1 : 0;
        }
    }
    EXPECT_EQ(same, static_cast<int>((b.y - a.y)) * static_cast<int>((b.x - a.x)));
}

TEST(SdlWindow, BackendNamesSpritesAndMeasuresTextWithTheFont) {
    LW_UNDER_XVFB();
    Window win(540, 960);
    ASSERT_TRUE(win.platform);
    SdlRenderer& r = win.r();

    SpriteId flame = r.SpriteByName("flame");
    EXPECT_NE(flame, kNoSprite);
    EXPECT_EQ(r.SpriteByName("icons/flame"), flame);
    EXPECT_EQ(r.SpriteByName("flame"), flame);
    EXPECT_NE(r.SpriteByName("water-drop"), flame);
    EXPECT_EQ(r.SpriteSize(flame), Vector2(128, 128));
    EXPECT_EQ(r.SpriteSize(r.SpriteByName("ui/rounded-24")), Vector2(50, 50));
    // An unknown name still has an id of its own, always the same, drawn as the placeholder.
    SpriteId unknown = r.SpriteByName("no-such-icon");
    EXPECT_NE(unknown, kNoSprite);
    EXPECT_NE(unknown, flame);
    EXPECT_EQ(r.SpriteByName("no-such-icon"), unknown);
    EXPECT_NE(r.SpriteByName("another-missing-one"), unknown);
    EXPECT_EQ(r.SpriteSize(unknown), r.SpriteSize(r.SpriteByName("ui/missing")));
    EXPECT_EQ(r.SpriteSize(kNoSprite), Vector2());

    Vector2 body = r.MeasureText("LOOP 3", 40, false);
    Vector2 bold = r.MeasureText("LOOP 3", 40, true);
    Vector2 title = r.MeasureText("LOOP 3", 80, false);
    Vector2 longer = r.MeasureText("LOOP 3 and more", 40, false);
    Vector2 twoLines = r.MeasureText("LOOP\n3", 40, false);
    EXPECT_GT(body.x, 100);
    EXPECT_LT(body.x, 200);
    EXPECT_GT(body.y, 40);  // a line is taller than the size: ascent, descent, gap
    EXPECT_LT(body.y, 60);
    EXPECT_GT(bold.x, body.x);
    EXPECT_NEAR(title.x, 2 * body.x, 0.06f * body.x);
    EXPECT_GT(longer.x, body.x);
    EXPECT_NEAR(twoLines.y, 2 * body.y, 1);
    EXPECT_LT(twoLines.x, body.x);
    EXPECT_EQ(r.MeasureText("", 40, false).x, 0);
}

TEST(SdlWindow, MouseAndTouchArriveAsPointersOnTheCanvasAndWindowEventsReachTheEngine) {
    LW_UNDER_XVFB();
    Engine engine;
    Window win(960, 540);
    ASSERT_TRUE(win.platform);
    SdlPlatform& p = *win.platform;
    std::vector<bool> pauses;
    engine.onApplicationPause.Add([&](bool paused) { pauses.push_back(paused); });
    Uint32 windowId = SDL_GetWindowID(p.window());

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    auto mouse = [&](Uint32 type, int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    };
    auto frame = [&] {
        p.PumpEvents(engine);
        engine.Tick(1.0 / 60);
    };
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // The middle of the window is the middle of the canvas.
    mouse(SDL_MOUSEBUTTONDOWN, 480, 270, 0);
    frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_NEAR(Input::pointerPosition().x, 540, 2);
    EXPECT_NEAR(Input::pointerPosition().y, 960, 2);
    mouse(SDL_MOUSEBUTTONUP, 480, 270, 0);
    frame();
    EXPECT_TRUE(Input::GetPointerUp());

    // The mouse events SDL makes up from touches are not pointers of their own.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_FALSE(Input::GetPointerDown());

    // A finger at a quarter of the height, in the middle: canvas (540, 480).
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 77;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    push(touch);
    frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_NEAR(Input::pointerPosition().x, 540, 2);
    EXPECT_NEAR(Input::pointerPosition().y, 480, 2);
    touch.type = SDL_FINGERUP;
    push(touch);
    frame();
    EXPECT_TRUE(Input::GetPointerUp());

    // Keys the game reads; F12 is the platform's own (a screenshot), not the game's.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    key.key.keysym.sym = SDLK_SPACE;
    key.key.repeat = 1;
    push(key);
    frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "a key repeat is not a new press";

    // Minimising pauses the application, bringing it back resumes it, each once.
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.windowID = windowId;
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(w);
    push(w);
    p.PumpEvents(engine);
    EXPECT_TRUE(p.paused());
    w.window.event = SDL_WINDOWEVENT_RESTORED;
    push(w);
    p.PumpEvents(engine);
    EXPECT_FALSE(p.paused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    p.PumpEvents(engine);
    EXPECT_TRUE(engine.quitRequested());
}

TEST(SdlWindow, RunWindowedDrawsTheFramesWritesTheScreenshotAndQuits) {
    LW_UNDER_XVFB();
    WindowOptions o;
    o.width = 960;
    o.height = 540;
    o.frames = 3;
    o.hidden = true;  // what screenshot runs of the game use
    o.screenshotFile = TempPng("run");
    {
        Engine engine;
        EXPECT_EQ(RunWindowed(engine, o), 0);
        EXPECT_TRUE(engine.quitRequested());
        EXPECT_EQ(engine.time().frameCount, 3u);
        EXPECT_EQ(RenderSystem::backend(), nullptr) << "detached before the renderer went away";
    }
    Image img = Image::Load(o.screenshotFile);
    std::filesystem::remove(o.screenshotFile);
    ASSERT_EQ(img.w, 960);
    ASSERT_EQ(img.h, 540);
    // An empty game: bars beside the canvas, the sky inside it.
    EXPECT_TRUE(Near(img.at(100, 270), RgbOf(SdlRenderer::kBarColor), 2)) << Show(img.at(100, 270));
    EXPECT_TRUE(
        Near(img.at(480, 270), RgbOf(Color::Lerp(Color::Rgb(0x141A2E), Color::Rgb(0x1F2A48), 0.5f)), 3))
        << Show(img.at(480, 270));

    // A file that cannot be written fails the run, after the frames.
    Engine second;
    o.screenshotFile = "/nonexistent-folder/shot.png";
    EXPECT_EQ(RunWindowed(second, o), 1);
    EXPECT_EQ(second.time().frameCount, 3u);
}

// The window takes the sprite set the build made instead of rasterizing the icons, and it draws exactly the
// same; a set older than an icon, or a broken one, is left alone and the icons are rasterized.
// Icons and shapes in orange at sizes that sample each of their three pictures; those low on the canvas
// in `lower`.
void AddIconGrid(RenderList& list, SdlRenderer& r, Color lower) {
    const char* names[] = {"flame", "water-drop", "hooded-figure", "ui/circle", "ui/rounded-24", "ui/ring"};
    float x = 20;
    for (float size : {300.0f, 120.0f, 40.0f}) {
        float y = 200;
        for (const char* name : names) {
            auto& icon = list.Add(DrawCommand::Kind::Sprite);
            icon.sprite = r.SpriteByName(name);
            icon.rect = {x, y, size, size};
            icon.color = y > 600 ? lower : kOrange;
            y += size + 10;
        }
        x += size + 20;
    }
}

TEST(SdlWindow, TheBuildsSpriteSetDrawsLikeRasterizedIconsAndIsLeftAloneWhenStaleOrBroken) {
    LW_UNDER_XVFB();
    namespace fs = std::filesystem;
    const fs::path built = fs::path(test::BinaryDir()) / "apps" / "sprites";
    ASSERT_TRUE(fs::exists(built / "atlas.json")) << "the build made no sprite set in " << built;
    auto shoot = [&](const std::string& prebuilt, bool& adopted) {
        Window win(540, 960, prebuilt);
        if (!win.platform) return Image{};
        RenderList list;
        AddIconGrid(list, win.r(), kOrange);
        adopted = win.r().stats().prebuilt;
        return win.Shoot(list, "sprites");
    };
    bool adopted = true;
    const Image rasterized = shoot("", adopted);
    EXPECT_FALSE(adopted);
    ASSERT_EQ(rasterized.w, 540);

    const fs::path copy = fs::temp_directory_path() / ("lw-sprites-" + std::to_string(getpid()));
    struct Case {
        const char* name;
        std::function<void()> spoil;  // what happens to a copy of the build's set first
        bool adopted;
    };
    const fs::path someIcon = fs::path(test::AssetsDir()) / "icons" / "flame.svg";
    const Case cases[] = {
        {"as built", [] {}, true},
        {"older than an icon",
         [&] {
             fs::last_write_time(copy / "atlas.json", fs::last_write_time(someIcon) - std::chrono::hours(1));
         },
         false},
        {"coverage cut short", [&] { fs::resize_file(copy / "atlas.alpha", 4096); }, false},
        {"index broken",
         [&] { std::ofstream(copy / "atlas.json") << R"({"rows":40,"sprites":[{"name":1}]})"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(copy);
        fs::copy(built, copy);
        c.spoil();
        bool took = !c.adopted;
        const Image img = shoot(copy.string(), took);
        EXPECT_EQ(took, c.adopted);
        ASSERT_EQ(img.w, rasterized.w);
        ASSERT_EQ(img.h, rasterized.h);
        size_t differing = 0;
        for (size_t p = 0; p < img.pixels.size(); ++p)
            differing += Near(img.pixels[p], rasterized.pixels[p], 0) ? 0 : 1;
        EXPECT_EQ(differing, 0u) << "pixels that differ from the rasterized icons";
    }
    fs::remove_all(copy);
}

TEST(SdlWindow, TheOneByteAtlasDrawsTheSamePixelsAsTheFourByteOne) {
    LW_UNDER_XVFB();
    namespace fs = std::filesystem;
    const std::string built = (fs::path(test::BinaryDir()) / "apps" / "sprites").string();
    // Icons at sizes that sample each of their pictures, tinted and translucent, and text at sizes that
    // add glyphs to the page while the frame is drawn, over a colour the coverage blends with.
    auto shoot = [&](int w, int h, const std::string& prebuilt, bool coverageAtlas, int& bytesPerPixel,
                     std::string& driver) {
        Window win(w, h, prebuilt, coverageAtlas);
        if (!win.platform) return Image{};
        bytesPerPixel = win.r().stats().atlasBytesPerPixel;
        driver = win.r().driverName();
        RenderList list;
        list.background = list.backgroundBottom = Color::Rgb(0x203040);
        AddIconGrid(list, win.r(), Color::Rgb(0xFF6B3D, 0.6f));
        Text(list, {0, 1500, 1080, 120}, 96, "Warden 42", Color::White(), true);
        Text(list, {0, 1650, 1080, 60}, 28, "Loop 3 \xC2\xB7 boss in 2", kRed);
        Text(list, {0, 1750, 1080, 40}, 18, "The smallest words", Color::Rgb(0x4FA3FF));
        return win.Shoot(list, "one-byte-atlas");
    };
    struct Case {
        int w, h;
        bool prebuilt;  // the build's sprite set, else icons rasterized at start
    };
    for (const Case& c : {Case{540, 960, true}, Case{1080, 1920, true}, Case{540, 960, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.prebuilt ? " built set" : " rasterized"));
        int wideBytes = 0, narrowBytes = 0;
        std::string driver;
        const Image wide = shoot(c.w, c.h, c.prebuilt ? built : "", false, wideBytes, driver);
        const Image narrow = shoot(c.w, c.h, c.prebuilt ? built : "", true, narrowBytes, driver);
        EXPECT_EQ(wideBytes, 4);
        // SDL's OpenGL renderer (Mesa's llvmpipe under Xvfb) can hold coverage alone; others keep ARGB.
        EXPECT_EQ(narrowBytes, driver == "opengl" ? 1 : 4) << driver;
        ASSERT_EQ(wide.w, c.w);
        ASSERT_EQ(narrow.w, wide.w);
        ASSERT_EQ(narrow.h, wide.h);
        size_t differing = 0, inked = 0;
        for (size_t p = 0; p < wide.pixels.size(); ++p) {
            differing += Near(narrow.pixels[p], wide.pixels[p], 0) ? 0 : 1;
            inked += Near(wide.pixels[p], {0x20, 0x30, 0x40}, 8) ? 0 : 1;
        }
        EXPECT_GT(inked, wide.pixels.size() / 20) << "too little was drawn to compare";
        EXPECT_EQ(differing, 0u) << "pixels that differ between the two atlases";
    }
}

}  // namespace
}  // namespace lw

#endif  // LW_HAS_WINDOW
