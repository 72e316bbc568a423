/*
 * Checks that the depth scan counts nested objects and arrays while passing over brackets in
 * strings and comments, and that the too-deep test turns true one level past kMaxJsonDepth.
 */
#include "engine/core/JsonDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace lw {
namespace {

// An object level needs a key, so Nested(2, '{', '}') gives {"a":{"a":1}} while Nested(2, '[',
// ']') gives [[1]]; with 0 levels only inner is left.
std::string Nested(int levels, char open, char close, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open == '{' ? "{\"a\":" : std::string(1, open);
    text += inner;
    text += std::string(static_cast<size_t>(levels), close);
    return text;
}

TEST(JsonDepth, CountsContainersButNotBracketsInStringsOrComments) {
    struct Case {
        const char* name;
        std::string text;
        int depth;
    };
    // In the last row the four closers leave the count at 0, so the two openers reach 2. A count
    // allowed to sink to -4 would climb back to -2 and report 0.
    const Case cases[] = {
        {"bare value", "42", 0},
        {"empty object", "{}", 1},
        {"siblings do not add up", R"({"a":[1],"b":{"c":[]}})", 3},
        {"brackets in a string", R"({"a":"[[[[{{{{"})", 1},
        {"escaped quote in a string", R"({"a":"\"[[[[", "b":[]})", 2},
        {"escaped backslash ends the string", R"({"a":"\\", "b":[[]]})", 3},
        {"line comment", "// [[[[\n{\"a\":1}", 1},
        {"block comment", "/* {{{{ */ [1]", 1},
        {"64 objects", Nested(64, '{', '}'), 64},
        {"unbalanced closers never go below zero", "]]]][[", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonDepth(c.text), c.depth);
        EXPECT_FALSE(IsJsonTooDeep(c.text));
    }
}

TEST(JsonDepth, StopsCountingPastTheLimit) {
    EXPECT_FALSE(IsJsonTooDeep(Nested(kMaxJsonDepth, '[', ']')));
    EXPECT_TRUE(IsJsonTooDeep(Nested(kMaxJsonDepth + 1, '[', ']')));
    EXPECT_TRUE(IsJsonTooDeep(Nested(80000, '{', '}')));
    EXPECT_EQ(JsonDepth(Nested(80000, '[', ']'), 10), 11) << "the scan ends one past the limit";
    EXPECT_EQ(JsonTooDeepMessage(), "nested too deeply (more than 64 levels)");
}

}  // namespace
}  // namespace lw
