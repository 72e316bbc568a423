/*
 * Ages a label and draws it centred on its projected position. Play resets the age and switches
 * updates on, Update adds frame time until the lifetime is over and then switches itself off, and
 * Draw derives height and opacity from the age.
 */
#include "engine/render/FloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace lw {

void FloatingText::Play() {
    age_ = 0;
    SetUpdating(true);
}

void FloatingText::OnEnable() {
    WorldRenderer::OnEnable();
    Play();
}

void FloatingText::Update() {
    if (isPlaying())
        age_ += Time::deltaTime();
    else
        SetUpdating(false);  // till the next Play
}

float FloatingText::currentRise() const {
    if (lifetime <= 0) return 0;
    return rise * Mathf::Clamp01(age_ / lifetime);
}

float FloatingText::currentAlpha() const {
    if (lifetime <= 0) return color.a;
    float t = Mathf::Clamp01(age_ / lifetime);
    // Tested first, so the label vanishes at the end even when fadeFrom is 1 or more.
    if (t >= 1) return 0;
    if (t <= fadeFrom || fadeFrom >= 1) return color.a;
    // With a lifetime of 0.8 and fadeFrom 0.5, age 0.6 gives t = 0.75 and half the opacity.
    return color.a * (1 - (t - fadeFrom) / (1 - fadeFrom));
}

void FloatingText::Draw(WorldDrawContext& ctx) {
    float a = currentAlpha();
    if (a <= 0 || (text.empty() && icon.empty())) return;
    Vector2 p = ctx.Project(transform().position() + Vector3{0, currentRise(), 0});
    RenderBackendInfo& info = RenderSystem::info();
    Vector2 size = info.MeasureText(text, fontSize, bold);
    // The icon is reserved a square of the font size, so icon and text are centred together.
    float iconW = icon.empty() ? 0 : fontSize;
    float w = size.x + iconW, h = size.y;
    DrawCommand& c = ctx.list.Add(DrawCommand::Kind::Text);
    c.rect = {p.x - w / 2, p.y - h / 2, w, h};
    c.fontSize = fontSize;
    c.wrap = false;
    c.align = TextAlign::Center;
    c.valign = TextVAlign::Middle;
    c.color = {color.r, color.g, color.b, a};
    c.outlineWidth = outlineWidth;
    c.outlineColor = outlineColor;  // the backend takes each run's alpha on top
    if (!icon.empty()) {
        TextRun& r = ctx.list.AddRun(c);
        r.inlineSprite = info.SpriteByName(icon);
        r.color = {1, 1, 1, a};
    }
    if (!text.empty()) {
        TextRun& r = ctx.list.AddRun(c);
        r.text = text;
        r.color = c.color;
        r.bold = bold;
    }
}

}  // namespace lw
