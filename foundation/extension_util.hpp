/*
 * Resets an object's placement and picks random elements by an index drawn from the current
 * engine; a pick is a reference into the caller's container, valid only as long as that element
 * is.
 */
#pragma once
// Small helpers: put a transform back to the origin, and pick a random element.
#include <array>
#include <stdexcept>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

class ExtensionUtil {
 public:
  static void ResetTransform(engine::Component& component) {
    engine::GameObject& o = component.gameObject();
    o.setPosition({0, 0, 0});
    o.setLocalScale({1, 1, 1});
    o.setRotation(0);
  }

  template <class T>
  static const T& PickARandom(const std::vector<T>& list) {
    if (list.empty()) throw std::length_error("The list get random need count > 0");
    return list[static_cast<std::size_t>(randomIndex(static_cast<int>(list.size())))];
  }

  template <class T, std::size_t N>
  static const T& PickARandom(const std::array<T, N>& array) {
    if (N == 0) throw std::length_error("The array get random need count > 0");
    return array[static_cast<std::size_t>(randomIndex(static_cast<int>(N)))];
  }

 private:
  // Callers index with the result, so it has to lie between 0 and count - 1. With no current
  // engine it is 0, which picks the first element.
  static int randomIndex(int count) {
    engine::Engine* e = engine::Engine::current();
    return e ? e->random().range(0, count) : 0;
  }
};
