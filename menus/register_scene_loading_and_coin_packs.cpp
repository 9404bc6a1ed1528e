/*
 * Binds the scene loaders and coin-pack buttons to their text names and publishes the coin shop's
 * kept instance as a value that can be read by name. The components go into the caller's registry,
 * while the published value goes to Statics, which is reached without it.
 */
#include "menus/register_scene_loading_and_coin_packs.hpp"

#include "menus/button_get_coin_in_app.hpp"
#include "menus/in_app_manager.hpp"
#include "menus/load_example_button.hpp"
#include "menus/load_examples.hpp"
#include "menus/load_scene.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/statics.hpp"

using engine::Result;
using nlohmann::json;

void registerSceneLoadingAndCoinPacks(engine::ComponentRegistry& registry) {
  registry.add<LoadScene>("LoadScene")
      .field("sceneName", &LoadScene::sceneName)
      .check([](const LoadScene& l) -> Result<void> {
        if (l.sceneName.empty()) return engine::fail("LoadScene needs a non-empty \"sceneName\" to report to the host");
        return {};
      });
  registry.add<LoadExamples>("LoadExamples");
  registry.add<LoadExampleButton>("LoadExampleButton")
      .field("level", &LoadExampleButton::level)
      .field("loader", &LoadExampleButton::loader)
      .method("btnLoadExample", &LoadExampleButton::btnLoadExample)
      .check([](const LoadExampleButton& b) -> Result<void> {
        // Only emptiness is tested; a misspelled scene name passes here.
        if (b.level.empty()) return engine::fail("LoadExampleButton needs a non-empty \"level\" (the scene to load)");
        return {};
      });

  registry.add<InAppManager>("InAppManager")
      .field("coinsGet", &InAppManager::coinsGet)
      .field("prices", &InAppManager::prices);
  // The coin shop's kept instance as the driver prints it: the path of its object, or null while there is none.
  engine::Statics::add("InAppManager.Instance", [] {
    // Looked up when the value is read, not at registration, so the answer follows the shop as it
    // comes and goes.
    const InAppManager* shop = InAppManager::Instance.get();
    // Both arms are made json because a conditional expression needs one common type for the path
    // and null.
    return shop ? json(shop->gameObject().path()) : json(nullptr);
  });
  registry.add<ButtonGetCoinInApp>("ButtonGetCoinInApp")
      .field("btnGetCoin", &ButtonGetCoinInApp::btnGetCoin)
      .field("index", &ButtonGetCoinInApp::index)
      .method("_OnClick", &ButtonGetCoinInApp::_OnClick);
}
