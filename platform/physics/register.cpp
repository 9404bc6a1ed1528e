/*
 * Ties the names used in JSON content to the members of the physics components, so that a registry
 * can build and check them. The one entry point hands the registry to PhysicsRegistration::run,
 * which adds a type per component with its fields and, last, a check on its values. Fields shared
 * by all colliders or by both joints come from two helper templates. The EnumNames and FieldCodec
 * specialisations stand first because C++ needs them declared before run() makes the compiler
 * instantiate those templates for the same types.
 */
#include "platform/physics/register.hpp"

#include <cstdio>

#include "platform/content/field_codec.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/hinge_joint2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/physics/wheel_joint2d.hpp"

namespace engine {

// The strings are the spellings content uses, so changing one breaks files that hold it. A new
// enumerator has no name until it gets a pair here.
template <>
struct EnumNames<BodyType> {
  static constexpr std::pair<BodyType, const char*> values[] = {
      {BodyType::Dynamic, "dynamic"}, {BodyType::Kinematic, "kinematic"}, {BodyType::Static, "static"}};
};

template <>
struct EnumNames<CapsuleDirection> {
  static constexpr std::pair<CapsuleDirection, const char*> values[] = {{CapsuleDirection::Vertical, "vertical"},
                                                                        {CapsuleDirection::Horizontal, "horizontal"}};
};

template <>
struct EnumNames<EdgeSolidSide> {
  static constexpr std::pair<EdgeSolidSide, const char*> values[] = {
      {EdgeSolidSide::Auto, "auto"},       {EdgeSolidSide::Up, "up"},         {EdgeSolidSide::Down, "down"},
      {EdgeSolidSide::Outside, "outside"}, {EdgeSolidSide::Inside, "inside"}, {EdgeSolidSide::AsLaid, "asLaid"}};
};

// A joint's connected body by the path of its object; content that names one is told apart from
// content that leaves it out before the file's references are linked.
template <>
struct FieldCodec<ConnectedBody> {
  static const char* kind() { return "a path to an object of this file carrying a Rigidbody2D"; }
  // `named` records only that the content gave a non-empty path, not that a body was found there.
  // It is set before the reference is read, so it holds whatever that read returns.
  static Result<void> read(const json& j, ConnectedBody& out, BuildContext& ctx) {
    out.named = j.is_string() && !j.get<std::string>().empty();
    return FieldCodec<Ref<Rigidbody2D>>::read(j, out.body, ctx);
  }
  // `named` is not written: read() works it out again from the path.
  static json write(const ConnectedBody& v) { return FieldCodec<Ref<Rigidbody2D>>::write(v.body); }
};

// A collider's mask as the list of categories it touches, each 0..15.
template <>
struct FieldCodec<CategoryMask> {
  static const char* kind() { return "an array of collision categories 0..15"; }
  // Bits gather in a local, so a bad element leaves `out` as it was. [0, 3] gives 1 | 8 = 9, a
  // repeated category changes nothing, and an empty array gives 0, a collider that touches no
  // category.
  static Result<void> read(const json& j, CategoryMask& out, BuildContext&) {
    if (!j.is_array()) return wrongKind(kind(), j);
    std::uint16_t bits = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
      // The integer test comes first because get() throws on a value that is not a number, such as
      // a string. It also refuses 2.0, which JSON parses as a float. Comparing as long long keeps
      // a huge number from being narrowed into the range.
      if (!j[i].is_number_integer() || j[i].get<long long>() < 0 || j[i].get<long long>() >= PhysicsWorld::kLayerCount)
        return fail("element " + std::to_string(i) + ": a collision category must be a whole number 0.." +
                    std::to_string(PhysicsWorld::kLayerCount - 1) + ", got " + j[i].dump());
      // The highest shift is 15, so every accepted category fits the 16-bit mask.
      bits = static_cast<std::uint16_t>(bits | (1u << j[i].get<int>()));
    }
    out.bits = bits;
    return {};
  }
  // Categories come out in ascending order without repeats: [3, 0, 3] is read as 9 and written as
  // [0, 3].
  static json write(const CategoryMask& v) {
    json a = json::array();
    for (int c = 0; c < PhysicsWorld::kLayerCount; ++c)
      if ((v.bits >> c) & 1u) a.push_back(c);
    return a;
  }
};

// A struct rather than free functions, because the component classes name it as a friend and the
// member pointers below reach their private fields.
struct PhysicsRegistration {
  static Result<void> atLeastZero(const char* what, float v) {
    // Written as v >= 0 rather than a test for v < 0, so that NaN, which fails every comparison,
    // is refused too.
    if (v >= 0) return {};
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s must be 0 or more, got %g", what, static_cast<double>(v));
    return fail(buf);
  }

  // A template so that checkShape() is called on the concrete collider type. It returns the same
  // builder, letting the caller chain the fields of its own shape.
  template <class T>
  static TypeBuilder<T>& colliderFields(TypeBuilder<T>& b) {
    return b.field("offset", &Collider2D::offset_)
        .field("friction", &Collider2D::friction_)
        .field("bounciness", &Collider2D::bounciness_)
        .field("density", &Collider2D::density_)
        .field("isTrigger", &Collider2D::isTrigger_)
        .field("layer", &Collider2D::layer_)
        .field("group", &Collider2D::group_)
        .field("category", &Collider2D::category_)
        .field("collidesWith", &Collider2D::collidesWith_)
        .check([](const T& c) { return c.checkShape(); });
  }

