#pragma once
// The process-wide holder of the outside services' configuration (advert identifiers, what to load
// at start). The services themselves are not called: adverts shown to the player go through the
// host bridge. What is real here is the set-up: one holder per process, and the optional debug
// test panel that showTestPanel switches on.
#include "foundation/process_singleton.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "services/advert_ids.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// A second holder (the same scene loaded again) removes its own object.
class ServicesHolder : public ProcessSingleton<ServicesHolder, SecondCopy::DestroyNewcomer> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<ServicesHolder>& type);

  bool showTestPanel = false;
  AdvertIds androidAds;
  AdvertIds iosAds;
  // Configuration only: nothing reads these.
  bool loadBannerOnInit = true;
  bool loadFullOnInit = true;
  bool loadVideoOnInit = true;

  // Adds the services test panel when showTestPanel is set.
  void start() override;

  // Placeholders of the advert service; rewarded adverts the player sees go through the host.
  void showRewardedAd() {}
  void showRewardedVideo() {}
  void showVideoAd() {}
};
