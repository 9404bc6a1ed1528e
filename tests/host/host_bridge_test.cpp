// The host bridge's three requests and the grants that come back, over a recording transport.
#include "platform/host/host_bridge.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using engine::CallbackHostTransport;
using engine::HostBridge;

// Exercises HostBridge over a transport that appends each outgoing text to a vector, so the tests
// can compare exactly what a host would receive. Answers are played by calling deliver with a
// text; it runs the callback stored for a reward request when it equals the text that request
// sent. The vector is declared before the bridge because the transport's callback writes to it, so
// it must be built first and destroyed last.
class HostBridgeTest : public testing::Test {
 protected:
  std::vector<std::string> sent;
  HostBridge bridge{
      std::make_unique<CallbackHostTransport>([this](std::string_view text) { sent.emplace_back(text); })};
};

TEST_F(HostBridgeTest, SendsTheExactTexts) {
  bridge.reportUiEvent("BtnPause");
  bridge.reportUiEvent("Volume1");
  bridge.reportUiEvent("StartGamePlaylv3");
  bridge.requestRewardedAd("GetCoiiii", [] {});
  bridge.requestRewardedAd("GetCoin2", [] {});
  bridge.reportScene("seleclvehice");
  // The prefix and the name are joined with no separator, and the texts keep the order of the
  // calls.
  EXPECT_EQ(sent, (std::vector<std::string>{"ClickBtnPause", "ClickVolume1", "ClickStartGamePlaylv3", "RewardGetCoiiii",
                                            "RewardGetCoin2", "Loadseleclvehice"}));
}

TEST_F(HostBridgeTest, AGrantRunsTheCallbackEveryTimeItArrives) {
  int grants = 0;
  bridge.requestRewardedAd("btnX2CoinReward", [&] { ++grants; });
  bridge.deliver("RewardbtnX2CoinReward");
  // A grant doesn't use up the callback: it stays registered for the next one.
  bridge.deliver("RewardbtnX2CoinReward");
  EXPECT_EQ(grants, 2);
}

TEST_F(HostBridgeTest, ALaterRequestOfTheSameKindReplacesTheCallback) {
  std::vector<std::string> ran;
  bridge.requestRewardedAd("GetCoiiii", [&] { ran.push_back("level select"); });
  bridge.requestRewardedAd("GetCoiiii", [&] { ran.push_back("shop"); });
  // Callbacks are kept per kind, so this one leaves the callback for GetCoiiii alone.
  bridge.requestRewardedAd("GetCoin1", [&] { ran.push_back("pack 1"); });
  bridge.deliver("RewardGetCoiiii");
  bridge.deliver("RewardGetCoin1");
  EXPECT_EQ(ran, (std::vector<std::string>{"shop", "pack 1"}));
  EXPECT_EQ(sent.size(), 3u) << "every request is sent, also a replacing one";
}

TEST_F(HostBridgeTest, AnEmptyKindIsRefusedWithTheLogLineAndNothingIsSent) {
  LogCapture log;
  bool ran = false;
  bridge.requestRewardedAd("", [&] { ran = true; });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(log.lines, std::vector<std::string>{"广告类型为空!"});
  // An empty kind would have been registered under the bare prefix, so this shows that no callback
  // was stored. It comes after the log check because an unmatched message may log a line of its
  // own.
  bridge.deliver("Reward");
  EXPECT_FALSE(ran);
}

TEST_F(HostBridgeTest, MessagesThatMatchNoKeyExactlyAreIgnoredWithALogLine) {
  LogCapture log;
  int grants = 0;
  bridge.requestRewardedAd("GetCoin1", [&] { ++grants; });
  // In turn: no prefix, wrong case, a trailing space, a longer key that begins with the registered
  // one, a text of another request type, and nothing at all.
  for (const char* message :
       {"GetCoin1", "rewardGetCoin1", "RewardGetCoin1 ", "RewardGetCoin10", "ClickBtnPause", ""}) {
    log.lines.clear();
    bridge.deliver(message);
    ASSERT_EQ(log.lines.size(), 1u) << message;
    EXPECT_NE(log.lines[0].find("\"" + std::string(message) + "\""), std::string::npos) << log.lines[0];
  }
  EXPECT_EQ(grants, 0);
}

TEST_F(HostBridgeTest, ACallbackMayRegisterAndReplaceCallbacksWhileItRuns) {
  std::vector<std::string> ran;
  bridge.requestRewardedAd("A", [&] {
    ran.push_back("first A");
    // Replacing itself and adding many more (forcing a rehash) while it still runs.
    bridge.requestRewardedAd("A", [&] { ran.push_back("second A"); });
    for (int i = 0; i < 100; ++i) bridge.requestRewardedAd("More" + std::to_string(i), [] {});
    bridge.requestRewardedAd("B", [&] { ran.push_back("B"); });
    // Uses the captured ran after this callback has been replaced, so the running function must
    // stay alive until it returns, even though its entry now holds another.
    ran.push_back("first A done");
  });
  bridge.deliver("RewardA");
  // The same message now reaches the replacement, so "first A" appears once.
  bridge.deliver("RewardA");
  bridge.deliver("RewardB");
  EXPECT_EQ(ran, (std::vector<std::string>{"first A", "first A done", "second A", "B"}));
}

TEST(HostBridgeWithoutHost, DropsEveryRequestQuietly) {
  LogCapture log;
  HostBridge bridge;
  bridge.reportUiEvent("StartGame");
  bridge.requestRewardedAd("GetCoiiii", [] {});
  bridge.reportScene("menu");
  EXPECT_TRUE(log.lines.empty());
  // A bridge built without a transport still has one to ask, and it yields no messages.
  EXPECT_TRUE(bridge.transport().takeIncoming().empty());
}

TEST(HostTransportChoice, KnowsNoneAndStdioAndNamesTheChoicesOtherwise) {
  EXPECT_TRUE(engine::makeHostTransport("none").ok());
  auto unknown = engine::makeHostTransport("tcp");
  ASSERT_FALSE(unknown.ok());
  // The error must quote the rejected name and also list a valid choice.
  EXPECT_NE(unknown.error().find("\"tcp\""), std::string::npos);
  EXPECT_NE(unknown.error().find("stdio"), std::string::npos);
}

}  // namespace
