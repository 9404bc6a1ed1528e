#pragma once
// The free vehicle garage of survival racing: shows one garage vehicle at a time as a display model
// with its name, pages through the catalogue with wrap-around, and starts a survival run on a random
// level with the shown vehicle. Every garage vehicle is free.
#include <string>

#include "foundation/process_statics.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Text;
}

class ShopFreeControler : public engine::Component {
 public:
  int id = 0;                 // catalogue number shown
  int isMaKID = 5;            // the highest catalogue number (scene content may change it)
  engine::ObjectRef posCar;   // where the display model stands
  engine::ObjectRef InitCar;  // the display model shown now
  engine::Ref<engine::Text> txtNamePlayer;

  // The vehicle the next survival run drives (the survival controller spawns "Player/player" + it).
  static inline int& sendIdPlayer = ProcessStatics::shopFreeSendIdPlayer;

  // The name the garage shows for a catalogue number.
  static const char* VehicleName(int catalogueNumber);

  void start() override;

  void ButtonNeck();
  void ButtonPrev();
  void btnPlay();
  void btnBackMenu();
  void ButtonRate();
  void ButtonVideoAds();

 private:
  void showDisplayModel();
  void InforPlayer();

  const std::string strNameCar = "playerfree";
};
