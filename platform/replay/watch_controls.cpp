/*
 * Turns the watcher's input into playback actions and draws the bar that shows the playback state.
 * Both halves rest on one pure layout function: pointer presses are tested against the same
 * rectangles that get painted, so the two agree as long as they are given the same screen size.
 * Nothing here changes the pause or speed; an action is only returned, and the drawn state is
 * whatever setState last stored.
 */
#include "platform/replay/watch_controls.hpp"

#include <algorithm>

namespace engine::replay {

namespace {
// Sizes for a 1280×720 screen, scaled by the smaller of the two ratios on others.
constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
constexpr float kButton = 64, kGap = 10, kPad = 10, kBottom = 24, kSkipWidth = 120;
constexpr Color kBar = Color::rgb(0x24384f, 0.85f);
constexpr Color kButtonFill = Color::rgb(0xffffff, 0.14f);
constexpr Color kChosen = Color::rgb(0xffc23d);
constexpr Color kWords = Color::white();
constexpr Color kChosenWords = Color::rgb(0x24384f);

// Left and top edges count, right and bottom do not, so rectangles that touch never both claim a
// point.
bool inside(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}
}  // namespace

WatchControlTexts& WatchControlTexts::global() {
  static WatchControlTexts texts;
  return texts;
}

WatchControls::Layout WatchControls::layout(Vec2 screen) {
  // The floor of 0.25 stops the shrinking below 320×180, and keeps sizes positive even for an
  // empty screen.
  const float s = std::max(0.25f, std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight));
  Layout l;
  const float button = kButton * s, gap = kGap * s, pad = kPad * s;
  // Four gaps separate five buttons. At 1280×720 the width is 20 + 256 + 120 + 40 = 436, so the
  // bar starts at x 422, y 612 and skip spans 728 to 848, leaving the right padding of 10.
  const float width = 2 * pad + 4 * button + kSkipWidth * s + 4 * gap;
  const float height = button + 2 * pad;
  l.bar = {(screen.x - width) / 2, screen.y - kBottom * s - height, width, height};
  float x = l.bar.x + pad;
  for (std::size_t i = 0; i < 4; ++i, x += button + gap) l.buttons[i] = {x, l.bar.y + pad, button, button};
  l.buttons[4] = {x, l.bar.y + pad, kSkipWidth * s, button};
  l.fontSize = 24 * s;
  return l;
}

WatchControls::Action WatchControls::actionOf(const InputEvent& event, Vec2 screen) const {
  if (const auto* k = std::get_if<KeyEvent>(&event)) {
    if (!k->down) return Action::None;
    switch (k->key) {
      case Key::Space:
      case Key::Enter:
        return Action::TogglePause;
      case Key::Right:
        return Action::Faster;
      case Key::Left:
        return Action::Slower;
      case Key::Escape:
        return Action::Skip;
      default:
        return Action::None;
    }
  }
  if (const auto* pad = std::get_if<PadEvent>(&event)) {
    if (!pad->down) return Action::None;
    switch (pad->button) {
      case PadButton::A:
      case PadButton::Start:
        return Action::TogglePause;
      case PadButton::Right:
        return Action::Faster;
      case PadButton::Left:
        return Action::Slower;
      case PadButton::B:
      case PadButton::Back:
        return Action::Skip;
      default:
        return Action::None;
    }
  }
  if (const auto* p = std::get_if<PointerEvent>(&event)) {
    if (p->phase != PointerEvent::Phase::Down) return Action::None;
    const Layout l = layout(screen);
    // Indexed by button, so the order must match layout() and the labels in drawOverlay().
    static constexpr Action kByButton[] = {Action::TogglePause, Action::Speed1, Action::Speed2, Action::Speed4,
                                           Action::Skip};
    for (std::size_t i = 0; i < l.buttons.size(); ++i)
      if (inside(l.buttons[i], p->position)) return kByButton[i];
  }
  // Other event kinds, and presses on the bar's padding or gaps, end here.
  return Action::None;
}

void WatchControls::drawOverlay(Renderer& renderer) {
  if (!shown_ || !renderer.keepsDrawing()) return;
  const Layout l = layout(renderer.outputSize());
  renderer.fillRoundedRect(l.bar, l.bar.h / 2, kBar);
  TextStyle words;
  words.size = l.fontSize;
  words.bold = true;
  words.overflow = TextOverflow::Overflow;
  const WatchControlTexts& texts = WatchControlTexts::global();
  const std::string labels[] = {paused_ ? texts.play : texts.pause, "×1", "×2", "×4", texts.skip};
  if (idle_ && !paused_) {
    TextStyle note = words;
    note.color = kWords;
    note.size = l.fontSize * 0.9f;
    const Rect above{l.bar.x, l.bar.y - l.bar.h * 0.75f, l.bar.w, l.bar.h * 0.6f};
    renderer.fillRoundedRect(above, above.h / 2, kBar);
    renderer.drawText(texts.idle, above, note);
  }
  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    // Speed buttons start at index 1, hence i - 1: speed 2 lights button 2. While paused only the
    // first button is lit.
    const bool chosen = (i == 0 && paused_) || (i >= 1 && i <= 3 && !paused_ && speed_ == kSpeeds[i - 1]);
    const Rect& b = l.buttons[i];
    renderer.fillRoundedRect(b, std::min(b.h, b.w) / 2, chosen ? kChosen : kButtonFill);
    words.color = chosen ? kChosenWords : kWords;
    // A fresh copy for each label, so one shrunken word does not shrink those after it.
    TextStyle style = words;
    // A long word for pause shrinks to keep inside its round button.
    const Vec2 size = renderer.measureText(labels[i], style);
    if (size.x > b.w * 0.9f && size.x > 0) style.size *= b.w * 0.9f / size.x;
    renderer.drawText(labels[i], b, style);
  }
}

}  // namespace engine::replay
