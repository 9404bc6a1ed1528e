#pragma once
// The automation driver: a line-based command language that drives a headless game, for tests,
// tools and a program that converses with the game over standard input and output.
//
// One command a line; `#` starts a comment. A PATH is a slash path of object names from a root
// object (the loaded scene first, then the objects kept across loads); TYPE is a component type.
// `click`, `pointer`, `wheel`, `type` and `host` run one frame so that their effect can be read by the next command.
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/event_stream.hpp"
#include "platform/core/result.hpp"
#include "platform/render/sdl/screenshot.hpp"
#include "platform/runtime/runtime.hpp"

namespace engine {

class Driver {
 public:
  // The remaining words of a command after its name, and the raw rest of the line.
  struct Args {
    std::vector<std::string> words;
    std::string rest;  // everything after the command name, trimmed
    // The rest of the line after the first n words.
    std::string restAfter(std::size_t n) const;
    // The arguments after the first n words, as a subcommand named by them takes them.
    Args after(std::size_t n) const;
  };
  using Command = std::function<Result<void>(const Args&)>;

  // No command needs more; a longer line is refused rather than read without end.
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

  Driver(Runtime& runtime, EventStream& events);
  ~Driver();

  // Runs commands until the input ends or the game quits. A script stops at its first error (exit
  // status 1); interactive input goes on after errors. Returns the exit status.
  int run(std::istream& in, bool stopAtError);
  // Runs one line (1-based number for the answers).
  Result<void> execute(const std::string& line, int lineNumber);
  bool quitting() const { return quit_; }

  // Commands and print targets beyond the engine's own, such as the game's (`autopilot`); a name
  // given again replaces the earlier command.
  void addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }
  // `print NAME ...`, which answers with a value; the command is given the words after NAME.
  void addPrintTarget(const std::string& name, Command command) { printTargets_[name] = std::move(command); }
  // The size of the `screenshot` command's images: the program's `--size`, as `--screenshot` uses.
  void setScreenshotSize(int width, int height) {
    screenshotWidth_ = width;
    screenshotHeight_ = height;
  }
  void answer(const nlohmann::json& value);

  Runtime& runtime() { return runtime_; }
  void runFrames(int n);

  // The first active component whose registered type is `type`.
  Component* findComponent(const std::string& type) const;
  // Every active component of that type, in scene order.
  std::vector<Component*> findComponents(const std::string& type) const;
  // "TYPE" (the first active one) or "TYPE@PATH" (the one on the object at PATH), or why there is none.
  Result<Component*> resolveComponent(const std::string& address) const;

 private:
  void addSceneCommands();
  void addInputCommands();
  void addInspectionCommands();
  void addPhysicsCommands();
  void addOutputCommands();
  void addStatePrintTargets();
  void addStorePrintTargets();
  void addObjectPrintTargets();
  Result<void> pref(const Args& args);
  // The object at `path`, or why there is none (`usageText` when no path is given).
  Result<GameObject*> objectAt(const std::string& path, const char* usageText) const;

  // Commands by name: the driver's own commands, and the targets of `print`.
  using CommandTable = std::map<std::string, Command>;
  // Runs the command `name` of `table`; `kind` names what the table holds for the error.
  static Result<void> dispatch(const CommandTable& table, const std::string& name, const Args& args, const char* kind);

  Runtime& runtime_;
  EventStream& events_;
  CommandTable commands_;
  CommandTable printTargets_;
  std::string currentCommand_;
  std::vector<std::string> staticNames_;  // registered by this driver, removed with it
  int logSink_ = 0;
  int sceneListener_ = 0;
  bool quit_ = false;
  int screenshotWidth_ = kScreenshotWidth, screenshotHeight_ = kScreenshotHeight;
};

// A host transport that writes every message to the host as a driver event.
std::unique_ptr<HostTransport> makeDriverHostTransport(EventStream& events);

}  // namespace engine
