#pragma once
// Small builders for the scene file's objects and components, in the key order the files are read
// in (name, tag, active, position, rotation, components, children).
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levelgen/terrain.hpp"

namespace levelgen {

using Json = nlohmann::ordered_json;

// Rounded to the millimetre: the scene files stay short and the same on every machine.
double r3(double v);
Json xy(double x, double y);
Json points(const std::vector<Point>& pts);

// One scene object; keys come out in the usual order whatever order they were given in.
class Obj {
 public:
  explicit Obj(std::string name) : name_(std::move(name)) {}
  Obj& tag(std::string t) {
    tag_ = std::move(t);
    return *this;
  }
  Obj& at(double x, double y) {
    position_ = xy(x, y);
    return *this;
  }
  Obj& at(double x, double y, double z) {
    position_ = Json::array({r3(x), r3(y), r3(z)});
    return *this;
  }
  Obj& rotation(double degrees) {
    rotation_ = r3(degrees);
    return *this;
  }
  Obj& component(Json c) {
    components_.push_back(std::move(c));
    return *this;
  }
  Obj& child(Json c) {
    children_.push_back(std::move(c));
    return *this;
  }
  Obj& children(const Json& list) {
    for (const auto& c : list) children_.push_back(c);
    return *this;
  }
  // An "Obstacles"-style holder keeps its "children" key even when empty.
  Obj& keepEmptyChildren() {
    keepChildren_ = true;
    return *this;
  }
  Json json() const;
  operator Json() const { return json(); }

 private:
  std::string name_, tag_;
  std::optional<Json> position_;
  std::optional<double> rotation_;
  Json components_ = Json::array(), children_ = Json::array();
  bool keepChildren_ = false;
};

// A component of a type with the given fields in order.
Json component(const std::string& type, std::initializer_list<std::pair<const char*, Json>> fields = {});
// A ShapeRenderer of a kind with its sorting order, then the given fields in order.
Json shape(const std::string& kind, int order, std::initializer_list<std::pair<const char*, Json>> fields);
// An object that is only a drawing.
Json drawing(const std::string& name, const std::string& kind, int order,
             std::initializer_list<std::pair<const char*, Json>> fields);

}  // namespace levelgen
