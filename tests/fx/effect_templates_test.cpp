// The game's effect templates, loaded from the real content folder: each builds, plays a short
// burst in its colours when copied into the world, and removes itself once it has played out.
// Also: particle content with mistakes gets errors that name the file, the field and the problem.
#include <gtest/gtest.h>

#include "fx_test_support.hpp"
#include "platform/fx/particle_system.hpp"

using namespace engine;
using fx_test::frames;

namespace {

enum class Hue { Red, Orange, Grey, Yellow };

// The ranges are kept apart so that one colour cannot pass for two hues: green below 0.75 is
// orange and above it yellow. White is neither grey, which needs red below 0.6, nor yellow, which
// needs blue below 0.9.
bool looksLike(Color c, Hue hue) {
  switch (hue) {
    case Hue::Red:
      return c.r > 0.4f && c.g < 0.2f && c.b < 0.2f;
    case Hue::Orange:
      return c.r > 0.9f && c.g > 0.4f && c.g < 0.75f && c.b < 0.35f;
    case Hue::Grey:
      return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.05f && c.r < 0.6f;
    case Hue::Yellow:
      return c.r > 0.9f && c.g > 0.75f && c.b < 0.9f;
  }
  return false;
}

// The colour a particle shows over the first part of its life, for both ends of its start colour.
bool showsHue(const ParticleSystem& s, Hue hue) {
  // The start colour is multiplied by the colour over life, so neither says alone what is seen: a
  // white start takes on the gradient's colour. One match at either end of the start range is
  // enough, but samples with an alpha of 0.3 or less are skipped as too faint to count.
  for (const Color start : {s.startColor.a, s.startColor.b})
    for (float life = 0; life <= 0.6f; life += 0.1f) {
      const Color seen = start * s.colorOverLife.evaluate(life);
      if (seen.a > 0.3f && looksLike(seen, hue)) return true;
    }
  return false;
}

struct EffectCase {
  const char* path;
  std::vector<Hue> hues;  // each must be shown by some system of the effect
  float maxSeconds;       // gone by then
};

class EffectTemplates : public ::testing::TestWithParam<EffectCase> {
 protected:
  // Instantiate looks its path up in this source. The engine is given only a pointer, so library
  // is declared first and is destroyed after the engine.
  EffectTemplates() { engine.setSceneSource(&library); }
  ContentLibrary library{STICKDRIVE_CONTENT_DIR, fx_test::fxRegistry()};
  Engine engine;
};

TEST_P(EffectTemplates, PlaysAShortBurstAndRemovesItself) {
  const EffectCase c = GetParam();
  // Copied away from the origin, so that particles starting at 0, 0 instead of at the effect would
  // fail the distance check below.
  auto copy = engine.instantiate(c.path, {5, 2}, 30);
  ASSERT_TRUE(copy.ok()) << copy.error();
  GameObject* effect = *copy;
  // The reference turns false once the effect is destroyed. The plain pointer and the list of
  // systems do not, so they are used only before the waiting loop.
  ObjectRef handle(effect);

  std::vector<ParticleSystem*> systems;
  effect->getComponentsInChildren<ParticleSystem>(systems);
  ASSERT_FALSE(systems.empty());
  for (Hue hue : c.hues) {
    const bool found =
        std::any_of(systems.begin(), systems.end(), [&](ParticleSystem* s) { return showsHue(*s, hue); });
    EXPECT_TRUE(found) << c.path << " has no system in the expected colour " << static_cast<int>(hue);
  }

  // One frame is needed before counting, because the bursts fire as time advances and not in the
  // copy call.
  frames(engine, 1);
  int inFlight = 0;
  for (auto* s : systems) {
    EXPECT_TRUE(s->isPlaying()) << c.path << " plays when copied";
    inFlight += static_cast<int>(s->particles().size());
    for (auto& p : s->particles()) EXPECT_LT((p.position - Vec2{5, 2}).length(), 1.0f) << "starts where it was copied";
  }
  // The count is summed over all systems of the effect, so a single one may hold few particles.
  EXPECT_GE(inFlight, 8) << c.path;
  EXPECT_LE(inFlight, 150) << c.path << ": a burst, not a storm";

  // The limit in frames, 2.2 s being 132. One frame has already run, so the count below starts at
  // 1.
  const int limit = static_cast<int>(c.maxSeconds * 60);
  int frame = 1;
  // The wait goes on for a second past the limit. An effect that is merely slow then fails only
  // the second check, with its real duration known, while one that never removes itself fails
  // both.
  while (handle && frame < limit + 60) {
    frames(engine, 1);
    ++frame;
  }
  EXPECT_FALSE(handle) << c.path << " is still there after " << frame / 60.0 << " s";
  EXPECT_LE(frame, limit) << c.path << " lingered too long";
}

INSTANTIATE_TEST_SUITE_P(Game, EffectTemplates,
                         ::testing::Values(EffectCase{"Effects/blood", {Hue::Red}, 1.0f},
                                           EffectCase{"Effects/explosion", {Hue::Orange, Hue::Grey}, 2.2f},
                                           EffectCase{"Effects/muzzleflash", {Hue::Yellow}, 0.25f},
                                           EffectCase{"Effects/bullethit", {Hue::Yellow}, 0.6f}),
                         [](const auto& param) {
                           // Test names may not contain a slash, so only the part after it is
                           // kept: "Effects/blood" becomes "blood".
                           std::string name = param.param.path;
                           return name.substr(name.find('/') + 1);
                         });

TEST(EffectTemplatesCheck, EveryEffectTemplateLoadsWithoutErrors) {
  ContentLibrary library(STICKDRIVE_CONTENT_DIR, fx_test::fxRegistry());
  Engine engine;
  int effects = 0;
  for (const auto& path : library.templatePaths()) {
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix and not for the folder name anywhere in the path.
    if (path.rfind("Effects/", 0) != 0) continue;
    ++effects;
    auto built = library.buildTemplate(engine, path);
    EXPECT_TRUE(built.ok()) << path << ": " << built.error();
  }
  // Without a minimum the test would pass on an empty list of templates. Four is the number of
  // effects played above.
  EXPECT_GE(effects, 4);
}

TEST(ParticleContent, MistakesGetErrorsThatSayWhereAndWhat) {
  struct Case {
    const char* fields;
    const char* message;
  };
  const std::vector<Case> cases = {
      {R"("duration": 0)", "\"duration\" must be more than 0"},
      {R"("startLifetime": [0.5, 0.2])", "min must not be above its max"},
      {R"("startLifetime": 0)", "\"startLifetime\" must be more than 0"},
      {R"("bursts": [{"time": 2, "count": 3}])", "burst 0 at 2 s never fires"},
      {R"("bursts": [{"count": -1}])", "count must be 0 or more"},
      {R"("bursts": [{"time": 0}])", "a burst needs a \"count\""},
      {R"("bursts": [{"time": 0, "count": 3, "every": 1}])", "unknown key \"every\""},
      {R"("colorOverLife": ["#ff0000"])", "two or more colours"},
      {R"("colorOverLife": [[0, "#ff0000"], [1.5, "#00ff00"]])", "life must be from 0 to 1"},
      {R"("colorOverLife": [[0.5, "#ff0000"], [0.2, "#00ff00"]])", "in order of life"},
      {R"("sizeOverLife": [[0, "big"]])", "expected a number"},
      {R"("startColor": "red")", "a colour"},
      {R"("shape": "cone")", "\"point\", \"circle\""},
      {R"("drawAs": "sprite")", "\"streak\""},
      {R"("spread": 400)", "\"spread\" must be from 0 to 360"},
      {R"("startSize": [-0.1, 0.2])", "\"startSize\" must be 0 or more, got -0.1"},
      {R"("maxParticles": 0)", "\"maxParticles\" must be from 1"},
      {R"("stopAction": "explode")", "\"destroy\""},
      {R"("rate": 5)", "has no field \"rate\""},
  };
  ContentFolder content{"fx"};
  ContentLibrary library(content.root(), fx_test::fxRegistry());
  Engine engine;
  for (auto& c : cases) {
    // The fields are spliced in as raw text behind the type, which is why the cases carry no
    // braces of their own. The same file is rewritten for each case, so the cache has to be
    // cleared before the build.
    content.resource("Effects/bad",
                     std::string(R"({"name": "bad", "components": [{"type": "ParticleSystem", )") + c.fields + "}]}");
    library.clearCache();
    auto built = library.buildTemplate(engine, "Effects/bad");
    // The mistakes must already come out when the template is built. Nothing is adopted and no
    // frame runs in this test.
    ASSERT_FALSE(built.ok()) << c.fields;
    EXPECT_NE(built.error().find("resources/Effects/bad.json"), std::string::npos) << built.error();
    EXPECT_NE(built.error().find("ParticleSystem"), std::string::npos) << built.error();
    EXPECT_NE(built.error().find(c.message), std::string::npos) << c.fields << "\n" << built.error();
  }
}

}  // namespace
