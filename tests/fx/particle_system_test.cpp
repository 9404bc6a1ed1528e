// Particle systems through the real engine: a play's duration, bursts, game time, the stop action,
// determinism, the emission cone, and what reaches the renderer.
#include "platform/fx/particle_system.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "fx_test_support.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/null/null_renderer.hpp"
#include "platform/render/render_system.hpp"

using namespace engine;
using fx_test::frames;

namespace {

// Runs particle systems inside a real Engine, mostly in steps of 1/60 s, and compares counts,
// positions and colours with values worked out from the number of frames. The fixture's helper
// configures a system on an inactive object and then activates it, so the play starts with the
// test's settings. The drawing tests add a render system whose renderer records its calls in a
// struct owned by their fixture, and they reset that record between frames. Changing a frame
// count, a duration or the step means working out the expected numbers again.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem& system(std::function<void(ParticleSystem&)> setUp) {
    auto& object = engine.createObject("Effect");
    object.setActive(false);
    auto& p = object.addComponent<ParticleSystem>();
    setUp(p);
    object.setActive(true);  // plays on becoming active, with the settings above
    return p;
  }
  Engine engine;
};

TEST_F(ParticleTest, PlayLastsItsDurationThenStopsEmittingAndDies) {
  auto& p = system([](ParticleSystem& s) {
    s.duration = 0.5f;
    s.rateOverTime = 40;
    s.startLifetime = 0.25f;
  });
  frames(engine, 29);  // 29/60 s: still inside the play
  EXPECT_TRUE(p.isPlaying());
  const int early = p.emittedSincePlay();
  // 40 a second over 29/60 s is about 19, so 15 is a loose lower bound.
  EXPECT_GT(early, 15);

  frames(engine, 2);  // past 0.5 s
  EXPECT_FALSE(p.isPlaying());
  EXPECT_TRUE(p.isAlive()) << "the last particles are still in flight";
  const int total = p.emittedSincePlay();
  EXPECT_NEAR(total, 20, 1) << "40 a second for half a second";

  // Now at 41/60 s, about 0.68 s. Particles emitted near 0.5 s live until about 0.75 s, so the
  // count is checked before the system dies.
  frames(engine, 10);
  EXPECT_EQ(p.emittedSincePlay(), total) << "nothing more is emitted after the duration";
  frames(engine, 10);  // > 0.25 s after the last emission
  EXPECT_FALSE(p.isAlive());
  EXPECT_TRUE(p.particles().empty());
}

TEST_F(ParticleTest, LoopingPlayGoesOnUntilStopped) {
  auto& p = system([](ParticleSystem& s) {
    s.duration = 0.2f;
    s.looping = true;
    s.rateOverTime = 0;
    s.bursts = {{0, 3}};
    s.startLifetime = 0.1f;
  });
  frames(engine, 55);  // into the fifth cycle of 0.2 s
  EXPECT_TRUE(p.isPlaying());
  // 55 frames are about 0.917 s, so cycles began at 0, 0.2, 0.4, 0.6 and 0.8 s: five bursts of 3.
  // The next would begin at 1.0 s.
  EXPECT_EQ(p.emittedSincePlay(), 15);
  p.stop();
  // Half a second more covers the cycle starts at 1.0, 1.2 and 1.4 s, so a system that went on
  // looping would show up as more than 15 emitted.
  frames(engine, 30);
  EXPECT_FALSE(p.isAlive());
  EXPECT_EQ(p.emittedSincePlay(), 15);
}

TEST_F(ParticleTest, BurstsEmitExactlyTheirCountAtTheirTime) {
  auto& p = system([](ParticleSystem& s) {
    s.duration = 1;
    s.rateOverTime = 0;
    // Two bursts share the time 0.5 s and both must fire, giving 7 + 5 + 1 = 13.
    s.bursts = {{0, 7}, {0.5f, 5}, {0.5f, 1}};
    s.startLifetime = 5;
  });
  frames(engine, 1);
  EXPECT_EQ(p.emittedSincePlay(), 7);
  frames(engine, 28);  // 29/60 s
  EXPECT_EQ(p.emittedSincePlay(), 7);
  frames(engine, 2);
  EXPECT_EQ(p.emittedSincePlay(), 13);
  frames(engine, 60);
  EXPECT_EQ(p.emittedSincePlay(), 13);
  // A lifetime of 5 s outlasts the roughly 1.5 s run, so the number in flight still equals the
  // number emitted.
  EXPECT_EQ(p.particles().size(), 13u);
}

