#pragma once
// The coin packs: each pack button asks the host for a rewarded advert of its own kind
// ("GetCoin" + pack number), and each grant adds that pack's coins to the balance. One manager per
// process, set by the first one created and kept across scene loads.
#include <array>
#include <optional>
#include <vector>

#include "foundation/process_singleton.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// A second manager (a scene that holds one too) stays in its scene, unused.
class CoinPacks : public ProcessSingleton<CoinPacks, SecondCopy::KeepFirst> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<CoinPacks>& type);

  // Shown in the scene editor only; the pack table below is what pays.
  std::vector<int> editorCoins;
  std::vector<float> editorPrices;

  // Coins per pack number 0 to 6. Pack 6 pays 999999, not a round million.
  static constexpr std::array<int, 7> kPackCoins{5000, 12000, 25000, 50000, 150000, 350000, 999999};
  // The coins pack `index` pays, or nothing for a number outside the table.
  static std::optional<int> coinsOfPack(int index);

  // Requests the pack's advert; the grant pays. A number outside the table still requests one
  // (GetCoin7, GetCoin-1) and its grant pays nothing.
  void requestPack(int index);
  // Adds to the stored balance. It holds at the largest storable balance instead of wrapping
  // round to a negative one.
  static void addCoins(int amount);
};
