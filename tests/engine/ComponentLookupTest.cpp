/*
 * Checks which component a GameObject returns when asked by exact type, base class or interface.
 * The fixture adds three related components in a fixed order, and the tests compare the pointers
 * that lookups return before and after components are destroyed, and across a parent and its
 * child.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace lw {
namespace {

class Base : public Component {};
class Derived final : public Base {};
// Not a Component, so a lookup by this type has to get from a component to an unrelated base of
// the same object.
class Talker {
public:
    virtual ~Talker() = default;
};
class TalkingBase : public Base, public Talker {};
class Unused : public Component {};

// Lookups by the exact type, by a base class, by an interface and by the engine's own base classes must all
// find the first match in the order the components were added.
class ComponentLookupTest : public ::testing::Test {
protected:
    ComponentLookupTest() {
        go = GameObject::Create("a");
        base = go->AddComponent<Base>();
        derived = go->AddComponent<Derived>();
        talking = go->AddComponent<TalkingBase>();
    }
    Engine engine;
    GameObject* go;
    Base* base;
    Derived* derived;
    TalkingBase* talking;
};

TEST_F(ComponentLookupTest, FindsTheFirstMatchOfEveryKindOfType) {
    Transform* t = &go->transform();
    EXPECT_EQ(go->GetComponent<Transform>(), t);
    EXPECT_EQ(go->GetComponent<Component>(), t) << "the transform is the first component";
    EXPECT_EQ(go->GetComponent<Object>(), t);
    EXPECT_EQ(go->GetComponent<RectTransform>(), nullptr) << "a plain object";
    EXPECT_EQ(go->GetComponent<Base>(), base);
    EXPECT_EQ(go->GetComponent<Derived>(), derived);
    EXPECT_EQ(go->GetComponent<TalkingBase>(), talking);
    // Talker is the second base, so its address can differ from that of the whole object. The cast
    // gives the adjusted pointer the lookup must return.
    EXPECT_EQ(go->GetComponent<Talker>(), static_cast<Talker*>(talking));
    EXPECT_EQ(go->GetComponent<Unused>(), nullptr);
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{base, derived, talking}));
    // The transform and the three from the fixture.
    EXPECT_EQ(go->GetComponents<Component>().size(), 4u);

    GameObject* ui = GameObject::CreateUI("panel");
    EXPECT_EQ(ui->GetComponent<RectTransform>(), ui->rectTransform());
    EXPECT_NE(ui->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(ui->GetComponent<Transform>(), &ui->transform());
}

TEST_F(ComponentLookupTest, AComponentBeingDestroyedGivesWayToTheNextMatch) {
    // No frame runs between Destroy and the lookup, so a component must drop out of lookups at
    // once, even before the frame that follows.
    Destroy(base);
    EXPECT_EQ(go->GetComponent<Base>(), derived);
    Destroy(derived);
    EXPECT_EQ(go->GetComponent<Base>(), talking);
    EXPECT_EQ(go->GetComponent<Derived>(), nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{talking}));
    // The new component goes to the end of the order, behind talking, so it is the first Derived
    // but not the first Base.
    auto* again = go->AddComponent<Derived>();
    EXPECT_EQ(go->GetComponent<Derived>(), again);
    EXPECT_EQ(go->GetComponent<Base>(), talking) << "still the first in order";
}

TEST_F(ComponentLookupTest, ChildrenAndParentsAreSearchedWithTheSameRules) {
    GameObject* child = GameObject::Create("child", &go->transform());
    auto* inner = child->AddComponent<Derived>();
    std::vector<Derived*> found;
    go->GetComponentsInChildren<Derived>(found);
    // The object's own components come before those of its children.
    EXPECT_EQ(found, (std::vector<Derived*>{derived, inner}));
    // The search begins at the child itself and goes up only when nothing matches there, so asking
    // for a Transform returns the child's own.
    EXPECT_EQ(child->GetComponentInParent<TalkingBase>(), talking);
    EXPECT_EQ(child->GetComponentInParent<Transform>(), &child->transform());
}

}  // namespace
}  // namespace lw
