/*
 * Checks which object receives a pointer press, and how queued input turns into events and
 * per-frame state. Press, Move and Release put input in a queue and RunFrames handles it, so
 * results are read after a frame has run. Recorder components write the events they get to a log,
 * and PressedAt reduces that log to the name of the object that took the press. The cases go from
 * overlapping images through masks, nested canvases and world colliders to clicks, drags and a
 * letterboxed window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "support/EventLog.h"
#include "support/UiTestSupport.h"

namespace lw {
namespace {

using test::MakeCanvas;
using test::MakeImageAt;
using test::Press;
using test::Release;
using test::Tap;

// Recorders are created by AddComponent without arguments, so they reach the running test's log
// through this pointer. The fixture sets it and clears it again.
test::EventLog* g_log = nullptr;

// Writes "<object>.<event>" for every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData&) override { g_log->Add(gameObject().name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { g_log->Add(gameObject().name() + ".click"); }
    void OnPointerEnter(PointerEventData&) override { g_log->Add(gameObject().name() + ".enter"); }
    void OnPointerExit(PointerEventData&) override { g_log->Add(gameObject().name() + ".exit"); }
    PointerEventData last;

private:
    void Add(const char* what, PointerEventData& e) {
        // Keeps a copy of the event, so a test can read its positions after the dispatch is over.
        // Only the press is kept; the other events leave it untouched.
        last = e;
        g_log->Add(gameObject().name() + "." + what);
    }
};

// Members are built in the order they are declared, and the canvas is created by its initializer,
// so it has to stay below the engine.
class InputHitTest : public ::testing::Test {
protected:
    InputHitTest() { g_log = &log; }
    ~InputHitTest() override { g_log = nullptr; }

    // Who took the press at `p` (the first "x.down" of the tap), or "" when nobody did.
    std::string PressedAt(Vector2 p) {
        // Without this a press that nobody takes would return the name left by an earlier one.
        log.Clear();
        Tap(engine, p);
        // An enter event can come before the press, so the log is searched by suffix. The 5 is the
        // length of ".down": "B.down" has 6 characters and leaves "B".
        for (const std::string& e : log.events)
            if (e.ends_with(".down")) return e.substr(0, e.size() - 5);
        return "";
    }

    test::EventLog log;
    Engine engine;
    Canvas* canvas = MakeCanvas("Back", 0);
};

TEST_F(InputHitTest, TopmostElementTakesThePressUnlessItIsOutOfPlay) {
    // Rectangles are x, y, width, height. A covers 100 to 400 both ways and B 200 to 500, so 250
    // lies in both, 150 in A alone, 450 in B alone and 600 in neither.
    Image* a = MakeImageAt(&canvas->transform(), "A", {100, 100, 300, 300});
    Image* b = MakeImageAt(&canvas->transform(), "B", {200, 200, 300, 300});  // drawn after A, over it
    a->gameObject().AddComponent<Recorder>();
    b->gameObject().AddComponent<Recorder>();
    const Vector2 overlap{250, 250};

    EXPECT_EQ(PressedAt(overlap), "B");
    EXPECT_EQ(PressedAt({150, 150}), "A");
    EXPECT_EQ(PressedAt({450, 450}), "B");
    EXPECT_EQ(PressedAt({600, 600}), "");

    b->raycastTarget = false;
    EXPECT_EQ(PressedAt(overlap), "A") << "a graphic that takes no hits lets the press through";
    b->raycastTarget = true;
    b->SetEnabled(false);
    EXPECT_EQ(PressedAt(overlap), "A") << "a disabled graphic takes no hits";
    b->SetEnabled(true);
    b->gameObject().SetActive(false);
    EXPECT_EQ(PressedAt(overlap), "A") << "an inactive object takes no hits";
    b->gameObject().SetActive(true);
    // B has every setting back that was switched off above, so only the new order can explain that
    // A wins now.
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(PressedAt(overlap), "A") << "sibling order is drawing order";
}

TEST_F(InputHitTest, APressGoesToTheNearestHandlerUpTheTree) {
    Image* panel = MakeImageAt(&canvas->transform(), "Panel", {0, 0, 500, 500});
    panel->gameObject().AddComponent<Recorder>();
    MakeImageAt(&panel->transform(), "Icon", {10, 10, 50, 50});  // no handler of its own
    // The point is on the icon, which is the topmost hit. The icon has no handler, so its parent
    // gets the whole sequence, from enter to exit, as if it had been hit itself.
    Tap(engine, {20, 20});
    EXPECT_EQ(log.events, (std::vector<std::string>{"Panel.enter", "Panel.down", "Panel.up", "Panel.click",
                                                    "Panel.exit"}));
}

TEST_F(InputHitTest, MasksClipHitsOfTheirChildren) {
    Image* viewport = MakeImageAt(&canvas->transform(), "Viewport", {100, 100, 200, 200});
    viewport->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    // Child rectangles are relative to the parent, so the row covers y from 250 to 450 on the
    // canvas while the viewport ends at 300.
    Image* inside = MakeImageAt(&viewport->transform(), "Row", {0, 150, 200, 200});  // half out of the view
    inside->gameObject().AddComponent<Recorder>();
    Image* under = MakeImageAt(&canvas->transform(), "Under", {0, 350, 400, 100});
    // Puts it behind the viewport. It can then take a press only where nothing of the viewport or
    // its row is hit.
    under->transform().SetAsFirstSibling();
    under->gameObject().AddComponent<Recorder>();

    EXPECT_EQ(PressedAt({150, 280}), "Row") << "inside the mask";
    // y = 380 is inside the row's own rectangle but below the mask's end at 300, so the hit falls
    // through to the image behind.
    EXPECT_EQ(PressedAt({150, 380}), "Under") << "the part of the row outside the mask is not there";
    EXPECT_EQ(PressedAt({150, 150}), "") << "a hidden mask graphic still takes hits, for no handler";
}

TEST_F(InputHitTest, ACullingMaskTakesNoPressesForWhatLiesOutsideIt) {
    Image* viewport = MakeImageAt(&canvas->transform(), "Viewport", {100, 100, 200, 200});
    auto* mask = viewport->gameObject().AddComponent<Mask>();
    mask->showMaskGraphic = false;
    // With this on, a child wholly outside the mask may be left out. Away spans y from 500 to 550,
    // well past the viewport's end at 300, while Row at 120 to 170 is fully inside.
    mask->cullOutside = true;
    Image* row = MakeImageAt(&viewport->transform(), "Row", {0, 20, 200, 50});
    row->gameObject().AddComponent<Recorder>();
    Image* away = MakeImageAt(&viewport->transform(), "Away", {0, 400, 200, 50});
    away->gameObject().AddComponent<Recorder>();
    Image* under = MakeImageAt(&canvas->transform(), "Under", {0, 480, 400, 100});
    under->transform().SetAsFirstSibling();
    under->gameObject().AddComponent<Recorder>();
    EXPECT_EQ(PressedAt({150, 140}), "Row");
    // The press at 520 lies in both Away and Under, so the answer shows that Away was passed over
    // and not just missed.
    EXPECT_EQ(PressedAt({150, 520}), "Under") << "the row out of the view is not there";
}

TEST_F(InputHitTest, CanvasesOverrideSortingLiftsAnElementAboveOtherCanvases) {
    Canvas* front = MakeCanvas("Front", 5);
    Image* cover = MakeImageAt(&front->transform(), "Cover", {0, 0, 1080, 1920});
    cover->gameObject().AddComponent<Recorder>();
    Image* target = MakeImageAt(&canvas->transform(), "Target", {100, 100, 200, 200});
    target->gameObject().AddComponent<Recorder>();

    EXPECT_EQ(PressedAt({150, 150}), "Cover") << "the canvas with the higher order is on top";
    // A canvas on the element itself. With the override its order is compared with the other
    // canvases directly: 10 beats Front's 5 and 1 does not.
    Canvas* lifted = target->gameObject().AddComponent<Canvas>();
    lifted->overrideSorting = true;
    lifted->sortingOrder = 10;
    EXPECT_EQ(PressedAt({150, 150}), "Target") << "a highlight canvas beats the cover";
    lifted->sortingOrder = 1;
    EXPECT_EQ(PressedAt({150, 150}), "Cover");
    // The order of 100 would win if it counted, so this shows that the number is ignored without
    // the override.
    lifted->overrideSorting = false;
    lifted->sortingOrder = 100;
    EXPECT_EQ(PressedAt({150, 150}), "Cover")
        << "without the override a nested canvas keeps its parent's place";
}

TEST_F(InputHitTest, WorldCollidersGetPressesNoInterfaceTook) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->LookAtIso({0, 0, 0});
    GameObject* near = GameObject::Create("Near");
    near->AddComponent<Collider>();
    near->AddComponent<Recorder>();
    GameObject* far = GameObject::Create("Far");
    // Moving along the view direction leaves the projection where it is, so both boxes sit under
    // the same pixel and distance alone decides.
    far->transform().SetPosition(Camera::IsoForward() * 5.0f);  // straight behind Near along the view
    far->AddComponent<Collider>();
    far->AddComponent<Recorder>();
    Vector2 centre{540, 960};

    EXPECT_EQ(PressedAt(centre), "Near") << "the nearest collider along the ray";
    RaycastHit hit = Input::RaycastWorld(centre);
    ASSERT_TRUE(hit);
    // The ray through the centre of the view enters the unit box at its edge nearest the camera.
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    // The view direction is about (0.612, -0.5, 0.612). Going back from the origin to x = -0.5
    // takes 0.5 / 0.612 = 0.816 units and rises by half of that, to 0.408. This is below the top
    // at 0.5, so the ray enters at the side.
    EXPECT_NEAR(hit.point.y, 0.5f / std::sqrt(1.5f), 1e-3f);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    near->SetActive(false);
    EXPECT_EQ(PressedAt(centre), "Far");
    Image* hud = MakeImageAt(&canvas->transform(), "Hud", {440, 860, 200, 200});
    hud->gameObject().AddComponent<Recorder>();
    EXPECT_EQ(PressedAt(centre), "Hud") << "interface first";
    // The image is still there and still drawn over the centre, but the press now goes on to the
    // world behind it.
    hud->raycastTarget = false;
    EXPECT_EQ(PressedAt(centre), "Far");

    // Where to press for an object: the projection of its collider's centre.
    Vector2 at = Input::ScreenPointOf(*far);
    EXPECT_NEAR(at.x, 540, 0.01f);
    EXPECT_NEAR(at.y, 960, 0.01f);
    // The point is the middle of the image, yet the result is the object behind: ScreenPointOf
    // says where something is, not that it can be pressed there.
    EXPECT_EQ(PressedAt(Input::ScreenPointOf(hud->gameObject())), "Far") << "the hud still takes no hits";
}

TEST_F(InputHitTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    Image* img = MakeImageAt(&canvas->transform(), "Button", {100, 100, 200, 100});
    Button* button = img->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Vector2 in{150, 150}, out{600, 600};

    Tap(engine, in);
    EXPECT_EQ(clicks, 1);
    // Both are queued before a frame runs, so the press and the release are handled within the
    // same frame and must still be told apart by position.
    Press(in);
    Release(out);
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1) << "released outside";
    Press(out);
    Release(in);
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1) << "pressed outside";
    Press(in);
    engine.RunFrames(1);
    // Over 100 pixels from the press, more than the distance that starts a drag in a scroll view.
    // No such view is above this button, so the click survives.
    test::Move({250, 180});
    engine.RunFrames(1);
    Release({250, 180});
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 2) << "moving within the button is still a click";
    button->SetInteractable(false);
    Tap(engine, in);
    EXPECT_EQ(clicks, 2) << "not interactable";
}

TEST_F(InputHitTest, DraggingAScrollViewCancelsTheClickOfTheButtonUnderTheFinger) {
    Image* view = MakeImageAt(&canvas->transform(), "View", {0, 0, 500, 500});
    ScrollRect* scroll = view->gameObject().AddComponent<ScrollRect>();
    GameObject* content = test::MakeRectAt(&view->transform(), "Content", {0, 0, 500, 2000});
    scroll->content = content->rectTransform();
    // Leaves the vertical direction as the one the content can move in.
    scroll->horizontal = false;
    Image* item = MakeImageAt(&content->transform(), "Item", {0, 0, 500, 100});
    item->gameObject().AddComponent<Recorder>();
    Button* button = item->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    Press({250, 50});
    engine.RunFrames(1);
    EXPECT_TRUE(button->isPointerDown());
    // 10 pixels from the press. The next move makes it 40, which is enough, so the threshold lies
    // between the two.
    test::Move({250, 40});  // less than the drag threshold
    engine.RunFrames(1);
    EXPECT_FALSE(scroll->isDragging());
    test::Move({250, 10});
    engine.RunFrames(1);
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FALSE(button->isPointerDown()) << "the button lets go once the view takes the drag";
    test::Move({250, -30});
    engine.RunFrames(1);
    // The content has moved by 10 - (-30) = 40, the way since the drag began. The 40 pixels spent
    // on reaching the threshold are not added, so the content does not jump when the drag starts.
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, 40, 0.01f) << "content follows the finger up";
    Release({250, -30});
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 0);
    // The item got its up event when the view took over. The real release must not send a second
    // one, or a handler would see two ups for one down.
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "Item.up"), 1)
        << "up once, when the drag began";
}

TEST_F(InputHitTest, LetterboxedWindowMapsToTheCanvas) {
    Screen::SetSize(540, 1200);  // narrower than 9:16: bars above and below
    // The smaller ratio wins: 540 / 1080 = 0.5 against 1200 / 1920 = 0.625. The canvas is then 960
    // pixels tall and the remaining 240 make two bars of 120.
    EXPECT_FLOAT_EQ(Screen::scale(), 0.5f);
    Rect v = Screen::canvasViewport();
    EXPECT_EQ(v, (Rect{0, 120, 540, 960}));
    struct Case {
        Vector2 screen, canvas;
    } cases[] = {
        {{0, 120}, {0, 0}}, {{270, 600}, {540, 960}}, {{540, 1080}, {1080, 1920}}, {{10, 0}, {20, -240}}};
    // The last case lies in the top bar: y = (0 - 120) / 0.5 = -240. Points outside the canvas are
    // not clamped, so the way back gives the same pixel.
    for (const Case& c : cases) {
        EXPECT_EQ(Screen::ScreenToCanvas(c.screen), c.canvas);
        EXPECT_EQ(Screen::CanvasToScreen(c.canvas), c.screen);
    }
    // Here the height decides with a scale of 1, and (2000 - 1080) / 2 = 460 is left on either
    // side.
    Screen::SetSize(2000, 1920);  // wider: bars left and right
    EXPECT_EQ(Screen::canvasViewport(), (Rect{460, 0, 1080, 1920}));

    Screen::SetSize(540, 1200);
    Image* img = MakeImageAt(&canvas->transform(), "Corner", {0, 0, 100, 100});
    img->gameObject().AddComponent<Recorder>();
    log.Clear();
    Tap(engine, {25, 145});  // window pixels: canvas (50, 50)
    ASSERT_FALSE(log.events.empty());
    // The enter event comes first, so the press is the second entry.
    EXPECT_EQ(log.events[1], "Corner.down");
    Recorder* r = img->GetComponent<Recorder>();
    // The event carries both spaces: canvas units for layout and window pixels as they came in.
    // ScreenPointOf returns window pixels, so its result can go straight into a tap.
    EXPECT_EQ(r->last.position, (Vector2{50, 50}));
    EXPECT_EQ(r->last.screenPosition, (Vector2{25, 145}));
    EXPECT_EQ(Input::ScreenPointOf(img->gameObject()), (Vector2{25, 145}));
}

TEST_F(InputHitTest, FrameStateReportsPressesKeysAndText) {
    Press({10, 10});
    Input::QueueKey({Key::Space, true});
    Input::QueueText("ab");
    EXPECT_FALSE(Input::GetPointerDown()) << "nothing happens before the frame starts";
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_EQ(Input::inputString(), "ab");
    // The key and the pointer stay down without new events. The "down" answers hold for one frame,
    // while GetKey goes on reporting the held state.
    test::Move({30, 50});
    engine.RunFrames(1);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    // Measured from the position of the frame before: (30 - 10, 50 - 10).
    EXPECT_EQ(Input::pointerDelta(), (Vector2{20, 40}));
    EXPECT_EQ(Input::pointerPosition(), (Vector2{30, 50}));
    // Text belongs to the frame that received it and is not carried over.
    EXPECT_EQ(Input::inputString(), "");
    Release({30, 50});
    Input::QueueKey({Key::Space, false});
    engine.RunFrames(1);
    // A release shows up in the frame that handles it, and the held state is already false in that
    // same frame.
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
}

}  // namespace
}  // namespace lw