TEST_F(ParticleTest, OneLongFrameStillFiresEveryBurstOfEveryCycle) {
  auto& p = system([](ParticleSystem& s) {
    s.duration = 0.25f;
    s.looping = true;
    s.rateOverTime = 0;
    s.bursts = {{0, 2}, {0.1f, 3}};
    s.startLifetime = 5;
  });
  engine.step(0.9);  // four cycles begin within one step
  // Cycles start at 0, 0.25, 0.5 and 0.75 s, and the last one's second burst is due at 0.85 s,
  // still within the step: 4 × (2 + 3) = 20.
  EXPECT_EQ(p.emittedSincePlay(), 20);
}

TEST_F(ParticleTest, MaxParticlesCapsWhatIsInFlight) {
  auto& p = system([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0, 50}};
    s.maxParticles = 12;
  });
  frames(engine, 1);
  EXPECT_EQ(p.particles().size(), 12u);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesParticlesAndEmission) {
  auto& p = system([](ParticleSystem& s) {
    s.rateOverTime = 30;
    s.startSpeed = FloatRange(1, 3);
    s.gravityModifier = 1;
    s.duration = 2;
  });
  frames(engine, 10);
  ASSERT_FALSE(p.particles().empty());
  // A copy, not a reference, so that it keeps the old values while the system's own list goes on
  // changing.
  const auto before = p.particles();
  const int emitted = p.emittedSincePlay();
  const float time = p.time();

  engine.setTimeScale(0);
  // 120 frames are 2 s of real time, the whole duration, so a system running on unscaled time
  // would have finished its play here.
  frames(engine, 120);
  ASSERT_EQ(p.particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(p.particles()[i].position, before[i].position);
    EXPECT_EQ(p.particles()[i].age, before[i].age);
  }
  EXPECT_EQ(p.emittedSincePlay(), emitted);
  EXPECT_EQ(p.time(), time);
  EXPECT_TRUE(p.isPlaying());

  engine.setTimeScale(1);
  frames(engine, 1);
  EXPECT_NE(p.particles()[0].position, before[0].position);
}

TEST_F(ParticleTest, GravityAndDragShapeTheFlight) {
  auto& p = system([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0, 1}};
    s.startSpeed = 0;
    s.gravityModifier = 1;
    s.startLifetime = 5;
  });
  frames(engine, 60);
  ASSERT_EQ(p.particles().size(), 1u);
  // Emitted in the first frame, then 59 steps of 1/60 s: close to ½gt² (4.905 m after 1 s).
  EXPECT_NEAR(p.particles()[0].position.y, -4.9f, 0.15f);
  // 59 steps of gravity give 9.81 × 59/60, about 9.65 m/s downwards, within the tolerance.
  EXPECT_NEAR(p.particles()[0].velocity.y, -9.81f, 0.2f);
}

TEST_F(ParticleTest, EmissionConeFollowsTheObjectsRotation) {
  auto& p = system([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0, 20}};
    s.direction = 0;
    s.spread = 40;  // ±20° about the object's right
    s.startSpeed = 5;
    s.startLifetime = 5;
  });
  // The burst goes out in the first frame, so the rotation has to be set before it. The cone then
  // covers 70° to 110°, far from the ±180° where atan2 wraps.
  p.gameObject().setLocalRotation(90);  // its right now points up
  frames(engine, 1);
  ASSERT_EQ(p.particles().size(), 20u);
  for (auto& q : p.particles()) {
    const float angle = std::atan2(q.velocity.y, q.velocity.x) * kRadToDeg;
    EXPECT_NEAR(angle, 90, 20.01f);
    EXPECT_NEAR(q.velocity.length(), 5, 1e-4);
  }
}

