/*
 * One forward pass tracks the current and deepest bracket depth without building a value or
 * checking that the text is valid JSON.
 */
#include "engine/core/JsonDepth.h"

namespace lw {

int JsonDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Skips the byte after a backslash, so an escaped quote does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // Lands on the comment's final slash, which the loop's own ++i then passes.
            i = end == text.npos ? text.size() : end + 1;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
        } else if (c == '}' || c == ']') {
            // Surplus closers stay at 0, since a negative depth would hide later nesting.
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

std::string JsonTooDeepMessage(int limit) {
    return "nested too deeply (more than " + std::to_string(limit) + " levels)";
}

}  // namespace lw
