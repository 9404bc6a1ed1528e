/*
 * Turns the text of a command line into words and checked values. The parsers return an error
 * built from the caller's name for the value and the text itself, so commands can pass it on
 * unchanged. parseFloat builds on parseNumber and adds the float range.
 */
#include "platform/automation/command_words.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeindex>

#include "platform/content/component_registry.hpp"
#include "platform/core/message_text.hpp"

namespace engine {

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // Trailing blanks leave j equal to i, so they add no empty word.
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

Result<long long> parseInteger(const std::string& text, const char* what) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so "12abc" ends early and is refused.
  // Overflow is reported through ec.
  if (ec != std::errc() || end != text.data() + text.size())
    return fail(std::string(what) + " must be an integer, got \"" + text + "\"");
  return v;
}

Result<double> parseNumber(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    double v = std::stod(text, &used);
    // stod accepts "nan" and "inf", hence the finite test. Throwing here shares one message with
    // stod's own exceptions.
    if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument("bad");
    return v;
  } catch (const std::exception&) {
    return fail(std::string(what) + " must be a number, got \"" + clipForMessage(text) + "\"");
  }
}

Result<float> parseFloat(const std::string& text, const char* what) {
  auto v = parseNumber(text, what);
  if (!v) return fail(v.error());
  if (std::fabs(*v) > std::numeric_limits<float>::max())
    return fail(std::string(what) + " is out of the range of a float, got \"" + text + "\"");
  return static_cast<float>(*v);
}

Error usage(const char* text) {
  return fail(std::string("usage: ") + text);
}

const ComponentType* typeOf(const Component& c) {
  if (c.type()) return c.type();
  // A component that carries no type is looked up by its dynamic C++ class.
  return ComponentRegistry::global().find(std::type_index(typeid(c)));
}

}  // namespace engine
