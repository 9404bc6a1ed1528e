#include "foundation/register_foundation.hpp"

#include "foundation/delete_all_data.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_controler.hpp"
#include "foundation/sound_manager.hpp"
#include "foundation/ui_compatibility.hpp"
#include "platform/runtime/notice_texts.hpp"

void registerFoundationComponents(engine::ComponentRegistry& registry) {
  ProcessStatics::registerForInspection();
  // The player is told in the game's own language that the old file was kept rather than thrown
  // away, and whether the progress starts afresh (found at start) or was saved anew (while playing).
  engine::NoticeTexts& notices = engine::NoticeTexts::global();
  notices.damagedAtStart = "存档文件已损坏，已另存备份并重新开始";
  notices.damagedWhilePlaying = "存档文件已损坏，已另存备份，进度已存入新文件";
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
