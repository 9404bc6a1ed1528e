#pragma once
// What the game asks of the application around it: open a web address, its package identifier, the
// store host, the clipboard, quit, and today's date as the user's locale writes it.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct CalendarDate {
  int year, month, day;
};

class Application {
 public:
  // Opening is done by the window layer (or only recorded when headless): it sets the opener.
  void openUrl(const std::string& url);
  void setUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }

  // Text the player copies to paste elsewhere (a level's share code), and the text they pasted. The
  // window layer connects the system's clipboard; without one the text stays inside the game.
  void copyText(const std::string& text) {
    if (copy_) copy_(text);
    copied_ = text;
  }
  std::string pastedText() const { return paste_ ? paste_() : copied_; }
  void setClipboard(std::function<void(const std::string&)> copy, std::function<std::string()> paste) {
    copy_ = std::move(copy);
    paste_ = std::move(paste);
  }

  void quit();
  bool quitRequested() const { return quitRequested_; }
  void setQuitListener(std::function<void()> listener) { quitListener_ = std::move(listener); }

  const std::string& packageId() const { return packageId_; }
  void setPackageId(std::string id) { packageId_ = std::move(id); }
  const std::string& storeHost() const { return storeHost_; }
  void setStoreHost(std::string host) { storeHost_ = std::move(host); }

  // The local date, or the fixed one set for tests.
  CalendarDate today() const;
  void fixToday(std::optional<CalendarDate> date) { fixedToday_ = date; }
  std::optional<CalendarDate> fixedToday() const { return fixedToday_; }
  // Today as the user's locale writes a short date (e.g. "12/23/2026" in en_US).
  std::string shortDateText() const;

 private:
  std::function<void(const std::string&)> urlOpener_;
  std::function<void()> quitListener_;
  std::function<void(const std::string&)> copy_;
  std::function<std::string()> paste_;
  std::string copied_;
  bool quitRequested_ = false;
  std::string packageId_ = "org.stickdrive.game";
  std::string storeHost_ = "play.google.com";
  std::optional<CalendarDate> fixedToday_;
};

// Parses "YYYY-MM-DD" (a real calendar date) or returns nothing.
std::optional<CalendarDate> parseIsoDate(const std::string& text);

}  // namespace engine
