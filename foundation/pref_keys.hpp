#pragma once
// Every fixed preference key of the game. The three Chinese names (coins, score, music) are the
// stored names themselves and must stay character for character.
namespace PrefKeys {

inline constexpr const char* Coins = "硬币";                  // int: the coin balance
inline constexpr const char* Score = "分数";                  // int: survival levels won, over all time
inline constexpr const char* ScoreKill = "Scorekill";         // int: kill score of killer and bonus runs
inline constexpr const char* Sound = "音乐";                  // int: 1 = sound off; anything else = on
inline constexpr const char* SavePlayerShop = "saveplayer1";  // int: vehicle last played from the shop
inline constexpr const char* SavePlayerFree = "saveplayer";   // int: vehicle last played from the garage

// Local usage analytics.
inline constexpr const char* AppNumber = "QUELVO_LOG_APP_NUMBER_KEY";
inline constexpr const char* AppDay = "QUELVO_LOG_APP_DAY_KEY";
inline constexpr const char* AppNumberInDay = "QUELVO_LOG_APP_NUMBER_IN_DAY_KEY";
inline constexpr const char* LastDay = "QUELVO_LAST_DAY_KEY";
inline constexpr const char* AppTime = "QUELVO_APP_TIME_KEY";
inline constexpr const char* AppTimeInDay = "QUELVO_APP_TIME_IN_DAY_KEY";

}  // namespace PrefKeys
