/*
 * Backs an atlas page with an SDL texture in one of two forms: a one-channel GL texture with gl_
 * set, or an ARGB one with gl_ null. Create tries the GL form when asked, falls back to ARGB if
 * that fails, and gives page_ a callback that uploads to the form it made. UploadCoverage takes
 * bytes directly and tests gl_ to pick its path. GL work on the texture's storage runs inside
 * WithTextureBound, which restores the state SDL had.
 */
#include "platform/sdl/AtlasTexture.h"

#include <SDL_opengl.h>

#include <cstring>
#include <vector>

namespace lw {

// Holds the GL name of a texture that SDL owns, plus entry points looked up at run time. Nothing
// here deletes the name; destroying the SDL texture does.
struct AtlasTexture::Gl {
    GLuint name = 0;
    void(APIENTRY* bindTexture)(GLenum, GLuint) = nullptr;
    void(APIENTRY* texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                               const void*) = nullptr;
    void(APIENTRY* texSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                  const void*) = nullptr;
    void(APIENTRY* texParameteriv)(GLenum, GLenum, const GLint*) = nullptr;
    void(APIENTRY* pixelStorei)(GLenum, GLint) = nullptr;
    void(APIENTRY* getIntegerv)(GLenum, GLint*) = nullptr;
    void(APIENTRY* activeTexture)(GLenum) = nullptr;
    GLenum(APIENTRY* getError)() = nullptr;

    template <typename F>
    static bool Find(F& f, const char* name) {
        f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        return f != nullptr;
    }
    bool FindAll() {
        return Find(bindTexture, "glBindTexture") && Find(texImage2D, "glTexImage2D") &&
               Find(texSubImage2D, "glTexSubImage2D") && Find(texParameteriv, "glTexParameteriv") &&
               Find(pixelStorei, "glPixelStorei") && Find(getIntegerv, "glGetIntegerv") &&
               Find(activeTexture, "glActiveTexture") && Find(getError, "glGetError");
    }
};

AtlasTexture::AtlasTexture() = default;

AtlasTexture::~AtlasTexture() {
    Release();
}

void AtlasTexture::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    gl_.reset();
}

bool AtlasTexture::Create(SDL_Renderer* renderer, int size, bool coverageOnly, std::string& error) {
    Release();
    // Must be set before MakeCoverageTexture, whose WithTextureBound flushes through renderer_.
    renderer_ = renderer;
    if (coverageOnly && MakeCoverageTexture(renderer, size)) {
        // The page hands over ARGB words and only the top byte is kept: 0x80FFFFFF becomes 0x80.
        // The buffer lives in the closure, so its storage is reused between uploads. Capturing
        // this means the object must stay at its address while page_ can call back.
        page_.Reset(size, [this, bytes = std::vector<uint8_t>()](int x, int y, int w, int h,
                                                                 const uint32_t* pixels) mutable {
            bytes.resize(static_cast<size_t>(w) * h);
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(pixels[i] >> 24);
            UploadCoverage(x, y, w, h, bytes.data(), w);
        });
        return true;
    }
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture_) {
        error = std::string("cannot create the atlas texture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    page_.Reset(size, [texture = texture_](int x, int y, int w, int h, const uint32_t* pixels) {
        SDL_Rect rect{x, y, w, h};
        SDL_UpdateTexture(texture, &rect, pixels, w * 4);
    });
    return true;
}

