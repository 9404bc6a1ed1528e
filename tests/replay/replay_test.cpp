// A table of runs, each recorded in one game and re-simulated in a fresh one: every run must end in
// exactly the state it was recorded in (bodies, store, labels). Then the files themselves: a replay of
// another version is refused, a damaged or foreign file is an error that says so.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/player_prefs.hpp"
#include "menus/coin_packs.hpp"
#include "platform/core/statics.hpp"
#include "platform/replay/byte_codec.hpp"
#include "platform/replay/replay_library.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/replay/replay_support.hpp"
#include "tests/support/scratch_folder.hpp"

using namespace replaytest;
namespace fs = std::filesystem;

namespace {

// A window point where a pointer presses the object at `path` (found by asking the UI what each point
// would press).
std::optional<engine::Vec2> pointOver(GameHarness& h, const std::string& path) {
  // Both lookups have to succeed. Without a UI system or an object at the path, the caller gets an
  // empty optional and can fail with its own message.
  auto* ui = h.engine().system<engine::UiSystem>();
  engine::GameObject* target = h.engine().findByPath(path);
  if (!ui || !target) return std::nullopt;
  // Tries points 20 pixels apart, starting 10 in from the edge: 64 across by 36 down on a 1280 by
  // 720 window, row by row from y = 10. The first hit is returned, which lies near an edge of the
  // object and not at its middle. An object narrower or lower than 20 pixels can fall between the
  // points and count as not found.
  for (float y = 10; y < 720; y += 20)
    for (float x = 10; x < 1280; x += 20)
      if (ui->objectAt(h.engine(), {x, y}) == target) return engine::Vec2{x, y};
  return std::nullopt;
}

// Runs one frame after the push, so the game has taken in this phase before the caller sends the
// next.
void pointer(GameHarness& h, engine::PointerEvent::Phase phase, engine::Vec2 at) {
  // Down and Up both carry pointer id 0, which makes them one finger.
  h.engine().input().push(engine::PointerEvent{0, phase, at});
  h.run("frames 1");
}

// One row of the table. `play` has to return while its run is still going: untilRecorded takes the
// last recorded run at the moment it is called as its baseline, so a run saved earlier would go
// unnoticed and the wait would time out.
struct RunCase {
  const char* name;
  std::function<void(GameHarness&)> play;  // from a fresh game to the run's end
  const char* outcome;                     // "win" or "fail"
};

// Chooses the vehicle in the store and in the static, both before the load, then leaves the
// autopilot driving. It returns as soon as the level is loaded; waiting for the end of the run is
// up to the caller.
void levelWithAutopilot(GameHarness& h, const char* level, int vehicle) {
  h.run("frames 1");
  h.run(std::string("pref set-int saveplayer ") + std::to_string(vehicle));
  engine::Statics::write("ShopFreeControler.sendIdPlayer", vehicle);
  h.run(std::string("load ") + level);
  useAutopilot(h, true);
}

const RunCase kRuns[] = {
    {"lv1 with the first vehicle", [](GameHarness& h) { levelWithAutopilot(h, "lv1", 0); }, "win"},
    {"lv9 with vehicle 3", [](GameHarness& h) { levelWithAutopilot(h, "lv9", 3); }, "win"},
    {"lv17 with vehicle 5, paused and resumed on the way",
     [](GameHarness& h) {
       levelWithAutopilot(h, "lv17", 5);
       // The two seconds waited while paused pass with the time scale at 0, so the recorded run
       // contains frames in which the level stood still.
       h.run("wait 3\nclick HUD/btnPause\nwait 2");
       EXPECT_EQ(h.engine().timeScale(), 0) << "paused";
       h.run("click Canvas/PanePause/panelimg/btnPlay");
     },
     "win"},
    {"a level reached through the menu and the garage, with a coin pack granted by the host on the way",
     [](GameHarness& h) {
       h.run("load menu\nframes 2");
       // A failed ASSERT leaves this lambda alone, not the test that called it. The test looks at
       // HasFatalFailure afterwards for that reason.
       ASSERT_TRUE(CoinPacks::instance()) << "the menu brings the coin-pack manager";
       // The request is made before the run starts and the host's answer comes during it, so the
       // replay has to bring back the pending request as well as the message.
       CoinPacks::instance()->requestPack(2);  // the player opened a coin pack's advert earlier
       h.run("click MenuUI/btnPlay\nclick MenuUI/PanelGameMode/Card/btnSurvivalRacingGame\nframes 2");
       h.run("click GarageUI/ButtonNeck\nclick GarageUI/btnPlay\nframes 2");
       useAutopilot(h, true);
       // The host's message arrives four seconds into the drive and changes the store, so a replay
       // that dropped it would end with other coins.
       h.run("wait 4\nhost RewardGetCoin2");
       EXPECT_EQ(h.value("print pref-int 硬币").get<int>(), 25000) << "the grant paid during the run";
     },
     "win"},
    {"lv2 driven by a finger on the on-screen gas, without the autopilot",
     [](GameHarness& h) {
       h.run("frames 1\nload lv2\nframes 2");
       // The level has to be loaded first: the point is found by asking the live UI, and the gas
       // control belongs to the level's HUD.
       auto gas = pointOver(h, "HUD/gas");
       ASSERT_TRUE(gas) << "the gas control can be pressed";
       pointer(h, engine::PointerEvent::Phase::Down, *gas);
       h.run("wait 4");
       // The finger drives the first four seconds. It is lifted before the autopilot takes over
       // and brings the run to its end.
       pointer(h, engine::PointerEvent::Phase::Up, *gas);
       useAutopilot(h, true);
     },
     "win"},
    {"lv20 with the gas held from before the start, and a jab of the brake that tips the driver over",
     [](GameHarness& h) {
       // The key goes down before the level is loaded and no press follows at the start, so the
       // recording has to note what was already held, not just the changes.
       h.run("frames 1\nkey down left\nframes 1");  // held before the run begins
       engine::Statics::write("ShopFreeControler.sendIdPlayer", 2);
       // Gas for 1.2 s, brake alone for 0.4 s, then gas again. The last press is never released,
       // so the run also ends with a key held.
       h.run("load lv20\nwait 1.2\nkey up left\nkey down right\nwait 0.4\nkey up right\nkey down left");
     },
     "fail"},
    {"lv4 on a gamepad: A held from the garage's play, the trigger, a pause on Start and B to resume",
     [](GameHarness& h) {
       h.run("load seleclvehice\nframes 2\npad down a\nframes 2");  // A presses play and stays held
       // A is let go only after a second, and the trigger stays down through the pause, so held
       // pad buttons are carried across both the scene change and the frozen time.
       h.run("wait 1\npad up a\npad down rt\nwait 1\npad down start\nframes 1\npad up start\nwait 1");
       EXPECT_EQ(h.engine().timeScale(), 0) << "paused";
       // B closes the pause and is released a frame later. The trigger goes up before the
       // autopilot is switched on, so no pad button is left held.
       h.run("pad down b\nframes 1\npad up b\nframes 1\npad up rt");
       useAutopilot(h, true);
     },
     "win"},
};

// Empty on purpose: the table's rows carry everything that differs, and each test builds its own
// game.
class RecordedRuns : public ::testing::TestWithParam<RunCase> {};

// Records a row's run, reads it back from its file and plays that copy in a new game with another
// seed and data folder. Whatever the replay fails to carry over from the first game can show up as
// a different end state.
TEST_P(RecordedRuns, ReplayInAFreshGameEndsInTheRecordedState) {
  const RunCase& c = GetParam();
  auto h = recordingGame();
  c.play(*h);
  // Stops here when an ASSERT inside the row's lambda failed, as there may be no run to wait for.
  if (HasFatalFailure()) return;
  auto run = untilRecorded(*h);
  ASSERT_TRUE(run) << "the run ended within the time";
  EXPECT_EQ(run->outcome, c.outcome);
  // More than a second of play at 60 frames a second. This and the counts below guard against a
  // match between two nearly empty states.
  EXPECT_GT(run->frames, 60u);
  EXPECT_GE(run->endHash.bodyCount, 5u) << "the level's bodies are hashed";
  EXPECT_GT(run->endHash.keyCount, 3u) << "the store's keys are hashed";
  EXPECT_GT(run->endHash.labelCount, 10u) << "the labels are hashed";
  EXPECT_FALSE(run->inputs.empty());
  EXPECT_TRUE(fs::exists(h->dataDir() / "replays" / run->fileName)) << run->fileName;

  // Through the file, as a player's replay would go; the recording game ends first (the game's
  // process-wide singletons are one per process).
  auto fromFile = engine::replay::readReplay(h->dataDir() / "replays" / run->fileName, kVersion);
  ASSERT_TRUE(fromFile.ok()) << fromFile.error();
  // Taken while the recorded run is still at hand, since both it and its game are let go before
  // the replay starts.
  const std::uint64_t recorded = run->endHash.combined();
  run.reset();
  h.reset();
  const auto result = playInFreshGame(*fromFile);
  EXPECT_TRUE(result.matched) << result.summary();
  // A second check beside `matched`: the replayed state is compared with the hash kept from
  // memory, not with the one that went through the file.
  EXPECT_EQ(result.actual.combined(), recorded);
}

// Test names may hold only letters, digits and underscores, so other characters become
// underscores, and the name is cut at 24 characters. "lv1 with the first vehicle" at index 0 gives
// "0_lv1_with_the_first_veh". The leading index keeps names apart that are equal after the cut.
INSTANTIATE_TEST_SUITE_P(Table, RecordedRuns, ::testing::ValuesIn(kRuns), [](const auto& param) {
  std::string n = std::to_string(param.index) + "_";
  for (const char* p = param.param.name; *p && n.size() < 24; ++p)
    n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

TEST(Replays, ADifferentRunDoesNotMatchTheRecordedState) {
  auto h = recordingGame();
  levelWithAutopilot(*h, "lv1", 0);
  auto run = untilRecorded(*h);
  ASSERT_TRUE(run);
  // A full copy, because the recorded run is shared and const.
  engine::replay::Replay changed = *run;
  // The player let go of everything a third of the way: the replay must see another ending.
  std::erase_if(changed.inputs, [&](const auto& in) { return in.frame > run->frames / 3; });
  // Without this release, a gas press among the remaining inputs would stay held to the end. It
  // also keeps the inputs in frame order: for a run of 900 frames, those up to 300 stay and the
  // release comes in 301.
  changed.inputs.push_back({run->frames / 3 + 1, engine::ControlEvent{"gas", false}});
  run.reset();
  h.reset();
  const auto result = playInFreshGame(changed);
  EXPECT_FALSE(result.matched);
  // The mismatch has to name the part that differs; a vehicle that stopped elsewhere shows up in
  // the bodies.
  EXPECT_NE(result.summary().find("bodies"), std::string::npos) << result.summary();
}

TEST(Replays, ThePlayersStoreIsNotTouchedByWatchingARunAgain) {
  auto h = recordingGame();
  levelWithAutopilot(*h, "lv1", 0);
  auto run = untilRecorded(*h);
  ASSERT_TRUE(run);
  // Set after the run has ended, so the player's store now differs from the one the run began
  // with, and the two can be told apart during the watch.
  h->run("pref set-int 硬币 4321");
  // The score with this win already counted. If the watched win were counted again, the comparison
  // at the end would fail.
  const int score = h->value("print pref-int 分数").get<int>();
  std::optional<engine::replay::PlayResult> watched;
  replaysOf(*h).onPlayed = [&](const auto& r) { watched = r; };
  h->run("click Canvas/PanelWin/panelimg/btnReplay\nframes 30");
  EXPECT_TRUE(h->value("print active Canvas/ReplayBadgeHolder/ReplayBadge").get<bool>()) << "回放中 while watching";
  EXPECT_EQ(h->value("print text Canvas/ReplayBadgeHolder/ReplayBadge/Label").get<std::string>(), "回放中");
  // PlayerPrefs reads the store the game code sees, while the harness's pref-int reads the
  // player's own. During a watch these are two stores, hence 0 here and 4321 there.
  EXPECT_EQ(PlayerPrefs::GetInt("硬币"), 0) << "the game watches on the store the run began with";
  EXPECT_EQ(h->value("print pref-int 硬币").get<int>(), 4321) << "while the player's own store waits";
  if (const char* dir = std::getenv("STICKDRIVE_SCREENSHOT_DIR"))
    h->run(std::string("screenshot ") + dir + "/watching.png");
  // At most 90 seconds' worth of frames, 5400, so a watch that never reports its end fails the
  // next check and does not hang the test.
  for (int i = 0; i < 60 * 90 && !watched; ++i) h->run("frames 1");
  ASSERT_TRUE(watched) << "the run was watched to its end";
  EXPECT_TRUE(watched->matched) << watched->summary();
  EXPECT_EQ(h->value("print pref-int 硬币").get<int>(), 4321);
  EXPECT_EQ(h->value("print pref-int 分数").get<int>(), score) << "watching a win scores nothing";
  EXPECT_EQ(h->value("print active Canvas/PanelWin").get<bool>(), true) << "the watch ends on the win panel";
  // Compares the shared pointers, not the contents: a newly saved run would be another object even
  // if it were identical.
  EXPECT_EQ(replaysOf(*h).lastRecorded(), run) << "watching records nothing";
  // The badge is checked a frame after the result was reported, not in the same frame.
  h->run("frames 1");
  EXPECT_FALSE(h->value("print active Canvas/ReplayBadgeHolder/ReplayBadge").get<bool>());
}

// Gas held through the flag, let go on the win panel, the run watched again to its end (the replayed
// hands hold the gas at the end), then the next level: it starts from what the player holds, which is
// nothing, so the vehicle stands and the pedal is up.
TEST(Replays, NothingTheReplayHeldIsStillHeldAfterWatchingIt) {
  auto h = recordingGame();
  h->run("frames 1\npref set-int saveplayer 0");
  engine::Statics::write("ShopFreeControler.sendIdPlayer", 0);
  // No release follows, so the key is still down when the flag is reached and the replay ends with
  // the gas held.
  h->run("load lv1\nkey down left");
  auto run = untilRecorded(*h);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->outcome, "win");
  // The player lets go a second after the run was saved. From here on, a held Left key can come
  // only from the replay.
  h->run("frames 60\nkey up left\nframes 1");
  std::optional<engine::replay::PlayResult> watched;
  replaysOf(*h).onPlayed = [&](const auto& r) { watched = r; };
  h->run("click Canvas/PanelWin/panelimg/btnReplay");
  for (int i = 0; i < 60 * 90 && !watched; ++i) h->run("frames 1");
  ASSERT_TRUE(watched);
  EXPECT_FALSE(h->engine().input().keyHeld(engine::Key::Left)) << "the replay's gas ends with the watch";

  h->run("click Canvas/PanelWin/panelimg/btnNext\nframes 2");
  // rfind with position 0 tests for a prefix: the next scene's name has to begin with "lv".
  ASSERT_EQ(h->scene().rfind("lv", 0), 0u);
  engine::GameObject* vehicle = h->engine().findByPath("player0");
  ASSERT_NE(vehicle, nullptr);
  const float startX = vehicle->position().x;
  // Two seconds without any input. Gas left over from the replay would carry the vehicle well past
  // the half unit allowed below.
  h->run("frames 120");
  EXPECT_FALSE(h->engine().input().keyHeld(engine::Key::Left));
  EXPECT_LT(std::abs(vehicle->position().x - startX), 0.5f) << "the next run does not drive off by itself";
}

// The watcher's bar: ×2 runs two of the run's frames a frame, pause holds it (the bar still answers),
// ×4 by pointer, and Escape skips to the end: the watch ends on the win panel it began from, the
// player's store as it was, and its result unchecked.
TEST(Replays, AWatchedRunPlaysFasterPausesAndSkipsToWhereWatchingBegan) {
  auto h = recordingGame();
  levelWithAutopilot(*h, "lv1", 0);
  auto run = untilRecorded(*h);
  ASSERT_TRUE(run);
  useAutopilot(*h, false);
  h->run("pref set-int 硬币 4321\nframes 1");
  std::optional<engine::replay::PlayResult> watched;
  auto& rs = replaysOf(*h);
  rs.onPlayed = [&](const auto& r) { watched = r; };
  h->run("click Canvas/PanelWin/panelimg/btnReplay\nframes 5");
  ASSERT_TRUE(rs.watching());
  EXPECT_TRUE(rs.watchControls().shown());

  // Tells how many frames of the replayed run go by while the commands are carried out. With
  // "frames 10" it gives 10 at normal speed, 20 at ×2, 40 at ×4 and 0 when paused.
  auto framesOver = [&](const std::string& commands) {
    const auto before = rs.runFrame();
    h->run(commands);
    return rs.runFrame() - before;
  };
  EXPECT_EQ(framesOver("frames 10"), 10u);
  // Right raises the speed by one step, here from 1 to 2. Press and release get frames of their
  // own before the counting starts, so the change of speed falls outside the measured ten.
  h->run("key down right\nframes 1\nkey up right\nframes 1");
  EXPECT_EQ(rs.watchSpeed(), 2);
  EXPECT_EQ(framesOver("frames 10"), 20u);
  h->run("key down space\nframes 1\nkey up space\nframes 1");
  EXPECT_TRUE(rs.watchPaused());
  EXPECT_EQ(framesOver("frames 30"), 0u) << "paused";
  // The layout is worked out for the window's size, 1280 by 720, so the button's centre is a
  // window point that a pointer can press. Button 3 is ×4.
  const auto bar = engine::replay::WatchControls::layout({1280, 720});
  const engine::Vec2 x4 = bar.buttons[3].center();
  // Down and Up are queued together and handled in a single frame, so a quick tap has to count as
  // a press.
  h->engine().input().push(engine::PointerEvent{0, engine::PointerEvent::Phase::Down, x4});
  h->engine().input().push(engine::PointerEvent{0, engine::PointerEvent::Phase::Up, x4});
  h->run("frames 1");
  // Choosing a speed also ends the pause.
  EXPECT_FALSE(rs.watchPaused());
  EXPECT_EQ(rs.watchSpeed(), 4);
  EXPECT_EQ(framesOver("frames 10"), 40u);
  if (const char* dir = std::getenv("STICKDRIVE_SCREENSHOT_DIR"))
    h->run(std::string("screenshot ") + dir + "/watch-controls.png");

  h->run("key down escape\nframes 1\nkey up escape");
  // A skip may take a few frames to wind up. Thirty are allowed, far fewer than playing out the
  // rest of the run would need.
  for (int i = 0; i < 30 && !watched; ++i) h->run("frames 1");
  ASSERT_TRUE(watched) << "a skip ends the watch within a few frames";
  EXPECT_TRUE(watched->skipped);
  EXPECT_NE(watched->summary().find("not checked"), std::string::npos);
  EXPECT_FALSE(rs.watching());
  EXPECT_FALSE(rs.watchControls().shown());
  EXPECT_TRUE(h->active("Canvas/PanelWin")) << "ends where watching began";
  EXPECT_EQ(h->value("print pref-int 硬币").get<int>(), 4321);
  // The run's frame counter stands still once the watch is over, though the game itself goes on.
  EXPECT_EQ(framesOver("frames 10"), 0u) << "the game runs one frame a frame again, out of any run";
  // The same key that skipped the watch now belongs to the game again, and its release has to get
  // through, or Escape would count as held from then on.
  h->run("key down escape\nframes 1\nkey up escape\nframes 1");
  EXPECT_FALSE(h->engine().input().keyHeld(engine::Key::Escape));
}

// A run whose player waited three seconds before touching the gas: watching it, that idle start goes
// by eight frames a frame up to half a second before the first press (the bar says so), then the run
// plays at the chosen speed; a pause holds the idle start too, and the watch still ends in the run's
// recorded state.
TEST(Replays, AWatchedRunsIdleStartGoesByQuickly) {
  auto h = recordingGame();
  // 180 frames with no input and the autopilot still off make up the three idle seconds.
  h->run("frames 1\nload lv1\nframes 180");
  useAutopilot(*h, true);
  auto run = untilRecorded(*h);
  ASSERT_TRUE(run);
  useAutopilot(*h, false);
  ASSERT_FALSE(run->inputs.empty());
  // The inputs are in frame order, so the first one marks the end of the idle start.
  const std::uint32_t firstPress = run->inputs.front().frame;
  ASSERT_GT(firstPress, 170u);
  std::optional<engine::replay::PlayResult> watched;
  auto& rs = replaysOf(*h);
  rs.onPlayed = [&](const auto& r) { watched = r; };
  h->run("click Canvas/PanelWin/panelimg/btnReplay\nframes 2");
  ASSERT_TRUE(rs.watching());
  auto framesOver = [&](const std::string& commands) {
    const auto before = rs.runFrame();
    h->run(commands);
    return rs.runFrame() - before;
  };
  EXPECT_TRUE(rs.watchForwardingIdle());
  // Five frames at eight each. Some 140 idle frames lie before the last half second, and the seven
  // frames since the click use up 56 of them at most, so the fast part cannot end within this
  // count.
  EXPECT_EQ(framesOver("frames 5"), 40u);
  h->run("key down space\nframes 1\nkey up space\nframes 1");
  EXPECT_EQ(framesOver("frames 10"), 0u) << "paused in the idle start";
  h->run("key down space\nframes 1\nkey up space");
  while (rs.watchForwardingIdle()) h->run("frames 1");
  // The fast part has to stop on this very frame, even when the distance is no multiple of eight.
  // With the first press in frame 181 and a lead of 30 that is frame 151, so the last step must be
  // cut short and not run past it.
  EXPECT_EQ(rs.runFrame(), firstPress - engine::replay::ReplaySystem::kIdleLeadFrames);
  EXPECT_EQ(framesOver("frames 10"), 10u) << "the run itself at its own pace";
  for (int i = 0; i < 4000 && !watched; ++i) h->run("frames 1");
  ASSERT_TRUE(watched);
  EXPECT_TRUE(watched->matched) << watched->summary();
}

// The bar's "跳过" button, pressed with the pointer, ends the watch where it began, unchecked.
TEST(Replays, TheSkipButtonOfTheWatchersBarEndsTheWatch) {
  auto h = recordingGame();
  levelWithAutopilot(*h, "lv1", 0);
  ASSERT_TRUE(untilRecorded(*h));
  useAutopilot(*h, false);
  std::optional<engine::replay::PlayResult> watched;
  auto& rs = replaysOf(*h);
  rs.onPlayed = [&](const auto& r) { watched = r; };
  h->run("click Canvas/PanelWin/panelimg/btnReplay\nframes 5");
  ASSERT_TRUE(rs.watching());
  EXPECT_EQ(engine::replay::WatchControlTexts::global().skip, "跳过");
  // Button 4 of the same layout is the skip button, to the right of the index used for ×4 in the
  // array.
  const engine::Vec2 skip = engine::replay::WatchControls::layout({1280, 720}).buttons[4].center();
  h->engine().input().push(engine::PointerEvent{0, engine::PointerEvent::Phase::Down, skip});
  h->engine().input().push(engine::PointerEvent{0, engine::PointerEvent::Phase::Up, skip});
  for (int i = 0; i < 30 && !watched; ++i) h->run("frames 1");
  ASSERT_TRUE(watched) << "the skip ends the watch within a few frames";
  EXPECT_TRUE(watched->skipped);
  EXPECT_TRUE(h->active("Canvas/PanelWin"));
}

// ---------------------------------------------------------------- the files

engine::replay::Replay smallReplay() {
  // Fills the fields with values that are easy to tell apart, so that one dropped or swapped by
  // the codec shows up. Several tests below share it, and some look up its entries by position.
  engine::replay::Replay r;
  r.gameVersion = kVersion;
  r.scene = "lv3";
  // Wider than 32 bits, so a seed cut short on its way through the file would be noticed.
  r.seed = 0xfeedbeefcafe;
  r.today = "2026-12-24";
  r.context = {{"vehicle", "Player/player2"}};
  // One value of each kind used here: whole number, float and text. 0.25 is exact in binary, so
  // comparing for equality is sound.
  r.prefs = {{"分数", 12}, {"f", 0.25f}, {"s", std::string("文字")}};
  r.statics = {{"ShopFreeControler.sendIdPlayer", "2"}};
  r.keptTexts = {{"Canvas/PanelWin/panelimg/lbScore", "12"}};
  r.rewardKeys = {"RewardGetCoin1"};
  r.keptRoots = {"Canvas", "Services"};
  r.held.keys = {engine::Key::Left};
  r.held.controls = {"gas"};
  r.held.pointers = {{3, {10, 20}, false}};
  r.held.pads = {engine::PadButton::RightTrigger};
  // The checks of the round trip pick events by index, so a new one belongs at the end. Several
  // share a frame, and their order within it has to survive too.
  r.inputs = {{1, engine::KeyEvent{engine::Key::Right, true}},
              {1, engine::ControlEvent{"brake", false}},
              {5, engine::PointerEvent{7, engine::PointerEvent::Phase::Move, {1.5f, -2}}},
              {9, engine::HostMessage{"RewardGetCoin1"}},
              {300, engine::ClickEvent{"HUD/btnPause"}},
              {301, engine::PadEvent{engine::PadButton::Start, true}},
              {301, engine::KeyEvent{engine::Key::Minus, false}},
              {301, engine::WheelEvent{-2, {640, 360.5f}}},
              {301, engine::TextEvent{"路"}}};
  r.screens = {{1, {1280, 720}}, {40, {800, 600}}};
  r.poses.interval = 150;  // two samples, at frames 1 and 151, cover the 301 frames
  r.poses.parts = {"", "backWheel"};
  // Two samples of two parts, stored sample by sample: the first pair holds both parts at frame 1,
  // the second pair at frame 151. The rotations lie around 180 so that blending across the wrap is
  // tested.
  r.poses.poses = {{1, 2, 3}, {4, 5, 179}, {1.5f, 2.5f, -179}, {4, 5, 181}};
  r.frames = 301;
  r.outcome = "win";
  r.gameSeconds = 4.25;
  r.endHash = {1, 2, 3, 40, 5, 60};
  return r;
}

TEST(ReplayFiles, EverythingComesBackAsItWasWritten) {
  const auto bytes = engine::replay::encodeReplay(smallReplay());
  auto back = engine::replay::decodeReplay(bytes);
  ASSERT_TRUE(back.ok()) << back.error();
  const auto& r = *back;
  const auto original = smallReplay();
  EXPECT_EQ(r.scene, "lv3");
  EXPECT_EQ(r.seed, original.seed);
  EXPECT_EQ(r.context, original.context);
  EXPECT_EQ(r.prefs, original.prefs);
  EXPECT_EQ(r.statics, original.statics);
  EXPECT_EQ(r.keptTexts, original.keptTexts);
  EXPECT_EQ(r.rewardKeys, original.rewardKeys);
  EXPECT_EQ(r.keptRoots, original.keptRoots);
  EXPECT_EQ(r.held.keys, original.held.keys);
  EXPECT_EQ(r.held.controls, original.held.controls);
  EXPECT_EQ(r.held.pads, original.held.pads);
  ASSERT_EQ(r.inputs.size(), original.inputs.size());
  for (std::size_t i = 0; i < r.inputs.size(); ++i) {
    EXPECT_EQ(r.inputs[i].frame, original.inputs[i].frame);
    // index() tells only which kind of event came back. The checks after the loop look inside a
    // chosen few.
    EXPECT_EQ(r.inputs[i].event.index(), original.inputs[i].event.index());
  }
  EXPECT_EQ(std::get<engine::PointerEvent>(r.inputs[2].event).position.y, -2);
  EXPECT_EQ(std::get<engine::ClickEvent>(r.inputs[4].event).path, "HUD/btnPause");
  EXPECT_EQ(std::get<engine::PadEvent>(r.inputs[5].event).button, engine::PadButton::Start);
  EXPECT_EQ(std::get<engine::KeyEvent>(r.inputs[6].event).key, engine::Key::Minus);
  EXPECT_EQ(std::get<engine::WheelEvent>(r.inputs[7].event).steps, -2);
  EXPECT_EQ(std::get<engine::WheelEvent>(r.inputs[7].event).position.y, 360.5f);
  EXPECT_EQ(std::get<engine::TextEvent>(r.inputs[8].event).text, "路");
  EXPECT_EQ(r.screens.size(), 2u);
  EXPECT_EQ(r.poses.parts, original.poses.parts);
  // Frame 76 is 75 frames into an interval of 150, so the blend is one half.
  EXPECT_FLOAT_EQ(r.poses.at(1, 76).rotation, 180) << "halfway between 179 and 181";
  // From 3 to -179 the short way is up by 178 degrees, not down by 182; half of it gives 3 + 89 =
  // 92.
  EXPECT_FLOAT_EQ(r.poses.at(0, 76).rotation, 3 + (-179 - 3 + 360) * 0.5f) << "halfway from 3 to -179, the short way";
  EXPECT_FLOAT_EQ(r.poses.at(0, 1000).x, 1.5f) << "past the end it stays at the last pose";
  EXPECT_EQ(r.frames, 301u);
  EXPECT_EQ(r.endHash, original.endHash);
  EXPECT_EQ(r.endHash.labelCount, 60u);
}

// A replay that reached its recorded state but ended elsewhere, or not at all, says that, not
// "X instead of X ( differ)".
TEST(ReplayResults, SayTruthfullyWhatDiffered) {
  engine::replay::PlayResult same;
  same.expected = same.actual = {1, 2, 3, 4, 5, 6};
  // endedAt keeps its default here, which stands for a game that never ended the run. The large
  // number also shows that frames are printed with all their digits.
  same.frames = 1000000;
  const std::string neverEnded = same.summary();
  EXPECT_NE(neverEnded.find("reached its recorded state " + same.actual.hex()), std::string::npos) << neverEnded;
  EXPECT_NE(neverEnded.find("the game did not end the replayed run, recorded as ending in frame 1000000"),
            std::string::npos)
      << neverEnded;
  EXPECT_EQ(neverEnded.find("instead of"), std::string::npos) << neverEnded;
  same.endedAt = 999;
  EXPECT_NE(same.summary().find("it ended in frame 999, recorded in frame 1000000"), std::string::npos)
      << same.summary();

  engine::replay::PlayResult other = same;
  // Only the store differs now, and the end frame is put right on the next line, so the summary
  // has to name the store and leave the frame out.
  other.actual.store = 7;
  other.endedAt = 1000000;
  EXPECT_NE(other.summary().find("(store differ)"), std::string::npos) << other.summary();
  EXPECT_EQ(other.summary().find("ended in frame"), std::string::npos) << other.summary();
}

class ReplayFileErrors : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return dir_ / name;
  }
  // Must stay above dir_: members are initialised in the order they are declared, and dir_ takes
  // its path from this one.
  ScratchFolder scratch_{"replay-files"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(ReplayFileErrors, AnotherVersionsReplayIsRefusedSayingWhy) {
  // Apart from the version the file is a good one, so the version alone can cause the refusal. The
  // message has to give both versions and the file's name.
  auto r = smallReplay();
  r.gameVersion = "0.0.9";
  const auto file = write("old.sdreplay", engine::replay::encodeReplay(r));
  auto read = engine::replay::readReplay(file, kVersion);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find("recorded by stickdrive 0.0.9"), std::string::npos) << read.error();
  EXPECT_NE(read.error().find("this is stickdrive test-1"), std::string::npos) << read.error();
  EXPECT_NE(read.error().find("old.sdreplay"), std::string::npos) << read.error();
}

TEST_F(ReplayFileErrors, DamagedAndForeignFilesAreClearErrors) {
  const auto good = engine::replay::encodeReplay(smallReplay());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  auto flipped = good;
  // A single changed bit in the middle is enough to make the check sum wrong.
  flipped[flipped.size() / 2] ^= 0x10;
  auto truncated = good;
  // The first two thirds still begin like a replay, so the answer has to be "damaged" and not "not
  // a replay".
  truncated.resize(good.size() * 2 / 3);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  auto futureFormat = good;
  // Byte 8 holds the format number. The check sum is not made right again, so the reader has to
  // look at the format before the sum, or this file would be called damaged.
  futureFormat[8] = 9;
  const Case cases[] = {
      {"flipped.sdreplay", flipped, "is damaged"},          {"truncated.sdreplay", truncated, "is damaged"},
      {"picture.png", png, "is not a stickdrive replay"},   {"empty.sdreplay", {}, "is not a stickdrive replay"},
      {"future.sdreplay", futureFormat, "replay format 9"},
  };
  for (const Case& c : cases) {
    auto read = engine::replay::readReplay(write(c.name, c.bytes), kVersion);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_NE(read.error().find(c.says), std::string::npos) << c.name << ": " << read.error();
    EXPECT_NE(read.error().find(c.name), std::string::npos) << c.name << ": " << read.error();
  }
  // One path does not exist and the other is a folder. Linux lets a folder be opened for reading
  // but not read, so a failed read has to be reported as well as a failed open.
  for (const fs::path& unreadable : {dir_ / "nothing-here.sdreplay", dir_}) {
    auto read = engine::replay::readReplay(unreadable, kVersion);
    ASSERT_FALSE(read.ok()) << unreadable;
    EXPECT_NE(read.error().find("cannot read"), std::string::npos) << read.error();
  }
}

TEST_F(ReplayFileErrors, DamageInsideAValidCheckSumIsStillAnErrorNotACrash) {
  // Every cut of a good file, with its check sum made right again: the decoder must say "damaged",
  // never read out of bounds (the sanitizer build runs this too).
  const auto good = engine::replay::encodeReplay(smallReplay());
  // Starts at 9, just after the format byte, so the header stays whole and the decoder gets as far
  // as the contents. The bound keeps each cut file, its four bytes of check sum included, shorter
  // than the good one.
  for (std::size_t cut = 9; cut + 4 < good.size(); cut += 3) {
    std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(cut));
    const std::uint32_t crc = engine::replay::crc32(bytes.data(), bytes.size());
    // Appends the sum with its lowest byte first: 0x11223344 goes in as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    auto decoded = engine::replay::decodeReplay(bytes);
    EXPECT_FALSE(decoded.ok()) << "cut at " << cut;
  }
}

TEST_F(ReplayFileErrors, TheFolderKeepsTheNewestRunsAndEveryRecordRun) {
  engine::replay::ReplayLibrary library(dir_ / "replays", 3);
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    // The name is added before the set below is built, so names[1] exists by the time i is 1.
    names.push_back(library.nextName("lv" + std::to_string(i)));
    const std::set<std::string> kept = i >= 1 ? std::set<std::string>{names[1]} : std::set<std::string>{};
    ASSERT_TRUE(library.save(names.back(), smallReplay(), kept).ok());
  }
  // The kept run comes on top of the limit of three. Run 0 goes with the fourth save, and run 2
  // goes with the sixth, while run 1 stays although it is older.
  EXPECT_EQ(library.runs(), (std::vector<std::string>{names[1], names[3], names[4], names[5]}));
  EXPECT_EQ(names[0], "run-000001-lv0.sdreplay");
  // A second library on the same folder stands in for a restart. Six runs were numbered, so the
  // next is 7, even though two of the files are gone.
  engine::replay::ReplayLibrary reopened(dir_ / "replays", 3);
  EXPECT_EQ(reopened.nextName("lv1"), "run-000007-lv1.sdreplay") << "numbers go on after a restart";
}

}  // namespace
