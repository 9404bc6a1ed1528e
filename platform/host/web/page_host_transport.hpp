#pragma once
// The host in a browser: the page that holds the game. Messages go to the page's
// Module.stickdrive.onHostMessage; the page's Module.stickdrive.sendToGame(text) comes back through
// the exported stickdrive_host_message and is delivered on the next frame, on the game's thread like
// every other transport's.
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host_transport.hpp"

namespace engine {

class PageHostTransport final : public HostTransport {
 public:
  void send(std::string_view text) override;
  std::vector<std::string> takeIncoming() override;
};

}  // namespace engine
