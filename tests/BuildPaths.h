#pragma once

#include <string>

// Where this build put things, for tests that start the program or read the shipped designer data. Only
// BuildPaths.cpp sees the paths, so every test file compiles the same in every checkout.
namespace lw::test {

std::string LoopwardenExe();  // the built `loopwarden` program
std::string BinaryDir();      // the build folder
std::string AssetsDir();      // the checkout's assets/

}  // namespace lw::test
