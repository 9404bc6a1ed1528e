/*
 * Registers the service components under the names that content and the driver use, and publishes
 * their static instances for printing. Values the game keeps itself become ReadOnly properties,
 * built from a reader and an empty writer, while configuration is registered as plain fields that
 * content can set. The statics are lambdas that look up Instance when they are called, so
 * registration needs no live component and the printed path is that of the holder at that moment.
 */
#include "services/register_services.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/statics.hpp"
#include "services/all_in_one.hpp"
#include "services/firebase_analytic_controller.hpp"
#include "services/game_services_manager.hpp"
#include "services/local_analytic.hpp"
#include "services/more_game_controller.hpp"
#include "services/read_only_field.hpp"
#include "services/scene_count_manager.hpp"
#include "services/test_game_services.hpp"

using nlohmann::json;

namespace {

// A kept service as the driver prints it: the path of its object, or null while there is none.
template <class T>
json whereIs(const T* component) {
  return component ? json(component->gameObject().path()) : json(nullptr);
}

// Wraps a const getter as a property reader. T and V are deduced from the member pointer, and the
// getter runs again at each read, so a LocalAnalytic figure comes fresh from the store. ReadOnly's
// codec writes the bare value: a count of 4 prints as 4.
template <class T, class V>
std::function<ReadOnly<V>(const T&)> shown(V (T::*get)() const) {
  return [get](const T& c) { return ReadOnly<V>{(c.*get)()}; };
}
// The writer a read-only property has to supply. It can be empty because ReadOnly's codec already
// fails when content gives a value. T and V appear in no argument, so callers must spell them out.
template <class T, class V>
std::function<void(T&, ReadOnly<V>)> notSettable() {
  return [](T&, ReadOnly<V>) {};
}

void registerAnalytics(engine::ComponentRegistry& registry) {
  using Quelvo::Analytic::LocalAnalytic;
  registry.add<LocalAnalytic>("Quelvo.Analytic.LocalAnalytic")
      .property<ReadOnly<float>>("timeInGame", shown(&LocalAnalytic::timeInGame), notSettable<LocalAnalytic, float>())
      .property<ReadOnly<float>>("timeInGameToDay", shown(&LocalAnalytic::timeInGameToDay),
                                 notSettable<LocalAnalytic, float>())
      .property<ReadOnly<int>>("logAppNumber", shown(&LocalAnalytic::logAppNumber), notSettable<LocalAnalytic, int>())
      .property<ReadOnly<int>>("logAppNumberInDay", shown(&LocalAnalytic::logAppNumberInDay),
                               notSettable<LocalAnalytic, int>())
      .property<ReadOnly<int>>("logAppDay", shown(&LocalAnalytic::logAppDay), notSettable<LocalAnalytic, int>())
      .property<ReadOnly<bool>>("IsFirstPlayInDay", shown(&LocalAnalytic::IsFirstPlayInDay),
                                notSettable<LocalAnalytic, bool>());
  engine::Statics::add("Quelvo.Analytic.LocalAnalytic.Instance", [] { return whereIs(LocalAnalytic::Instance.get()); });

  // The counts are converted to json here, so the property goes through the json codec and needs
  // none for the type that counts() returns.
  registry.add<SceneCountManager>("SceneCountManager")
      .property<ReadOnly<json>>(
          "sceneCountDic", [](const SceneCountManager& m) { return ReadOnly<json>{json(m.counts())}; },
          notSettable<SceneCountManager, json>());
  engine::Statics::add("SceneCountManager.Instance", [] { return whereIs(SceneCountManager::Instance.get()); });
}

void registerFacade(engine::ComponentRegistry& registry) {
  registry.add<GameServicesManager>("GameServicesManager")
      .field("ShowTestMenu", &GameServicesManager::ShowTestMenu)
      .field("AndroidAds", &GameServicesManager::AndroidAds)
      .field("IosAds", &GameServicesManager::IosAds)
      .field("LoadBannerOnInit", &GameServicesManager::LoadBannerOnInit)
      .field("LoadFullOnInit", &GameServicesManager::LoadFullOnInit)
      .field("LoadVideoOnInit", &GameServicesManager::LoadVideoOnInit)
      .method("ShowRewardedAd", &GameServicesManager::ShowRewardedAd)
      .method("ShowRewardedVideoGames", &GameServicesManager::ShowRewardedVideoGames)
      .method("ShowVideoAd", &GameServicesManager::ShowVideoAd);
  engine::Statics::add("GameServicesManager.Instance", [] { return whereIs(GameServicesManager::Instance.get()); });

  // Registered without fields or properties; GameServicesManager::start can also add this
  // component from code.
  registry.add<TestGameServices>("TestGameServices");

  // leaderboardIDs is what content configures, and lbentry shows the copy that start() takes from
  // it. The two can differ: lbentry is empty before start, and setLeadboardId replaces it without
  // touching leaderboardIDs.
  registry.add<AllInOne>("AllInOne")
      .field("leaderboardIDs", &AllInOne::leaderboardIDs)
      .field("isLeaderboardLogin", &AllInOne::isLeaderboardLogin)
      .property<ReadOnly<std::vector<LeaderboardEntry>>>(
          "lbentry", [](const AllInOne& a) { return ReadOnly<std::vector<LeaderboardEntry>>{a.leaderboardsInUse()}; },
          notSettable<AllInOne, std::vector<LeaderboardEntry>>())
      .method("_OnLoginLB", &AllInOne::_OnLoginLB)
      .method("submitScore", &AllInOne::submitScore)
      .method("_OnShowLB", &AllInOne::_OnShowLB);
  // Goes through the Instance() accessor because the reference itself is private to AllInOne.
  engine::Statics::add("AllInOne.instance", [] { return whereIs(AllInOne::Instance()); });

  registry.add<FirebaseAnalyticController>("FirebaseAnalyticController");
  engine::Statics::add("FirebaseAnalyticController.Instance",
                       [] { return whereIs(FirebaseAnalyticController::Instance.get()); });

  registry.add<MoreGameController>("MoreGameController")
      .property<ReadOnly<json>>(
          "items",
          [](const MoreGameController& m) {
            // Started as an explicit array so that an empty catalogue prints as []; a
            // default-constructed json would print as null.
            json items = json::array();
            for (auto& i : m.GetItems())
              items.push_back({{"GameID", i.GameID}, {"GameName", i.GameName}, {"IconUrl", i.IconUrl}});
            return ReadOnly<json>{items};
          },
          notSettable<MoreGameController, json>());
  engine::Statics::add("MoreGameController.Instance", [] { return whereIs(MoreGameController::Instance.get()); });
  engine::Statics::add("MoreGameController.ItemRemoteKey", [] { return json(MoreGameController::ItemRemoteKey); });
  // An event has no value to print, so its current number of listeners stands in for it, 0 when
  // nobody has subscribed.
  engine::Statics::add("MoreGameController.OnMoreGameItemLoaded",
                       [] { return json(MoreGameController::OnMoreGameItemLoaded.listenerCount()); });
}

}  // namespace

void registerServicesComponents(engine::ComponentRegistry& registry) {
  registerAnalytics(registry);
  registerFacade(registry);
}
