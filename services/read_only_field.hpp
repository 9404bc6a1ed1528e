#pragma once
// A value the game keeps itself (in the preference store or in memory) shown to the driver's
// `print field` but refused when content tries to set it: setting a usage counter from a scene
// file would silently rewrite the player's store whenever the scene is built.
#include "platform/content/field_codec.hpp"

template <class V>
struct ReadOnly {
  V value{};
};

// The two halves of a bound property that shows one of the component's own values read-only.
template <class T, class V>
std::function<ReadOnly<V>(const T&)> readOnlyFrom(V (T::*get)() const) {
  return [get](const T& c) { return ReadOnly<V>{(c.*get)()}; };
}
template <class T, class V>
std::function<void(T&, ReadOnly<V>)> notSettable() {
  return [](T&, ReadOnly<V>) {};
}

namespace engine {
template <class V>
struct FieldCodec<ReadOnly<V>> {
  static const char* kind() { return "nothing: the game keeps this value itself"; }
  static Result<void> read(const json&, ReadOnly<V>&, BuildContext&) {
    return fail("this value is kept by the game and cannot be set in content");
  }
  static json write(const ReadOnly<V>& v) { return FieldCodec<V>::write(v.value); }
};
}  // namespace engine
