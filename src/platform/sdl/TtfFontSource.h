#pragma once
// The desktop's fonts: SDL2_ttf (FreeType) with light hinting, for the shared text renderer. SDL_ttf
// must be started (TTF_Init) for as long as any font of this source is open.

#include <SDL_ttf.h>

#include "platform/draw/FontSource.h"

namespace lw {

class TtfFontSource final : public FontSource {
public:
    bool Adopt(std::vector<unsigned char> regular, std::vector<unsigned char> bold,
               std::string& error) override;
    std::unique_ptr<SizedFont> Open(int pixels, bool bold) override;

private:
    std::vector<unsigned char> faces_[2];  // regular, bold: the file contents the fonts read from
};

}  // namespace lw
