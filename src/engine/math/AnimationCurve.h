#pragma once
// A curve of values over time, drawn by the designer as keys (time, value) in increasing time: between two
// keys the value runs in a straight line, before the first key it is the first value and after the last
// key the last value. An empty curve is 1 everywhere, so an unset multiplier changes nothing.
//
// In an asset file a curve is its list of keys: "lvlMulti": {"keys": [[0, 1], [0.5, 1.2], [1, 2]]}.

#include <vector>

#include "engine/asset/AssetSchema.h"
#include "engine/math/Vector.h"

namespace lw {

struct AnimationCurve {
    std::vector<Vector2> keys;  // x: time, y: value; times must not decrease

    float Evaluate(float time) const {
        if (keys.empty()) return 1.0f;
        if (time <= keys.front().x) return keys.front().y;
        for (size_t i = 1; i < keys.size(); ++i) {
            const Vector2& a = keys[i - 1];
            const Vector2& b = keys[i];
            if (time > b.x) continue;
            if (b.x <= a.x) return b.y;
            return a.y + (b.y - a.y) * ((time - a.x) / (b.x - a.x));
        }
        return keys.back().y;
    }

    static void Describe(AssetSchema<AnimationCurve>& s) { s.Field("keys", &AnimationCurve::keys); }
};

}  // namespace lw
