#pragma once
// How the player is doing on a survival level, at the top of the screen: the run's time and a bar of
// the way from the start to the finish flag. The finish is celebrated the moment the flag is reached
// (a short white flash and a burst of confetti over the vehicle, beside the win sound the vehicle
// plays), while the win panel still comes a second later as the game has it.
//
// The time is the run's own clock, the one the win panel's "用时" reads: it counts game time (it
// stands still while paused) and stops when the run ends, at the flag or at a fall.
#include <optional>
#include <string>

#include "foundation/scene_singleton.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
class UiImage;
}  // namespace engine

class SurvivalRunHud : public SceneSingleton<SurvivalRunHud> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<SurvivalRunHud>& type);

  engine::Ref<engine::Text> timeLabel;
  engine::Ref<engine::UiImage> progressFill;  // its fillAmount is the share of the way done
  engine::Ref<engine::UiImage> flash;         // a full-screen image that fades out after the finish
  std::string confetti = "Effects/confetti";  // the template burst over the vehicle at the finish
  float flashSeconds = 0.6f;                  // real time, so that it fades while the game is frozen

  void start() override;
  void update() override;

  // The vehicle has reached the flag: the clock stops, the bar is full, the finish is celebrated.
  void finishReached();

  double seconds() const { return seconds_; }
  float progress() const { return progress_; }
  // "12.3 秒"
  static std::string formatSeconds(double seconds);

 private:
  double runClock() const;
  void showTime();

  std::optional<float> startX_, flagX_;
  double startedAt_ = 0;
  double seconds_ = 0;
  float progress_ = 0;
  bool stopped_ = false;
  std::optional<float> flashAge_;
  float flashAlpha_ = 0;
};
