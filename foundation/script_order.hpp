#pragma once
// Carries an ordering number for a script; nothing in the game reads it.
struct ScriptOrder {
  int order;
  explicit ScriptOrder(int order_) : order(order_) {}
};
