#include <cstdio>

#include "engine/core/Engine.h"

int main() {
    lw::Engine engine;
    engine.RunFrames(10);
    std::printf("loopwarden: ran %llu frames\n", static_cast<unsigned long long>(engine.time().frameCount));
    return 0;
}
