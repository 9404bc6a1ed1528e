#include "platform/host/host_bridge.hpp"

#include <algorithm>
#include <chrono>

#include "platform/core/log.hpp"
#include "platform/core/message_text.hpp"

namespace engine {

HostBridge::HostBridge(std::unique_ptr<HostTransport> transport) : transport_(std::move(transport)) {
  if (!transport_) transport_ = std::make_unique<NullHostTransport>();
}

void HostBridge::reportUiEvent(std::string_view name) {
  send("Click" + std::string(name));
}

void HostBridge::requestRewardedAd(std::string_view kind, Callback callback) {
  if (kind.empty()) {
    Log::line("广告类型为空!");
    return;
  }
  std::string key = "Reward" + std::string(kind);
  rewards_.insert_or_assign(key, std::make_shared<const Callback>(std::move(callback)));
  send(key);
  if (!muted_ && !transport_->reachesHost() && unanswered_) unanswered_(kind);
}

void HostBridge::reportScene(std::string_view name) {
  send("Load" + std::string(name));
}

void HostBridge::deliver(std::string_view message) {
  auto found = rewards_.find(message);
  if (found == rewards_.end()) {
    // A host repeating a wrong key thousands of times a second gets a few lines a second, not a log
    // that fills the disk; its text is quoted short and with control characters escaped.
    const auto now = std::chrono::steady_clock::now();
    if (now - ignoredWindow_ >= std::chrono::seconds(1)) {
      if (ignoredUnlogged_ > 0)
        Log::line("host: ignored " + std::to_string(ignoredUnlogged_) +
                  " more messages that nothing is registered under (not logged one by one)");
      ignoredWindow_ = now;
      ignoredLogged_ = 0;
      ignoredUnlogged_ = 0;
      lastIgnored_.clear();
    }
    if (message == lastIgnored_ || ignoredLogged_ >= kIgnoredLinesPerSecond) {
      ++ignoredUnlogged_;
      return;
    }
    lastIgnored_ = std::string(message);
    ++ignoredLogged_;
    Log::line("host: ignored the message \"" + clipForMessage(message) + "\": nothing is registered under it");
    return;
  }
  // A copy of the handle: the callback may change the table while it runs.
  std::shared_ptr<const Callback> callback = found->second;
  if (*callback) (*callback)();
}

void HostBridge::send(const std::string& message) {
  if (!muted_) transport_->send(message);
}

std::vector<std::string> HostBridge::rewardKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, callback] : rewards_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

void HostBridge::deliverIncoming() {
  for (const std::string& message : transport_->takeIncoming()) deliver(message);
}

}  // namespace engine
