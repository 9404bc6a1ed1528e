/*
 * Builds a scene's JSON values, whose keys come out in the order they are assigned here. Positions
 * and rotations go through r3, but fields handed to component, shape or drawing are stored
 * unrounded.
 */
#include "levelgen/scene_json.hpp"

#include <cmath>

namespace levelgen {

double r3(double v) {
  const double r = std::round(v * 1000) / 1000;
  // For example, -0.0004 rounds to -0.0, which equals 0 and so becomes plain 0.0.
  return r == 0 ? 0.0 : r;  // never "-0.0"
}

Json xy(double x, double y) {
  return Json::array({r3(x), r3(y)});
}

Json points(const std::vector<Point>& pts) {
  Json out = Json::array();
  for (const Point& p : pts) out.push_back(xy(p.x, p.y));
  return out;
}

Json Obj::json() const {
  Json o = Json::object();
  o["name"] = name_;
  // An unset tag, position or rotation leaves its key out altogether.
  if (!tag_.empty()) o["tag"] = tag_;
  if (position_) o["position"] = *position_;
  if (rotation_) o["rotation"] = *rotation_;
  if (!components_.empty()) o["components"] = components_;
  if (!children_.empty() || keepChildren_) o["children"] = children_;
  return o;
}

Json component(const std::string& type, std::initializer_list<std::pair<const char*, Json>> fields) {
  Json c = Json::object();
  c["type"] = type;
  for (auto& [key, value] : fields) c[key] = value;
  return c;
}

Json shape(const std::string& kind, int order, std::initializer_list<std::pair<const char*, Json>> fields) {
  Json c = Json::object();
  c["type"] = "ShapeRenderer";
  c["kind"] = kind;
  c["sortingOrder"] = order;
  // A field that repeats a key set above replaces its value but keeps its earlier place.
  for (auto& [key, value] : fields) c[key] = value;
  return c;
}

Json drawing(const std::string& name, const std::string& kind, int order,
             std::initializer_list<std::pair<const char*, Json>> fields) {
  return Obj(name).component(shape(kind, order, fields));
}

}  // namespace levelgen
