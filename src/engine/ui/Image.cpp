/*
 * Turns a picture or panel into one draw command, a rounded rectangle or a sprite. Draw asks
 * spriteId for the sprite, which looks the name up and keeps the result until the name or the
 * render backend changes. Sizes in interface units, such as the corner radius, are multiplied by
 * the geometry's scale on the way.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace lw {

SpriteId Image::spriteId() {
    if (sprite.empty()) return kNoSprite;
    uint32_t gen = RenderSystem::backendGeneration();
    // `sprite` is public and can be set directly, so the name is compared on each call; the
    // generation is compared because an id belongs to the backend that gave it.
    if (resolvedGeneration_ != gen || resolvedName_ != sprite) {
        resolvedName_ = sprite;
        resolvedId_ = RenderSystem::info().SpriteByName(sprite);
        resolvedGeneration_ = gen;
    }
    return resolvedId_;
}

Vector2 Image::nativeSize() {
    SpriteId id = spriteId();
    return id == kNoSprite ? Vector2{} : RenderSystem::info().SpriteSize(id);
}

void Image::SetNativeSize() {
    Vector2 n = nativeSize();
    if (n.x > 0 && n.y > 0) rectTransform().SetSizeDelta(n);
}

void Image::SetPanelStyle() {
    sprite.clear();
    color = Color::Rgb(0x27304D, 0.92f);
    cornerRadius = 24;
    rimWidth = 2;
    rimColor = Color::Rgb(0x3A4670);
}

void Image::Draw(UiDrawContext& ctx) {
    const UiGeometry& g = ctx.geometry;
    SpriteId id = spriteId();
    Rect r = g.rect;
    // A filled image without a sprite goes on to the sprite command, the one that carries the fill
    // values.
    if (id == kNoSprite && type != Type::Filled) {
        DrawCommand& c = ctx.list.Add(DrawCommand::Kind::RoundedRect);
        c.rect = r;
        c.color = ctx.color;
        c.radius = cornerRadius * g.scale;
        c.rotation = g.rotation;
        if (rimWidth > 0) {
            Color rim = rimColor * canvasTint();
            // The rim has its own colour but follows the panel's alpha, so it fades along with the
            // panel.
            rim.a *= color.a;
            c.borderWidth = rimWidth * g.scale;
            c.borderColor = rim;
        }
        return;
    }
    if (preserveAspect && id != kNoSprite) {
        Vector2 n = nativeSize();
        if (n.x > 0 && n.y > 0 && r.width > 0 && r.height > 0) {
            // The smaller ratio fits both sides: a 100 x 50 sprite in a 200 x 200 rectangle gets k
            // = 2, becomes 200 x 100 and is centred with 50 free on either side vertically.
            float k = std::min(r.width / n.x, r.height / n.y);
            float w = n.x * k, h = n.y * k;
            r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
        }
    }
    DrawCommand& c = ctx.list.Add(DrawCommand::Kind::Sprite);
    c.sprite = id;
    c.rect = r;
    c.color = ctx.color;
    c.rotation = g.rotation;
    c.radius = cornerRadius * g.scale;
    if (type == Type::Filled) {
        c.fill = fillMethod;
        c.fillAmount = Mathf::Clamp01(fillAmount);
        c.fillClockwise = fillClockwise;
        c.fillFromEnd = fillFromEnd;
    }
    if (type == Type::Sliced) c.slice = sliceBorder;
}

}  // namespace lw
