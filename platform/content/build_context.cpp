/*
 * Finds objects by path among the roots added so far, runs the links put off until those objects
 * exist, and puts file and place before error texts.
 */
#include "platform/content/build_context.hpp"

#include "platform/core/game_object.hpp"

namespace engine {

// "/Canvas/Panel" loses its slash, matches the root Canvas and asks it for "Panel"; if roots share
// a name, the next is tried when one lacks the rest.
GameObject* BuildContext::resolve(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* r : roots_) {
    if (r->name() != rootName) continue;
    if (GameObject* found = rest.empty() ? r : r->find(rest)) return found;
  }
  return nullptr;
}

void BuildContext::link(std::vector<std::string>& errors) {
  // Links may add links (a template instance inside a template): run until none are left.
  while (!links_.empty()) {
    // Moved out first, because a running link may call defer, which would otherwise grow the
    // vector being walked.
    auto batch = std::move(links_);
    links_.clear();
    for (auto& l : batch)
      if (auto r = l.fn(); !r) errors.push_back(file_ + ": " + l.place + ": " + r.error());
  }
}

std::string BuildContext::error(std::string_view message) const {
  std::string out = file_;
  if (!place_.empty()) out += ": " + place_;
  out += ": ";
  out += message;
  return out;
}

}  // namespace engine
