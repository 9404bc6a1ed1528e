#pragma once
// A multicast event without arguments: listeners subscribe and get a token that unsubscribes them.
// Raising calls a snapshot of the listeners, so one that unsubscribes (or subscribes another)
// while it runs changes only later raises.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class ParameterlessEvent {
 public:
  using Listener = std::function<void()>;
  using Token = int;

  Token subscribe(Listener listener) {
    const Token token = next_++;
    if (listener) listeners_.push_back({token, std::move(listener)});
    return token;
  }
  // Unknown or already removed tokens are ignored.
  void unsubscribe(Token token) {
    std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  void raise() const {
    const auto snapshot = listeners_;
    for (const auto& e : snapshot) e.listener();
  }

 private:
  struct Entry {
    Token token;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  Token next_ = 1;
};
