// Bytes from the host, as they arrive on `--host stdio`: through a pipe into the stdio transport's
// reader thread, then each accepted line delivered to the bridge, which holds the grants the game
// registers.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "fuzz/fuzz_scratch.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/host/stdio_host_transport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

// What a pipe holds without a reader; longer inputs are left out (a line over the limit needs 4 KB).
constexpr std::size_t kMostBytes = 60000;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMostBytes) return -1;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) std::abort();
  // The host has sent everything and closed its end before the game starts reading.
  for (std::size_t at = 0; at < size;) {
    ssize_t put = write(pipeEnds[1], data + at, size - at);
    if (put <= 0) std::abort();
    at += static_cast<std::size_t>(put);
  }
  close(pipeEnds[1]);
  std::FILE* toHost = std::fopen("/dev/null", "w");
  if (toHost == nullptr) std::abort();
  {
    engine::HostBridge bridge(std::make_unique<engine::StdioHostTransport>(pipeEnds[0], toHost));
    auto& transport = static_cast<engine::StdioHostTransport&>(bridge.transport());
    int granted = 0;
    bridge.requestRewardedAd("GetCoin3", [&] { ++granted; });
    // A grant that registers another, as the shop's double-reward button does.
    bridge.requestRewardedAd("Vip", [&] { bridge.requestRewardedAd("GetCoin3", [&] { granted += 2; }); });
    while (!transport.inputClosed()) {
      bridge.deliverIncoming();
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    bridge.deliverIncoming();
  }
  close(pipeEnds[0]);
  std::fclose(toHost);
  return 0;
}
