#pragma once
// Whether two powers can be fused, and if not, why.

namespace lw {

enum class CompareResult {
    Good = 0,      // same kind, element and rareness: they fuse
    Power = 1,     // another kind or element, or one side missing
    Rareness = 2,  // the same power at another rareness
};

}  // namespace lw
