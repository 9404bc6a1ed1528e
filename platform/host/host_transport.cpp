/*
 * Turns a transport name into a new transport owned by the caller; the match is exact, so an empty
 * or differently cased name fails.
 */
#include "platform/host/host_transport.hpp"

#include "platform/host/stdio_host_transport.hpp"

namespace engine {

Result<std::unique_ptr<HostTransport>> makeHostTransport(std::string_view name) {
  if (name == "none") return std::unique_ptr<HostTransport>(std::make_unique<NullHostTransport>());
  if (name == "stdio") return std::unique_ptr<HostTransport>(std::make_unique<StdioHostTransport>());
  return fail("unknown host transport \"" + std::string(name) + "\" (choose none or stdio)");
}

}  // namespace engine
