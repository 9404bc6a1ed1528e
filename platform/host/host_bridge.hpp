#pragma once
// The game's link to the application that hosts it: three requests out, rewards back.
//
// Out: a UI event ("Click" + name), a rewarded advert ("Reward" + kind) and a scene report
// ("Load" + name). In: the host grants an advert by sending its key back; the callback registered
// under that exact key runs each time the key arrives and stays registered. Everything runs on the
// main thread; the engine delivers the host's messages between frames. The bridge knows nothing of
// the game: names and kinds are the caller's.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host/host_transport.hpp"

namespace engine {

class HostBridge {
 public:
  using Callback = std::function<void()>;

  // No transport means no host: every request is dropped.
  explicit HostBridge(std::unique_ptr<HostTransport> transport = nullptr);

  void reportUiEvent(std::string_view name);
  // An empty kind is refused with a log line and nothing is sent. Otherwise the callback replaces
  // any earlier one under "Reward" + kind and the key is sent. An empty callback registers a grant
  // that does nothing.
  void requestRewardedAd(std::string_view kind, Callback callback);
  void reportScene(std::string_view name);
  // Told of each advert asked for while no host can grant it (the request is still dropped), so the
  // player can be told there are no adverts here. Not told while muted.
  void setUnansweredListener(std::function<void(std::string_view kind)> listener) { unanswered_ = std::move(listener); }

  // One message from the host: runs the callback registered under exactly that text, or logs that
  // the message was ignored. A callback may register or replace callbacks while it runs.
  void deliver(std::string_view message);
  // Delivers every message the transport has received since the last call, oldest first.
  void deliverIncoming();

  HostTransport& transport() { return *transport_; }

  // The keys ("Reward" + kind) that have a callback now, sorted.
  std::vector<std::string> rewardKeys() const;
  // While muted nothing reaches the host (a replay re-runs a past run; the host saw it already).
  // Callbacks are still registered and grants still delivered.
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  void send(const std::string& message);

  std::unique_ptr<HostTransport> transport_;
  // Messages nothing is registered under, logged a few a second (see deliver).
  static constexpr int kIgnoredLinesPerSecond = 10;
  std::chrono::steady_clock::time_point ignoredWindow_{};
  int ignoredLogged_ = 0;
  long long ignoredUnlogged_ = 0;
  std::string lastIgnored_;
  bool muted_ = false;
  std::function<void(std::string_view kind)> unanswered_;
  // Shared so that a callback stays alive while it runs even if it replaces itself.
  std::unordered_map<std::string, std::shared_ptr<const Callback>, KeyHash, std::equal_to<>> rewards_;
};

}  // namespace engine
