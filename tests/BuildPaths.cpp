/*
 * The paths are macros expanded here, so they are fixed at compile time.
 */
#include "BuildPaths.h"

namespace lw::test {

std::string LoopwardenExe() {
    return LW_LOOPWARDEN_EXE;
}
std::string BinaryDir() {
    return LW_BINARY_DIR;
}
std::string AssetsDir() {
    return LW_ASSETS_DIR;
}

}  // namespace lw::test
