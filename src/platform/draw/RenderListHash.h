#pragma once
// A fingerprint of the start of a render list: every field of every command that changes what is drawn
// (and the list's sky). Renderers keep what they drew for a part of the list (the blurred world under a
// pop-up) and draw it again only when this changes.

#include <cstddef>
#include <cstdint>

#include "engine/render/RenderList.h"

namespace lw {

// FNV-1a over the sky and commands [0, end) of the list.
uint64_t HashRenderListPrefix(const RenderList& list, size_t end);

}  // namespace lw
