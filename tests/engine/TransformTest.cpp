/*
 * Checks how world and local values follow from a tree of transforms, and how rectangles are laid
 * out from anchors inside a parent. Each fixture owns an Engine, which exists before the tests
 * create objects through GameObject's static functions. Values are set on one node and read back
 * from it or from a relative, so a change to a parent has to show in its children. Rectangle tests
 * give the root a size first, because anchors are fractions of the parent's size.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

namespace lw {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    Transform& parent = GameObject::Create("parent")->transform();
    Transform& child = GameObject::Create("child", &parent)->transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Turning 90 degrees about Y takes +Z to +X; scaled by 2 and moved by 10.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
    // The inverse undoes the steps in reverse: 12 - 10 leaves {2, 0, 0}, turning back gives {0, 0,
    // 2}, and dividing by the scale gives {0, 0, 1}, the child's local position.
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldPositionOrLocal) {
    Transform& a = GameObject::Create("a")->transform();
    Transform& b = GameObject::Create("b")->transform();
    a.SetLocalPosition({5, 0, 0});
    b.SetLocalPosition({1, 2, 3});
    // With true the world position is kept, so the local x becomes 1 - 5 = -4. The later call with
    // false keeps that local value instead, and the object jumps to -4 in the world.
    b.SetParent(&a, true);
    ExpectNear(b.position(), {1, 2, 3});
    ExpectNear(b.localPosition(), {-4, 2, 3});
    b.SetParent(nullptr, false);
    ExpectNear(b.position(), {-4, 2, 3});
}

TEST_F(TransformTest, SiblingOrder) {
    Transform& p = GameObject::Create("p")->transform();
    Transform& a = GameObject::Create("a", &p)->transform();
    Transform& b = GameObject::Create("b", &p)->transform();
    Transform& c = GameObject::Create("c", &p)->transform();
    c.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(p.GetChild(1), &a);
    // The order goes from c, a, b to c, b, a, which leaves b at index 1. Index 3 equals the child
    // count and yields null.
    a.SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(p.GetChild(2), &a);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    EXPECT_EQ(p.GetChild(3), nullptr);
    EXPECT_EQ(p.Find("b"), &b);
}

TEST_F(TransformTest, RefusesToParentUnderOwnChild) {
    LogCapture logs;
    Transform& a = GameObject::Create("a")->transform();
    Transform& b = GameObject::Create("b", &a)->transform();
    // Accepting this would make a loop of parents. The refusal leaves both existing links as they
    // were and writes to the log, which is why the capture is created first.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_TRUE(logs.Contains("under its own child"));
}

TEST_F(TransformTest, FindByPath) {
    Transform& root = GameObject::Create("Canvas")->transform();
    Transform& panel = GameObject::Create("Panel", &root)->transform();
    Transform& button = GameObject::Create("PlayButton", &panel)->transform();
    // The path is walked one name per level, starting below root, so root's own name is not part
    // of it.
    EXPECT_EQ(root.Find("Panel/PlayButton"), &button);
    EXPECT_EQ(root.Find("Panel/Missing"), nullptr);
}

struct RectCase {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // in canvas space, parent is 1000 x 2000 with pivot at its centre, at the origin
};

class RectLayoutTest : public ::testing::TestWithParam<RectCase> {
protected:
    Engine engine;
};

TEST_P(RectLayoutTest, PlacesTheRectangleInsideItsParent) {
    const RectCase& c = GetParam();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->rectTransform()->SetRootSize({1000, 2000});
    RectTransform* r = GameObject::CreateUI("r", &canvas->transform())->rectTransform();
    // The size is the anchor span times the parent's size plus sizeDelta. In the corner case the
    // anchor point is (-500, -1000), and with the pivot at the rectangle's own corner, adding {10,
    // 20} gives (-490, -980).
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchoredPosition);
    Rect got = r->CanvasRect();
    EXPECT_NEAR(got.x, c.expected.x, 1e-3);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3);
    EXPECT_NEAR(got.width, c.expected.width, 1e-3);
    EXPECT_NEAR(got.height, c.expected.height, 1e-3);
}

// In the stretched case the width is 1000 - 100 = 900, centred on x = 0, so it starts at -450. The
// top edge hangs at 1000 and the height is 300, so y is 700.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        // Centred 100x100: canvas space has the parent's pivot at the origin.
        RectCase{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0}, {-50, -50, 100, 100}},
        // Bottom-left corner, pivot at its own lower-left.
        RectCase{{0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {-490, -980, 200, 100}},
        // Stretched across the full width with a 50 px inset on each side, 300 tall at the top.
        RectCase{{0, 1}, {1, 1}, {.5f, 1}, {-100, 300}, {0, 0}, {-450, 700, 900, 300}}));

TEST_F(TransformTest, OffsetsAndStretch) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->rectTransform()->SetRootSize({1000, 2000});
    RectTransform* r = GameObject::CreateUI("r", &canvas->transform())->rectTransform();
    r->SetPivot({0.25f, 0.75f});
    // The arguments are the insets from left, bottom, right and top: the width is 1000 - 10 - 30 =
    // 960 and the height 2000 - 20 - 40 = 1940. The off-centre pivot shows that the insets do not
    // depend on it.
    r->Stretch(10, 20, 30, 40);
    Rect got = r->CanvasRect();
    EXPECT_NEAR(got.x, -490, 1e-3);
    EXPECT_NEAR(got.y, -980, 1e-3);
    EXPECT_NEAR(got.width, 960, 1e-3);
    EXPECT_NEAR(got.height, 1940, 1e-3);
    r->SetOffsetMin({0, 0});
    EXPECT_NEAR(r->offsetMax().x, -30, 1e-3) << "moving one edge leaves the other";
    EXPECT_NEAR(r->CanvasRect().x, -500, 1e-3);
}

TEST_F(TransformTest, PositionSetFromOutsideSurvivesTheNextLayout) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->rectTransform()->SetRootSize({1000, 2000});
    RectTransform* r = GameObject::CreateUI("r", &canvas->transform())->rectTransform();
    // The write has to be carried over into the anchored position, because the layout computes the
    // local position from that and would otherwise put the old place back.
    r->SetLocalPosition({120, -30, 0});  // as a position tween does
    EXPECT_NEAR(r->anchoredPosition().x, 120, 1e-3);
    r->SetSizeDelta({300, 300});  // lays the rectangle out again
    EXPECT_NEAR(r->localPosition().x, 120, 1e-3);
    EXPECT_NEAR(r->localPosition().y, -30, 1e-3);
    // The parent's edges move, but its centre stays at x = 0 and so does the point this rectangle
    // is anchored to.
    canvas->rectTransform()->SetRootSize({2000, 2000});  // the parent changes: anchors still hold
    EXPECT_NEAR(r->localPosition().x, 120, 1e-3);
}

TEST_F(TransformTest, EulerRoundTrip) {
    // Angles come back between 0 and 360, so 270 does not turn into -90. The X angles stay well
    // below 90 degrees, where different triples would describe the same rotation.
    for (Vector3 e : {Vector3{0, 90, 0}, Vector3{30, 45, 10}, Vector3{0, 270, 0}, Vector3{10, 0, 350}}) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        ExpectNear(back, e, 1e-2f);
    }
}

}  // namespace
}  // namespace lw
