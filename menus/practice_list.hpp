#pragma once
// The garage's practice list: every survival level the player has won, each with its best time, to
// drive again with the garage's shown vehicle. The level's record run comes along as its ghost, as it
// does on every run of a level that has a record. The list sits on a panel of the garage scene with
// one tile a level (named "lv1" .. "lv30", each with a "Best" label); only the won ones are shown.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class PracticeList : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<PracticeList>& type);

  engine::ObjectRef panel;      // hidden until the list is opened
  engine::ObjectRef tiles;      // the level tiles
  engine::ObjectRef emptyNote;  // shown instead when no level has been won yet

  void open();
  void close();
  // Drives survival level "lv<level>" again.
  void play(int level);

  // How many tiles the last open showed.
  int shownCount() const { return shown_; }

 private:
  int shown_ = 0;
};
