/*
 * Shows the run's time and the progress from the vehicle's start to the flag, and celebrates the
 * finish. The vehicle's start is caught in update(), on the first frame that SurvivalMatch has
 * one, so the order of the two start() calls does not matter. A fall seen in update() or a call to
 * finishReached() sets stopped_, and the first of them freezes clock and bar for good. The flash
 * keeps fading in update() after that.
 */
#include "match/survival_run_hud.hpp"

#include <algorithm>
#include <cstdio>

#include "foundation/null_safe_ui.hpp"
#include "foundation/run_ending.hpp"
#include "match/survival_match.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/replay/replay_system.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"

namespace {
// The confetti bursts above the road where the vehicle will be a moment after the flag, so that it
// rains down in view while the camera follows the vehicle on.
constexpr float kConfettiHeight = 3.0f;
constexpr float kConfettiLeadSeconds = 0.7f;
}  // namespace

// Negative times are raised to zero before formatting: 12.34 gives "12.3 秒", -0.3 gives "0.0 秒".
std::string SurvivalRunHud::formatSeconds(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f 秒", std::max(0.0, seconds));
  return buf;
}

void SurvivalRunHud::start() {
  startedAt_ = engine().time().time;
  const auto flags = engine().findWithTag("flag");
  if (flags.empty())
    engine::Log::line("SurvivalRunHud on \"" + gameObject().path() + "\": the level has no flag; the bar stays empty");
  else
    flagX_ = flags.front()->position().x;
  // Keeps the alpha set in the scene as the flash's peak, because the fade overwrites the image's
  // colour.
  if (engine::UiImage* image = flash.get()) {
    flashAlpha_ = image->color.a;
    image->gameObject().setActive(false);
  }
  showTime();
  if (engine::UiImage* fill = progressFill.get()) fill->fillAmount = 0;
}

double SurvivalRunHud::runClock() const {
  // The replay system's clock of the run when there is one, so that the HUD and the win panel agree.
  if (const auto* replays = engine::replay::ReplaySystem::of(engine()); replays && replays->inRun())
    return replays->runSeconds();
  return engine().time().time - startedAt_;
}

void SurvivalRunHud::showTime() {
  setText(timeLabel, formatSeconds(seconds_));
}

void SurvivalRunHud::update() {
  const SurvivalMatch* match = SurvivalMatch::current();
  const engine::GameObject* vehicle = match ? match->vehicle.get() : nullptr;
  if (vehicle && !startX_) startX_ = vehicle->position().x;

  if (!stopped_) {
    const RunEnding* ending = vehicle ? RunEnding::Of(*vehicle) : nullptr;
    if (ending && ending->hasEnded()) {
      stopped_ = true;  // a fall: the clock and the bar stay where the run ended
    } else {
      seconds_ = runClock();
      // Equal x positions are skipped to avoid dividing by zero. Start 10, flag 110 and vehicle 35
      // give 25 / 100 = 0.25; a flag to the left works too, as both differences turn negative.
      // Rolling back behind the start clamps to 0.
      if (vehicle && startX_ && flagX_ && *flagX_ != *startX_)
        progress_ = std::clamp((vehicle->position().x - *startX_) / (*flagX_ - *startX_), 0.0f, 1.0f);
    }
    showTime();
    if (engine::UiImage* fill = progressFill.get()) fill->fillAmount = progress_;
  }

  if (flashAge_) {
    *flashAge_ += engine().time().unscaledDeltaTime;
    engine::UiImage* image = flash.get();
    if (!image || *flashAge_ >= flashSeconds) {
      flashAge_.reset();
      if (image) image->gameObject().setActive(false);
    } else {
      // Linear fade: a peak of 0.8 over 0.5 seconds is at 0.4 after 0.25 seconds. The age grows by
      // unscaled time, so pausing does not hold it.
      image->color.a = flashAlpha_ * (1 - *flashAge_ / flashSeconds);
    }
  }
}

void SurvivalRunHud::finishReached() {
  if (stopped_) return;
  stopped_ = true;
  seconds_ = runClock();
  // Set outright, because update() computes no more progress once stopped_ is true.
  progress_ = 1;
  showTime();
  if (engine::UiImage* fill = progressFill.get()) fill->fillAmount = progress_;
  if (engine::UiImage* image = flash.get()) {
    image->color.a = flashAlpha_;
    image->gameObject().setActive(true);
    flashAge_ = 0;
  }
  const SurvivalMatch* match = SurvivalMatch::current();
  const engine::GameObject* vehicle = match ? match->vehicle.get() : nullptr;
  if (vehicle && !confetti.empty()) {
    const engine::Vec3 at = vehicle->position();
    engine::Vec2 lead{0, 0};
    // A velocity of (10, -2) leads by (7, -1.4), so with the height of 3 the burst sits 7 ahead
    // and 1.6 above the vehicle. Without a body it is straight above.
    if (const auto* body = vehicle->getComponent<engine::Rigidbody2D>()) lead = body->velocity() * kConfettiLeadSeconds;
    if (auto made = engine().instantiate(confetti, {at.x + lead.x, at.y + lead.y + kConfettiHeight}, 0); !made)
      engine::Log::line("SurvivalRunHud: no confetti at the finish: " + made.error());
  }
}

void SurvivalRunHud::bind(engine::TypeBuilder<SurvivalRunHud>& type) {
  type.name("SurvivalRunHud")
      .field("lbTime", &SurvivalRunHud::timeLabel)
      .field("progressFill", &SurvivalRunHud::progressFill)
      .field("flash", &SurvivalRunHud::flash)
      .field("confetti", &SurvivalRunHud::confetti)
      .field("flashSeconds", &SurvivalRunHud::flashSeconds)
      .check([](const SurvivalRunHud& hud) -> engine::Result<void> {
        // The negated comparison also rejects NaN, which would never satisfy the end test in
        // update() and so would keep the flash from ending.
        if (!(hud.flashSeconds > 0))
          return engine::fail("\"flashSeconds\" must be more than 0, got " + std::to_string(hud.flashSeconds));
        return {};
      });
}
