#include "platform/host/web/page_host_transport.hpp"

#include <emscripten.h>

#include <cstddef>
#include <utility>

extern "C" void stickdrive_page_host_send(const char* text, std::size_t length);  // page_library.js

namespace engine {

namespace {
// What the page has sent since the last frame. The page and the game share one thread: nothing
// else touches it between two calls.
std::vector<std::string>& inbox() {
  static std::vector<std::string> messages;
  return messages;
}
// The page may send without end while the game is paused in a hidden tab: beyond this the oldest
// go, as a flooded host connection would drop them.
constexpr std::size_t kMaxWaiting = 1000;
}  // namespace

void PageHostTransport::send(std::string_view text) {
  stickdrive_page_host_send(text.data(), text.size());
}

std::vector<std::string> PageHostTransport::takeIncoming() {
  return std::exchange(inbox(), {});
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void stickdrive_host_message(const char* text) {
  if (!text) return;
  auto& messages = engine::inbox();
  if (messages.size() >= engine::kMaxWaiting) messages.erase(messages.begin());
  messages.emplace_back(text);
}
