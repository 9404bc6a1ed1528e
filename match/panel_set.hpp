#pragma once
// The one shared set of result and pause panels of the whole process: survival win, killer win, fail,
// pause and the coin-reward notice. It never decides anything about a match: the match code asks for
// a configured panel (its button actions and texts), shows the panel it gets back and keeps it.
// Configuring one panel removes the code-attached actions of all the others.
#include <array>
#include <functional>
#include <string>

#include "foundation/game_mode.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace engine {
class Button;
class ComponentRegistry;
class Text;
}  // namespace engine

class PanelSet : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<PanelSet>& type);

  using Action = std::function<void()>;

  // The process's one panel set: found in the loaded scenes, or copied from the template "Canvas" when
  // there is none, and kept alive across scene loads. Later calls return it directly; a panel set that
  // a later scene brings along stays in that scene, unused.
  static PanelSet* findOrCreate();
  // The panel set if one was found or made; never creates one.
  static PanelSet* existing() { return instance_.get(); }

  // Looks every panel, button and label up by its path and hides the four run panels.
  void init();

  GameMode getGameMode() const { return gameMode; }
  // A different mode is stored and drops every code-attached action; the same mode changes nothing.
  void setGameMode(GameMode value);

  engine::GameObject* configureSurvivalWin(Action goHome, Action goNext, const std::string& score);
  engine::GameObject* configureKillerWin(Action goLevelSelect, Action tryAgain, Action doubleCoins,
                                         const std::array<std::string, 5>& str);
  engine::GameObject* configurePause(Action resume, Action tryAgain, Action goHome);
  engine::GameObject* configureFail(Action goHome, Action tryAgain);
  engine::GameObject* configureRewardNotice(const std::string& rewardText);
  // What the won run itself added to the lifetime numbers of the killer win panel (the kill score,
  // and the hits and kills counted since the game started), each written beside its total as
  // "本局 +N". Called after configureKillerWin; a panel set without these labels shows none.
  void showRunGains(int killScore, int hits, int kills);

  void awake() override;

 private:
  void clearCodeActions();

  engine::ObjectRef survivalWinPanel, failPanel, pausePanel, killerWinPanel, rewardNoticePanel;
  engine::Ref<engine::Text> rewardNoticeText;
  engine::Ref<engine::Button> killerWinLevelButton, killerWinRetryButton, killerWinDoubleCoinsButton;
  engine::Ref<engine::Text> killerWinScoreText, killerWinCoinsText, killerWinHitsText, killerWinKillsText,
      killerWinBonusText;
  engine::Ref<engine::Text> killerWinScoreGainText, killerWinHitsGainText, killerWinKillsGainText;
  engine::Ref<engine::Button> survivalWinMenuButton, survivalWinNextButton;
  engine::Ref<engine::Text> survivalWinScoreText;
  engine::Ref<engine::Button> pauseResumeButton, pauseRetryButton, pauseMenuButton;
  engine::Ref<engine::Button> failMenuButton, failRetryButton;
  GameMode gameMode = GameMode::None;

  static inline engine::Ref<PanelSet> instance_;
};
