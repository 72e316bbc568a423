#pragma once
// Base of everything that lives in a scene: game objects and their components. Every object has a stable
// instance id and a slot in the object registry, which is what weak handles (Ref<T>) point at, so a handle
// reads as null the moment its object is destroyed.

#include <cstdint>
#include <string>
#include <type_traits>

namespace lw {

class Object;
void Destroy(Object* object);
void DestroyImmediate(Object* object);

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True from the moment destruction was asked for (Destroy), even while the object still exists until
    // the end of the frame.
    bool IsDestroying() const { return destroying_; }

protected:
    Object();

private:
    friend class ObjectRegistry;
    friend class Engine;
    friend class GameObject;
    template <class T>
    friend class Ref;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int instanceId_ = 0;
    bool destroying_ = false;
    std::string name_;
};

// Maps registry slots to live objects. Slots are reused; a generation counter tells a reused slot apart
// from the one a handle was made for.
class ObjectRegistry {
public:
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        auto& s = Slots();
        if (slot >= s.count) return nullptr;
        const Entry& e = s.entries[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    static int LiveCount() { return Slots().live; }

private:
    friend class Object;
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    struct Table {
        Entry* entries = nullptr;
        uint32_t count = 0;
        uint32_t capacity = 0;
        uint32_t freeHead = UINT32_MAX;
        int live = 0;
        int nextInstanceId = 0;
    };
    static Table table_;
    static Table& Slots() { return table_; }
    static void Register(Object* o);
    static void Unregister(Object* o);
};

// Constant-initialized and reached inline: every Ref<T>::get() reads it, many times a frame.
inline ObjectRegistry::Table ObjectRegistry::table_;

// A weak handle: never keeps its object alive and reads as null once it is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) slot_ = object->slot_, generation_ = object->generation_;
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(slot_, generation_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Alive and not scheduled for destruction.
    bool IsAlive() const {
        T* p = get();
        return p && !p->IsDestroying();
    }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() { slot_ = 0, generation_ = 0; }

private:
    template <class U>
    friend class Ref;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 never matches a live slot
};

template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace lw
