// A button's click is heard whole when the button leaves the scene: the sound bank's clips played once
// play on over the next scene to their end, while the old scene's looping engine sound stops with it
// and the music, carried across scenes, goes on. Watched on the headless game's audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/garage.hpp"
#include "platform/audio/null/null_audio_device.hpp"
#include "targets/driver_head.hpp"
#include "tests/support/game_harness.hpp"

namespace {

engine::NullAudioDevice& device(GameHarness& h) {
  auto* null = dynamic_cast<engine::NullAudioDevice*>(&h.runtime().audio());
  EXPECT_NE(null, nullptr) << "a headless game plays on the null device";
  return *null;
}

// The clips sounding now, sorted, a loop marked as such.
std::vector<std::string> playing(GameHarness& h) {
  std::vector<std::string> names;
  for (const auto& clip : device(h).playingClips()) names.push_back(clip.clip + (clip.loop ? " (loop)" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

using Strings = std::vector<std::string>;

TEST(ClickAcrossLoad, TheMenusModeButtonIsHeardToItsEndOverTheShop) {
  GameHarness h;
  h.run("load menu\nframes 1\nclick MenuUI/btnPlay\nframes 4");
  h.clearEvents();
  h.run("click MenuUI/PanelGameMode/Card/btnKillerMode");
  ASSERT_EQ(h.value("print state")["scene"], "carshop");
  EXPECT_EQ(h.sounds(), Strings{"play SoundControler button"}) << "the click was not stopped by the load";
  EXPECT_EQ(playing(h), (Strings{"button", "music (loop)"}));
  const double left = device(h).secondsLeft("button");
  EXPECT_GT(left, 0.0);
  EXPECT_LT(left, 0.06);
  // The driver's answer says the same.
  EXPECT_EQ(h.value("print sounds"), nlohmann::json::parse(R"([{"clip": "music", "loop": true},
                                                               {"clip": "button", "loop": false}])"));
  h.run("frames 2");  // 50 ms after the click of 60 ms
  EXPECT_GT(device(h).secondsLeft("button"), 0.0);
  h.run("frames 1");
  EXPECT_EQ(playing(h), Strings{"music (loop)"}) << "the click ends at its length";
}

TEST(ClickAcrossLoad, ALevelsMenuButtonIsHeardWhileTheEngineSoundStopsWithTheLevel) {
  ProcessStatics::survivalVehicle = 0;
  ProcessStatics::driverDied = false;
  GameHarness h;
  h.run("load menu\nframes 1\nload lv1\nframes 1\nkey down left\nframes 30\nclick HUD/btnPause\nframes 4");
  ASSERT_EQ(playing(h), (Strings{"engine (loop)", "music (loop)"})) << "the gas is held";
  h.clearEvents();
  h.run("click Canvas/PanePause/panelimg/btnHome");
  ASSERT_EQ(h.value("print state")["scene"], "menu");
  EXPECT_EQ(h.sounds(), (Strings{"oneshot SoundControler/adSource button", "stop SoundControler/SoundGas"}));
  EXPECT_EQ(playing(h), (Strings{"button", "music (loop)"}));
  h.run("frames 4");
  EXPECT_EQ(playing(h), Strings{"music (loop)"});
}

// With the sound switched off the menu's click is held silent by the pause; the load drops it, so
// switching the sound on later does not play the clicks of every scene passed through.
TEST(ClickAcrossLoad, AClickHeldByTheSoundSwitchIsNotCarriedOver) {
  GameHarness h;
  h.run("pref set-int 音乐 1\nload menu\nframes 1\nclick MenuUI/btnPlay\nframes 4");
  ASSERT_TRUE(h.runtime().audio().paused());
  h.run("click MenuUI/PanelGameMode/Card/btnKillerMode");
  ASSERT_EQ(h.value("print state")["scene"], "carshop");
  EXPECT_EQ(playing(h), Strings{"music (loop)"});
}

}  // namespace
