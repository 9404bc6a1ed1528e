#include "platform/runtime/screen_notice.hpp"

#include <algorithm>

namespace engine {

namespace {
// Sizes for a 1280×720 screen; other screens scale them by the smaller of the two ratios, so the
// card keeps its shape on a wide screen and on a narrow one.
constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
constexpr float kFontSize = 26;
constexpr float kTopMargin = 20;
// Chinese characters read well down to kReadableFont; kSmallestFont is as far as the notice shrinks
// to keep to one line on a very small screen (where the game's own labels are that small too).
constexpr float kReadableFont = 10, kSmallestFont = 8;

// A dark card like the game's own panels, an amber sign that something needs telling, white words.
constexpr Color kCard = Color::rgb(0x24384f, 0.92f);
constexpr Color kShadow = Color::rgb(0x000000, 0.22f);
constexpr Color kSign = Color::rgb(0xffc23d);
constexpr Color kSignMark = Color::rgb(0x24384f);
constexpr Color kWords = Color::white();

Color faded(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}
}  // namespace

void ScreenNotice::show(std::string text, double now) {
  text_ = std::move(text);
  since_ = now_ = now;
  if (listener_ && !text_.empty()) listener_(text_);
}

float ScreenNotice::opacity() const {
  if (!showing()) return 0;
  const double shown = now_ - since_, left = since_ + kShownFor - now_;
  const double in = std::clamp(shown / kFadeInFor, 0.0, 1.0), out = std::clamp(left / kFadeOutFor, 0.0, 1.0);
  return static_cast<float>(std::min(in, out));
}

ScreenNotice::Layout ScreenNotice::layout(Renderer& renderer) const {
  const Vec2 screen = renderer.outputSize();
  const float scale = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
  const float preferred = std::max(kFontSize * scale, kReadableFont);
  const auto measure = [&](float fontSize, float room) {
    TextStyle style;
    style.size = fontSize;
    style.halign = HAlign::Left;
    return renderer.measureText(text_, style, room);
  };
  // Everything but the words, for a font of this size.
  const auto frame = [](float fontSize) { return fontSize * (2 * 0.9f + 1.2f + 0.5f); };
  const float widest = screen.x * kWidthShare;

  // One line reads best: on a small screen the font gives a little for it, down to the size of the
  // smallest labels games put there, and only then do the words wrap onto more lines.
  Layout l;
  l.fontSize = preferred;
  for (float size = preferred; size >= kSmallestFont; size -= 1) {
    if (measure(size, 0).x <= widest - frame(size)) {
      l.fontSize = size;
      break;
    }
  }
  const float padX = l.fontSize * 0.9f, padY = l.fontSize * 0.45f;
  const float sign = l.fontSize * 1.2f, gap = l.fontSize * 0.5f;
  const float room = std::max(widest - frame(l.fontSize), l.fontSize);
  const Vec2 words = measure(l.fontSize, room);
  const float inner = std::max(words.y, sign);
  const float width = 2 * padX + sign + gap + words.x, height = inner + 2 * padY;
  l.card = {(screen.x - width) / 2, kTopMargin * scale, width, height};
  l.icon = {l.card.x + padX, l.card.y + (height - sign) / 2, sign, sign};
  // As wide as it was measured for, so that it wraps the same way.
  l.text = {l.icon.x + sign + gap, l.card.y + padY, room, inner};
  return l;
}

Rect ScreenNotice::card(Renderer& renderer) const {
  return layout(renderer).card;
}

void ScreenNotice::drawOverlay(Renderer& renderer) {
  // A headless run's renderer throws its drawing away: nothing to work out for it.
  if (!renderer.keepsDrawing()) return;
  const float alpha = opacity();
  if (alpha <= 0) return;
  const Layout l = layout(renderer);
  const float radius = std::min(l.card.h / 2, l.fontSize * 1.1f);
  const Rect shadow{l.card.x, l.card.y + l.fontSize * 0.15f, l.card.w, l.card.h};
  renderer.fillRoundedRect(shadow, radius, faded(kShadow, alpha));
  renderer.fillRoundedRect(l.card, radius, faded(kCard, alpha));

  renderer.fillCircle(l.icon.center(), l.icon.w / 2, faded(kSign, alpha));
  TextStyle mark;
  mark.size = l.icon.h * 0.8f;
  mark.bold = true;
  mark.color = faded(kSignMark, alpha);
  mark.overflow = TextOverflow::Overflow;
  renderer.drawText("!", l.icon, mark);

  TextStyle words;
  words.size = l.fontSize;
  words.color = faded(kWords, alpha);
  words.halign = HAlign::Left;
  renderer.drawText(text_, l.text, words);
}

}  // namespace engine
