#pragma once

#include <string>

#include "core/Game.hpp"
#include "game/GameRootData.hpp"

namespace kolva {

class GameObject;
class Scene;
class TemplateLibrary;

/// Builds the game's root scene object from its data.
class GameRootBuilder final {
 public:
  /// Where the root keeps and finds its files.
  struct Paths {
    /// Author data (text resources are read from `<DataDir>/text`).
    std::string DataDir;
    /// Folder of the preference store.
    std::string PrefsDir;
    /// Folder of the analytics events file.
    std::string StateDir;
    /// Folder of the generated sound and music clips.
    std::string AudioDir;
  };

  /// The template of the main canvas, which carries the UI root.
  static constexpr const char* UI_TEMPLATE = "UI";

  /// Creates the root object "Game" with the platform services, settings,
  /// telemetry, the audio manager (its tables from `<DataDir>/audio`), the
  /// global timer, template registry, the UI (the UI_TEMPLATE canvas as the
  /// root's child "UI", carrying the UI component) and, last, the Game itself,
  /// all wired before any is enabled; when the scope closes the Game's
  /// start-up runs, makes the top-level states with `makeState` and enters
  /// the splash state. The object is owned by the scene.
  /// `templates` (may be nullptr in tests without templates) is where the
  /// PrefabDatabase makes its instances; it must outlive the root.
  static GameObject& Build(Scene& scene, GameRootData data, const Paths& paths, Game::StateFactory makeState,
                           const TemplateLibrary* templates = nullptr);
};

}  // namespace kolva
