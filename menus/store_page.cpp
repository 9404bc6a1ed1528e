#include "menus/store_page.hpp"

#include "platform/core/application.hpp"

namespace {

// Package ids are letters, digits, '.' and '_', which pass unchanged; anything else is escaped so
// that an odd id can never change the shape of the address.
std::string encodeQueryValue(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

namespace StorePage {

std::string Url(const engine::Application& app) {
  return "https://" + app.storeHost() + "/store/apps/details?id=" + encodeQueryValue(app.packageId());
}

void Open(engine::Application& app) {
  app.openUrl(Url(app));
}

}  // namespace StorePage
