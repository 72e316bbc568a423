/*
 * Tests the hierarchy helpers and the interface size helpers on small object trees built for each
 * case. The hierarchy tests look at sibling order, at the returned list being a snapshot, and at
 * destroying children while the child list changes underneath. The size tests compare a panel's
 * canvas rectangle and pivot position before and after SetSize. An Engine is constructed before
 * the objects in each test or case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "util/ObjectExtensions.h"
#include "util/RectTransformExtensions.h"
#include "util/TransformExtensions.h"

namespace lw {
namespace {

// Turns a list into names so that a failed comparison prints something readable.
std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (Transform* t : list) out.push_back(t->gameObject().name());
    return out;
}

TEST(TransformExtensionsTest, GetChildrenIsAnOrderedCopy) {
    Engine engine;
    Transform& root = GameObject::Create("root")->transform();
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, &root);
    GameObject::Create("deep", root.GetChild(0));
    // Moves c to the front, so sibling order (c, a, b) differs from creation order (a, b, c). The
    // object named deep sits under a and must not show up among root's children.
    root.GetChild(2)->SetAsFirstSibling();

    std::vector<Transform*> children = TransformExtensions::GetChildren(&root);
    EXPECT_EQ(Names(children), (std::vector<std::string>{"c", "a", "b"}));
    GameObject::Create("d", &root);
    // The fourth child was added after the call, and the list already returned keeps its three
    // entries.
    EXPECT_EQ(children.size(), 3u);
    EXPECT_TRUE(TransformExtensions::GetChildren(nullptr).empty());
}

// Its death takes a sibling with it, so the child list shrinks under a walk over it.
struct KillsSibling : Component {
    // Held as a Ref because the victim may be destroyed by someone else first.
    Ref<GameObject> victim;
    void OnDestroy() override { DestroyImmediate(victim.get()); }
};

TEST(TransformExtensionsTest, DestroyAllChildImmediateDestroysEveryChild) {
    for (bool objectForm : {false, true}) {
        SCOPED_TRACE(objectForm ? "ObjectExtensions" : "TransformExtensions");
        Engine engine;
        GameObject* root = GameObject::Create("root");
        // Refs turn false once their object is destroyed, so they can be tested afterwards where
        // raw pointers would dangle.
        std::vector<Ref<GameObject>> children;
        for (int i = 0; i < 5; ++i)
            children.emplace_back(GameObject::Create("c" + std::to_string(i), &root->transform()));
        Ref<GameObject> grandchild(GameObject::Create("grandchild", &children[2]->transform()));
        // Destroying c0 also destroys c3, so a walk that trusts an index or count taken beforehand
        // would skip a child or touch a dead one. The inactive c4 shows that inactive children go
        // too.
        children[0]->AddComponent<KillsSibling>()->victim = children[3];
        children[4]->SetActive(false);

        if (objectForm)
            ObjectExtensions::DestroyAllChildImmediate(root);
        else
            TransformExtensions::DestroyAllChildImmediate(&root->transform());

        EXPECT_EQ(root->transform().childCount(), 0);
        for (size_t i = 0; i < children.size(); ++i) EXPECT_FALSE(children[i]) << "child " << i;
        EXPECT_FALSE(grandchild);
        EXPECT_TRUE(root->activeSelf());
        // One more frame runs over the emptied tree, where anything still registered for a
        // destroyed object could be reached.
        engine.RunFrames(1);
    }
}

TEST(TransformExtensionsTest, SetSizeGrowsAroundThePivot) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}},
        {{0.2f, 0.3f}, {0.2f, 0.3f}, {0.25f, 0.75f}},
        // Stretched: the size comes from the parent as well as from the size delta.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}},
        {{0.1f, 0}, {0.9f, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pivot " + std::to_string(c.pivot.x) + "," + std::to_string(c.pivot.y) + " anchors " +
                     std::to_string(c.anchorMin.x) + ".." + std::to_string(c.anchorMax.x));
        Engine engine;
        GameObject* canvas = GameObject::CreateUI("canvas");
        canvas->rectTransform()->SetRootSize({400, 300});
        RectTransform* r = GameObject::CreateUI("panel", &canvas->transform())->rectTransform();
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta({-20, -30});
        // With both anchors at one point the size delta is the size itself, so the negative delta
        // meant for the stretched cases is replaced by a positive one.
        if (c.anchorMin == c.anchorMax) r->SetSizeDelta({100, 50});
        r->SetAnchoredPosition({10, -20});

        const Rect before = r->CanvasRect();
        const Vector3 pivotBefore = r->localPosition();
        // One side grows and the other shrinks, so a mix-up of width and height or of the sign
        // shows.
        const Vector2 newSize{before.width + 60, before.height - 20};
        RectTransformExtensions::SetSize(r, newSize);

        const Rect after = r->CanvasRect();
        EXPECT_NEAR(RectTransformExtensions::GetWidth(r), newSize.x, 1e-3f);
        EXPECT_NEAR(RectTransformExtensions::GetHeight(r), newSize.y, 1e-3f);
        // Each edge moves by its pivot's share of the change. With pivot (0.25, 0.75) the panel
        // goes from 100 x 50 to 160 x 30: x drops by 60 * 0.25 = 15 and y rises by 20 * 0.75 = 15.
        EXPECT_NEAR(after.x, before.x - 60 * c.pivot.x, 1e-3f);
        EXPECT_NEAR(after.y, before.y + 20 * c.pivot.y, 1e-3f);
        // The pivot is the point that SetSize holds still, whatever the anchors.
        EXPECT_NEAR(r->localPosition().x, pivotBefore.x, 1e-3f);
        EXPECT_NEAR(r->localPosition().y, pivotBefore.y, 1e-3f);
    }
}

TEST(TransformExtensionsTest, GetRectTransformAndSizeOfInterfaceObjectsOnly) {
    struct Marker : Component {};
    Engine engine;
    GameObject* ui = GameObject::CreateUI("ui");
    ui->rectTransform()->SetSizeDelta({120, 80});
    auto* onUi = ui->AddComponent<Marker>();
    auto* onWorld = GameObject::Create("world")->AddComponent<Marker>();

    EXPECT_EQ(RectTransformExtensions::GetRectTransform(onUi), ui->rectTransform());
    // An object made with Create rather than CreateUI has no RectTransform, and the helper answers
    // null, which GetSize then accepts as size zero.
    EXPECT_EQ(RectTransformExtensions::GetRectTransform(onWorld), nullptr);
    EXPECT_EQ(RectTransformExtensions::GetSize(ui->rectTransform()), (Vector2{120, 80}));
    EXPECT_EQ(RectTransformExtensions::GetSize(nullptr), (Vector2{0, 0}));
}

}  // namespace
}  // namespace lw
