#pragma once
// A particle effect: emits small shapes that fly, fall, shrink and fade, drawn in the world.
// Runs in game time (stands still while the game is paused) and draws its randomness from the
// engine's generator, so a replayed run shows the same sparks.
//
// In content (every field optional; the defaults are a gentle puff):
//   {"type": "ParticleSystem", "duration": 0.3, "looping": false, "playOnAwake": true,
//    "startLifetime": [0.3, 0.6], "startSpeed": [2, 6], "startSize": [0.08, 0.2],
//    "startColor": ["#d01010", "#8a0000"], "colorOverLife": ["#ffffff", "#ffffff00"],
//    "sizeOverLife": [[0, 1], [1, 0.3]], "gravityModifier": 1, "drag": 1,
//    "rateOverTime": 0, "bursts": [{"time": 0, "count": 24}],
//    "shape": "circle", "radius": 0.1, "direction": 90, "spread": 120,
//    "drawAs": "circle", "sortingOrder": 20, "stopAction": "destroy"}
// Value forms (ranges, curves, gradients) are in varying_values.hpp. Particles live in world space:
// once emitted they no longer follow the object.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/fx/varying_values.hpp"
#include "platform/render/drawable.hpp"

namespace engine {

class RenderSystem;

enum class EmitShape { Point, Circle };
enum class ParticleLook { Circle, Square, Streak };
// What happens to the object once the effect has played out and every particle is gone (for
// "destroy" and "disable", also those of particle systems on its children).
enum class ParticleStopAction { None, Disable, Destroy };

template <>
struct EnumNames<EmitShape> {
  static constexpr std::pair<EmitShape, const char*> values[] = {{EmitShape::Point, "point"},
                                                                 {EmitShape::Circle, "circle"}};
};
template <>
struct EnumNames<ParticleLook> {
  static constexpr std::pair<ParticleLook, const char*> values[] = {
      {ParticleLook::Circle, "circle"}, {ParticleLook::Square, "square"}, {ParticleLook::Streak, "streak"}};
};
template <>
struct EnumNames<ParticleStopAction> {
  static constexpr std::pair<ParticleStopAction, const char*> values[] = {{ParticleStopAction::None, "none"},
                                                                          {ParticleStopAction::Disable, "disable"},
                                                                          {ParticleStopAction::Destroy, "destroy"}};
};

// `count` particles at once, `time` seconds into each play.
struct ParticleBurst {
  float time = 0;
  int count = 0;
  bool operator==(const ParticleBurst&) const = default;
};

template <>
struct FieldCodec<ParticleBurst> {
  static const char* kind() { return "a burst {\"time\": seconds, \"count\": n}"; }
  static Result<void> read(const json& j, ParticleBurst& out, BuildContext& ctx);
  static json write(const ParticleBurst& b) { return {{"time", b.time}, {"count", b.count}}; }
};

struct Particle {
  Vec2 position, velocity;
  float age = 0, lifetime = 1;
  float size = 0.1f;   // diameter at birth, world units
  float rotation = 0;  // degrees (squares)
  float spin = 0;      // degrees per second
  Color color;         // start colour, tinted over life by colorOverLife
};

class ParticleSystem : public Component, public WorldDrawable {
 public:
  // ---- One play ----
  float duration = 1;  // seconds of emission per play (per cycle when looping)
  bool looping = false;
  bool playOnAwake = true;  // plays each time the object becomes active

  // ---- Each particle at birth ----
  FloatRange startLifetime{1};
  FloatRange startSpeed{2};    // units per second
  FloatRange startSize{0.2f};  // diameter in world units
  FloatRange startRotation{0};
  FloatRange spin{0};
  ColorRange startColor;

  // ---- Over its life ----
  Curve sizeOverLife;         // factor of the start size
  Gradient colorOverLife;     // multiplies the start colour
  float gravityModifier = 0;  // 1 falls like a body in the world
  float drag = 0;             // speed lost per second, as a fraction

  // ---- Emission ----
  int maxParticles = 200;
  float rateOverTime = 10;  // particles per second while playing
  std::vector<ParticleBurst> bursts;

  // ---- Where they start and which way they fly ----
  EmitShape shape = EmitShape::Point;
  float radius = 0.25f;  // of the circle shape
  float direction = 90;  // degrees counter-clockwise from the object's right: 90 is up
  float spread = 360;    // full width of the cone of directions, degrees

  // ---- Look ----
  ParticleLook drawAs = ParticleLook::Circle;
  float streakLength = 0.04f;  // streaks trail this many seconds of their flight
  int order = 20;              // sorting order among world drawables
  ParticleStopAction stopAction = ParticleStopAction::None;

  // Starts a play from its beginning; does nothing while already playing.
  void play();
  // Stops emitting; the particles in flight live out their lives.
  void stop();
  // Removes every particle at once.
  void clear();
  // Emitting: between play and the end of its duration (for ever when looping), or until stop.
  bool isPlaying() const { return playing_; }
  // Playing, or particles still in flight.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float time() const { return elapsed_; }

  const std::vector<Particle>& particles() const { return particles_; }
  // Particles emitted since the last play (those dropped at maxParticles not counted).
  int emittedSincePlay() const { return emitted_; }

  // Component
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  // WorldDrawable
  void drawWorld(Renderer& renderer, const WorldView& view) override;
  int sortingOrder() const override { return order; }
  float sortingDepth() const override;

  // Runs the simulation by a span of game time (the engine does this every frame).
  void advance(float seconds);

 private:
  void emit(int count);
  void applyStopAction();
  bool subtreeAlive() const;

  std::vector<Particle> particles_;
  std::vector<bool> burstFired_;
  float elapsed_ = 0;
  float emitCarry_ = 0;
  int emitted_ = 0;
  bool playing_ = false;
  bool playedOut_ = false;  // the stop action is due once everything has died
  RenderSystem* registeredWith_ = nullptr;
};

}  // namespace engine