TEST_F(ParticleTest, CircleShapeStartsParticlesInsideItsRadius) {
  auto& p = system([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0, 200}};
    s.shape = EmitShape::Circle;
    s.radius = 0.5f;
    // With no speed the particles stay where they were born, so their positions show the shape
    // itself.
    s.startSpeed = 0;
  });
  p.gameObject().setLocalPosition({3, 4, 0});
  frames(engine, 1);
  float farthest = 0;
  for (auto& q : p.particles()) farthest = std::max(farthest, (q.position - Vec2{3, 4}).length());
  EXPECT_LE(farthest, 0.5f + 1e-4);
  // Also fails if nothing was emitted, since farthest would then still be 0.
  EXPECT_GT(farthest, 0.3f) << "spread over the disc, not all at the centre";
}

TEST(ParticleDeterminism, SameSeedSameSparks) {
  // Each run has its own engine, seeded before the system exists, so two runs differ in nothing
  // but the seed. The positions are compared exactly, without a tolerance.
  auto run = [](std::uint64_t seed) {
    Engine engine;
    engine.random().reseed(seed);
    auto& p = engine.createObject("Sparks").addComponent<ParticleSystem>();
    p.bursts = {{0, 30}};
    p.startSpeed = FloatRange(1, 8);
    p.spread = 120;
    p.startLifetime = 3;
    frames(engine, 20);
    std::vector<Vec2> at;
    for (auto& q : p.particles()) at.push_back(q.position);
    return at;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleTest, DestroyStopActionWaitsForTheChildSystems) {
  auto& root = engine.createObject("Explosion");
  root.setActive(false);
  auto& core = root.addComponent<ParticleSystem>();
  core.duration = 0.1f;
  core.bursts = {{0, 5}};
  core.rateOverTime = 0;
  core.startLifetime = 0.2f;
  core.stopAction = ParticleStopAction::Destroy;
  auto& smokeObject = engine.createObject("Smoke", &root);
  auto& smoke = smokeObject.addComponent<ParticleSystem>();
  smoke.duration = 0.1f;
  smoke.bursts = {{0, 5}};
  smoke.rateOverTime = 0;
  smoke.startLifetime = 1;
  // Turns false once the object is destroyed. The references core and smoke don't, so they must
  // not be used after the last run of frames.
  ObjectRef handle(root);
  root.setActive(true);

  // At 0.5 s the core's particles, which live 0.2 s, are dead, while the smoke's live for 1 s. The
  // 40 frames that follow reach about 1.17 s, past the end of both.
  frames(engine, 30);  // the core is gone, the smoke is not
  EXPECT_FALSE(core.isAlive());
  EXPECT_TRUE(handle) << "still there while its smoke lingers";
  frames(engine, 40);
  EXPECT_FALSE(handle) << "destroyed once every particle is gone";
}

TEST_F(ParticleTest, DisableStopActionAndReplayOnActivation) {
  auto& p = system([](ParticleSystem& s) {
    s.duration = 0.1f;
    s.rateOverTime = 0;
    s.bursts = {{0, 4}};
    s.startLifetime = 0.1f;
    s.stopAction = ParticleStopAction::Disable;
  });
  // 20 frames are about 0.33 s, past both the 0.1 s play and the 0.1 s lifetime.
  frames(engine, 20);
  EXPECT_FALSE(p.gameObject().activeSelf());
  p.gameObject().setActive(true);
  EXPECT_TRUE(p.isPlaying()) << "plays again each time it is shown";
  frames(engine, 1);
  // 4 and not 8: the count starts again with each play.
  EXPECT_EQ(p.emittedSincePlay(), 4);
}

TEST_F(ParticleTest, ClearRemovesEveryParticleAtOnce) {
  auto& p = system([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0, 9}};
    s.startLifetime = 5;
  });
  frames(engine, 2);
  ASSERT_EQ(p.particles().size(), 9u);
  p.clear();
  EXPECT_TRUE(p.particles().empty());
}

// ---------------------------------------------------------------- drawing

struct Drawn {
  // Totals over all frames since the last reset; tests assign {} to look at the frames that
  // follow.
  int circles = 0, polygons = 0, lines = 0;
  std::vector<Color> colors;
  std::vector<float> radii;
};

