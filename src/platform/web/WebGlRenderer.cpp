#include "platform/web/WebGlRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "platform/draw/RenderListHash.h"
#include "platform/web/StbFontSource.h"

namespace lw {

namespace {

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const char* kVertexShader = R"(#version 300 es
in vec2 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uAtlas;
uniform float uTextured;
out vec4 fragColor;
void main() {
    vec4 texel = uTextured > 0.5 ? texture(uAtlas, vUv) : vec4(1.0);
    fragColor = vColor * texel;
}
)";

// Five taps with linear sampling cover nine texels of a Gaussian, along uStep.
const char* kBlurShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec4 sum = texture(uImage, vUv) * 0.2270270270;
    sum += texture(uImage, vUv + uStep * 1.3846153846) * 0.3162162162;
    sum += texture(uImage, vUv - uStep * 1.3846153846) * 0.3162162162;
    sum += texture(uImage, vUv + uStep * 3.2307692308) * 0.0702702703;
    sum += texture(uImage, vUv - uStep * 3.2307692308) * 0.0702702703;
    fragColor = vec4(sum.rgb, 1.0) * vColor;
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!vs || !fs) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aColor");
    glBindAttribLocation(program, 2, "aUv");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "the shaders do not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

std::unique_ptr<WebGlRenderer> WebGlRenderer::Create(const WebRendererOptions& options, std::string& error) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<WebGlRenderer> self(new WebGlRenderer());
    self->options_ = options;

    // page.js has already made the canvas's context with these settings (keep the two the same); this
    // request gets that context.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;             // shapes bring their own fringe
    attributes.preserveDrawingBuffer = EM_TRUE;  // screenshots read what the last frame drew
    self->context_ = emscripten_webgl_create_context(options.canvasSelector.c_str(), &attributes);
    if (self->context_ <= 0) {
        error = "this browser has no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(self->context_);

    // The sprites made at build time: where each sprite lies, and the image of the atlas's top rows, which
    // the page has decoded with the browser's own decoder (page.js) and keeps for a lost context.
    std::string index;
    if (!ReadFile(options.atlasIndex, index)) {
        error = "the sprite atlas index " + options.atlasIndex + " is missing from the build";
        return nullptr;
    }
    const int w = EM_ASM_INT(
        { return window.loopwarden && window.loopwarden.atlas ? window.loopwarden.atlas.width : 0; });
    const int h = EM_ASM_INT(
        { return window.loopwarden && window.loopwarden.atlas ? window.loopwarden.atlas.height : 0; });
    if (w != self->atlasSize_ || h <= 0 || h > self->atlasSize_) {
        error = "the sprite atlas image atlas.png is missing or not " + std::to_string(self->atlasSize_) +
                " pixels wide";
        return nullptr;
    }
    self->atlasRows_ = h;

    if (!self->MakeResources(error)) return nullptr;
    if (!self->sprites_.Adopt(index, self->atlas_, error)) return nullptr;
    if (!self->text_.Load(std::make_unique<StbFontSource>(), error)) return nullptr;
    self->painter_.SetOwnBatchArea(0);  // sampling the white texel costs a GPU nothing
    self->stats_.startupMs = MsSince(start);
    return self;
}

WebGlRenderer::~WebGlRenderer() {
    if (context_ > 0) {
        DropResources();
        emscripten_webgl_destroy_context(context_);
    }
}

bool WebGlRenderer::MakeResources(std::string& error) {
    program_ = Link(kFragmentShader, error);
    blurProgram_ = program_ ? Link(kBlurShader, error) : 0;
    if (!program_ || !blurProgram_) return false;
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    texturedUniform_ = glGetUniformLocation(program_, "uTextured");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glUseProgram(blurProgram_);
    glUniform1i(glGetUniformLocation(blurProgram_, "uImage"), 0);
    blurStepUniform_ = glGetUniformLocation(blurProgram_, "uStep");
    blurScreenUniform_ = glGetUniformLocation(blurProgram_, "uScreen");

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, uv)));

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize_, atlasSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The decoded image goes from the page into the texture without passing through the game's memory.
    // Its pixels are white with coverage in alpha, decoded without premultiplying, so they arrive as they
    // are in the file.
    EM_ASM(
        {
            GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[$0]);
            GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, 0, GLctx.RGBA, GLctx.UNSIGNED_BYTE,
                                window.loopwarden.atlas);
        },
        atlasTexture_);
    atlas_.Reset(atlasSize_, [texture = atlasTexture_](int x, int y, int w, int h, const uint32_t* pixels) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    });
    atlas_.ReservePermanent(atlasRows_);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (glGetError() != GL_NO_ERROR) {
        error = "WebGL refused to make the renderer's buffers and textures";
        return false;
    }
    return true;
}

void WebGlRenderer::DropResources() {
    for (Target& t : blur_) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.texture) glDeleteTextures(1, &t.texture);
        t = {};
    }
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    if (blurProgram_) glDeleteProgram(blurProgram_);
    atlasTexture_ = vertexBuffer_ = indexBuffer_ = vao_ = program_ = blurProgram_ = 0;
}

