/*
 * Exercises the object and component helpers on real GameObjects inside a running Engine. The
 * delay table makes one call per case, steps the engine frame by frame and compares activeSelf at
 * fixed moments, so both the due frame and the loss of a pending change are pinned down. The other
 * tests destroy an object while changes are pending, look up or add components through either
 * form, and switch direct children on and off. Objects are created after the test's Engine, and
 * time moves only when RunFrames is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "util/ComponentExtensions.h"
#include "util/ObjectExtensions.h"

namespace lw {
namespace {

// The component forms are called through a Marker, while Other is the type that the object lacks
// at first.
struct Marker : Component {};
struct Other : Component {};

TEST(ObjectExtensionsTest, DelayedActivationIsOwnedByTheObject) {
    // Toggling the parent leaves the object's own activeSelf true and changes only whether it is
    // active in the hierarchy, so the two toggles test different ways of losing a pending change.
    enum class Meddle { None, ToggleObject, ToggleParent };
    struct Case {
        const char* name;
        bool startActive;
        std::function<void(GameObject*)> call;
        Meddle meddle;  // done at frame 10 after the call
        // Expected activeSelf right after the call, then 1, 59, 60 and 180 frames after it. The 59
        // and 60 pair brackets a delay of 1.0f, which is 60 frames at the default step.
        bool afterCall, after1, after59, after60, atEnd;
    };
    // The literal's type picks the overload: 1.0f is a delay in seconds, 1 is a delay in frames.
    // Dropping the f from a row would test something else, since 0 acts at once while 0.0f waits
    // for the next frame.
    const Case cases[] = {
        {"SetInactive after 1 s", true, [](GameObject* x) { ObjectExtensions::SetInactive(x, 1.0f); },
         Meddle::None, true, true, true, false, false},
        {"SetInactive after 0.0 s waits a frame", true,
         [](GameObject* x) { ObjectExtensions::SetInactive(x, 0.0f); }, Meddle::None, true, false, false,
         false, false},
        {"SetInactive after 1 frame", true, [](GameObject* x) { ObjectExtensions::SetInactive(x, 1); },
         Meddle::None, true, false, false, false, false},
        {"SetInactive after 0 frames is at once", true,
         [](GameObject* x) { ObjectExtensions::SetInactive(x, 0); }, Meddle::None, false, false, false, false,
         false},
        // Deactivated and activated again meanwhile: the pending SetInactive is gone.
        {"SetInactive, object toggled meanwhile", true,
         [](GameObject* x) { ObjectExtensions::SetInactive(x, 1.0f); }, Meddle::ToggleObject, true, true,
         true, true, true},
        {"SetInactive, parent toggled meanwhile", true,
         [](GameObject* x) { ObjectExtensions::SetInactive(x, 30); }, Meddle::ToggleParent, true, true, true,
         true, true},
        // The object is its own owner, and an inactive owner runs nothing: a delayed SetActive on an
        // inactive object never completes, not even with no delay at all.
        {"SetActive after 1 s on an inactive object", false,
         [](GameObject* x) { ObjectExtensions::SetActive(x, 1.0f); }, Meddle::None, false, false, false,
         false, false},
        {"SetActive after 0 frames on an inactive object", false,
         [](GameObject* x) { ObjectExtensions::SetActive(x, 0); }, Meddle::None, false, false, false, false,
         false},
        {"component form: SetInactive after 1 s", true,
         [](GameObject* x) { ComponentExtensions::SetInactive(x->GetComponent<Marker>(), 1.0f); },
         Meddle::None, true, true, true, false, false},
        {"component form: SetInactive after 0 frames", true,
         [](GameObject* x) { ComponentExtensions::SetInactive(x->GetComponent<Marker>(), 0); }, Meddle::None,
         false, false, false, false, false},
        {"immediate SetInactive", true, [](GameObject* x) { ObjectExtensions::SetInactive(x); }, Meddle::None,
         false, false, false, false, false},
        {"immediate SetActive, component form", false,
         [](GameObject* x) { ComponentExtensions::SetActive(x->GetComponent<Marker>()); }, Meddle::None, true,
         true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps a change still pending in one case from reaching the
        // next.
        Engine engine;
        GameObject* parent = GameObject::Create("parent");
        GameObject* x = GameObject::Create("x", &parent->transform());
        x->AddComponent<Marker>();
        x->SetActive(c.startActive);
        engine.RunFrames(1);
        c.call(x);
        EXPECT_EQ(x->activeSelf(), c.afterCall);
        engine.RunFrames(1);
        EXPECT_EQ(x->activeSelf(), c.after1);
        engine.RunFrames(9);
        switch (c.meddle) {
            case Meddle::None:
                break;
            case Meddle::ToggleObject:
                x->SetActive(false), x->SetActive(true);
                break;
            case Meddle::ToggleParent:
                // Both steps happen between two frames, so activeSelf of x reads true throughout.
                // The 30-frame delay would have run out at frame 30, and the checks at 59, 60 and
                // 180 show that it never fires.
                parent->SetActive(false), parent->SetActive(true);
                break;
        }
        // 1 + 9 + 49 = 59 frames since the call, one short of a second.
        engine.RunFrames(49);
        EXPECT_EQ(x->activeSelf(), c.after59);
        engine.RunFrames(1);
        EXPECT_EQ(x->activeSelf(), c.after60);
        engine.RunFrames(120);
        EXPECT_EQ(x->activeSelf(), c.atEnd);
    }
}

TEST(ObjectExtensionsTest, DelayedActivationOfADestroyedObjectDoesNothing) {
    Engine engine;
    GameObject* x = GameObject::Create("x");
    Ref<GameObject> ref(x);
    // Two changes are left pending, one due after half a second and one after 10 frames. The 60
    // frames run below pass both due times.
    ObjectExtensions::SetInactive(x, 0.5f);
    ComponentExtensions::SetInactive(x->AddComponent<Marker>(), 10);
    DestroyImmediate(x);
    // If a pending change still held the old address, it could switch off this new object instead,
    // which is why y is checked as well as ref.
    GameObject* y = GameObject::Create("y");  // may take the freed memory
    engine.RunFrames(60);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(y->activeSelf());
    // Null is accepted by the frame form and the seconds form alike; reaching the end of the test
    // without a crash is the check.
    ObjectExtensions::SetInactive(nullptr, 0);
    ComponentExtensions::SetActive(nullptr, 1.0f);
}

TEST(ObjectExtensionsTest, ComponentHelpersFindOrAddOnTheObject) {
    Engine engine;
    GameObject* go = GameObject::Create("go");
    auto* marker = go->AddComponent<Marker>();

    EXPECT_TRUE(ObjectExtensions::HasComponent<Marker>(go));
    EXPECT_FALSE(ObjectExtensions::HasComponent<Other>(go));
    EXPECT_TRUE(ComponentExtensions::HasComponent<Marker>(marker));
    EXPECT_EQ(ObjectExtensions::GetOrAddComponent<Marker>(go), marker);
    EXPECT_EQ(ComponentExtensions::GetOrAddComponent<Marker>(marker), marker);
    // Neither GetOrAddComponent call above added a duplicate.
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);

    // Other is missing here, so this call takes the adding branch, and the object form then finds
    // the same instance.
    Other* other = ComponentExtensions::GetOrAddComponent<Other>(marker);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(&other->gameObject(), go);
    EXPECT_EQ(ObjectExtensions::GetOrAddComponent<Other>(go), other);

    // The component form of AddComponent always adds, to the component's own object.
    Marker* second = ComponentExtensions::AddComponent<Marker>(other);
    EXPECT_EQ(&second->gameObject(), go);
    EXPECT_EQ(go->GetComponents<Marker>().size(), 2u);

    EXPECT_EQ(ObjectExtensions::GetOrAddComponent<Marker>(nullptr), nullptr);
    EXPECT_FALSE(ObjectExtensions::HasComponent<Marker>(nullptr));
}

TEST(ObjectExtensionsTest, ChildrenActivationTouchesDirectChildrenOnly) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &root->transform());
    GameObject* grandchild = GameObject::Create("grandchild", &a->transform());
    b->SetActive(false);
    // Both a direct child and a grandchild start inactive, so the next call must change b and
    // leave grandchild alone.
    grandchild->SetActive(false);

    ObjectExtensions::SetChildrenActive(root);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(grandchild->activeSelf());

    ObjectExtensions::SetChildrenInctive(root);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    ObjectExtensions::SetChildrenActive(root, true);
    // The grandchild is switched on first because a recursive switch-off would otherwise go
    // unnoticed: it would already be false.
    grandchild->SetActive(true);
    ObjectExtensions::SetChildrenActive(root, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(grandchild->activeSelf());
}

}  // namespace
}  // namespace lw
