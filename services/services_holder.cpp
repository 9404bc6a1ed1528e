/*
 * Attaches the optional test panel when the holder starts and ties scene-file names to the
 * holder's fields and button handlers.
 */
#include "services/services_holder.hpp"

#include "foundation/kept_instance.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/statics.hpp"
#include "services/services_test_panel.hpp"

void ServicesHolder::start() {
  // A panel already on this object is kept, because a second one would build its own canvas over
  // the first.
  if (showTestPanel && !gameObject().getComponent<ServicesTestPanel>()) gameObject().addComponent<ServicesTestPanel>();
}

void ServicesHolder::bind(engine::TypeBuilder<ServicesHolder>& type) {
  type.name("GameServicesManager")
      .field("ShowTestMenu", &ServicesHolder::showTestPanel)
      .field("AndroidAds", &ServicesHolder::androidAds)
      .field("IosAds", &ServicesHolder::iosAds)
      .field("LoadBannerOnInit", &ServicesHolder::loadBannerOnInit)
      .field("LoadFullOnInit", &ServicesHolder::loadFullOnInit)
      .field("LoadVideoOnInit", &ServicesHolder::loadVideoOnInit)
      .method("ShowRewardedAd", &ServicesHolder::showRewardedAd)
      .method("ShowRewardedVideoGames", &ServicesHolder::showRewardedVideo)
      .method("ShowVideoAd", &ServicesHolder::showVideoAd);
  // Registers a function, not a path, so the instance is looked up at the time of asking.
  engine::Statics::add("GameServicesManager.Instance", [] { return keptInstancePath(instance()); });
}
