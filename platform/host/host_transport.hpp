#pragma once
// How the game's messages reach the application that hosts it, and how the host's replies come
// back. Every transport is used from the main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace engine {

class HostTransport {
 public:
  virtual ~HostTransport() = default;
  // Hands one message to the host. Never fails loudly: with no host listening it is dropped.
  virtual void send(std::string_view text) = 0;
  // The messages the host has sent since the last call, oldest first. Transports that do not
  // receive on their own (the automation driver calls HostBridge::deliver directly) have none.
  virtual std::vector<std::string> takeIncoming() { return {}; }
  // Whether anyone is there to answer: false when every message is dropped.
  virtual bool reachesHost() const { return true; }
};

// No host: every request is dropped, as on a device without one.
class NullHostTransport final : public HostTransport {
 public:
  void send(std::string_view) override {}
  bool reachesHost() const override { return false; }
};

// Messages go to a function, e.g. the automation driver's event stream. An empty function drops
// them.
class CallbackHostTransport final : public HostTransport {
 public:
  using Sink = std::function<void(std::string_view text)>;
  explicit CallbackHostTransport(Sink sink) : sink_(std::move(sink)) {}
  void send(std::string_view text) override {
    if (sink_) sink_(text);
  }

 private:
  Sink sink_;
};

// The transport chosen by name on the command line: "none" or "stdio" (standard input and
// output of the process). Any other name is an error that lists the choices.
Result<std::unique_ptr<HostTransport>> makeHostTransport(std::string_view name);

}  // namespace engine
