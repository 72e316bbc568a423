/*
 * Sprite ids are indices into names_, so name lookup and reading back share one growing list.
 */
#include "platform/headless/HeadlessRenderBackend.h"

namespace lw {

SpriteId HeadlessRenderBackend::SpriteByName(const std::string& name) {
    // The id offered is the next free index; a known name ignores it and keeps its own.
    auto [it, added] = ids_.try_emplace(name, static_cast<SpriteId>(names_.size()));
    if (added) names_.push_back(name);
    return it->second;
}

Vector2 HeadlessRenderBackend::SpriteSize(SpriteId) {
    return {kSpriteSize, kSpriteSize};
}

Vector2 HeadlessRenderBackend::MeasureText(const std::string& utf8, float fontSize, bool bold) {
    // Code points, not bytes: continuation bytes look like 10xxxxxx.
    int chars = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++chars;
    // "né" at size 20 is two characters in three bytes, so 22 wide.
    return {chars * fontSize * (bold ? kBoldCharWidth : kCharWidth), fontSize * kLineHeight};
}

const std::string& HeadlessRenderBackend::SpriteName(SpriteId id) const {
    static const std::string none;
    return id >= 0 && id < static_cast<SpriteId>(names_.size()) ? names_[id] : none;
}

}  // namespace lw
