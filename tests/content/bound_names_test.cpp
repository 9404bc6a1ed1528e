// The content names the game binds: each is bound once, and each is used by a shipped scene or
// template, or is one the game's design asks for although no shipped file uses it yet (listed below,
// with the reason it stays).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/register_game.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Names no shipped file uses, kept because the design asks for them. "Type" is a whole type;
// "Type.name" a field or a handler.
const std::map<std::string, const char*> kAskedForButUnused = {
    // Types the design describes for scenes to place; no shipped scene places them yet.
    {"DeleteAllData", "wipes the store at a scene's start when ticked"},
    {"DeleteAllData.isDeleteData", "its one setting"},
    {"UICompatibility", "the switch for touches over UI controls, for content to bind"},
    {"UICompatibility.SetCompatibilityOn", "the switch's parameterless forms, for a control"},
    {"UICompatibility.SetCompatibilityOff", "the switch's parameterless forms, for a control"},
    {"HitControl", "the self-ending hit effect of level props"},
    {"Ball", "a marker of level objects"},
    {"PatrolWaypoint", "stop settings of a patrol point, kept as level data"},
    {"PatrolWaypoint.StopProbability", "level data"},
    {"PatrolWaypoint.StopDuration", "level data"},
    {"PatrolWaypoint.StopDurationVariation", "level data"},
    {"Rope", "the settings of a rope laid out in the editor, kept as level data"},
    {"Rope.SegmentsPrefabs", "level data"},
    {"Rope.SegmentsMode", "level data"},
    {"Rope.OverflowMode", "level data"},
    {"Rope.useBendLimit", "level data"},
    {"Rope.bendLimit", "level data"},
    {"Rope.HangFirstSegment", "level data"},
    {"Rope.FirstSegmentConnectionAnchor", "level data"},
    {"Rope.LastSegmentConnectionAnchor", "level data"},
    {"Rope.HangLastSegment", "level data"},
    {"Rope.overlapFactor", "level data"},
    {"Rope.nodes", "level data"},
    {"Rope.WithPhysics", "level data"},
    {"LoadScene", "announces a scene to the host"},
    {"LoadScene.sceneName", "the scene it announces"},
    {"LoadExamples", "loads a scene named by the control that calls it"},
    {"LoadExampleButton", "carries that name beside a button, since handlers take no arguments"},
    {"LoadExampleButton.level", "the scene to load"},
    {"LoadExampleButton.loader", "which loader to use"},
    {"LoadExampleButton.btnLoadExample", "the button's handler"},
    {"FirebaseAnalyticController", "the remote analytics facade"},
    {"AllInOne", "the leaderboard facade"},
    {"AllInOne.leaderboardIDs", "the configured leaderboards"},
    {"AllInOne.isLeaderboardLogin", "the sign-in state"},
    {"AllInOne._OnLoginLB", "a facade operation"},
    {"AllInOne.submitScore", "a facade operation"},
    {"AllInOne._OnShowLB", "a facade operation"},
    {"TestGameServices", "the services test panel, which the services holder adds in code"},
    {"ShopControler.btnLevel", "a shop handler of one integer, for content to bind"},
    {"ShopControler.Level", "a shop handler of one text, for content to bind"},

    // Handlers of the design that code wires (the shared panel set's buttons) or that stand for a
    // service with no effect; a scene may bind them to its own buttons.
    {"GameControler.btnContinueGame", "the pause panel's continue, wired by the panel set"},
    {"GameControler.btnTryGame", "the fail and pause panels' retry, wired by the panel set"},
    {"GameControler.btnRefrestGame", "a restart button's handler"},
    {"GameControler.btnNextGame", "the win panel's next, wired by the panel set"},
    {"GameControler.btnMenu", "the panels' menu button, wired by the panel set"},
    {"GameControler.btnMoreGame", "the more-games button's handler"},
    {"GameControler.HideOtherPanelWin", "a handler of the design that does nothing"},
    {"GameControler.HideOtherPanelFail", "a handler of the design that does nothing"},
    {"GameControler.HideOtherPanelPause", "a handler of the design that does nothing"},
    {"GameControlerKiller.btnMoreGame", "the more-games button's handler"},
    {"AnimatorPopUpScript.show", "a pop-up operation for panels and buttons"},
    {"AnimatorPopUpScript.showII", "a pop-up operation for panels and buttons"},
    {"AnimatorPopUpScript.hide", "a pop-up operation for panels and buttons"},
    {"AnimatorPopUpScript.disableAnim", "a pop-up operation for panels and buttons"},
    {"AnimatorPopUpScript.disablePanel", "a pop-up operation for panels and buttons"},
    {"AnimatorPopUpScript.DESTROYGAMEOBJECT", "a pop-up operation for panels and buttons"},
    {"PlayerControler.DestroyCar", "lets the vehicle fall apart, for content to bind"},
    {"PlayerControler2.DestroyCar", "lets the vehicle fall apart, for content to bind"},
    {"ShopControler.PriceCar", "shows the price, for content to bind"},
    {"ShopControler.ShowRewardedVideoGames", "the facade's video advert"},
    {"LevelSelectControler.ShowRewardedVideoGames", "the facade's video advert"},
    {"ShopFreeControler.ButtonVideoAds", "the garage's advert button, which offers nothing"},
    {"GameServicesManager.ShowRewardedAd", "a facade operation"},
    {"GameServicesManager.ShowRewardedVideoGames", "a facade operation"},
    {"GameServicesManager.ShowVideoAd", "a facade operation"},

    // State the design keeps in fields: the game writes it, the driver's `print field` shows it.
    {"CanvasPanelSingle.GameMode", "the mode of play, which the main menu writes"},
    {"GameControler.Score", "the survival score just reached"},
    {"GameControler.InitCar", "the vehicle brought into the level"},
    {"GameControlerKiller.Score", "the kill score last stored"},
    {"GameControlerKiller.Coins", "the coins last stored"},
    {"GameControlerKiller.CoinBonus", "the last run's coin bonus, which the advert doubles"},
    {"GameControlerKiller.InitCar", "the vehicle brought into the match"},
    {"GunControler.frameFire", "seconds to the next shot"},
    {"PlayerControler.checkGas", "whether a pedal is held"},
    {"PlayerControler2.checkGas", "whether a pedal is held"},
    {"PlayerControler2.rb", "the body a bomb knocks back"},
    {"PlayerControler2.coinsCount", "the coins of this run"},
    {"ShopControler.id", "the catalogue number shown"},
    {"ShopControler.InitCar", "the display model shown"},
    {"ShopControler.getCoin", "the balance as of this frame"},
    {"ShopFreeControler.id", "the catalogue number shown"},
    {"ShopFreeControler.InitCar", "the display model shown"},
    {"LevelSelectControler.getCoin", "the balance as of this frame"},
    {"Quelvo.Analytic.LocalAnalytic.timeInGame", "a usage figure, shown read-only"},
    {"Quelvo.Analytic.LocalAnalytic.timeInGameToDay", "a usage figure, shown read-only"},
    {"Quelvo.Analytic.LocalAnalytic.logAppNumber", "a usage figure, shown read-only"},
    {"Quelvo.Analytic.LocalAnalytic.logAppNumberInDay", "a usage figure, shown read-only"},
    {"Quelvo.Analytic.LocalAnalytic.logAppDay", "a usage figure, shown read-only"},
    {"Quelvo.Analytic.LocalAnalytic.IsFirstPlayInDay", "a usage figure, shown read-only"},
    {"SceneCountManager.sceneCountDic", "the visit counts, shown read-only"},
    {"MoreGameController.items", "the catalogue, shown read-only"},
    {"AllInOne.lbentry", "the leaderboards in use, shown read-only"},
};

