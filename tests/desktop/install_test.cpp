// The game installed like a desktop game: `cmake --install` into a temporary prefix puts the
// executable, the content, the icon and the menu entry there, and the installed binary finds the
// installed content (not the source tree's) and runs headless; CPack's .deb declares what it needs.
#include <gtest/gtest.h>

#include <regex>

#include "tests/desktop/desktop_process.hpp"
#include "tests/support/scratch_folder.hpp"

using namespace desktoptest;
namespace fs = std::filesystem;

namespace {

TEST(Install, TheInstalledGameFindsItsOwnContentAndRuns) {
  ScratchFolder prefix("stickdrive-prefix");
  // STICKDRIVE_BUILD_DIR is a string literal, joined to its neighbours at compile time. The
  // --prefix option overrides the configured install prefix, so nothing is written outside the
  // scratch folder.
  const auto installed = run("cmake --install " STICKDRIVE_BUILD_DIR " --prefix " + prefix.path().string());
  ASSERT_EQ(installed.status, 0) << installed.output;

  const fs::path bin = prefix.path() / "bin" / "stickdrive";
  const fs::path share = prefix.path() / "share";
  EXPECT_TRUE(fs::is_regular_file(bin));
  EXPECT_TRUE(fs::is_regular_file(share / "stickdrive" / "scenes" / "menu.json"));
  EXPECT_TRUE(fs::is_regular_file(share / "stickdrive" / "resources" / "Canvas.json"));
  const fs::path icon = share / "icons" / "hicolor" / "scalable" / "apps" / "stickdrive.svg";
  ASSERT_TRUE(fs::is_regular_file(icon));
  EXPECT_NE(readFile(icon).find("<svg"), std::string::npos);
  const std::string entry = readFile(share / "applications" / "stickdrive.desktop");
  EXPECT_NE(entry.find("[Desktop Entry]"), std::string::npos);
  // The line breaks on both sides make the whole line match, so an Exec with extra arguments would
  // fail. Categories below is left open at its end, so more categories may follow Game.
  EXPECT_NE(entry.find("\nExec=stickdrive\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=stickdrive\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nCategories=Game;"), std::string::npos) << entry;

  // The content it checks is the installed copy.
  const auto checked = run(bin.string() + " --check-content");
  EXPECT_EQ(checked.status, 0) << checked.output;
  // The folder is part of the expected text, so a check that passes on content from another place
  // still fails here. The colon before the 0 keeps a count such as 10 from matching.
  EXPECT_NE(checked.output.find("in " + (share / "stickdrive").string() + ": 0 errors"), std::string::npos)
      << checked.output;

  // And it plays from there: the installed menu, drawn into a screenshot.
  ScratchFolder data("stickdrive-installed-data");
  // The picture and the log both land in this scratch folder, away from the data of a real player.
  const fs::path shot = data.path() / "menu.png";
  const auto played = run(bin.string() + " --headless --data-dir " + data.path().string() +
                          " --frames 30 --screenshot " + shot.string());
  EXPECT_EQ(played.status, 0) << played.output;
  // file_size throws when the file is missing, which also fails the test. The lower bound rejects
  // an empty or nearly empty picture.
  EXPECT_GT(fs::file_size(shot), 10000u);
  const std::string log = readFile(data.path() / "stickdrive.log");
  EXPECT_NE(log.find("OnLevelWasLoaded: menu"), std::string::npos) << log;
  EXPECT_NE(log.find((share / "stickdrive").string()), std::string::npos)
      << "the log names where the content came from:\n"
      << log;
}

TEST(Install, TheDebianPackageHoldsTheGameAndDeclaresItsDependencies) {
  // Without dpkg-deb the package could not be read back, so the test is skipped before the packing
  // starts.
  if (!onPath("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  ScratchFolder out("stickdrive-deb");
  // cpack writes its package into the current directory, so the command changes to the scratch
  // folder first. The configuration is still taken from the build directory.
  const auto packed =
      run("cd " + out.path().string() + " && cpack -G DEB --config " STICKDRIVE_BUILD_DIR "/CPackConfig.cmake");
  ASSERT_EQ(packed.status, 0) << packed.output;
  fs::path deb;
  // The package is found by its extension, so the test does not depend on how the file is named.
  // With no match deb stays empty, and the assertion below prints what cpack said.
  for (auto& f : fs::directory_iterator(out.path()))
    if (f.path().extension() == ".deb") deb = f.path();
  ASSERT_FALSE(deb.empty()) << packed.output;
  // This asks for the Depends field alone, so a library named elsewhere in the package's control
  // data does not count.
  const std::string depends = run("dpkg-deb -f " + deb.string() + " Depends").output;
  // Each name is looked for as a substring, so version conditions and the order of the list do not
  // matter.
  for (const char* needed :
       {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0", "libbox2d2", "libsqlite3-0", "fonts-wqy-microhei"})
    EXPECT_NE(depends.find(needed), std::string::npos) << needed << " in " << depends;
  // The listing shows archive paths, which start with "./". The package installs under /usr,
  // whereas the first test used a prefix of its own.
  const std::string files = run("dpkg-deb -c " + deb.string()).output;
  for (const char* path :
       {"./usr/bin/stickdrive", "./usr/share/stickdrive/scenes/menu.json",
        "./usr/share/applications/stickdrive.desktop", "./usr/share/icons/hicolor/scalable/apps/stickdrive.svg"})
    EXPECT_NE(files.find(path), std::string::npos) << path;
}

}  // namespace