class CountingRenderer : public NullRenderer {
 public:
  explicit CountingRenderer(Drawn& out) : NullRenderer({800, 600}), out_(out) {}
  void fillCircle(Vec2, float radius, Color c) override {
    ++out_.circles;
    out_.colors.push_back(c);
    out_.radii.push_back(radius);
  }
  void fillPolygon(std::span<const Vec2>, Color c, bool) override {
    ++out_.polygons;
    out_.colors.push_back(c);
  }
  void drawPolyline(std::span<const Vec2>, float, Color c, bool) override {
    ++out_.lines;
    out_.colors.push_back(c);
  }

 private:
  Drawn& out_;
};

class ParticleDrawing : public ::testing::Test {
 protected:
  ParticleDrawing() {
    engine.addSystem(std::make_unique<RenderSystem>(std::make_unique<CountingRenderer>(drawn)));
    // Shows 10 units over the 600 px height, so one unit is 60 px.
    engine.createObject("Camera").addComponent<Camera>().orthographicSize = 5;
  }
  // The object is already active when the settings are made, so call this before stepping the
  // frame in which the burst should go out.
  ParticleSystem& burst(ParticleLook look, int count) {
    auto& p = engine.createObject("Effect").addComponent<ParticleSystem>();
    p.rateOverTime = 0;
    p.bursts = {{0, count}};
    p.startLifetime = 1;
    p.startSize = 0.2f;
    p.startSpeed = 1;
    p.drawAs = look;
    p.startColor = ColorRange(Color::rgb(0xff0000));
    p.colorOverLife = Gradient({{0, Color::white()}, {1, Color{1, 1, 1, 0}}});
    p.sizeOverLife = Curve({{0, 1}, {1, 0.5f}});
    return p;
  }
  // Declared before the engine so that it is destroyed after it: the renderer handed to the engine
  // keeps a reference to this.
  Drawn drawn;
  Engine engine;
};

TEST_F(ParticleDrawing, EveryParticleIsDrawnInItsColourAndSize) {
  burst(ParticleLook::Circle, 6);
  frames(engine, 1);
  EXPECT_EQ(drawn.circles, 6);
  ASSERT_FALSE(drawn.colors.empty());
  EXPECT_FLOAT_EQ(drawn.colors[0].r, 1);
  // The start colour is tinted by the gradient, which is white at birth, so the red comes through
  // unchanged.
  EXPECT_FLOAT_EQ(drawn.colors[0].g, 0);
  // 600 px for 10 units: a 0.2 unit particle is 12 px across at birth.
  EXPECT_NEAR(drawn.radii[0], 6, 0.01);

  frames(engine, 29);
  drawn = {};
  frames(engine, 1);  // half its life: half faded, three quarters of its size
  ASSERT_EQ(drawn.circles, 6);
  EXPECT_NEAR(drawn.colors[0].a, 0.5f, 0.02f);
  // The size factor halfway is 0.75: 0.2 × 0.75 × 60 = 9 px across, a radius of 4.5.
  EXPECT_NEAR(drawn.radii[0], 4.5f, 0.1f);
}

TEST_F(ParticleDrawing, SquaresAndStreaks) {
  burst(ParticleLook::Square, 3);
  burst(ParticleLook::Streak, 4);
  frames(engine, 2);
  EXPECT_EQ(drawn.polygons, 3 * 2);
  // A streak may arrive as a line or as a circle, so the two are added: 4 particles over 2 frames.
  EXPECT_EQ(drawn.lines + drawn.circles, 4 * 2);
}

TEST_F(ParticleDrawing, HiddenSystemsAreNotDrawn) {
  auto& p = burst(ParticleLook::Circle, 5);
  frames(engine, 1);
  EXPECT_EQ(drawn.circles, 5);
  p.gameObject().setActive(false);
  // Without the reset, the 5 circles of the first frame would still be counted.
  drawn = {};
  frames(engine, 1);
  EXPECT_EQ(drawn.circles, 0);
  engine.destroy(p.gameObject());
  frames(engine, 2);  // drawing after the destroy must not touch it
  EXPECT_EQ(drawn.circles, 0);
}

}  // namespace