// What the shipped scenes and templates use: component types with the fields they set, and the
// handlers that button actions name ({"target", "type", "method"}).
struct ContentUse {
  // Types that content places as components. A type that only a button action names is not entered
  // here.
  std::set<std::string> types;
  std::set<std::string> members;  // "Type.name"
};

// Walks a JSON tree and records names from each object with a text "type". For example, {"type":
// "Rope", "bendLimit": 5} adds the type "Rope" and the member "Rope.bendLimit", while {"target":
// "X", "type": "GameControler", "method": "btnMenu"} adds just the member "GameControler.btnMenu".
// Results add up in `use`, so one ContentUse can gather many files.
void collect(const json& j, ContentUse& use) {
  if (j.is_object()) {
    auto type = j.find("type");
    // Checked for being text because get<std::string> throws on any other kind of value.
    if (type != j.end() && type->is_string()) {
      const std::string name = type->get<std::string>();
      auto method = j.find("method");
      // A text "method" marks the object as a button action. Its type is then only referred to, so
      // counting it as placed would hide a component that no scene holds.
      if (method != j.end() && method->is_string()) {
        use.members.insert(name + "." + method->get<std::string>());
      } else {
        use.types.insert(name);
        // Each remaining key counts as a field that content sets, whatever its value; "type" is
        // skipped because it names the component itself.
        for (auto& [key, value] : j.items())
          if (key != "type") use.members.insert(name + "." + key);
      }
    }
    // Goes on into the values even after a component was recorded, since a button's actions lie
    // nested inside its own fields. Numbers, texts and nulls match neither branch and end the
    // walk.
    for (auto& [key, value] : j.items()) collect(value, use);
  } else if (j.is_array()) {
    for (auto& value : j) collect(value, use);
  }
}

