#pragma once
// A cap on how deeply JSON from outside may nest. The JSON library reads any depth, but writing or
// walking a deep value recurses once per level, so a small hostile text (80,000 nested brackets in a
// few hundred kilobytes) would overflow the stack later, far from where it came in. Every reader of
// outside JSON (server posts, remote answers, save documents, designer files, driver commands) checks
// the text first and refuses it with JsonTooDeepMessage().
//
// The check is one pass over the bytes: brackets inside strings do not count, and comments (which
// designer files may carry) are skipped.

#include <string>
#include <string_view>

namespace lw {

constexpr int kMaxJsonDepth = 64;

// The deepest nesting of objects and arrays in `text` (0 for a bare value), counted up to `limit + 1`:
// the scan stops as soon as the text goes past `limit`.
int JsonDepth(std::string_view text, int limit = kMaxJsonDepth);

inline bool IsJsonTooDeep(std::string_view text, int limit = kMaxJsonDepth) {
    return JsonDepth(text, limit) > limit;
}

// "nested too deeply (more than 64 levels)"
std::string JsonTooDeepMessage(int limit = kMaxJsonDepth);

}  // namespace lw
