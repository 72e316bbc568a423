/*
 * Draw measures the content first, sizes a pill around it centred on the projected position, then
 * fills it from left to right with the icon and the text. The layout is in canvas pixels and
 * scales with fontSize alone, not with the transform or the camera's zoom. The pill goes into the
 * list before its content so that it lies underneath.
 */
#include "engine/render/WorldBadge.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace lw {

void WorldBadge::Draw(WorldDrawContext& ctx) {
    // Cleared before the early return, so a hidden or empty badge doesn't report the pill of an
    // earlier frame.
    last_ = {};
    if (!shown || (text.empty() && icon.empty())) return;
    RenderBackendInfo& info = RenderSystem::info();
    const Vector2 textSize = text.empty() ? Vector2{} : info.MeasureText(text, fontSize, true);
    const float iconW = icon.empty() ? 0 : fontSize;
    // The gap exists only between an icon and a text. With fontSize 36 and a text 40 wide, the
    // pill is 36 + 7.2 + 40 + 32.4 = 115.6 wide.
    const float spacing = (!icon.empty() && !text.empty()) ? fontSize * 0.2f : 0;
    const float padX = fontSize * 0.45f, padY = fontSize * 0.22f;
    const float w = iconW + spacing + textSize.x + 2 * padX;
    const float h = std::max(fontSize, textSize.y) + 2 * padY;
    float lift = 0;
    // The bobTime test also guards the division below. A full up and down cycle takes twice
    // bobTime, 1.6 seconds at the default, and unscaled time keeps it independent of game speed.
    if (bob > 0 && bobTime > 0)
        lift = bob * static_cast<float>(std::sin(Time::unscaledTime() * Mathf::PI / bobTime));
    const Vector2 at = ctx.Project(transform().position()) + offset - Vector2{0, lift};
    const Rect pill{at.x - w / 2, at.y - h / 2, w, h};
    last_ = pill;
    DrawCommand& back = ctx.list.Add(DrawCommand::Kind::RoundedRect);
    back.rect = pill;
    back.radius = h / 2;
    back.color = color;
    back.borderWidth = rimWidth;
    back.borderColor = rimColor;
    float x = pill.x + padX;
    if (!icon.empty()) {
        const uint32_t gen = RenderSystem::backendGeneration();
        // The sprite id is looked up again when the name or the backend generation changes.
        if (iconName_ != icon || iconGeneration_ != gen) {
            iconName_ = icon;
            iconId_ = info.SpriteByName(icon);
            iconGeneration_ = gen;
        }
        DrawCommand& i = ctx.list.Add(DrawCommand::Kind::Sprite);
        i.sprite = iconId_;
        i.rect = {x, pill.y + (h - fontSize) / 2, fontSize, fontSize};
        i.color = iconColor;
        // Moves on to where the text starts; spacing is 0 when there is no text.
        x += iconW + spacing;
    }
    if (text.empty()) return;
    DrawCommand& t = ctx.list.Add(DrawCommand::Kind::Text);
    t.rect = {x, pill.y, textSize.x + 1, h};
    t.fontSize = fontSize;
    t.wrap = false;
    t.align = TextAlign::Left;
    t.valign = TextVAlign::Middle;
    TextRun& run = ctx.list.AddRun(t);
    run.text = text;
    run.color = textColor;
    run.bold = true;
}

}  // namespace lw
