#pragma once
// The game's icons are SVG files; on the desktop librsvg turns them into pictures at start-up (and at
// build time for the browser's atlas image).

#include <string>
#include <vector>

#include "platform/draw/Picture.h"
#include "platform/draw/SpriteSet.h"

namespace lw {

// One SVG file at size x size pixels, white with its coverage in alpha; an empty picture and a message
// when it cannot be read or drawn.
Picture RasterizeSvg(const std::string& path, int size, std::string& error);

// Every .svg of `directory`, in file-name order, named by its stem, in SpriteSet's sizes; false with a
// message naming the first icon that failed, or a missing folder.
bool RasterizeIconFolder(const std::string& directory, std::vector<SpriteSource>& icons, std::string& error);

}  // namespace lw
