#pragma once
// Reuse of objects that come and go all the time (enemies, effects, floating numbers). A template is a
// builder function registered under a key; Spawn hands out a parked instance of it or builds a new one,
// Despawn takes an instance back.
//
// The pool of an engine is this component on an inactive object "ObjectPool" in the main scene (the
// scene loaded first, which stays loaded); Get() makes it on first use and it goes with its engine.
// Parked instances are inactive children of that object. A builder is called with that object's
// transform as parent, so what it makes does not wake (Awake, OnEnable) until it is first handed out,
// in its place.
//
//   Spawn: the instance moves under `parent` (none: a root of the main scene), to the world `position`
//          (and rotation), becomes active (OnEnable) and then every component of it and of its children,
//          inactive ones included, gets OnSpawned.
//   Despawn: every component gets OnDespawned, then the instance is deactivated and parked. Despawning
//          what the pool did not hand out destroys it; despawning an instance that is parked does nothing.
//
// An instance destroyed while handed out is simply forgotten.
//
// Every kind stays bounded: at most kMaxParked instances of a template wait parked (SetMaxParked changes
// it per template); one despawned beyond that is destroyed instead. A burst (a big fight, a shower of
// floating numbers) therefore leaves no lasting pile behind, which every walk of the object tree would
// pay for for the rest of the run.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace lw {

class GameObject;
class Transform;

class ObjectPool final : public Component {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    // The running engine's pool, made on first use.
    static ObjectPool& Get();

    static constexpr int kMaxParked = 48;

    // Registers (or replaces) the template under `key`.
    void Register(std::string key, Builder builder);
    // How many instances of `key` may wait parked (at least 0).
    void SetMaxParked(std::string_view key, int count);
    bool IsRegistered(std::string_view key) const;

    // Null (with a logged error) for an unknown key or a builder that made nothing.
    GameObject* Spawn(std::string_view key, Transform* parent = nullptr, Vector3 position = {});
    GameObject* Spawn(std::string_view key, Transform* parent, Vector3 position, Quaternion rotation);
    // Builds instances ahead of need until `count` of them wait parked (at most the template's cap), so a
    // later Spawn finds them there. Prewarming again (each level does) adds only what is missing.
    void Prewarm(std::string_view key, int count);

    void Despawn(GameObject* object);
    // Takes back everything handed out; returns how many.
    int DespawnAll();

    // Handed out and not taken back.
    bool IsSpawned(const GameObject* object) const;
    int spawnedCount() const;
    int parkedCount(std::string_view key) const;

private:
    struct Template {
        std::string key;
        Builder builder;
        std::vector<Ref<GameObject>> parked;
        size_t maxParked = kMaxParked;
    };
    struct Instance {
        Ref<GameObject> object;
        size_t templateIndex = 0;
        bool out = false;
    };

    Template* Find(std::string_view key);
    const Template* Find(std::string_view key) const;
    GameObject* Build(size_t templateIndex);
    GameObject* TakeParked(Template& t);
    void Park(GameObject* object, Instance& instance);
    static void Notify(GameObject* object, bool spawned);

    std::vector<Template> templates_;
    std::unordered_map<int, Instance> instances_;  // by instance id
};

}  // namespace lw
