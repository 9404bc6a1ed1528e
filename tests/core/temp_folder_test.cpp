// Scratch folders: each one new, named after its label, and gone with everything in it afterwards.
#include "platform/core/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

using engine::TempFolder;
namespace fs = std::filesystem;

namespace {
// Gives the tests a folder or ends the run: the error is recorded first, then the process aborts,
// since without a folder there is nothing to return.
TempFolder make(std::string_view label, const fs::path& parent = {}) {
  auto made = TempFolder::make(label, parent);
  if (!made) {
    ADD_FAILURE() << made.error();
    std::abort();
  }
  return std::move(made).value();
}
}  // namespace

TEST(TempFolder, EveryOneIsNewAndNamedAfterItsSafeLabel) {
  // Declared first and so destroyed last, after the folders made inside it.
  const TempFolder parent = make("parent");
  const TempFolder a = make("run/one two", parent.path());
  const TempFolder b = make("run/one two", parent.path());
  EXPECT_NE(a.path(), b.path());
  for (const TempFolder* f : {&a, &b}) {
    EXPECT_TRUE(fs::is_directory(f->path()));
    EXPECT_EQ(f->path().parent_path(), parent.path());
    // rfind with position 0 matches only at the start, so this is a prefix test: the slash and the
    // space of "run/one two" each become an underscore, and what follows the last dash tells the
    // two folders apart.
    EXPECT_EQ(f->path().filename().string().rfind("stickdrive-run_one_two-", 0), 0u) << f->path();
  }
}

TEST(TempFolder, GoesWithEverythingInItAlsoWhatWasMadeReadOnly) {
  const TempFolder parent = make("parent");
  fs::path gone;
  {
    const TempFolder folder = make("locked", parent.path());
    gone = folder.path();
    fs::create_directories(folder / "deep" / "er");
    std::ofstream(folder / "deep" / "er" / "file") << "x";
    // Innermost first: once "deep" has no permissions, an ordinary user can no longer reach "er"
    // through it.
    fs::permissions(folder / "deep" / "er", fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(folder / "deep", fs::perms::none, fs::perm_options::replace);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  }
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::is_empty(parent.path()));
}

TEST(TempFolder, AMovedFolderGoesWithItsNewOwnerOnly) {
  const TempFolder parent = make("parent");
  std::optional<TempFolder> kept;
  fs::path path;
  {
    TempFolder first = make("moved", parent.path());
    path = first.path();
    // The moved-from `first` is destroyed at the end of this block, and its destructor must leave
    // the directory alone.
    kept.emplace(std::move(first));
  }
  EXPECT_TRUE(fs::is_directory(path));
  kept.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST(TempFolder, APlaceThatCannotHoldOneIsAClearError) {
  const TempFolder parent = make("parent");
  std::ofstream(parent / "file") << "x";
  // Two ways to fail: a parent that does not exist, and one that is a regular file.
  for (const fs::path& where : {parent / "missing", parent / "file"}) {
    auto made = TempFolder::make("x", where);
    ASSERT_FALSE(made) << where;
    EXPECT_NE(made.error().find("cannot make a scratch folder in " + where.string()), std::string::npos)
        << made.error();
  }
}
