// Render components made from content, and the errors bad values give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_library.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/parallax_hills.hpp"
#include "platform/render/register.hpp"
#include "platform/render/shape_renderer.hpp"
#include "tests/support/content_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test hands build() a piece of JSON, which becomes the component list of one template in a
// scratch content folder, and gets back either the built object or the loader's error text.
// Nothing is mocked: the real registry, library and engine do the work.
class RenderContent : public ::testing::Test {
 protected:
  // Runs before each test and registers into the one global registry, so registering the same
  // component types again must stay harmless. The library is made afterwards, over a registry that
  // already knows the types.
  void SetUp() override {
    registerRenderComponents(ComponentRegistry::global());
    library = std::make_unique<ContentLibrary>(root);
  }
  // `components` is pasted between the array brackets as it is, so it may hold one JSON object or
  // several separated by commas. The unnamed stream is destroyed at the end of its statement,
  // which flushes and closes the file before the library reads it.
  Result<std::shared_ptr<GameObject>> build(const std::string& components) {
    std::ofstream(root / "resources" / "thing.json") << R"({"name": "Thing", "components": [)" << components << "]}";
    // The template has the same name for each build, so a copy cached from earlier text would hide
    // what was just written.
    library->clearCache();
    return library->buildTemplate(engine, "thing");
  }
  ContentFolder folder{"render-content"};
  // Initialised from `folder`, so it must stay declared below it. Members die in reverse order:
  // the engine and the library go before the scratch folder.
  const fs::path root = folder.root();
  std::unique_ptr<ContentLibrary> library;
  Engine engine;
};

TEST_F(RenderContent, ShapesCameraAndHillsFromContent) {
  auto built = build(R"(
    {"type": "Camera", "orthographicSize": 8, "skyTop": "#102030", "skyBottom": "#405060"},
    {"type": "ShapeRenderer", "kind": "terrain", "points": [[0, 1], [5, 2], [10, 0]], "bottom": -5,
     "grassThickness": 0.3, "grassColor": "#00ff00", "fillColor": "#8b5a2b", "sortingOrder": 3, "color": [1, 0.5, 0.5, 1]},
    {"type": "ShapeRenderer", "kind": "lineStrip", "points": [[0, 0], [0, 1]], "lineWidth": 0.2, "closed": false},
    {"type": "ParallaxHills", "layers": [{"color": "#aaccaa", "parallax": 0.1, "baseline": -1, "amplitude": 2,
     "wavelength": 9, "seed": 1}], "sortingOrder": -50})");
  // Stops the test here on failure, because the next line dereferences twice: once for the Result,
  // once for the shared pointer. `built` keeps the object alive for the references below.
  ASSERT_TRUE(built.ok()) << built.error();
  GameObject& o = **built;
  const Camera* camera = o.getComponent<Camera>();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->orthographicSize, 8);
  EXPECT_EQ(camera->skyTop, Color::rgb(0x102030));
  // Components come back in the order of the JSON list, so index 0 is the terrain and index 1 the
  // line strip.
  const auto shapes = o.getComponents<ShapeRenderer>();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0]->kind, ShapeKind::Terrain);
  EXPECT_EQ(shapes[0]->points.size(), 3u);
  EXPECT_EQ(shapes[0]->sortingOrder(), 3);
  EXPECT_EQ(shapes[0]->color, (Color{1, 0.5f, 0.5f, 1}));
  EXPECT_EQ(shapes[1]->kind, ShapeKind::LineStrip);
  const ParallaxHills* hills = o.getComponent<ParallaxHills>();
  ASSERT_TRUE(hills);
  ASSERT_EQ(hills->layers.size(), 1u);
  EXPECT_FLOAT_EQ(hills->layers[0].wavelength, 9);
  EXPECT_EQ(hills->sortingOrder(), -50);
}

struct BadCase {
  const char* component;
  const char* expectedInError;
};

// RenderContent is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RenderContentErrors : public RenderContent, public ::testing::WithParamInterface<BadCase> {};

TEST_P(RenderContentErrors, NameTheFileTheComponentAndTheProblem) {
  auto built = build(GetParam().component);
  ASSERT_FALSE(built.ok());
  EXPECT_NE(built.error().find("thing.json"), std::string::npos) << built.error();
  // The search is case-sensitive: "Thing" is the object's name and is not satisfied by
  // "thing.json" above.
  EXPECT_NE(built.error().find("Thing"), std::string::npos) << built.error();
  EXPECT_NE(built.error().find(GetParam().expectedInError), std::string::npos) << built.error();
}

// Each row has one fault, and its fragment must appear word for word, so rewording a message means
// changing its row. In the terrain row, point 1 (counted from 0) has y -6, which is under the
// bottom of -5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderContentErrors,
    ::testing::Values(
        BadCase{R"({"type": "Camera", "orthographicSize": 0})",
                "\"orthographicSize\" (half the visible height) must be more than 0"},
        BadCase{R"({"type": "ShapeRenderer", "kind": "hexagon"})", "expected one of \"rectangle\""},
        BadCase{R"({"type": "ShapeRenderer", "kind": "circle", "radius": -1})", "\"radius\" must be 0 or more, got -1"},
        BadCase{R"({"type": "ShapeRenderer", "size": [2, -3]})", "\"size\" must not be negative"},
        BadCase{R"({"type": "ShapeRenderer", "outlineWidth": -0.5})", "\"outlineWidth\" must be 0 or more"},
        BadCase{R"({"type": "ShapeRenderer", "kind": "polygon", "points": [[0, 0], [1, 0]]})",
                "a polygon needs at least 3 \"points\", got 2"},
        BadCase{R"({"type": "ShapeRenderer", "kind": "lineStrip", "points": [[0, 0]]})",
                "a lineStrip needs at least 2 \"points\", got 1"},
        BadCase{R"({"type": "ShapeRenderer", "kind": "terrain", "points": [[0, 0], [4, -6]], "bottom": -5})",
                "\"bottom\" (-5) must lie below its lowest point (y -6 at point 1)"},
        BadCase{R"({"type": "ShapeRenderer", "points": [[0, "a"]]})", "element 0"},
        BadCase{R"({"type": "ParallaxHills", "layers": [{"parallax": 2}]})", "\"parallax\" must be between 0 and 1"},
        BadCase{R"({"type": "ParallaxHills", "layers": [{"colour": "#fff"}]})", "a hill layer has no key \"colour\""},
        BadCase{R"({"type": "ParallaxHills", "layers": [{"wavelength": 0}]})", "\"wavelength\" must be more than 0"}));

}  // namespace
}  // namespace engine
