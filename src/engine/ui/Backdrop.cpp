/*
 * Records the blur as one draw command, its radius scaled: 16 at scale 0.5 becomes 8.
 */
#include "engine/ui/Backdrop.h"

namespace lw {

void Backdrop::Draw(UiDrawContext& ctx) {
    DrawCommand& c = ctx.list.Add(DrawCommand::Kind::Backdrop);
    c.rect = ctx.geometry.rect;
    c.radius = blurRadius * ctx.geometry.scale;
    c.color = ctx.color;
}

}  // namespace lw
