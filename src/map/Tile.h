#pragma once
// One cell of the map: the component every tile object carries. It knows its slots, so the game asks a
// tile "are you a road, do enemies stand on you, can a building go here" through GetSlot<T>().

#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "map/Slot.h"

namespace lw {

class Tile : public Component {
public:
    // Every slot of the tile's object, in component order; collected when the tile wakes.
    std::vector<Slot*> slots;

    // The first slot whose type is exactly T (a subclass of T does not count), or null.
    template <class T>
    T* GetSlot() const {
        for (Slot* s : slots)
            if (s && typeid(*s) == typeid(T)) return static_cast<T*>(s);
        return nullptr;
    }

    void Awake() override;
};

}  // namespace lw
