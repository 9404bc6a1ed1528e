#pragma once
// The editor's screens are made of many small buttons and labels laid out by code (their number
// follows the level: a row per level in the list, a line per field in the panel). These make them in
// the game's look: rounded buttons with a white caption, labels in the game's font.
#include <functional>
#include <string>

#include "platform/core/math.hpp"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace editor::ui {

inline const engine::Color kBlue = engine::Color::rgb(0x29b6f6);
inline const engine::Color kGreen = engine::Color::rgb(0x43b649);
inline const engine::Color kOrange = engine::Color::rgb(0xffa000);
inline const engine::Color kRed = engine::Color::rgb(0xe53935);
inline const engine::Color kGrey = engine::Color::rgb(0x78909c);
inline const engine::Color kProblemText = engine::Color::rgb(0xffcdd2);
inline const engine::Color kPanel = engine::Color::rgb(0x263238, 0.82f);

// An empty element placed at `anchor` (0..1 of the parent) with its centre at `position`.
engine::GameObject& box(engine::Engine& engine, engine::GameObject& parent, const std::string& name,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A panel's background.
engine::GameObject& panel(engine::Engine& engine, engine::GameObject& parent, const std::string& name,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color = kPanel);
// A button with a caption (its child "Label"); the action runs on a click.
engine::GameObject& button(engine::Engine& engine, engine::GameObject& parent, const std::string& name,
                           const std::string& caption, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                           engine::Color color, std::function<void()> action);
engine::Text& label(engine::Engine& engine, engine::GameObject& parent, const std::string& name,
                    const std::string& text, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                    float fontSize = 24, engine::Color color = engine::Color::white());
// Sets a button's caption and colour.
void setCaption(engine::GameObject& button, const std::string& caption);
void setColor(engine::GameObject& button, engine::Color color);

}  // namespace editor::ui
