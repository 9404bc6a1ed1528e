#pragma once
// Flat icons drawn with shapes in one colour (lighter and darker shades of it for highlights), for
// buttons and labels: pause, play, sound on/off, coin, arrows, home, retry, next, lock, star ... and
// the two pedals of the driving controls, which also have a pressed look (pushed away from the eye).
#include <cstdint>
#include <utility>

#include "platform/content/field_codec.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

enum class UiIcon : std::uint8_t {
  None,
  Pause,
  Play,
  SoundOn,
  SoundOff,
  Coin,
  ArrowLeft,
  ArrowRight,
  Home,
  Retry,
  Next,
  Lock,
  Star,
  Close,
  Check,
  Cart,
  Video,
  Trophy,
  Menu,
  GasPedal,
  BrakePedal
};

template <>
struct EnumNames<UiIcon> {
  static constexpr std::pair<UiIcon, const char*> values[] = {{UiIcon::None, "none"},
                                                              {UiIcon::Pause, "pause"},
                                                              {UiIcon::Play, "play"},
                                                              {UiIcon::SoundOn, "soundOn"},
                                                              {UiIcon::SoundOff, "soundOff"},
                                                              {UiIcon::Coin, "coin"},
                                                              {UiIcon::ArrowLeft, "arrowLeft"},
                                                              {UiIcon::ArrowRight, "arrowRight"},
                                                              {UiIcon::Home, "home"},
                                                              {UiIcon::Retry, "retry"},
                                                              {UiIcon::Next, "next"},
                                                              {UiIcon::Lock, "lock"},
                                                              {UiIcon::Star, "star"},
                                                              {UiIcon::Close, "close"},
                                                              {UiIcon::Check, "check"},
                                                              {UiIcon::Cart, "cart"},
                                                              {UiIcon::Video, "video"},
                                                              {UiIcon::Trophy, "trophy"},
                                                              {UiIcon::Menu, "menu"},
                                                              {UiIcon::GasPedal, "gasPedal"},
                                                              {UiIcon::BrakePedal, "brakePedal"}};
};

// Draws the icon in the largest square centred in box (window pixels); `pressed` draws the pressed
// look of the icons that have one (the pedals), the others look the same.
void drawIcon(Renderer& renderer, UiIcon icon, const Rect& box, Color color, bool pressed = false);

}  // namespace engine
