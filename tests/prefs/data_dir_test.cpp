/*
 * Steers the default data folder through HOME and XDG_DATA_HOME and checks the path that comes
 * back. Every test puts both variables under scoped guards before calling
 * engine::defaultDataDir(), so the settings of the machine running it don't decide the result. The
 * guards are destroyed in reverse order and restore the old values. The environment belongs to the
 * whole process, so these tests must not run on parallel threads.
 */
#include "platform/prefs/data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, since the change below may invalidate getenv's pointer. An unset variable
    // leaves old_ empty, unlike one set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Not copied: the name must outlive the guard, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

struct DataDirCase {
  const char* xdgDataHome;  // nullptr: unset
  const char* expected;
};

class DefaultDataDir : public testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDir, FollowsXdgDataHomeElseHome) {
  ScopedEnv home("HOME", "/home/player");
  ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  EXPECT_EQ(engine::defaultDataDir(), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultDataDir,
                         testing::Values(DataDirCase{"/data/xdg", "/data/xdg/stickdrive"},
                                         DataDirCase{nullptr, "/home/player/.local/share/stickdrive"},
                                         DataDirCase{"", "/home/player/.local/share/stickdrive"},
                                         // The XDG rules say a relative path is to be ignored.
                                         DataDirCase{"relative/dir", "/home/player/.local/share/stickdrive"}));

TEST(DefaultDataDirWithoutHome, FallsBackToTheUserDatabase) {
  ScopedEnv home("HOME", nullptr);
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  auto dir = engine::defaultDataDir();
  EXPECT_TRUE(dir.is_absolute()) << dir;
  EXPECT_EQ(dir.filename(), "stickdrive");
}

}  // namespace
