/*
 * Takes game objects and components through waking, enabling, disabling and destruction. A
 * component runs while it is enabled and its object is active in the hierarchy; running_ pairs
 * each OnEnable with one OnDisable, and flags and engine lists are updated before a hook is
 * called, because hooks may re-enter this code. Activation changes flags across a subtree first
 * and calls hooks afterwards, or leaves waking to the end of an open ActivationBatch. Destroy only
 * marks and queues an object, while DestroyImmediate runs the last hooks and frees the memory.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Scene.h"

namespace lw {

// ---- activation batches ----------------------------------------------------------------------------

namespace {
// One state shared by all engines and used without a lock. The waiting objects are Refs because
// they may be destroyed before the batch closes.
struct BatchState {
    int depth = 0;
    std::vector<Ref<GameObject>> deferred;
};
BatchState& Batch() {
    static BatchState state;
    return state;
}
}  // namespace

ActivationBatch::ActivationBatch() {
    ++Batch().depth;
}

ActivationBatch::~ActivationBatch() {
    BatchState& b = Batch();
    // Only the outermost batch wakes objects. The depth is already 0 by then, so components added
    // by the hooks below wake at once unless a new batch is opened.
    if (--b.depth > 0) return;
    // Waking objects may open batches of their own and defer more objects; take them in rounds.
    while (!b.deferred.empty()) {
        std::vector<Ref<GameObject>> round;
        // Swapping leaves an empty list for hooks to defer into, so the round being walked does
        // not change.
        round.swap(b.deferred);
        for (auto& ref : round)
            if (GameObject* go = ref.get(); go && go->activeInHierarchy()) go->ActivateComponents();
    }
}

bool ActivationBatch::IsOpen() {
    return Batch().depth > 0;
}

// The same object may be deferred repeatedly, for example once per component added;
// ActivateComponents skips what is already awake and running.
void ActivationBatch::Defer(GameObject* object) {
    Batch().deferred.push_back(Ref<GameObject>(object));
}

// ---- game objects -----------------------------------------------------------------------------------

GameObject::GameObject(std::string name, Scene* scene, bool ui) : scene_(scene) {
    SetName(std::move(name));
    std::unique_ptr<Transform> t =
        ui ? std::unique_ptr<Transform>(new RectTransform()) : std::unique_ptr<Transform>(new Transform());
    // The transform bypasses Attach and takes no part in the hooks: it is marked awake here, and
    // the lifecycle loops below start at index 1 to pass over it.
    t->hooks_ = 0;
    t->gameObject_ = this;
    t->awoken_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order so the transform is last.
    while (!components_.empty()) components_.pop_back();
}

// A parent's scene wins over the active one, so a child lands in the same scene as its parent.
static Scene* SceneFor(Transform* parent) {
    if (parent) return parent->gameObject().scene();
    return Engine::Get().scenes().GetActiveScene();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = SceneFor(parent);
    if (!scene) scene = Engine::Get().scenes().LoadScene(-1);
    return scene->CreateObject(std::move(name), parent);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    Scene* scene = SceneFor(parent);
    if (!scene) scene = Engine::Get().scenes().LoadScene(-1);
    return scene->CreateUIObject(std::move(name), parent);
}

RectTransform* GameObject::rectTransform() const {
    return RectTransform::Of(transform_);
}

// On an inactive object the component is only stored, and wakes when ActivateComponents first
// reaches it.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    if (!activeInHierarchy_) return;
    if (ActivationBatch::IsOpen()) {
        ActivationBatch::Defer(this);
        return;
    }
    // Set before the call, so an Awake that switches the object off and on does not wake this
    // component twice.
    raw->awoken_ = true;
    raw->Awake();
    // Everything is checked again because Awake may have disabled the component, deactivated the
    // object or requested destruction, or the component may already be running after a
    // reactivation.
    if (raw->enabled_ && !raw->running_ && activeInHierarchy_ && !raw->IsDestroying()) {
        raw->running_ = true;
        Engine::Get().RegisterRunning(raw);
        raw->OnEnable();
    }
}

// Under an inactive parent this only records the wish; the object's hooks run once the parent
// becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::CollectActivationChanges(bool parentActive, std::vector<Ref<GameObject>>& changed) {
    // Teardown counts as inactive whatever the other flags say, which is how TearDown gets the
    // whole subtree disabled.
    bool now = activeSelf_ && parentActive && !tearingDown_;
    if (now == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = now;
    if (!now) ++activationEpoch_;
    changed.emplace_back(this);
    for (Transform* child : transform_->children())
        child->gameObject().CollectActivationChanges(now, changed);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // Every flag of the subtree changes first, so a component waking up sees its children active already;
    // then the components run their hooks, object by object from the top.
    std::vector<Ref<GameObject>> changed;
    CollectActivationChanges(parentActive, changed);
    for (auto& ref : changed) {
        GameObject* go = ref.get();
        if (!go) continue;  // destroyed by a hook that ran before its turn
        // Reads the flag as it is now, not as it was when collected: if an earlier hook switched
        // this object off again, it is deactivated here instead of being woken.
        if (go->activeInHierarchy_) {
            if (ActivationBatch::IsOpen())
                ActivationBatch::Defer(go);
            else
                go->ActivateComponents();
        } else {
            go->DeactivateComponents();
        }
    }
}

void GameObject::ActivateComponents() {
    Engine& engine = Engine::Get();
    // The size and the active flag are read on every round, since a hook may add or remove
    // components or deactivate the object, which ends the loop.
    for (size_t i = 1; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroying()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            // Awake may have removed the component, so its pointer is compared with the slot
            // before it is used again.
            if (!activeInHierarchy_ || i >= components_.size() || components_[i].get() != c) continue;
        }
        if (c->enabled_ && !c->running_) {
            // Set before OnEnable, so a component that disables itself there is unregistered and
            // gets its OnDisable.
            c->running_ = true;
            engine.RegisterRunning(c);
            c->OnEnable();
        }
    }
}

void GameObject::DeactivateComponents() {
    Engine& engine = Engine::Get();
    for (size_t i = 1; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->running_) continue;
        c->running_ = false;
        engine.UnregisterRunning(c);
        c->OnDisable();
    }
}

// ---- components -------------------------------------------------------------------------------------

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

// On an inactive object, or before Awake, only the flag is stored, and ActivateComponents acts on
// it later.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled && !running_ && !IsDestroying()) {
        running_ = true;
        Engine::Get().RegisterRunning(this);
        OnEnable();
    } else if (!enabled && running_) {
        running_ = false;
        Engine::Get().UnregisterRunning(this);
        OnDisable();
    }
}

// A resting hook keeps its component enabled but off that hook's per-frame list. While the
// component is not running only the bits change, and RegisterRunning honours them when it is next
// enabled.
void Component::SetResting(uint8_t hook, bool rest) {
    const uint8_t before = resting_;
    resting_ = rest ? (resting_ | hook) : (resting_ & ~hook);
    if (resting_ == before || !running_) return;
    if (rest)
        Engine::Get().Unlist(this, hook);
    else
        Engine::Get().RegisterRunning(this);
}

// ---- destruction ------------------------------------------------------------------------------------

void Destroy(Object* object) {
    // An object already marked is not queued again, so repeated requests cost nothing.
    if (!object || object->IsDestroying()) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("a transform cannot be destroyed on its own; destroy its game object");
        return;
    }
    object->destroying_ = true;
    if (auto* c = dynamic_cast<Component*>(object))
        ++c->gameObject_->componentsVersion_;  // lookups skip it now
    Engine::Get().QueueDestroy(object);
}

// Expects the caller to have set destroyed_, which stops a second destruction from within the
// hooks. OnDestroy is called only for components that were woken.
void GameObject::DestroyComponentNow(Component* c) {
    GameObject* owner = c->gameObject_;
    auto& list = owner->components_;
    c->destroying_ = true;
    if (c->running_) {
        c->running_ = false;
        Engine::Get().UnregisterRunning(c);
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    // Looked up after the hooks, since they may have changed the list. Erasing the entry frees the
    // component.
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    // Needed even though Destroy also raises it: an immediate destruction does not pass through
    // there, and cached lookups must notice.
    ++owner->componentsVersion_;
}

static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform().children()) CollectSubtree(&child->gameObject(), out);
}

void GameObject::TearDown() {
    // Every object of the subtree is marked first, so callbacks that destroy parts of it again do nothing.
    std::vector<GameObject*> doomed;
    CollectSubtree(this, doomed);
    for (GameObject* g : doomed) g->tearingDown_ = true, g->destroying_ = true;
    Transform* p = transform_->parent();
    // The parent's state makes no difference to the result, as tearingDown_ already forces every
    // marked object inactive.
    UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);  // OnDisable all the way down

    // OnDestroy may add children or components; keep going until a pass finds nothing new.
    for (bool more = true; more;) {
        more = false;
        doomed.clear();
        CollectSubtree(this, doomed);
        for (GameObject* g : doomed) {
            g->tearingDown_ = true, g->destroying_ = true;
            for (size_t k = 1; k < g->components_.size(); ++k) {
                Component* c = g->components_[k].get();
                c->destroying_ = true;
                if (c->running_) {
                    c->running_ = false;
                    Engine::Get().UnregisterRunning(c);
                    c->OnDisable();
                }
                // destroyed_ limits OnDestroy to one call across passes. A pass that calls any is
                // followed by another, so the last pass is one that called none.
                if (c->awoken_ && !c->destroyed_) {
                    c->destroyed_ = true;
                    c->OnDestroy();
                    more = true;
                }
            }
        }
    }

    // Detach from the parent (or the scene's roots), then free the subtree, children first.
    std::erase(transform_->siblings(), transform_);
    transform_->parent_ = nullptr;
    doomed.clear();
    CollectSubtree(this, doomed);
    // CollectSubtree lists parents before their children, so going backwards frees [root, a, a1,
    // b] as b, a1, a, root.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        GameObject* g = *it;
        // The children are already freed at this point, so their pointers are dropped before the
        // transform itself goes.
        g->transform_->children_.clear();
        g->scene_->Release(g).reset();
    }
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Tests tearingDown_ rather than IsDestroying(), because objects arriving from the queue
        // were already marked by Destroy and must still be processed.
        if (go->tearingDown_) return;
        go->TearDown();
        return;
    }
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("a transform cannot be destroyed on its own; destroy its game object");
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        // Components of an object being torn down are left to TearDown, which is walking their
        // list and will call their hooks itself.
        if (c->gameObject_->tearingDown_ || c->destroyed_) return;
        c->destroyed_ = true;
        GameObject::DestroyComponentNow(c);
    }
}

}  // namespace lw