void WebGlRenderer::ContextLost() {
    lost_ = true;
    // Every name the old context gave is gone with it.
    for (Target& t : blur_) t = {};
    atlasTexture_ = vertexBuffer_ = indexBuffer_ = vao_ = program_ = blurProgram_ = 0;
}

bool WebGlRenderer::ContextRestored(std::string& error) {
    emscripten_webgl_make_context_current(context_);
    if (!MakeResources(error)) return false;
    text_.ForgetGlyphs();
    lost_ = false;
    return true;
}

SpriteId WebGlRenderer::SpriteByName(const std::string& name) {
    return sprites_.Resolve(name);
}

Vector2 WebGlRenderer::SpriteSize(SpriteId id) {
    return sprites_.SizeOf(id);
}

Vector2 WebGlRenderer::MeasureText(const std::string& utf8, float fontSize, bool bold) {
    return text_.Measure(utf8, fontSize, bold);
}

void WebGlRenderer::SetOutputSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    UpdateViewport();
}

void WebGlRenderer::UpdateViewport() {
    // The same placement as Screen::canvasViewport() and the desktop renderer.
    scale_ = std::min(width_ / kCanvasWidth, height_ / kCanvasHeight);
    const float vw = kCanvasWidth * scale_, vh = kCanvasHeight * scale_;
    viewport_ = {(width_ - vw) * 0.5f, (height_ - vh) * 0.5f, vw, vh};
    const int x0 = static_cast<int>(std::lround(viewport_.x)),
              y0 = static_cast<int>(std::lround(viewport_.y));
    const int x1 = static_cast<int>(std::lround(viewport_.x + vw)),
              y1 = static_cast<int>(std::lround(viewport_.y + vh));
    viewportPixels_ = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

void WebGlRenderer::BeginTarget(GLuint framebuffer, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, w, h);
    targetW_ = w;
    targetH_ = h;
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(w), static_cast<float>(h));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

void WebGlRenderer::Background(const RenderList& list) {
    const Color bar = kBarColor;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bar.r, bar.g, bar.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    painter_.Begin(*this);
    GeometryBatch sky;
    const Rect& v = painter_.viewport();
    sky.Solid({v.x, v.y, v.width, v.height}, list.background, list.backgroundBottom);
    Submit(sky, false);
}

void WebGlRenderer::Draw(const RenderList& list) {
    if (lost_ || emscripten_is_webgl_context_lost(context_)) return;
    auto start = std::chrono::steady_clock::now();
    stats_.drawCalls = 0;
    stats_.vertices = 0;
    stats_.blurReused = false;
    emscripten_webgl_make_context_current(context_);

    const auto commands = list.commands();
    size_t lastBlur = commands.size();
    int depth = 0, depthAtBlur = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawCommand::Kind::PushClip) ++depth;
        if (c.kind == DrawCommand::Kind::PopClip && depth > 0) --depth;
        if (c.kind == DrawCommand::Kind::Backdrop && c.radius > 0) {
            lastBlur = i;
            depthAtBlur = depth;
        }
    }
    const bool blurs = lastBlur < commands.size() && EnsureBlurTargets();
    blurInPlace_ = blurs && depthAtBlur > 0;
    if (blurs && depthAtBlur == 0) {
        // What lies under the backdrop is drawn at half size into the first blur target and blurred
        // there. The blurred picture is kept: while the world under a pop-up stands still (it usually is
        // paused), later frames show it again and only draw what is on top.
        const Target& half = blur_[0];
        const float s = scale_ * static_cast<float>(half.w) / viewport_.width;
        const uint64_t hash = HashRenderListPrefix(list, lastBlur) ^
                              (static_cast<uint64_t>(commands[lastBlur].radius * 64) << 1);
        if (!blurCached_ || hash != blurHash_) {
            painter_.SetViewport({0, 0, static_cast<float>(half.w), static_cast<float>(half.h)},
                                 {0, 0, half.w, half.h}, s);
            BeginTarget(half.framebuffer, half.w, half.h);
            Background(list);
            painter_.Paint(list, 0, lastBlur);
            painter_.Flush();
            Blur(commands[lastBlur].radius * s);
            blurHash_ = hash;
            blurCached_ = true;
        } else {
            stats_.blurReused = true;
        }
        // Shown dimmed in the canvas, then what is on top.
        painter_.SetViewport(viewport_, viewportPixels_, scale_);
        ShowBlurred(commands[lastBlur].color);
        painter_.Paint(list, lastBlur + 1, commands.size());
        painter_.Flush();
    } else {
        // Straight into the canvas; a backdrop inside a clip blurs what the canvas holds by then, within
        // its clip (BlurBelow).
        painter_.SetViewport(viewport_, viewportPixels_, scale_);
        BeginTarget(0, width_, height_);
        Background(list);
        painter_.Paint(list, 0, commands.size());
        painter_.Flush();
    }
    blurInPlace_ = false;
    stats_.glyphs = text_.cachedGlyphs();
    stats_.drawMs = MsSince(start);
}

