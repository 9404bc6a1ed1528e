#pragma once
// The game's page in the application store, opened by the rate buttons of the menu and the garage.
#include <string>

namespace engine {
class Application;
}

namespace StorePage {

// https://<store host>/store/apps/details?id=<package id>, the id percent-encoded as a query value.
std::string Url(const engine::Application& app);
// Asks the system to open that page.
void Open(engine::Application& app);

}  // namespace StorePage
