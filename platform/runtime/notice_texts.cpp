/*
 * Keeps one set of texts for the process, built on first use and handed out by reference for
 * changing.
 */
#include "platform/runtime/notice_texts.hpp"

namespace engine {

NoticeTexts& NoticeTexts::global() {
  static NoticeTexts texts;
  return texts;
}

}  // namespace engine
