#pragma once
// The parameters a character's animator knows, as ids made from their names once, so that callers
// never pass strings around per frame.

#include <cstdint>
#include <string_view>

namespace lw {

// A stable id for an animator parameter name (FNV-1a); the same name always gives the same id.
constexpr int AnimParameterId(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

struct CharAnimId {
    CharAnimId() = delete;

    static constexpr int Move = AnimParameterId("Move");      // bool: walking
    static constexpr int Attack = AnimParameterId("Attack");  // trigger: one strike
    static constexpr int Death = AnimParameterId("Death");    // trigger: falls
};

}  // namespace lw
