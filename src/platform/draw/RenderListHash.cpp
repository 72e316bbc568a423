#include "platform/draw/RenderListHash.h"

#include <cstring>

namespace lw {

uint64_t HashRenderListPrefix(const RenderList& list, size_t end) {
    uint64_t h = 1469598103934665603ull;
    // A word at a time: each step is one-to-one in h, so lists that differ in a single word always hash
    // differently, and the map's thousands of vertices cost a few microseconds.
    auto mix = [&](uint32_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    auto f = [&](float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);  // the browser build's library has no std::bit_cast
        mix(bits);
    };
    auto color = [&](const Color& c) { f(c.r), f(c.g), f(c.b), f(c.a); };
    color(list.background);
    color(list.backgroundBottom);
    const auto commands = list.commands();
    for (size_t i = 0; i < end && i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        mix(static_cast<uint32_t>(c.kind) | static_cast<uint32_t>(c.fill) << 8 |
            static_cast<uint32_t>(c.align) << 16 | static_cast<uint32_t>(c.valign) << 24);
        mix(static_cast<uint32_t>(c.wrap) | static_cast<uint32_t>(c.fillClockwise) << 1 |
            static_cast<uint32_t>(c.fillFromEnd) << 2);
        f(c.rect.x), f(c.rect.y), f(c.rect.width), f(c.rect.height);
        color(c.color);
        color(c.borderColor);
        f(c.radius), f(c.borderWidth), f(c.rotation), f(c.fillAmount), f(c.slice), f(c.fontSize);
        f(c.outlineWidth);
        color(c.outlineColor);
        mix(static_cast<uint32_t>(c.sprite));
        for (const TextRun& r : list.runs(c)) {
            for (char ch : r.text) mix(static_cast<unsigned char>(ch));
            color(r.color);
            mix(static_cast<uint32_t>(r.bold) | 0x100u);
            mix(static_cast<uint32_t>(r.inlineSprite));
        }
        for (const DrawVertex& v : list.vertices(c)) {
            f(v.position.x), f(v.position.y), f(v.uv.x), f(v.uv.y);
            color(v.color);
        }
    }
    return h;
}

}  // namespace lw
