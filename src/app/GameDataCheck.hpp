#pragma once

#include <span>
#include <string>

namespace kolva {

class DataReport;
class RenderSystem;
class TemplateLibrary;
struct GameRootData;

/// The checks of the game's data that look across files, once everything is
/// loaded: every sprite and animator controller a template or record names
/// is there, every sprite draws something, every obstacle with pictures has
/// one for each world that shows it, the sound and music tables are
/// sound and their clips decode, every video clip the build makes or a
/// template names decodes to its end, the dictionary has every language on
/// every line and every key the code shows.
///
/// `kolva --check-data` (CheckGameData) loads the data with the loaders the
/// game itself uses and runs every check; the game's start-up
/// (AssembleGame) runs those marked AtStartUp over what it loaded. So a
/// problem gives the same message both ways, once: a check that is not run
/// at start-up stands for data the start-up reads where it uses it, through
/// the same loader (the root builder reads the audio tables, the root's
/// start-up the dictionary).
///
/// Adding your data to the check, one call each:
/// - A record the game root is built from: read it in GameRootData::Load,
///   reporting with file and JSON path (DataNode does). It is checked at
///   every start-up (a problem stops it) and by --check-data. A template it
///   names: resolve it against the `templates` Load gets. A sprite it names:
///   `out.AssetRefs.push_back(AssetRef::At(field, AssetKind::Sprite, name))`.
/// - A template field that names a sprite or an animator controller: read it
///   with ComponentData::GetAssetName(key, AssetKind::Sprite, out).
/// - A prefab id the code starts to instantiate: set its InUse in
///   PrefabDatabase::RequiredPrefabs(). A template the code builds by name:
///   add it to GameContent::RequiredTemplates().
/// - Anything else (a file of its own): one Entry in Entries() in
///   GameDataCheck.cpp, reporting to Context::Report (file, path, expected).
class GameDataCheck final {
 public:
  /// What a check reads: the data as loaded, and where problems go. Every
  /// pointer but Render is set; all outlive the check.
  struct Context {
    std::string DataDir;
    /// Folder of the generated sound and music clips.
    std::string AudioDir;
    /// Folder of the generated video clips.
    std::string VideoDir;
    const GameRootData* Root = nullptr;
    const TemplateLibrary* Templates = nullptr;
    /// The sprites and animator controllers; nullptr where nothing draws
    /// (tests without a RenderSystem): their checks are skipped.
    RenderSystem* Render = nullptr;
    DataReport* Report = nullptr;
  };

  /// One check.
  struct Entry {
    const char* Name;
    void (*Run)(const Context& context);
    /// False: the start-up reads this data where it uses it, with the same
    /// loader and messages; only --check-data runs the check.
    bool AtStartUp;
  };

  /// Every check, in the order they run.
  static std::span<const Entry> Entries();

  /// Runs every entry (`startUp` false: --check-data) or those AtStartUp.
  /// Problems go to context.Report or, from the loaders a check reuses, to
  /// the log as error lines.
  static void Run(const Context& context, bool startUp);
};

}  // namespace kolva
