#include "menus/coin_packs.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/kept_instance.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/statics.hpp"
#include "platform/host/host_bridge.hpp"

std::optional<int> CoinPacks::coinsOfPack(int index) {
  if (index < 0 || index >= static_cast<int>(kPackCoins.size())) return std::nullopt;
  return kPackCoins[static_cast<std::size_t>(index)];
}

void CoinPacks::requestPack(int index) {
  const std::string kind = "GetCoin" + std::to_string(index);
  auto* host = engine().service<engine::HostBridge>();
  if (!host) return;  // no host: the request is dropped, as the bridge itself would
  // The grant needs nothing of the manager but the pack number: it pays even if the manager is
  // gone by the time the host answers.
  host->requestRewardedAd(kind, [index] {
    if (auto coins = coinsOfPack(index)) addCoins(*coins);
  });
}

void CoinPacks::addCoins(int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(PlayerPrefs::GetInt(PrefKeys::Coins)) + amount;
  const std::int64_t held =
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  PlayerPrefs::SetInt(PrefKeys::Coins, static_cast<int>(held));
}

void CoinPacks::bind(engine::TypeBuilder<CoinPacks>& type) {
  type.name("InAppManager").field("coinsGet", &CoinPacks::editorCoins).field("prices", &CoinPacks::editorPrices);
  engine::Statics::add("InAppManager.Instance", [] { return keptInstancePath(instance()); });
}
