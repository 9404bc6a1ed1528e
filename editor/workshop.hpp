#pragma once
// The editor in a running game: the player's levels in the data folder, each made into a scene that
// loads by its name like a shipped level's; the level being edited, with the view and selection the
// editor had, so that a test drive comes back to the same place; and test drives, by the player or by
// the autopilot, which then says whether and how fast it finished, with which vehicle.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "editor/level_draft.hpp"
#include "editor/my_levels.hpp"
#include "levelgen/scene_json.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/result.hpp"

namespace engine {
class ContentLibrary;
class Engine;
class Runtime;
}  // namespace engine

namespace editor {

// What the editor shows and has chosen; kept across a test drive.
struct EditorView {
  double centreX = 40, centreY = 2;  // metres, the middle of the screen
  double metresAcross = 60;          // zoom: how much road the screen shows across
  LevelItem selected;
  bool grid = true;
  bool snap = true;
};

// A test drive of the autopilot's, as it ended.
struct TrialResult {
  std::string scene;
  int vehicle = 0;
  bool finished = false;
  double seconds = 0;  // game time from the start to the flag or to the end
  // "自动驾驶 到达终点 23.45 秒 (车辆 3)", "自动驾驶 没能到达终点 (车辆 3)".
  std::string text() const;
};

class Workshop : public engine::EngineSystem {
 public:
  // Installs the workshop in a running game: the player's levels of its data folder are made into
  // scenes. One per engine; a second install returns the first.
  static Workshop& install(engine::Runtime& runtime);
  static Workshop* of(engine::Engine& engine);

  MyLevels& levels() { return levels_; }
  const std::filesystem::path& contentDir() const { return contentDir_; }

  // The level's scene, built with its mode's frame, loadable from now on under the level's name.
  engine::Result<void> publish(const levelgen::LevelDescription& level);
  // The level's scene objects as the game builds them (for the editor to draw the road).
  engine::Result<levelgen::Json> sceneOf(const levelgen::LevelDescription& level, bool withFrame) const;

  // Plays one of the player's saved levels; leaving it leads to `returnScene`.
  engine::Result<void> play(const std::string& scene, const std::string& returnScene);

  // ---- The level being edited ----
  bool editing() const { return draft_.has_value(); }
  LevelDraft& draft() { return *draft_; }
  EditorView& view() { return view_; }
  // Opens a level: the player's own to change and save, a shipped one to look at and save as a copy.
  void open(levelgen::LevelDescription level, bool readOnly);
  bool readOnly() const { return readOnly_; }
  // Opens a new level of a mode ("生存", "杀手", "赛车" levels start short and drivable).
  void openNew(levelgen::LevelMode mode);
  // Saves the level being edited (a changed level forgets its record and ghost: they were of another
  // road). A shipped level is saved as a copy, which is then the level being edited.
  engine::Result<void> save();
  // Saves, then drives the level with the vehicle chosen for its mode; the autopilot drives it if
  // asked. Leaving the drive comes back to the editor.
  engine::Result<void> testDrive(bool byAutopilot);
  // The vehicle a test drive uses, of the catalogue of the level's mode (0..5): any of them, owned or
  // not; until one is chosen, the one the player drives.
  int vehicle() const;
  void setVehicle(int vehicle);

  // The autopilot, which sits above the editor, is handed in by whoever starts the game.
  using PilotSwitch = std::function<void(engine::Engine&, bool on)>;
  void setPilot(PilotSwitch pilot) { pilot_ = std::move(pilot); }
  bool hasPilot() const { return static_cast<bool>(pilot_); }
  const std::optional<TrialResult>& lastTrial() const { return lastTrial_; }

  void lateUpdate(engine::Engine& engine) override;
  void sceneLoaded(engine::Engine& engine) override;

 private:
  Workshop(engine::Engine& engine, engine::ContentLibrary& content, std::filesystem::path dataDir);
  void endTrial(engine::Engine& engine, bool finished);

  engine::Engine& engine_;
  engine::ContentLibrary& content_;
  std::filesystem::path contentDir_;
  MyLevels levels_;
  std::optional<LevelDraft> draft_;
  bool readOnly_ = false;
  EditorView view_;
  PilotSwitch pilot_;
  // The autopilot's test drive under way: its scene load and when it began.
  struct Trial {
    std::string scene;
    std::uint64_t load = 0;
    double startedAt = 0;
    double timeLimit = 0;
    int vehicle = 0;
    std::uint64_t endingsBefore = 0;  // the last run ending the game knew when the drive began
  };
  std::optional<Trial> trial_;
  std::optional<TrialResult> lastTrial_;
  int testVehicles_[2] = {-1, -1};  // chosen for survival levels and for arena levels
  // The player's own vehicles (survival, arena) while a test drive uses another.
  std::optional<std::pair<int, int>> playersVehicles_;
};

}  // namespace editor
