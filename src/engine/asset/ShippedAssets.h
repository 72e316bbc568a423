#pragma once

#include <string>

namespace lw {

// The folder of the checkout's `assets/`, where the game finds its designer data when no other folder is
// given. It is fixed when the program is built; only ShippedAssets.cpp sees the path, so the rest of the
// code compiles the same in every checkout and the compiler cache can share it.
std::string ShippedAssetsDirectory();

}  // namespace lw