// Reads all .json files beneath the two content folders, at any depth, into one record. A name
// used in a single file is enough to count as used.
ContentUse shippedContentUse() {
  ContentUse use;
  // A missing folder makes the iterator throw, so the test fails instead of taking the content for
  // empty.
  for (const char* folder : {"scenes", "resources"})
    for (auto& entry : fs::recursive_directory_iterator(fs::path(STICKDRIVE_CONTENT_DIR) / folder))
      if (entry.path().extension() == ".json") {
        std::ifstream in(entry.path());
        // Malformed JSON throws here and fails the test that asked for the record.
        collect(json::parse(in), use);
      }
  return use;
}

// Binds "size" twice, to two different members, to give the registry a clash between fields of one
// type.
class Widget : public engine::Component {
 public:
  int size = 0;
  int colour = 0;
  void press() {}
  static void bind(engine::TypeBuilder<Widget>& type) {
    type.name("Widget").field("size", &Widget::size).field("size", &Widget::colour).method("press", &Widget::press);
  }
};

// Takes the name "Widget" a second time, for a clash between two types.
class OtherWidget : public engine::Component {
 public:
  static void bind(engine::TypeBuilder<OtherWidget>& type) { type.name("Widget"); }
};

}  // namespace

// Engine and game types go into one registry, so a game type that takes an engine type's name is
// caught as well as a clash within either set.
TEST(BoundNames, EveryContentNameOfTheGameAndTheEngineIsBoundOnce) {
  engine::ComponentRegistry registry;
  engine::registerEngineComponents(registry);
  registerGameComponents(registry);
  EXPECT_EQ(registry.boundTwice(), std::vector<std::string>{});
}

// Shows that boundTwice really reports clashes; without this, the empty list expected by the test
// above could come from a check that finds nothing.
TEST(BoundNames, ANameBoundTwiceIsReported) {
  engine::ComponentRegistry registry;
  registry.bind<Widget, OtherWidget>();
  // Reports come in binding order: the repeated field while Widget is bound, then the repeated
  // type name when OtherWidget follows. A field is given as "Type.field", a type by its name
  // alone.
  EXPECT_EQ(registry.boundTwice(), (std::vector<std::string>{"Widget.size", "Widget"}));
}

// Checks both directions: a bound name must be used by content or listed in kAskedForButUnused,
// and a listed name must still be bound and unused. Adding a field or handler to a game type
// therefore needs a scene or template that uses it, or an entry with a reason.
TEST(BoundNames, EveryBoundNameIsUsedByShippedContentOrAskedForByTheDesign) {
  engine::ComponentRegistry game;  // the game's own types, without the engine's beneath them
  registerGameComponents(game);
  const ContentUse use = shippedContentUse();
  // Bound names that content does not use, gathered for the closing loop. If a scene began to set
  // "GameControler.Score", that name would no longer land here, and its entry in the list would
  // then fail as out of date.
  std::set<std::string> kept;
  for (const engine::ComponentType* type : game.all()) {
    // A used name needs nothing more. An unused one is noted first and then looked up in the list;
    // EXPECT lets the loop go on, so one run reports all the names that lack an entry.
    auto keep = [&](const std::string& name, bool used) {
      if (used) return;
      kept.insert(name);
      EXPECT_TRUE(kAskedForButUnused.count(name))
          << name << " is bound but no shipped scene or template uses it; drop it, or list why the design keeps it";
    };
    // The type is judged apart from its members: a type whose handlers are named by buttons but
    // which no file places still needs its own entry.
    keep(type->name, use.types.count(type->name) > 0);
    for (const engine::FieldSpec& field : type->fields) {
      // Built the same way as in collect(), because the two are compared as whole strings. A type
      // name may itself contain dots, as in "Quelvo.Analytic.LocalAnalytic.timeInGame", so these
      // names must not be split at the first dot.
      const std::string name = type->name + "." + field.name;
      keep(name, use.members.count(name) > 0);
    }
    for (const engine::MethodSpec& method : type->methods) {
      const std::string name = type->name + "." + method.name;
      // Handlers are looked up in the same set as fields, which holds the names from button
      // actions and from component keys together.
      keep(name, use.members.count(name) > 0);
    }
  }
  // The list holds nothing more: a name that content came to use, or that the game no longer binds,
  // leaves it.
  for (const auto& [name, reason] : kAskedForButUnused)
    EXPECT_TRUE(kept.count(name)) << name << " is listed as unused, but content uses it or nothing binds it";
}
