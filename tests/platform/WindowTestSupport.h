#pragma once
// What the tests of the real window share: each test runs again inside an X server of its own
// (`xvfb-run`, filtered to that one test), so the window size is exact and nobody's desktop is touched,
// and skips without xvfb-run; screenshots are read back as pixels to look at.
#if LW_HAS_WINDOW

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace lw::test {

inline constexpr const char* kUnderXvfb = "LW_UNDER_XVFB";

// Runs the current test again inside a fresh X server and reports its outcome as this test's.
inline void RerunUnderXvfb() {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the window tests need it";
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = std::string(kUnderXvfb) + "=1 xvfb-run -a -s '-screen 0 1280x1024x24' '" + self +
                          "' --gtest_filter=" + info->test_suite_name() + "." + info->name() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos) GTEST_SKIP() << output;
    bool passed = output.find("[  PASSED  ] 1 test") != std::string::npos;
    EXPECT_TRUE(status == 0 && passed) << "under Xvfb (exit status " << status << "):\n" << output;
}

#define LW_UNDER_XVFB()                             \
    do {                                            \
        if (!std::getenv(::lw::test::kUnderXvfb)) { \
            ::lw::test::RerunUnderXvfb();           \
            return;                                 \
        }                                           \
    } while (0)

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb RgbOf(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A PNG read back for sampling, in window pixels.
struct PixelImage {
    int w = 0, h = 0;
    std::vector<Rgb> pixels;
    static PixelImage Load(const std::string& path) {
        PixelImage img;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return img;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        if (!s) return img;
        img.w = s->w;
        img.h = s->h;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) img.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        }
        SDL_FreeSurface(s);
        return img;
    }
    Rgb at(float x, float y) const {
        int ix = std::clamp(static_cast<int>(x), 0, w - 1), iy = std::clamp(static_cast<int>(y), 0, h - 1);
        return pixels[static_cast<size_t>(iy) * w + ix];
    }
    // Share of the pixels in [x0,x1) x [y0,y1) that `match`.
    template <class F>
    float Share(float x0, float y0, float x1, float y1, F match) const {
        int n = 0, hits = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x, ++n)
                hits += match(at(x, y)) ? 1 : 0;
        }
        return n ? static_cast<float>(hits) / n : 0;
    }
};

inline std::string TempPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("lw-" + std::to_string(getpid()) + "-" + name + ".png"))
        .string();
}

}  // namespace lw::test

#endif  // LW_HAS_WINDOW
