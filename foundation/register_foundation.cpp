#include "foundation/register_foundation.hpp"

#include "foundation/delete_all_data.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_controler.hpp"
#include "foundation/sound_manager.hpp"
#include "foundation/ui_compatibility.hpp"

void registerFoundationComponents(engine::ComponentRegistry& registry) {
  ProcessStatics::registerForInspection();
  registry.add<DeleteAllData>("DeleteAllData").field("isDeleteData", &DeleteAllData::isDeleteData);
  registry.add<UICompatibility>("UICompatibility")
      .method("SetCompatibilityOn", &UICompatibility::SetCompatibilityOn)
      .method("SetCompatibilityOff", &UICompatibility::SetCompatibilityOff);
  registry.add<SoundControler>("SoundControler")
      .field("adSource", &SoundControler::adSource)
      .field("SoundGas", &SoundControler::SoundGas)
      .field("clipStone", &SoundControler::clipStone)
      .field("clipBox", &SoundControler::clipBox)
      .field("clipCarHit", &SoundControler::clipCarHit)
      .field("clipBulk", &SoundControler::clipBulk)
      .field("clipContainer", &SoundControler::clipContainer)
      .field("clipWin", &SoundControler::clipWin)
      .field("clipButton", &SoundControler::clipButton)
      .field("clipDieEnermies", &SoundControler::clipDieEnermies)
      .field("clipFire", &SoundControler::clipFire)
      .field("clipBomb", &SoundControler::clipBomb)
      .field("clipCoin", &SoundControler::clipCoin);
  registry.add<SoundManager>("SoundManager").field("adMusic", &SoundManager::adMusic);
}
