#pragma once
// The free-coin advert of the shop and the level select: both ask the host for the same advert kind,
// and a grant pays a random 50 to 99 coins.
#include <string>

namespace engine {
class Engine;
}

namespace FreeCoinReward {

inline constexpr const char* kAdvertKind = "GetCoiiii";
// The reward line shown on the collect panel, e.g. "您的奖励是：73".
std::string rewardLine(int coins);
// Draws the reward (50 to 99, never 100), adds it to the stored balance and returns it.
int Grant(engine::Engine& engine);

}  // namespace FreeCoinReward
