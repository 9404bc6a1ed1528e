#pragma once
// The free vehicle garage of survival racing: shows one garage vehicle at a time as a display model
// with its name, pages through the catalogue with wrap-around, and starts a survival run on a random
// level with the shown vehicle. Every garage vehicle is free.
#include <string>

#include "foundation/process_statics.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace engine {
class Text;
}

class Garage : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<Garage>& type);

  int id = 0;                   // catalogue number shown
  int highestNumber = 5;        // the highest catalogue number (scene content may change it)
  engine::ObjectRef modelSpot;  // where the display model stands
  engine::ObjectRef vehicle;    // the display model shown now
  engine::Ref<engine::Text> nameLabel;

  // The name the garage shows for a catalogue number.
  static const char* vehicleName(int catalogueNumber);

  void start() override;

  void next();
  void previous();
  void play();
  void backToMenu();
  void rate();
  void watchVideoAd();

 private:
  void showDisplayModel();
  void showName();

  const std::string templatePrefix = "playerfree";
};
