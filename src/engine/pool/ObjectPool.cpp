/*
 * Lends out built objects and takes them back for reuse. Spawn looks up the template, takes a live
 * parked instance or has Build make one, then places, wakes and notifies it; Despawn and
 * DespawnAll go through Park, which does the reverse. The map instances_ records by instance id
 * which template an object came from and whether it is out. Callbacks can destroy objects midway,
 * so handles are weak and are checked again after such calls. Templates are not removed, so a
 * stored index stays valid.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace lw {

ObjectPool& ObjectPool::Get() {
    // A weak handle: a destroyed engine's pool reads as null and the next engine makes its own.
    static Ref<ObjectPool> current;
    // A pool already being destroyed is passed over even though its handle still resolves, and a
    // new one is made below.
    if (ObjectPool* pool = current.get(); pool && !pool->IsDestroying()) return *pool;
    SceneManager& scenes = Engine::Get().scenes();
    Scene* main = scenes.GetSceneByBuildIndex(0);
    // Without a scene at build index 0, the first loaded scene serves instead.
    if (!main && scenes.sceneCount() > 0) main = scenes.GetSceneAt(0);
    GameObject* holder = main ? main->CreateObject("ObjectPool") : GameObject::Create("ObjectPool");
    holder->SetActive(false);
    ObjectPool* pool = holder->AddComponent<ObjectPool>();
    current = pool;
    return *pool;
}

void ObjectPool::Register(std::string key, Builder builder) {
    // Only the builder changes: the cap stays, and parked instances from the previous builder are
    // still handed out before new ones are built.
    if (Template* t = Find(key)) {
        t->builder = std::move(builder);
        return;
    }
    templates_.push_back(Template{std::move(key), std::move(builder), {}});
}

bool ObjectPool::IsRegistered(std::string_view key) const {
    return Find(key) != nullptr;
}

ObjectPool::Template* ObjectPool::Find(std::string_view key) {
    for (Template& t : templates_)
        if (t.key == key) return &t;
    return nullptr;
}

const ObjectPool::Template* ObjectPool::Find(std::string_view key) const {
    return const_cast<ObjectPool*>(this)->Find(key);
}

GameObject* ObjectPool::Build(size_t templateIndex) {
    Template& t = templates_[templateIndex];
    GameObject* object = t.builder ? t.builder(&transform()) : nullptr;
    if (!object) {
        Log::Error("the pool template '" + t.key + "' made no object");
        return nullptr;
    }
    // Recorded as not out, since Prewarm parks it straight away; Spawn sets the flag itself. The
    // index is stored because a pointer would dangle when templates_ grows.
    instances_[object->GetInstanceID()] = Instance{Ref<GameObject>(object), templateIndex, false};
    return object;
}

// Takes the most recently parked instance first and drops dead handles on the way. Null means that
// the caller has to build one.
GameObject* ObjectPool::TakeParked(Template& t) {
    while (!t.parked.empty()) {
        Ref<GameObject> ref = t.parked.back();
        t.parked.pop_back();
        if (ref.IsAlive()) return ref.get();
    }
    return nullptr;
}

GameObject* ObjectPool::Spawn(std::string_view key, Transform* parent, Vector3 position) {
    return Spawn(key, parent, position, Quaternion::Identity());
}

GameObject* ObjectPool::Spawn(std::string_view key, Transform* parent, Vector3 position,
                              Quaternion rotation) {
    Template* t = Find(key);
    if (!t) {
        Log::Error("no pool template '" + std::string(key) + "'");
        return nullptr;
    }
    GameObject* object = TakeParked(*t);
    if (!object) object = Build(static_cast<size_t>(t - templates_.data()));
    if (!object) return nullptr;
    Instance& instance = instances_[object->GetInstanceID()];
    // Set before the object wakes, so that IsSpawned or Despawn called during activation already
    // sees it as handed out.
    instance.out = true;
    Ref<GameObject> ref = object;
    // Inactive while it moves, so that it wakes already in its place.
    object->SetActive(false);
    object->transform().SetParent(parent, false);
    // Position and rotation are world values, so they are set after the parent; reparenting
    // afterwards could shift them.
    object->transform().SetPosition(position);
    object->transform().SetRotation(rotation);
    object->SetActive(true);
    // Waking runs component code that may destroy the object, so it is checked here and again
    // after the notification.
    if (!ref.IsAlive()) return nullptr;
    Notify(object, true);
    return ref.IsAlive() ? object : nullptr;
}

void ObjectPool::Prewarm(std::string_view key, int count) {
    Template* t = Find(key);
    if (!t) {
        Log::Error("no pool template '" + std::string(key) + "'");
        return;
    }
    const auto index = static_cast<size_t>(t - templates_.data());
    std::erase_if(t->parked, [](const Ref<GameObject>& r) { return !r.IsAlive(); });
    // A count of 60 with a cap of 48 gives 48, and a negative count gives 0. Dead handles were
    // removed first so that they do not pass for ready instances.
    const size_t wanted = std::min(static_cast<size_t>(std::max(count, 0)), t->maxParked);
    // Looked up by index on each pass, because a builder that registers another template can move
    // the vector's contents.
    while (templates_[index].parked.size() < wanted) {
        GameObject* object = Build(index);
        if (!object) return;
        object->SetActive(false);
        object->transform().SetParent(&transform(), false);
        templates_[index].parked.push_back(Ref<GameObject>(object));
    }
}

void ObjectPool::Despawn(GameObject* object) {
    if (!object || object->IsDestroying()) return;
    auto it = instances_.find(object->GetInstanceID());
    if (it == instances_.end()) {
        Destroy(object);  // not one of ours
        return;
    }
    if (!it->second.out) return;
    Park(object, it->second);
}

// Lowering the cap does not trim what is already parked; it takes effect as instances come back.
// An unknown key is ignored.
void ObjectPool::SetMaxParked(std::string_view key, int count) {
    if (Template* t = Find(key)) t->maxParked = static_cast<size_t>(std::max(count, 0));
}

void ObjectPool::Park(GameObject* object, Instance& instance) {
    // Cleared before the notification, so an OnDespawned that despawns the same object returns
    // early instead of parking it twice.
    instance.out = false;
    // Copied now because a callback may erase the map entry that `instance` refers to.
    const size_t templateIndex = instance.templateIndex;
    Ref<GameObject> ref = object;
    Notify(object, false);
    if (!ref.IsAlive()) return;
    std::vector<Ref<GameObject>>& parked = templates_[templateIndex].parked;
    std::erase_if(parked, [](const Ref<GameObject>& r) { return !r.IsAlive(); });
    if (parked.size() >= templates_[templateIndex].maxParked) {
        // Forgotten before it is destroyed, so the pool no longer counts it as its own.
        instances_.erase(object->GetInstanceID());
        object->SetActive(false);
        Destroy(object);
        return;
    }
    object->SetActive(false);
    object->transform().SetParent(&transform(), false);
    templates_[templateIndex].parked.push_back(ref);
}

// Collects first and parks afterwards, because Park can erase entries and its callbacks can spawn,
// either of which may invalidate the iterator. Each object is checked again, since an earlier
// callback may have destroyed or despawned it. The first pass also erases entries of destroyed
// objects.
int ObjectPool::DespawnAll() {
    std::vector<Ref<GameObject>> out;
    for (auto it = instances_.begin(); it != instances_.end();) {
        if (!it->second.object.IsAlive()) {
            it = instances_.erase(it);
            continue;
        }
        if (it->second.out) out.push_back(it->second.object);
        ++it;
    }
    int n = 0;
    for (Ref<GameObject>& ref : out) {
        GameObject* object = ref.get();
        if (!object || object->IsDestroying()) continue;
        auto it = instances_.find(object->GetInstanceID());
        if (it == instances_.end() || !it->second.out) continue;
        Park(object, it->second);
        ++n;
    }
    return n;
}

bool ObjectPool::IsSpawned(const GameObject* object) const {
    if (!object) return false;
    auto it = instances_.find(object->GetInstanceID());
    return it != instances_.end() && it->second.out && it->second.object.IsAlive();
}

int ObjectPool::spawnedCount() const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [](const auto& entry) {
        // Entries of destroyed objects can linger until the next DespawnAll, so the flag alone
        // would overcount.
        return entry.second.out && entry.second.object.IsAlive();
    }));
}

int ObjectPool::parkedCount(std::string_view key) const {
    const Template* t = Find(key);
    if (!t) return 0;
    return static_cast<int>(std::count_if(t->parked.begin(), t->parked.end(),
                                          [](const Ref<GameObject>& r) { return r.IsAlive(); }));
}

// The list is taken before the first call, so components added by a callback are not notified in
// this round.
void ObjectPool::Notify(GameObject* object, bool spawned) {
    std::vector<Component*> found;
    object->GetComponentsInChildren<Component>(found, true);
    // A notification may destroy other components; each is called only while it is still there.
    std::vector<Ref<Component>> components(found.begin(), found.end());
    for (Ref<Component>& ref : components) {
        Component* c = ref.get();
        if (!c || c->IsDestroying()) continue;
        if (spawned)
            c->OnSpawned();
        else
            c->OnDespawned();
    }
}

}  // namespace lw
