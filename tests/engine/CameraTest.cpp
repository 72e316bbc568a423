/*
 * Checks the isometric camera and the rig that drives it, using a real Engine and stepping it
 * frame by frame. The first group works on a Camera alone: projection, its inverses, framing a
 * region and casting rays at colliders. The second group adds a CameraRig and two VirtualCameras;
 * the tests change a view, run frames, and then read the pose the rig has put on the camera.
 * Nothing reaches the camera until RunFrames is called. The later tests also watch the rig's
 * posesComputed counter, to tell a pose worked out anew from one that was reused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Collider.h"

namespace lw {
namespace {

// Compares axis by axis, so eps bounds the error on one axis and not the distance. EXPECT rather
// than ASSERT lets a failure report all the axes that are off.
void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The engine is a member, so it is already built when the constructor body creates objects in it.
// The tests start from a camera of size 5 aimed at the origin, which therefore lands in the middle
// of the 1080 x 1920 canvas.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->orthographicSize = 5;
        cam->LookAtIso({0, 0, 0});
    }
    Engine engine;
    Camera* cam;
};

TEST_F(CameraTest, IsometricProjectionOfKnownPoints) {
    // The orthographic size is half the visible height, so size 5 shows 10 units over 1920 pixels.
    const float ppu = 1920.0f / 10;  // 192 canvas pixels per unit at size 5
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), ppu);
    // Canvas y grows downwards, so going up subtracts. One unit along X moves 192 * 0.7071 =
    // 135.76 across and half of that up, which gives (675.76, 892.12). For {1, 0, 1} the sideways
    // parts cancel and the rises add up to 135.76.
    struct Case {
        Vector3 world;
        Vector2 screen;
    } cases[] = {
        {{0, 0, 0}, {540, 960}},
        // one step along X goes right and up, along Z left and up, both half as far up as across
        {{1, 0, 0}, {540 + ppu * std::sqrt(0.5f), 960 - ppu * std::sqrt(0.5f) / 2}},
        {{0, 0, 1}, {540 - ppu * std::sqrt(0.5f), 960 - ppu * std::sqrt(0.5f) / 2}},
        {{1, 0, 1}, {540, 960 - ppu * std::sqrt(0.5f)}},
        // straight up shows foreshortened by cos 30
        {{0, 1, 0}, {540, 960 - ppu * std::cos(30 * Mathf::Deg2Rad)}},
    };
    for (const Case& c : cases) {
        Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
    }
    // A square tile is a diamond twice as wide as it is tall.
    Vector3 l = cam->WorldToScreenPoint({-0.5f, 0, 0.5f}), r = cam->WorldToScreenPoint({0.5f, 0, -0.5f});
    // With half-unit corners, left and right are 271.5 pixels apart and top and bottom 135.8,
    // hence the ratio of 2. The bottom has the larger y, so the height is b.y - t.y.
    Vector3 t = cam->WorldToScreenPoint({0.5f, 0, 0.5f}), b = cam->WorldToScreenPoint({-0.5f, 0, -0.5f});
    EXPECT_NEAR((r.x - l.x) / (b.y - t.y), 2.0f, 1e-4f);
    Vector3 v = cam->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-6f);
    EXPECT_NEAR(v.y, 0.5f, 1e-6f);
    // Viewport x and y are fractions of the view, but z stays a depth in world units.
    EXPECT_NEAR(v.z, 50, 1e-3f) << "the look point is 50 units in front";
}

TEST_F(CameraTest, WorldScreenAndViewportRoundTrip) {
    // Moves away from the fixture's size and position, so that an inverse which ignores either of
    // them fails here.
    cam->orthographicSize = 7.5f;
    cam->transform().SetPosition(cam->transform().position() + Vector3{3, 0, -2});
    const Vector3 points[] = {{0, 0, 0}, {4, 0, 7}, {-3, 2.5f, 1}, {10, -1, -10}};
    for (Vector3 p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        // The whole of s goes back in, depth included: x and y alone describe a line of points,
        // and z picks the one on it.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, "screen");
        Vector3 vp = cam->WorldToViewportPoint(p);
        ExpectNear(cam->ViewportToWorldPoint(vp), p, 1e-3f, "viewport");
        // ScreenToGround gets no depth. The plane y = 0 supplies it, so the point has to be put on
        // that plane before it is projected.
        Vector3 g{p.x, 0, p.z};
        Vector3 sg = cam->WorldToScreenPoint(g);
        ExpectNear(cam->ScreenToGround({sg.x, sg.y}), g, 1e-3f, "ground");
        Ray ray = cam->ScreenPointToRay({s.x, s.y});
        // The ray carries no depth either, so the distance to p is measured along it. This works
        // only with a direction of unit length; any other length would make GetPoint miss p.
        float along = Vector3::Dot(p - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), p, 1e-3f, "ray");
    }
}

TEST_F(CameraTest, FramingTheMapRegionFitsItWithTheMargin) {
    cam->SetWorldRegion({0, 0, 0}, {8, 0.5f, 12});
    const float margin = 60;
    cam->FrameWorldRegion(margin);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The three low bits of i choose the corner: 5 is binary 101, so x and z take their far values
    // and the point is {8, 0, 12}. A box projects inside the outline of its corners, so these
    // eight are enough.
    for (int i = 0; i < 8; ++i) {
        Vector3 p{(i & 1) ? 8.0f : 0.0f, (i & 2) ? 0.5f : 0.0f, (i & 4) ? 12.0f : 0.0f};
        Vector3 s = cam->WorldToScreenPoint(p);
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    }
    EXPECT_GE(minX, margin - 0.01f);
    EXPECT_LE(maxX, 1080 - margin + 0.01f);
    EXPECT_GE(minY, margin - 0.01f);
    EXPECT_LE(maxY, 1920 - margin + 0.01f);
    EXPECT_NEAR((minX + maxX) / 2, 540, 0.01f) << "centred";
    EXPECT_NEAR((minY + maxY) / 2, 960, 0.01f);
    // The corners span (8 + 12) * 0.7071 = 14.14 units across but only about 7.5 up, so the 960
    // pixels between the side margins set the size and minX is the one at 60. Checking the low
    // sides suffices because the region was just shown to be centred.
    bool tight = std::fabs(minX - margin) < 0.01f || std::fabs(minY - margin) < 0.01f;
    EXPECT_TRUE(tight) << "as large as fits";
}

TEST_F(CameraTest, CollidersTakeRaysInTheirOwnSpace) {
    GameObject* go = GameObject::Create("Box");
    Collider* box = go->AddComponent<Collider>();
    box->size = {2, 1, 2};
    go->transform().SetPosition({5, 0, 5});
    go->transform().SetLocalScale({2, 1, 1});    // 4 wide along X
    go->transform().SetEulerAngles({0, 90, 0});  // now 4 wide along Z
    Ray down{{5, 10, 5}, {0, -1, 0}};
    // The top face is at y = 0.5 and the ray starts at 10, so the distance is 9.5. It is in world
    // units, even though the box is scaled.
    EXPECT_NEAR(box->Raycast(down), 9.5f, 1e-4f);
    // 1.9 from the centre along Z is inside the half length of 2, which exists there only once
    // both the scale and the turn are applied. The same offset along X, tried next, misses the
    // half width of 1.
    down.origin = {5, 10, 6.9f};
    EXPECT_NEAR(box->Raycast(down), 9.5f, 1e-4f) << "within the turned, stretched side";
    down.origin = {6.9f, 10, 5};
    EXPECT_LT(box->Raycast(down), 0) << "the short side is only 1 each way";
    box->shape = Collider::Shape::Sphere;
    box->radius = 0.5f;
    // Back to an even scale, so the radius of 0.5 means the same in the world and the top is again
    // 9.5 away.
    go->transform().SetLocalScale({1, 1, 1});
    down.origin = {5, 10, 5};
    EXPECT_NEAR(box->Raycast(down), 9.5f, 1e-4f);
    // A hit at distance 0 is still a hit; a miss is told by a negative result, so callers must not
    // test for greater than zero.
    down.origin = {5, 0, 5};
    EXPECT_EQ(box->Raycast(down), 0) << "starting inside";
    down.origin = {5.6f, 10, 5};
    EXPECT_LT(box->Raycast(down), 0);
}

// Puts the rig on the camera's own object and adds two views to choose from. Both have the
// isometric rotation and differ in position and priority, so the camera's position tells which one
// is live.
class CameraRigTest : public CameraTest {
protected:
    CameraRigTest() {
        rig = cam->gameObject().AddComponent<CameraRig>();
        // Without a blend a switch is complete in the frame that notices it, so one RunFrames(1)
        // is enough before the pose is checked. The blend tests set their own time.
        rig->defaultBlend = 0;
        a = MakeVcam("A", {1, 2, 3}, 10);
        b = MakeVcam("B", {-4, 5, 6}, 5);
    }
    VirtualCamera* MakeVcam(const char* name, Vector3 pos, int priority) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        go->transform().SetRotation(Camera::IsoRotation());
        VirtualCamera* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    CameraRig* rig;
    VirtualCamera* a;
    VirtualCamera* b;
};

TEST_F(CameraRigTest, HighestPriorityDrivesTheCamera) {
    engine.RunFrames(1);
    EXPECT_EQ(rig->activeVirtualCamera(), a);
    ExpectNear(cam->transform().position(), {1, 2, 3}, 1e-5f);
    // B now has 20 against A's 10. The priority is read again on a later frame; setting it needs
    // no further call.
    b->priority = 20;
    engine.RunFrames(1);
    EXPECT_EQ(rig->activeVirtualCamera(), b);
    ExpectNear(cam->transform().position(), {-4, 5, 6}, 1e-5f);
    b->SetEnabled(false);
    engine.RunFrames(1);
    EXPECT_EQ(rig->activeVirtualCamera(), a) << "a disabled camera is out of the running";
    // Level with A's 10, so the numbers no longer decide. B is switched on after A and wins the
    // tie.
    b->priority = 10;
    b->SetEnabled(true);
    engine.RunFrames(1);
    EXPECT_EQ(rig->activeVirtualCamera(), b) << "of two equal priorities the one enabled last";
    b->orthographicSize = 9;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9);
}

TEST_F(CameraRigTest, FollowAndLookAtTargets) {
    GameObject* hero = GameObject::Create("Hero");
    hero->transform().SetPosition({2, 0, 2});
    a->follow = &hero->transform();
    a->followOffset = {0, 10, -10};
    a->lookAt = &hero->transform();
    engine.RunFrames(1);
    // The offset is added to the target: (2, 0, 2) + (0, 10, -10) = (2, 10, -8). From there the
    // target lies along (0, -10, 10), which is the forward direction expected next.
    ExpectNear(cam->transform().position(), {2, 10, -8}, 1e-4f);
    ExpectNear(cam->transform().forward(), Vector3{0, -1, 1}.Normalized(), 1e-4f);
    hero->transform().SetPosition({5, 0, 2});
    engine.RunFrames(1);
    ExpectNear(cam->transform().position(), {5, 10, -8}, 1e-4f);
    Vector3 s = cam->WorldToScreenPoint(hero->transform().position());
    EXPECT_NEAR(s.x, 540, 1e-2f);
    EXPECT_NEAR(s.y, 960, 1e-2f) << "the target stays in the middle";
}

TEST_F(CameraRigTest, SwitchesBlendOverTheBlendTime) {
    // Half a second is 30 frames here, as 15 of them make a quarter of a second.
    rig->defaultBlend = 0.5f;
    engine.RunFrames(1);
    ExpectNear(cam->transform().position(), {1, 2, 3}, 1e-5f, "the first camera is a cut");
    b->priority = 20;
    // The x must lie strictly between the views' 1 and -4. The exact value is left open, so the
    // shape of the blend curve can change without breaking this test.
    engine.RunFrames(15);  // a quarter of a second into the blend
    Vector3 mid = cam->transform().position();
    EXPECT_TRUE(rig->isBlending());
    EXPECT_GT(mid.x, -4.0f);
    EXPECT_LT(mid.x, 1.0f);
    // 15 + 17 = 32 frames, two past the nominal end, so rounding in the summed frame times cannot
    // leave the blend unfinished.
    engine.RunFrames(17);
    EXPECT_FALSE(rig->isBlending());
    ExpectNear(cam->transform().position(), {-4, 5, 6}, 1e-4f);
}

TEST_F(CameraRigTest, NoiseShakesOnlyWhileItHasAmplitude) {
    CameraNoise* noise = a->gameObject().AddComponent<CameraNoise>();
    // The noise component is added with its gain left at the default, and ten frames must leave
    // the pose alone.
    engine.RunFrames(10);
    ExpectNear(cam->transform().position(), {1, 2, 3}, 1e-6f);
    noise->amplitudeGain = 2;
    float furthest = 0;
    // Noise passes through zero, so a single frame could show no offset at all. The largest one
    // over 60 frames is compared instead.
    for (int i = 0; i < 60; ++i) {
        engine.RunFrames(1);
        furthest = std::max(furthest, Vector3::Distance(cam->transform().position(), {1, 2, 3}));
    }
    EXPECT_GT(furthest, 0.01f);
    // The gain of 2 scales the amplitude, sqrt(2) allows for two axes at full swing together, and
    // the last factor leaves one percent for rounding.
    EXPECT_LE(furthest, 2 * noise->positionAmplitude * std::sqrt(2.0f) * 1.01f);
    noise->amplitudeGain = 0;
    engine.RunFrames(1);
    ExpectNear(cam->transform().position(), {1, 2, 3}, 1e-6f);
    // Gradient noise is zero at whole numbers, negative ones included. The next two checks need a
    // fraction for that reason: at a whole x the curves for 5 and 6 would both give zero.
    for (float x : {0.0f, 1.0f, 2.0f, -3.0f}) EXPECT_EQ(CameraNoise::Perlin(x, 5), 0) << x;
    EXPECT_EQ(CameraNoise::Perlin(0.37f, 5), CameraNoise::Perlin(0.37f, 5));
    EXPECT_NE(CameraNoise::Perlin(0.37f, 5), CameraNoise::Perlin(0.37f, 6));
}

// The camera (a root object) holds exactly the pose the view asks for, bit for bit.
void ExpectExactPose(const Camera& cam, const VirtualCamera& view, const std::string& what) {
    // Worked out afresh from the view, independently of what the rig has kept, so a stale pose on
    // the camera shows up as a difference.
    const CameraState s = view.ComputeState();
    const Vector3 p = cam.transform().localPosition();
    const Quaternion q = cam.transform().localRotation();
    // Comparing bytes is stricter than comparing values: 0 and -0 count as different, and no
    // tolerance can hide a pose that is one step behind.
    EXPECT_EQ(std::memcmp(&p, &s.position, sizeof p), 0) << what;
    EXPECT_EQ(std::memcmp(&q, &s.rotation, sizeof q), 0) << what;
    EXPECT_EQ(cam.orthographicSize, s.orthographicSize) << what;
}

TEST_F(CameraRigTest, StillFramesReuseThePoseAndEveryRealChangeMovesIt) {
    // The hero gets a parent so that it can be moved in the world without a change to its own
    // local values.
    GameObject* group = GameObject::Create("Characters");
    GameObject* hero = GameObject::Create("Hero", &group->transform());
    GameObject* marker = GameObject::Create("Marker");
    hero->transform().SetPosition({2, 0, 2});
    marker->transform().SetPosition({0, 0, 4});
    a->follow = &hero->transform();
    a->followOffset = {0, 10, -10};
    a->lookAt = &marker->transform();
    engine.RunFrames(1);
    // Taken after the first frame, which has to compute a pose in any case. The ten frames that
    // follow must add nothing to it.
    const uint64_t first = rig->posesComputed();
    engine.RunFrames(10);
    EXPECT_EQ(rig->posesComputed(), first) << "nothing moved";
    ExpectExactPose(*cam, *a, "still");

    struct Case {
        std::string what;
        std::function<void()> change;
    };
    // The order matters, since the changes pile up on the same view. The view's own rotation
    // counts only after the look-at is dropped, and its own position only after the follow target
    // is.
    const std::vector<Case> cases = {
        {"the target by one step of a float",
         [&] {
             Vector3 p = hero->transform().localPosition();
             // One step above 2 is about 0.00000024, far below the usual tolerances. A rig that
             // compares positions approximately would take this for a still frame.
             p.x = std::nextafter(p.x, 10.0f);
             hero->transform().SetLocalPosition(p);
         }},
        {"the target's parent turns",
         [&] {
             // Only the parent's rotation is set. The hero's local position stays as it was while
             // its world position moves, so watching local values would miss this.
             group->transform().SetLocalEulerAngles({0, 5, 0});
         }},
        {"the look-at point",
         [&] {
             marker->transform().SetPosition({1, 0, 4});
         }},
        {"the follow offset",
         [&] {
             a->followOffset = {0, 9, -10};
         }},
        {"the size", [&] { a->orthographicSize = 6; }},
        {"looking at the followed target", [&] { a->lookAt = &hero->transform(); }},
        {"the followed and looked-at target by one step of a float",
         [&] {
             Vector3 p = hero->transform().localPosition();
             p.z = std::nextafter(p.z, 10.0f);
             hero->transform().SetLocalPosition(p);
         }},
        {"looking elsewhere again", [&] { a->lookAt = &marker->transform(); }},
        {"the look-at target dropped", [&] { a->lookAt = nullptr; }},
        {"the view's own rotation, used without a look-at",
         [&] { a->transform().SetRotation(Quaternion::Euler(35, 45, 0)); }},
        {"the follow target dropped: the view's own position", [&] { a->follow = nullptr; }},
        {"the view's own position",
         [&] {
             a->transform().SetPosition({1, 2, 4});
         }},
    };
    // One change must cost exactly one computed pose, and the three quiet frames after it none.
    // The pose is compared both times, so a correct count with a wrong pose fails too.
    for (const Case& c : cases) {
        const uint64_t before = rig->posesComputed();
        c.change();
        engine.RunFrames(1);
        EXPECT_EQ(rig->posesComputed(), before + 1) << c.what;
        ExpectExactPose(*cam, *a, c.what);
        engine.RunFrames(3);
        EXPECT_EQ(rig->posesComputed(), before + 1) << c.what << ": still again";
        ExpectExactPose(*cam, *a, c.what + ", still again");
    }
}

TEST_F(CameraRigTest, ACameraMovedBySomethingElseIsPutBackOnAStillFrame) {
    engine.RunFrames(2);
    const uint64_t computed = rig->posesComputed();
    // Writes to the camera directly and leaves the view alone, so the rig has no new pose to work
    // out and must still notice that the camera has left the old one.
    cam->transform().SetPosition({40, 40, 40});
    cam->transform().SetRotation(Quaternion::Identity());
    engine.RunFrames(1);
    ExpectExactPose(*cam, *a, "moved and turned");
    cam->orthographicSize = 1;
    engine.RunFrames(1);
    ExpectExactPose(*cam, *a, "resized");
    // Both repairs came from the pose already at hand, so the count has not moved since before the
    // first disturbance.
    EXPECT_EQ(rig->posesComputed(), computed) << "the view itself never moved";
}

TEST_F(CameraRigTest, ShakesAndBlendsWorkTheirPoseOutEveryFrame) {
    CameraNoise* noise = a->gameObject().AddComponent<CameraNoise>();
    engine.RunFrames(2);
    uint64_t before = rig->posesComputed();
    engine.RunFrames(5);
    EXPECT_EQ(rig->posesComputed(), before) << "a noise channel without amplitude keeps the view still";
    noise->amplitudeGain = 1;
    engine.RunFrames(5);
    // While the gain is above zero the pose depends on time, so five frames cost five computations
    // although no transform was touched.
    EXPECT_EQ(rig->posesComputed(), before + 5);
    noise->amplitudeGain = 0;
    engine.RunFrames(3);
    // Of these three frames the first computes the pose without the shake, making 5 + 1 = 6, and
    // the other two reuse it.
    EXPECT_EQ(rig->posesComputed(), before + 6) << "one frame back to rest";
    ExpectExactPose(*cam, *a, "after the shake");

    rig->defaultBlend = 0.5f;
    b->priority = 20;
    before = rig->posesComputed();
    // The blend takes 0.5 s * 60 = 30 frames. Up to two more are accepted for its start and end,
    // which still leaves at least eight of the 40 that must reuse the pose.
    engine.RunFrames(40);  // the blend and then some
    EXPECT_FALSE(rig->isBlending());
    const uint64_t blended = rig->posesComputed() - before;
    EXPECT_GE(blended, 30u) << "every frame of the blend";
    EXPECT_LE(blended, 32u) << "and no still frame after it";
    ExpectExactPose(*cam, *b, "after the blend");
}

}  // namespace
}  // namespace lw
