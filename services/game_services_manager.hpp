#pragma once
// The process-wide holder of the outside services' configuration (advert identifiers, what to load
// at start). The services themselves are not called: adverts shown to the player go through the
// host bridge. What is real here is the set-up: one holder per process, and the optional debug
// test panel that ShowTestMenu switches on.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "services/ads_infor.hpp"

class GameServicesManager : public engine::Component {
 public:
  static inline engine::Ref<GameServicesManager> Instance;

  bool ShowTestMenu = false;
  AdsInfor AndroidAds;
  AdsInfor IosAds;
  // Configuration only: nothing reads these.
  bool LoadBannerOnInit = true;
  bool LoadFullOnInit = true;
  bool LoadVideoOnInit = true;

  // The first holder of the process keeps its object across loads; a later one removes its own.
  void awake() override;
  // Adds the services test panel when ShowTestMenu is set.
  void start() override;

  // Placeholders of the advert service; rewarded adverts the player sees go through the host.
  void ShowRewardedAd() {}
  void ShowRewardedVideoGames() {}
  void ShowVideoAd() {}
};
