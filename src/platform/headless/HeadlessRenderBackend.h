#pragma once
// The answers a backend gives about sprites and text, without a window: every sprite name gets a stable
// id (in order of first request) and a square size, and text is measured with a fixed width per
// character, so layouts and auto-sized texts come out the same on every run.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"

namespace lw {

class HeadlessRenderBackend final : public RenderBackendInfo {
public:
    static constexpr float kSpriteSize = 128;
    static constexpr float kCharWidth = 0.55f;  // of the font size
    static constexpr float kBoldCharWidth = 0.6f;
    static constexpr float kLineHeight = 1.2f;  // of the font size

    // For RenderSystem::SetFallbackMaker: what a run without a window measures with.
    static std::unique_ptr<RenderBackendInfo> Make() { return std::make_unique<HeadlessRenderBackend>(); }

    SpriteId SpriteByName(const std::string& name) override;
    Vector2 SpriteSize(SpriteId id) override;
    Vector2 MeasureText(const std::string& utf8, float fontSize, bool bold) override;
    // The name an id was given for ("" when unknown).
    const std::string& SpriteName(SpriteId id) const;

private:
    std::unordered_map<std::string, SpriteId> ids_;
    std::vector<std::string> names_;
};

}  // namespace lw
