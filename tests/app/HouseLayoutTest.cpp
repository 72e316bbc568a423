// The house rules that the tree itself must keep: the engine never includes a platform backend, and the
// README's folder map names exactly the folders there are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "BuildPaths.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() {
    return fs::path(test::AssetsDir()).parent_path();
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HouseLayout, NoEngineFileIncludesAPlatformBackend) {
    const std::regex include(R"(^\s*#\s*include\s*[<"]platform/)");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / "src" / "engine")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            EXPECT_FALSE(std::regex_search(line, include))
                << fs::relative(entry.path(), SourceRoot()).string() << ":" << number << ": " << line;
    }
    EXPECT_GT(files, 50) << "the engine's sources were not found under " << SourceRoot();
}

// Every `src/<folder>/` the README's map names exists, and every folder under src/ (and platform/) is named.
TEST(HouseLayout, TheReadmeFolderMapMatchesTheTree) {
    const std::string readme = ReadFile(SourceRoot() / "README.md");
    ASSERT_FALSE(readme.empty());
    std::set<std::string> named;
    const std::regex folder(R"(`(src/)?([a-z]+)/`)");
    const std::regex platformFolder(R"(`([a-z]+)/`)");
    for (std::sregex_iterator it(readme.begin(), readme.end(), folder), end; it != end; ++it)
        if ((*it)[1].matched || fs::is_directory(SourceRoot() / "src" / (*it)[2].str()))
            named.insert((*it)[2].str());
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(SourceRoot() / "src"))
        if (entry.is_directory()) present.insert(entry.path().filename().string());
    for (const std::string& name : present)
        EXPECT_TRUE(named.count(name)) << "src/" << name << "/ is not in the README";
    for (const auto& entry : fs::directory_iterator(SourceRoot() / "src" / "platform")) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        EXPECT_NE(readme.find("`" + name + "/`"), std::string::npos)
            << "src/platform/" << name << "/ is not in the README";
    }
    // The src/ rows name only folders that exist.
    const std::regex srcRow(R"(`src/([a-z]+)/`)");
    for (std::sregex_iterator it(readme.begin(), readme.end(), srcRow), end; it != end; ++it)
        EXPECT_TRUE(present.count((*it)[1].str()))
            << "the README names src/" << (*it)[1].str() << "/, which is not there";
}

}  // namespace
}  // namespace lw
