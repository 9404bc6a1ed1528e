#pragma once
// The words of a driver command line and the values in them: numbers are read whole (no "12abc"), and
// a bad one is an error that quotes it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace engine {

class Component;
struct ComponentType;

// The text without spaces, tabs and carriage returns at either end.
std::string trim(std::string_view s);
// The words of the text, split at spaces and tabs.
std::vector<std::string> splitWords(std::string_view s);
Result<long long> parseInteger(const std::string& text, const char* what);
// A finite number.
Result<double> parseNumber(const std::string& text, const char* what);
// A number for a float of the game (a position, a stored float): what a float cannot hold would
// become infinity there.
Result<float> parseFloat(const std::string& text, const char* what);
Error usage(const char* text);
// The registered type of a component (null for one that was never registered).
const ComponentType* typeOf(const Component& c);

}  // namespace engine
