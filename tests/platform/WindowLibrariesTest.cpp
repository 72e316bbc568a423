// The game's window loads what drawing needs and leaves the rest until it is used: librsvg with cairo
// (only when the icons must be rasterized because the build's sprite set is missing or stale) and
// SDL_image with its codecs (only when a screenshot is written). Together they were some thirty
// libraries and 6 MiB of every window's memory.
#if LW_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/DriverProcess.h"
#include "platform/WindowTestSupport.h"
#include "services/TempDir.h"

namespace lw {
namespace {

// The file names mapped into a running process.
std::vector<std::string> MappedNames(const test::DriverProcess& game) {
    std::vector<std::string> names;
    for (const std::string& file : game.MappedFiles())
        names.push_back(std::filesystem::path(file).filename());
    return names;
}

bool Loaded(const std::vector<std::string>& names, const std::string& prefix) {
    for (const std::string& n : names)
        if (n.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(WindowLibraries, TheWindowLoadsTheIconRasterizerAndTheImageWriterOnlyWhenItUsesThem) {
    LW_UNDER_XVFB();
    test::TempDir dir;
    test::DriverProcess game({"--drive", "--window", "--data-dir", dir.path().string()});
    ASSERT_EQ(game.Send({{"cmd", "frames"}, {"n", 2}}).value("ok", false), true);
    const std::vector<std::string> drawing = MappedNames(game);
    ASSERT_TRUE(Loaded(drawing, "loopwarden-window")) << "the run opened no window";
    ASSERT_TRUE(Loaded(drawing, "libSDL2-2.0"));
    for (const char* later : {"librsvg", "libcairo", "libpango", "libSDL2_image", "libtiff", "libwebp"})
        EXPECT_FALSE(Loaded(drawing, later)) << "a window drawing the build's sprite set loaded " << later;

    const std::string shot = (dir.path() / "shot.png").string();
    ASSERT_EQ(game.Send({{"cmd", "screenshot"}, {"file", shot}}).value("ok", false), true);
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    const std::vector<std::string> after = MappedNames(game);
    EXPECT_TRUE(Loaded(after, "libSDL2_image")) << "the screenshot was written without SDL_image?";
    EXPECT_FALSE(Loaded(after, "librsvg"));
    EXPECT_EQ(game.Send({{"cmd", "quit"}}).value("ok", false), true);
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace lw

#endif  // LW_HAS_WINDOW
