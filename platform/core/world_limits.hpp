#pragma once
// How much the world holds. A level is well under a kilometre long, and Box2D works in floats: far
// out, or at speeds and forces far beyond a game's, its solvers lose all precision, assert or never
// finish a step. Content, the driver and replays keep every value inside these bounds.
namespace engine {

// Positions, points, anchors and sizes: at most 100 km from the origin along either axis.
inline constexpr float kWorldReach = 100'000;
// Any other number the world is given (a speed, a force, a torque, a mass, a rate): at most a million
// in its unit, both ways.
inline constexpr float kWorldMagnitude = 1'000'000;

}  // namespace engine
