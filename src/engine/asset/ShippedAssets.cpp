/*
 * Returns the folder from LW_ASSETS_DIR if defined, else relative "assets".
 */
#include "engine/asset/ShippedAssets.h"

namespace lw {

std::string ShippedAssetsDirectory() {
#ifdef LW_ASSETS_DIR
    return LW_ASSETS_DIR;
#else
    return "assets";
#endif
}

}  // namespace lw
