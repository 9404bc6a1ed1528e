#include "platform/host/host_transport.hpp"

#include "platform/host/web/page_host_transport.hpp"

namespace engine {

// In a browser the host is the page; a process's standard input and output are not there.
Result<std::unique_ptr<HostTransport>> makeHostTransport(std::string_view name) {
  if (name == "none") return std::unique_ptr<HostTransport>(std::make_unique<NullHostTransport>());
  if (name == "page") return std::unique_ptr<HostTransport>(std::make_unique<PageHostTransport>());
  return fail("unknown host transport \"" + std::string(name) + "\" (in a browser: none or page)");
}

}  // namespace engine
