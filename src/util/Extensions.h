#pragma once
// Random picks from lists and an in-place shuffle. Lists are any random-access container with size() and
// operator[] (std::vector, std::array, std::deque).

#include <cstdint>
#include <random>
#include <utility>

#include "util/Random.h"

namespace lw {

struct Extensions {
    Extensions() = delete;

    // An entry of the whole list; the type's default (null for pointers) when the list is empty.
    template <class List>
    static typename List::value_type GetRandom(const List& list) {
        return GetRandom(list, 0);
    }

    // An entry from `index` on, so callers can keep a leading entry out of the draw; entry 0 when the list
    // is not longer than `index`, and the type's default when it is empty. A negative index counts as 0:
    // an index below the list cannot be drawn.
    template <class List>
    static typename List::value_type GetRandom(const List& list, int index) {
        const int count = static_cast<int>(list.size());
        if (count == 0) return typename List::value_type{};
        if (index < 0) index = 0;
        if (count > index) return list[static_cast<size_t>(Random::Range(index, count))];
        return list[0];
    }

    // -1 for an empty list.
    template <class List>
    static int GetRandomIndex(const List& list) {
        if (list.size() == 0) return -1;
        return Random::Range(0, static_cast<int>(list.size()));
    }

    // Shuffles in place (Fisher-Yates from the back) with a generator of its own, so a shuffle does not
    // use up draws of the gameplay stream in an unseeded run.
    template <class List>
    static void Shuffle(List& list) {
        Shuffle(list, ShuffleSeed());
    }
    // The same from a given seed: equal seeds give equal orders.
    template <class List>
    static void Shuffle(List& list, uint32_t seed) {
        std::mt19937 gen(seed);
        using std::swap;
        for (size_t n = list.size(); n > 1; --n) {
            size_t k = static_cast<size_t>(Random::UniformBelow(gen, n));
            swap(list[k], list[n - 1]);
        }
    }

    // The seed of the next Shuffle: taken from the clock in a normal run. When the program seeded the
    // game's random source, it is drawn from that source instead, so that a seeded run, shuffles
    // included, plays the same every time.
    static uint32_t ShuffleSeed();
};

}  // namespace lw
