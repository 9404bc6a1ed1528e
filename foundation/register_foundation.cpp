#include "foundation/register_foundation.hpp"

#include "foundation/delete_all_data.hpp"
#include "foundation/music_holder.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_bank.hpp"
#include "foundation/ui_compatibility.hpp"
#include "platform/runtime/notice_texts.hpp"

void registerFoundationComponents(engine::ComponentRegistry& registry) {
  ProcessStatics::registerForInspection();
  // The player is told in the game's own language that the old file was kept rather than thrown
  // away, and whether the progress starts afresh (found at start) or was saved anew (while playing).
  engine::NoticeTexts& notices = engine::NoticeTexts::global();
  notices.damagedAtStart = "存档文件已损坏，已另存备份并重新开始";
  notices.damagedWhilePlaying = "存档文件已损坏，已另存备份，进度已存入新文件";
  notices.advertsUnavailable = "这里无法观看广告";
  notices.cannotSave = "进度暂时无法保存（磁盘可能已满）";
  notices.cannotSaveHere = "此处无法保存进度：存档只能读取";
  notices.unreadableKept = "部分存档无法读取，已另存备份";
  registry.bind<DeleteAllData, UICompatibility, SoundBank, MusicHolder>();
}
