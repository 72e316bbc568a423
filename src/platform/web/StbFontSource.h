#pragma once
// The browser build's fonts: stb_truetype (Debian's libstb-dev) on the same DejaVu files the desktop
// reads, for the shared text renderer. No hinting: glyphs come out a little softer than FreeType's,
// with the same metrics.

#include <memory>

#include "platform/draw/FontSource.h"

namespace lw {

class StbFontSource final : public FontSource {
public:
    StbFontSource();
    ~StbFontSource() override;
    bool Adopt(std::vector<unsigned char> regular, std::vector<unsigned char> bold,
               std::string& error) override;
    std::unique_ptr<SizedFont> Open(int pixels, bool bold) override;

private:
    struct Face;
    std::unique_ptr<Face> faces_[2];
};

}  // namespace lw