bool AtlasTexture::MakeCoverageTexture(SDL_Renderer* renderer, int size) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0)
        return false;
    // A one-channel texture read as (1, 1, 1, coverage), addressed like SDL's own textures (0 to 1).
    if (!SDL_GL_ExtensionSupported("GL_ARB_texture_rg") ||
        !(SDL_GL_ExtensionSupported("GL_ARB_texture_swizzle") ||
          SDL_GL_ExtensionSupported("GL_EXT_texture_swizzle")) ||
        !SDL_GL_ExtensionSupported("GL_ARB_texture_non_power_of_two"))
        return false;
    auto gl = std::make_unique<Gl>();
    if (!gl->FindAll()) return false;
    // SDL makes the texture object (its sampling state, its place in SDL's batches); its storage is
    // replaced below, so it is made as small as can be: a full-size ARGB one would cost four bytes a
    // pixel for a moment.
    GLint previous = 0;
    // Read before SDL creates its texture, so the old binding can be put back and compared with
    // the one found afterwards.
    gl->getIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Bound as a 2D texture (not a rectangle one, which SDL uses where sizes must be powers of two).
    if (SDL_GL_BindTexture(texture, nullptr, nullptr) == 0) {
        GLint name = 0;
        gl->getIntegerv(GL_TEXTURE_BINDING_2D, &name);
        SDL_GL_UnbindTexture(texture);
        gl->bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        // A zero or unchanged binding means no new texture was bound to GL_TEXTURE_2D, which
        // leaves no name for the calls below to use.
        if (name != 0 && name != previous) gl->name = static_cast<GLuint>(name);
    }
    if (!gl->name) {
        SDL_DestroyTexture(texture);
        return false;
    }
    gl_ = std::move(gl);
    texture_ = texture;
    bool made = false;
    WithTextureBound(size, [&] {
        // GL errors stay recorded until read, so old ones are drained first; otherwise the check
        // below could blame these calls for an earlier failure.
        while (gl_->getError() != GL_NO_ERROR) {
        }
        gl_->texImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        gl_->texParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        made = gl_->getError() == GL_NO_ERROR;
    });
    if (!made) {
        // gl_ and texture_ are already set here, so both are cleared before Create falls back to
        // ARGB.
        Release();
        return false;
    }
    return true;
}

template <typename Work>
void AtlasTexture::WithTextureBound(int rowLength, Work work) {
    // Draws SDL has queued run first, with what the texture held when they were queued.
    SDL_RenderFlush(renderer_);
    GLint unit = GL_TEXTURE0, bound = 0, length = 0, alignment = 4;
    gl_->getIntegerv(GL_ACTIVE_TEXTURE, &unit);
    // Bindings belong to a texture unit, so unit 0 is made active before bound is read, and the
    // previous unit is restored last.
    if (unit != GL_TEXTURE0) gl_->activeTexture(GL_TEXTURE0);
    gl_->getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    gl_->getIntegerv(GL_UNPACK_ROW_LENGTH, &length);
    gl_->getIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    gl_->bindTexture(GL_TEXTURE_2D, gl_->name);
    // GL counts row length in pixels, which equals bytes for one channel; this lets a narrow block
    // be read out of wider rows.
    gl_->pixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    // With GL's default alignment of 4, a tightly packed row of 5 bytes would be read as if it
    // took 8.
    gl_->pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    work();
    gl_->pixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    gl_->pixelStorei(GL_UNPACK_ROW_LENGTH, length);
    gl_->bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (unit != GL_TEXTURE0) gl_->activeTexture(static_cast<GLenum>(unit));
}

void AtlasTexture::UploadCoverage(int x, int y, int w, int h, const uint8_t* coverage, int pitch) {
    if (!texture_ || w <= 0 || h <= 0) return;
    if (gl_) {
        WithTextureBound(pitch, [&] {
            gl_->texSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage);
        });
        return;
    }
    // In the ARGB form each coverage byte becomes the alpha of a white pixel, 0x80 giving
    // 0x80FFFFFF. The source steps by pitch and the result by w, so row padding is dropped.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            pixels[static_cast<size_t>(row) * w + col] =
                (static_cast<uint32_t>(coverage[static_cast<size_t>(row) * pitch + col]) << 24) | 0x00FFFFFFu;
    const SDL_Rect rect{x, y, w, h};
    SDL_UpdateTexture(texture_, &rect, pixels.data(), w * 4);
}

}  // namespace lw
