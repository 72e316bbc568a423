/*
 * Hands each new object a table slot, taking freed slots from a list threaded through nextFree
 * before using fresh ones. Raising the generation on release makes handles to the old object
 * resolve to null.
 */
#include "engine/core/Object.h"

#include <cstdlib>

namespace lw {

void ObjectRegistry::Register(Object* o) {
    Table& t = Slots();
    uint32_t slot;
    if (t.freeHead != UINT32_MAX) {
        slot = t.freeHead;
        t.freeHead = t.entries[slot].nextFree;
    } else {
        if (t.count == t.capacity) {
            uint32_t cap = t.capacity ? t.capacity * 2 : 1024;
            auto* grown = static_cast<Entry*>(std::realloc(t.entries, cap * sizeof(Entry)));
            if (!grown) std::abort();
            // realloc leaves the added memory raw; this gives its entries their starting
            // generation of 1.
            for (uint32_t i = t.capacity; i < cap; ++i) grown[i] = Entry{};
            t.entries = grown;
            t.capacity = cap;
        }
        slot = t.count++;
    }
    Entry& e = t.entries[slot];
    e.object = o;
    o->slot_ = slot;
    o->generation_ = e.generation;
    o->instanceId_ = ++t.nextInstanceId;
    ++t.live;
}

void ObjectRegistry::Unregister(Object* o) {
    Table& t = Slots();
    Entry& e = t.entries[o->slot_];
    if (e.object != o) return;
    e.object = nullptr;
    ++e.generation;
    // A wrapped counter skips 0, which is reserved for null handles.
    if (e.generation == 0) e.generation = 1;
    e.nextFree = t.freeHead;
    t.freeHead = o->slot_;
    --t.live;
}

Object::Object() {
    ObjectRegistry::Register(this);
}

Object::~Object() {
    ObjectRegistry::Unregister(this);
}

}  // namespace lw
