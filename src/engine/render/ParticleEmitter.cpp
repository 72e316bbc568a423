/*
 * Runs small particle effects: launches particles in a cone, moves them step by step and turns
 * each into one draw command. Play fires the burst and opens the stream; Update hands the frame
 * time to Simulate, which moves, removes and then emits. New particles come in through Emit alone,
 * so the cap and the unseen case are handled there. While unseen no particles are made, and
 * unseenUntil_ stands in for them in isAlive.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace lw {

void ParticleEmitter::ApplyPreset(Preset preset) {
    switch (preset) {
        case Preset::Dust:
            shape = Shape::Circle, burstCount = 14, rate = 0, duration = 0;
            lifetime = {0.35f, 0.7f}, speed = {0.8f, 1.6f}, direction = {0, 0.3f, 0}, spread = 85;
            gravity = 0.5f, drag = 2.5f, startSize = {0.10f, 0.18f}, endSizeFactor = 1.6f;
            startColor = Color::Rgb(0xC9B89A, 0.7f), endColor = Color::Rgb(0xC9B89A, 0);
            break;
        case Preset::Embers:
            shape = Shape::Circle, burstCount = 0, rate = 10, duration = -1;
            lifetime = {0.8f, 1.6f}, speed = {0.2f, 0.5f}, direction = {0, 1, 0}, spread = 25;
            gravity = -0.2f, drag = 0.5f, startSize = {0.03f, 0.06f}, endSizeFactor = 0.2f;
            startColor = Color::Rgb(0xFFB02E), endColor = Color::Rgb(0xFF6B3D, 0);
            break;
        case Preset::Hit:
            shape = Shape::Circle, burstCount = 10, rate = 0, duration = 0;
            lifetime = {0.15f, 0.35f}, speed = {2, 3.5f}, direction = {0, 1, 0}, spread = 75;
            gravity = 6, drag = 1, startSize = {0.04f, 0.08f}, endSizeFactor = 0.2f;
            startColor = Color::Rgb(0xFFF3C4), endColor = Color::Rgb(0xF25C5C, 0);
            break;
    }
}

float ParticleEmitter::Random01() {
    if (!rngSeeded_) {
        // The low bit is forced to 1 and the multiplier is odd, so the state cannot be zero even
        // for seed 0; from zero, the xorshift steps below would yield zero forever.
        rng_ = (static_cast<uint64_t>(seed) << 1 | 1) * 0x9E3779B97F4A7C15ull;
        rngSeeded_ = true;
    }
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits over 2^24: from 0 up to but not reaching 1, and exact in a float.
    return ((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
}

void ParticleEmitter::OnEnable() {
    WorldRenderer::OnEnable();
    if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(maxParticles);
    if (playOnEnable) Play();
}

bool ParticleEmitter::isAlive() const {
    return emitting_ || !particles_.empty() || Time::time() < unseenUntil_;
}

void ParticleEmitter::Play() {
    Wake();
    emitting_ = true;
    elapsed_ = 0;
    carry_ = 0;
    Emit(burstCount);
    // A pure burst is done emitting here, whatever `duration` says; its living particles keep
    // isAlive() true.
    if (rate <= 0) emitting_ = false;
}

void ParticleEmitter::Stop(bool clear) {
    // Unseen and emitting without end, the emitter slept instead of emitting frame by frame: what it
    // would have emitted last lives on from now.
    if (emitting_ && rate > 0 && RenderSystem::Unseen())
        unseenUntil_ = std::max(unseenUntil_, Time::time() + lifetime.y);
    emitting_ = false;
    if (clear) particles_.clear(), unseenUntil_ = -1;
}

void ParticleEmitter::Emit(int count) {
    if (RenderSystem::Unseen()) {
        // Takes the longest possible lifetime; max keeps a later end set by an earlier call.
        if (count > 0) unseenUntil_ = std::max(unseenUntil_, Time::time() + lifetime.y);
        return;
    }
    if (count > 0) Wake();
    Vector3 origin = transform().position();
    Vector3 axis = direction.Length() > Mathf::Epsilon ? direction.Normalized() : Vector3::Up();
    // Two directions across the axis, to spread the cone around it.
    Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    // The helper is never near parallel to the axis, so this cross product has a length to
    // normalise. v needs none: axis and u are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(axis, helper).Normalized(), v = Vector3::Cross(axis, u);
    for (int i = 0; i < count; ++i) {
        // At the cap new particles are dropped; living ones are not replaced.
        if (static_cast<int>(particles_.size()) >= maxParticles) return;
        float off = spread * Mathf::Deg2Rad * Random01();
        float around = 2 * Mathf::PI * Random01();
        Vector3 dir = axis * std::cos(off) + (u * std::cos(around) + v * std::sin(around)) * std::sin(off);
        Particle p;
        p.position = origin;
        p.velocity = dir * Range(speed);
        // The floor keeps age / life in Draw from dividing by zero.
        p.life = std::max(0.01f, Range(lifetime));
        p.size = Range(startSize);
        particles_.push_back(p);
    }
}

void ParticleEmitter::Update() {
    Simulate(Time::deltaTime());
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // Clamped so that a long step stops the particle instead of reversing it: drag 2.5 with dt
        // 0.5 gives -0.25, used as 0.
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so slots freed in this step can be filled in it.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (emitting_) {
        elapsed_ += dt;
        // The fraction carries over: at rate 10 and dt 0.016 each step adds 0.16, the seventh
        // reaches 1.12, emits one and keeps 0.12.
        carry_ += rate * dt;
        int n = static_cast<int>(carry_);
        carry_ -= n;
        Emit(n);
        if (duration >= 0 && elapsed_ >= duration) emitting_ = false;
    }
    // A stream with a set duration stays in the update list even unseen, since elapsed_ must still
    // reach its end.
    const bool endlessUnseen = emitting_ && duration < 0 && RenderSystem::Unseen();
    if (particles_.empty() && (!emitting_ || endlessUnseen)) SetUpdating(false);
}

void ParticleEmitter::Draw(WorldDrawContext& ctx) {
    if (particles_.empty()) return;
    if (shape == Shape::Sprite) {
        uint32_t gen = RenderSystem::backendGeneration();
        if (spriteName_ != sprite || spriteGeneration_ != gen) {
            spriteName_ = sprite;
            spriteId_ = sprite.empty() ? kNoSprite : RenderSystem::info().SpriteByName(sprite);
            spriteGeneration_ = gen;
        }
    }
    for (const Particle& p : particles_) {
        float t = Mathf::Clamp01(p.age / p.life);
        float size = p.size * Mathf::LerpUnclamped(1, endSizeFactor, t) * ctx.pixelsPerUnit;
        Vector2 c = ctx.Project(p.position);
        DrawCommand::Kind kind = shape == Shape::Circle   ? DrawCommand::Kind::Ellipse
                                 : shape == Shape::Square ? DrawCommand::Kind::RoundedRect
                                                          : DrawCommand::Kind::Sprite;
        DrawCommand& d = ctx.list.Add(kind);
        d.rect = {c.x - size / 2, c.y - size / 2, size, size};
        d.color = Color::Lerp(startColor, endColor, t);
        d.sprite = spriteId_;
    }
}

}  // namespace lw