  // Adds no check, unlike colliderFields: each joint type ends its own chain with checkValues().
  template <class T>
  static TypeBuilder<T>& jointFields(TypeBuilder<T>& b) {
    return b.field("connectedBody", &Joint2D::connected_)
        .field("anchor", &Joint2D::anchor_)
        .field("connectedAnchor", &Joint2D::connectedAnchor_)
        .field("autoConfigureConnectedAnchor", &Joint2D::autoConnectedAnchor_)
        .field("collideConnected", &Joint2D::collideConnected_);
  }

  // The quoted names are the keys content uses. A member can be renamed freely, its key cannot
  // without changing the content.
  static void run(ComponentRegistry& registry) {
    registry.add<Rigidbody2D>("Rigidbody2D")
        .field("bodyType", &Rigidbody2D::bodyType_)
        .field("mass", &Rigidbody2D::mass_)
        .field("centerOfMassOffset", &Rigidbody2D::centerOfMassOffset_)
        .field("gravityScale", &Rigidbody2D::gravityScale_)
        .field("linearDamping", &Rigidbody2D::linearDamping_)
        .field("angularDamping", &Rigidbody2D::angularDamping_)
        .field("fixedRotation", &Rigidbody2D::fixedRotation_)
        .field("continuous", &Rigidbody2D::continuous_)
        .field("canSleep", &Rigidbody2D::canSleep_)
        .field("velocity", &Rigidbody2D::velocity_)
        .field("angularVelocity", &Rigidbody2D::angularVelocity_)
        .check([](const Rigidbody2D& rb) -> Result<void> {
          // The first failure is returned, so one message appears even when several values are
          // bad. Mass 0 passes because it means the mass is taken from the colliders. gravityScale
          // and the velocities may be negative and go unchecked here.
          if (auto r = atLeastZero("mass", rb.mass_); !r) return r;
          if (auto r = atLeastZero("linearDamping", rb.linearDamping_); !r) return r;
          return atLeastZero("angularDamping", rb.angularDamping_);
        });

    {
      // The builder gets a name because colliderFields takes it by non-const reference.
      auto b = registry.add<BoxCollider2D>("BoxCollider2D");
      colliderFields(b).field("size", &BoxCollider2D::size_);
    }
    {
      auto b = registry.add<CircleCollider2D>("CircleCollider2D");
      colliderFields(b).field("radius", &CircleCollider2D::radius_);
    }
    {
      auto b = registry.add<PolygonCollider2D>("PolygonCollider2D");
      colliderFields(b).field("points", &PolygonCollider2D::points_);
    }
    {
      auto b = registry.add<CapsuleCollider2D>("CapsuleCollider2D");
      colliderFields(b).field("size", &CapsuleCollider2D::size_).field("direction", &CapsuleCollider2D::direction_);
    }
    {
      auto b = registry.add<EdgeCollider2D>("EdgeCollider2D");
      colliderFields(b)
          .field("points", &EdgeCollider2D::points_)
          .field("loop", &EdgeCollider2D::loop_)
          .field("solidSide", &EdgeCollider2D::solidSide_);
    }
    {
      auto b = registry.add<WheelJoint2D>("WheelJoint2D");
      // Speed and torque sit inside motor_, so they need a getter and setter instead of a member
      // pointer. These setters bypass setMotor(), which would switch the motor on: content giving
      // motorSpeed without useMotor leaves the motor off.
      jointFields(b)
          .field("useMotor", &WheelJoint2D::useMotor_)
          .property<float>(
              "motorSpeed", [](const WheelJoint2D& j) { return j.motor_.motorSpeed; },
              [](WheelJoint2D& j, float v) { j.motor_.motorSpeed = v; })
          .property<float>(
              "maxMotorTorque", [](const WheelJoint2D& j) { return j.motor_.maxMotorTorque; },
              [](WheelJoint2D& j, float v) { j.motor_.maxMotorTorque = v; })
          .field("suspensionFrequency", &WheelJoint2D::frequency_)
          .field("suspensionDampingRatio", &WheelJoint2D::dampingRatio_)
          .field("suspensionAngle", &WheelJoint2D::suspensionAngle_)
          .field("useLimits", &WheelJoint2D::useLimits_)
          .field("lowerTranslation", &WheelJoint2D::lowerTranslation_)
          .field("upperTranslation", &WheelJoint2D::upperTranslation_)
          .check([](const WheelJoint2D& j) { return j.checkValues(); });
    }
    {
      auto b = registry.add<HingeJoint2D>("HingeJoint2D");
      // As with the wheel, motor values are stored without touching useMotor_, which content sets
      // by its own key.
      jointFields(b)
          .field("useLimits", &HingeJoint2D::useLimits_)
          .field("lowerAngle", &HingeJoint2D::lowerAngle_)
          .field("upperAngle", &HingeJoint2D::upperAngle_)
          .field("useMotor", &HingeJoint2D::useMotor_)
          .property<float>(
              "motorSpeed", [](const HingeJoint2D& j) { return j.motor_.motorSpeed; },
              [](HingeJoint2D& j, float v) { j.motor_.motorSpeed = v; })
          .property<float>(
              "maxMotorTorque", [](const HingeJoint2D& j) { return j.motor_.maxMotorTorque; },
              [](HingeJoint2D& j, float v) { j.motor_.maxMotorTorque = v; })
          .check([](const HingeJoint2D& j) { return j.checkValues(); });
    }
  }
};

void registerPhysicsComponents(ComponentRegistry& registry) {
  PhysicsRegistration::run(registry);
}

}  // namespace engine
