#pragma once
// A settings asset holding one stats record of type T: a character type's starting numbers.

#include "engine/asset/Asset.h"

namespace lw {

template <class T>
struct AbstractStatsSettings : Asset {
    T stats;
};

}  // namespace lw
