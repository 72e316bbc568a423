#pragma once
// A label anchored in the world (damage numbers, "BLOCKED"): drawn above everything in the world at the
// projection of its position. With a `lifetime` it rises by `rise` world units over that time and fades
// out over the last part of it, starting again at every Play() (and when enabled, or handed out by the
// pool); with no lifetime it just stays.

#include <string>

#include "engine/math/Color.h"
#include "engine/render/WorldRenderer.h"

namespace lw {

class FloatingText : public WorldRenderer {
public:
    FloatingText() { sortingLayer = kOverlayLayer; }

    std::string text;
    Color color = Color::Rgb(0xF2F4F8);
    float fontSize = 56;  // canvas pixels
    bool bold = true;
    float lifetime = 0.8f;
    float rise = 0.5f;
    float fadeFrom = 0.5f;   // fraction of the lifetime after which it fades
    std::string icon;        // an optional icon before the text
    float outlineWidth = 0;  // canvas pixels of dark outline around the text (0: none)
    Color outlineColor = Color::Rgb(0x0A0D18);

    void Play();
    bool isPlaying() const { return lifetime > 0 && age_ < lifetime; }
    float age() const { return age_; }
    // Offset from the position and opacity at the current age.
    float currentRise() const;
    float currentAlpha() const;

    void OnEnable() override;
    void OnSpawned() override { Play(); }
    void Update() override;
    void Draw(WorldDrawContext& ctx) override;

private:
    float age_ = 0;
};

}  // namespace lw
