#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.hpp"

namespace kolva {

class Engine;
class PlaytestSession;

/// A headless game built as the program builds one (no window, no picture
/// written), with the play-testing tools of `options` (the bot, scripted
/// input, the run journal): for tools and tests that play many runs in one
/// process, such as the difficulty report. With `options.world` set it
/// shows that level as the preview does.
class HeadlessGame final {
 public:
  /// The game started, or nullptr after logging why it cannot start.
  /// `options` must outlive the game.
  static std::unique_ptr<HeadlessGame> Start(const AppOptions& options, const std::string& dataDir);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Engine& GetEngine() { return *m_Engine; }
  PlaytestSession& GetSession() { return *m_Session; }

 private:
  HeadlessGame() = default;

  // The session reads the engine's systems: it goes first.
  std::unique_ptr<Engine> m_Engine;
  std::unique_ptr<PlaytestSession> m_Session;
};

}  // namespace kolva
