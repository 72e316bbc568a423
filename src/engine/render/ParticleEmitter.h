#pragma once
// Simple particles in the world: bursts (dust when a building lands, hit sparks) and continuous streams
// (embers). Each particle flies from the emitter within a cone around `direction`, falls by `gravity`,
// shrinks and changes colour over its life. The random numbers come from the emitter's own seed, so a
// run plays the same every time.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/WorldRenderer.h"

namespace lw {

class ParticleEmitter : public WorldRenderer {
public:
    enum class Shape { Circle, Square, Sprite };
    enum class Preset { Dust, Embers, Hit };

    Shape shape = Shape::Circle;
    std::string sprite;            // with Shape::Sprite
    int burstCount = 12;           // particles at Play()
    float rate = 0;                // particles per second while playing
    float duration = 1;            // seconds of continuous emission per Play; < 0: without end
    Vector2 lifetime{0.4f, 0.8f};  // seconds, uniform between
    Vector2 speed{1, 2};           // world units per second
    Vector3 direction{0, 1, 0};
    float spread = 60;                // degrees off `direction`
    float gravity = 4;                // world units per second squared, downwards
    float drag = 0;                   // fraction of speed lost per second
    Vector2 startSize{0.08f, 0.14f};  // world units
    float endSizeFactor = 0.3f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    int maxParticles = 64;
    bool playOnEnable = false;
    uint32_t seed = 1;

    // The designer's starting points for the game's effects.
    void ApplyPreset(Preset preset);

    void Play();
    // Ends emission; with `clear` the living particles go too.
    void Stop(bool clear = false);
    void Emit(int count);
    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive. While unseen (RenderSystem::Unseen) particles are not simulated
    // one by one: the emitter only keeps time, alive as long as its longest-lived particle would be.
    bool isAlive() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float life = 1;
        float size = 0.1f;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDespawned() override { Stop(true); }
    void Update() override;
    // Advances the simulation by `dt` seconds (Update does it with the frame's game time). An emitter with
    // nothing to move leaves the frame's update list until it plays or emits again: one without particles
    // that does not emit, and, unseen, one that emits without end.
    void Simulate(float dt);
    void Draw(WorldDrawContext& ctx) override;

private:
    float Random01();
    float Range(Vector2 r) { return r.x + (r.y - r.x) * Random01(); }
    void Wake() { SetUpdating(true); }

    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
    bool rngSeeded_ = false;
    bool emitting_ = false;
    float elapsed_ = 0;
    float carry_ = 0;
    // Unseen: the game time at which the last particle emitted would have died.
    double unseenUntil_ = -1;
    SpriteId spriteId_ = kNoSprite;
    std::string spriteName_;
    uint32_t spriteGeneration_ = 0;
};

}  // namespace lw
