#include "menus/free_coin_reward.hpp"

#include "menus/coin_packs.hpp"
#include "platform/core/engine.hpp"

std::string FreeCoinReward::rewardLine(int coins) {
  return "您的奖励是：" + std::to_string(coins);
}

int FreeCoinReward::Grant(engine::Engine& engine) {
  const int coins = engine.random().range(50, 100);
  // Added to the balance as it is stored now, not to a copy from the last frame: a coin pack granted
  // earlier in the same frame must not be overwritten.
  CoinPacks::addCoins(coins);
  return coins;
}