bool WebGlRenderer::EnsureBlurTargets() {
    const int w = std::max(1, viewportPixels_.w / 2), h = std::max(1, viewportPixels_.h / 2);
    if (blur_[0].framebuffer && blur_[0].w == w && blur_[0].h == h) return true;
    blurCached_ = false;
    for (Target& t : blur_) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.texture) glDeleteTextures(1, &t.texture);
        t.w = w;
        t.h = h;
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("no framebuffer for the backdrop blur; pop-ups only dim the world");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    return true;
}

void WebGlRenderer::BlurPass(const Target& from, GLuint to, int w, int h, Vector2 step, const Rect& where,
                             Color tint) {
    glBindFramebuffer(GL_FRAMEBUFFER, to);
    glViewport(0, 0, w, h);
    glUniform2f(blurScreenUniform_, static_cast<float>(w), static_cast<float>(h));
    glUniform2f(blurStepUniform_, step.x / from.w, step.y / from.h);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    // Framebuffer textures hold the picture upright in GL's terms: v = 1 is its top.
    GeometryBatch quad;
    quad.SetWhiteUv({0, 0});
    const Vector2 corners[4] = {{where.x, where.y},
                                {where.x + where.width, where.y},
                                {where.x + where.width, where.y + where.height},
                                {where.x, where.y + where.height}};
    const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    quad.Quad(corners, uv, tint);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, quad.vertices().size() * sizeof(BatchVertex), quad.vertices().data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, quad.indices().size() * sizeof(int), quad.indices().data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quad.indices().size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
}

void WebGlRenderer::Blur(float radiusPixels) {
    // Passes with growing steps until the spread (a sigma of about two texels a step) reaches half the
    // radius, which matches the desktop renderer's blur by eye. The picture in the first target is
    // blurred in place, through the second.
    int passes = 1;
    for (float variance = 4; passes < 4 && std::sqrt(variance) < radiusPixels * 0.5f; ++passes)
        variance += 4.0f * (passes + 1) * (passes + 1);
    glUseProgram(blurProgram_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    const Target& a = blur_[0];
    const Target& b = blur_[1];
    const Rect whole{0, 0, static_cast<float>(a.w), static_cast<float>(a.h)};
    for (int i = 0; i < passes; ++i) {
        BlurPass(a, b.framebuffer, b.w, b.h, {1.0f + i, 0}, whole, Color::White());
        BlurPass(b, a.framebuffer, a.w, a.h, {0, 1.0f + i}, whole, Color::White());
    }
}

void WebGlRenderer::ShowBlurred(Color dim) {
    // Into the canvas, dimmed towards the backdrop's colour by its alpha: towards black that is a
    // multiply riding on the copy, any other colour a cover on top.
    glUseProgram(blurProgram_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const bool black = dim.r == 0 && dim.g == 0 && dim.b == 0;
    const float keep = black ? 1 - Mathf::Clamp01(dim.a) : 1;
    BlurPass(blur_[0], 0, width_, height_, {0, 0}, viewport_, Color(keep, keep, keep, 1));
    glEnable(GL_BLEND);
    BeginTarget(0, width_, height_);
    glEnable(GL_SCISSOR_TEST);
    painter_.Begin(*this);
    if (!black) painter_.Cover(dim);
}

void WebGlRenderer::Submit(const GeometryBatch& batch, bool textured) {
    const auto& v = batch.vertices();
    const auto& i = batch.indices();
    if (i.empty()) return;
    glUniform1f(texturedUniform_, textured ? 1.0f : 0.0f);
    glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(BatchVertex), v.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, i.size() * sizeof(int), i.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(i.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(v.size());
}

void WebGlRenderer::SetClip(const PixelClip& clip) {
    // GL's scissor counts rows from the bottom.
    glScissor(clip.x, targetH_ - (clip.y + clip.h), std::max(0, clip.w), std::max(0, clip.h));
}

void WebGlRenderer::BlurBelow(float radiusPixels) {
    // Only a backdrop inside a clip blurs here (a top-level one was blurred before the frame, and those
    // under it only dim: the blur on top spreads them too). What the canvas holds by now goes to the
    // first blur target at half size, is blurred there and comes back within the clip in force; the
    // painter dims it after.
    if (!blurInPlace_) return;
    const Target& half = blur_[0];
    const PixelClip& v = viewportPixels_;
    glDisable(GL_SCISSOR_TEST);  // the scissor would cut the copy too
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half.framebuffer);
    // GL counts rows from the bottom.
    glBlitFramebuffer(v.x, height_ - (v.y + v.h), v.x + v.w, height_ - v.y, 0, 0, half.w, half.h,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    ++stats_.drawCalls;
    Blur(radiusPixels * static_cast<float>(half.w) / static_cast<float>(std::max(1, v.w)));
    glUseProgram(blurProgram_);
    glEnable(GL_SCISSOR_TEST);
    targetH_ = height_;
    SetClip(painter_.clip());
    BlurPass(half, 0, width_, height_, {0, 0}, viewport_, Color::White());
    glEnable(GL_BLEND);
    BeginTarget(0, width_, height_);
}

}  // namespace lw
