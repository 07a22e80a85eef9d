#include "app/GameDataCheck.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/PrefabDatabase.hpp"
#include "game/GameRootData.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/backend/sdl/SdlSvgRasterizer.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "platform/io/TextResources.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/scene/templates/Template.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/ui/FontCache.hpp"
#include "platform/video/VideoSystem.hpp"
#include "services/Localization.hpp"
#include "services/audio/AudioDatabaseLoader.hpp"
#include "world/GameData.hpp"
#include "world/LevelData.hpp"
#include "world/ObstacleData.hpp"

namespace kolva {

namespace {

namespace fs = std::filesystem;

/// Why `sprite` draws nothing, or nullopt when something of it shows.
/// Rasterised small (PROBE_SIDE on its longest side: any shape still covers
/// part of a pixel) rather than at its own size as SpriteAtlas::CheckFile
/// does: the check runs over every sprite, big backdrops included, at every
/// --check-data.
std::optional<std::string> WhyNothingDraws(const Sprite& sprite, const SvgRasterizer& rasterizer) {
  constexpr int PROBE_SIDE = 64;
  const int longest = std::max({sprite.GetNativeWidth(), sprite.GetNativeHeight(), 1});
  const int width = std::max(1, sprite.GetNativeWidth() * PROBE_SIDE / longest);
  const int height = std::max(1, sprite.GetNativeHeight() * PROBE_SIDE / longest);
  std::vector<std::uint32_t> argb;
  int outWidth = 0;
  int outHeight = 0;
  if (!rasterizer.Rasterise(sprite.GetSvg(), width, height, argb, outWidth, outHeight)) {
    return std::string("it cannot be rasterised");
  }
  if (std::none_of(argb.begin(), argb.end(), [](std::uint32_t pixel) { return (pixel >> 24) != 0; })) {
    return fmt::format("it rasterises to an empty picture (nothing visible at {}x{} pixels)", outWidth, outHeight);
  }
  return std::nullopt;
}

/// A file name without a folder: no separator, not "." or "..", not empty.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

/// Whether `node` or an object under it is drawn or collides.
bool DrawsOrCollides(const Template::Node& node) {
  for (const Template::ComponentSpec& component : node.components) {
    if (component.type == "SpriteRenderer" || component.type == "BoxCollider2D" ||
        component.type == "CircleCollider2D") {
      return true;
    }
  }
  return std::any_of(node.children.begin(), node.children.end(), DrawsOrCollides);
}

void CheckScalesUnder(const Template& tmpl, const Template::Node& node, DataReport& report) {
  if (node.scale && (node.scale->x == 0.0f || node.scale->y == 0.0f) && DrawsOrCollides(node)) {
    report.AddError(tmpl.GetFileName(), node.path + "/scale",
                    fmt::format("expected a scale other than 0 on an object that is drawn or collides (it would "
                                "show nothing, and a body of size 0 never lands), got [{}, {}]",
                                node.scale->x, node.scale->y));
  }
  for (const Template::Node& child : node.children) {
    CheckScalesUnder(tmpl, child, report);
  }
}

/// No template gives a scale of 0 to what is drawn or collides (a steed of
/// scale 0 hangs in the air, unseen, and cannot die). A scale of 0 on
/// anything else (a panel that grows in) is left alone.
void CheckScales(const GameDataCheck::Context& context) {
  for (const std::string& name : context.Templates->GetNames()) {
    if (const Template* tmpl = context.Templates->Find(name)) {
      CheckScalesUnder(*tmpl, tmpl->GetRoot(), *context.Report);
    }
  }
}

/// Every asset name of the templates and records is loaded.
void CheckAssetNames(const GameDataCheck::Context& context) {
  if (context.Render == nullptr) {
    return;
  }
  SpriteAtlas& sprites = context.Render->GetSprites();
  std::vector<AssetRef> refs = context.Templates->GetAssetRefs();
  refs.insert(refs.end(), context.Root->AssetRefs.begin(), context.Root->AssetRefs.end());
  for (const AssetRef& ref : refs) {
    switch (ref.Kind) {
      case AssetKind::Sprite:
        // A sprite whose file failed to load was reported with that file.
        if (sprites.Find(ref.Name) == nullptr && sprites.MarkMissingReported(ref.Name)) {
          context.Report->AddError(ref.File, ref.Path,
                                   fmt::format("expected the name of a sprite, got \"{}\" (there is no {}/{}.svg)",
                                               ref.Name, sprites.GetDirectory(), ref.Name));
        }
        break;
      case AssetKind::AnimatorController: {
        const fs::path file = fs::path(context.DataDir) / "animators" / (ref.Name + ".json");
        if (!IsPlainName(ref.Name)) {
          // "../prefabs" would find data/prefabs.json, which is no controller.
          context.Report->AddError(ref.File, ref.Path,
                                   fmt::format("expected the name of an animator controller (a file of {} named "
                                               "without a folder), got \"{}\"",
                                               (fs::path(context.DataDir) / "animators").string(), ref.Name));
          // Its Animators have nothing to add.
          context.Render->MarkAnimatorProblemReported(RenderSystem::MissingControllerCause(ref.Name));
          break;
        }
        std::error_code ec;
        // A controller whose file is there but broken was reported with it.
        if (context.Render->FindAnimatorController(ref.Name) == nullptr && !fs::exists(file, ec)) {
          context.Report->AddError(ref.File, ref.Path,
                                   fmt::format("expected the name of an animator controller, got \"{}\" (there is no "
                                               "{})",
                                               ref.Name, file.string()));
          context.Render->MarkAnimatorProblemReported(RenderSystem::MissingControllerCause(ref.Name));
        }
        break;
      }
      case AssetKind::VideoClip:
        break;  // decoded by CheckVideoClips (--check-data); a player reports its own when it needs it
    }
  }
}

/// Every loaded sprite shows something when the backend's SVG engine draws it.
void CheckSpritesDraw(const GameDataCheck::Context& context) {
  if (context.Render == nullptr) {
    return;
  }
  const SdlSvgRasterizer rasterizer;
  for (const auto& sprite : context.Render->GetSprites().GetSprites()) {
    if (const auto why = WhyNothingDraws(*sprite, rasterizer)) {
      context.Report->AddMessage(fmt::format("Sprite {} draws nothing: {}", sprite->GetPath(), *why));
    }
  }
}

/// The root's start-up logs a duplicated id of the template table when it
/// builds the table's map: the same here.
void CheckPrefabTable(const GameDataCheck::Context& context) {
  PrefabDatabase table;
  table.SetEntries(context.Root->Prefabs);
  table.Init();
}

/// The `level` of the world template the prefab table gives `world`, or 0
/// when there is none (the table's own check reports it).
int WorldLevelOf(const GameDataCheck::Context& context, EPrefab world) {
  for (const PrefabDatabaseEntry& row : context.Root->Prefabs) {
    const Template* tmpl = row.PrefabID == world ? context.Templates->Find(row.PrefabObject) : nullptr;
    if (tmpl == nullptr) {
      continue;
    }
    for (const Template::ComponentSpec& component : tmpl->GetRoot().components) {
      int level = 1;  // the World's default
      if (component.type == "World") {
        DataNode(component.value, &tmpl->GetFileName(), component.path, nullptr)
            .GetInt("level", level, Presence::Optional);
        return level;
      }
    }
  }
  return 0;
}

/// Every obstacle template with pictures has one for each world that shows
/// it: the obstacle layer shows sprite `level` − 1 of its world, level i of
/// the cycle shows its own record's kinds in loop 1, and from loop 2 on every
/// world shows the last record's kinds. (A shorter list shows its last
/// picture, with an error when it is used.)
void CheckObstaclePictures(const GameDataCheck::Context& context) {
  const GameData* data = context.Root->Data.get();
  if (data == nullptr || data->Worlds.empty()) {
    return;
  }
  const std::vector<EPrefab>& cycle = context.Root->LevelCycle;
  std::map<std::string, int> needed;  // template -> the highest world level that shows it
  int highest = 0;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    const int level = WorldLevelOf(context, cycle[i]);
    highest = std::max(highest, level);
    if (i < data->Worlds.size()) {
      for (const ObstacleData& kind : *data->Worlds[i].Obstacles) {
        int& most = needed[kind.Prefab.GetName()];
        most = std::max(most, level);
      }
    }
  }
  for (const ObstacleData& kind : *data->Worlds.back().Obstacles) {
    int& most = needed[kind.Prefab.GetName()];
    most = std::max(most, highest);
  }
  for (const auto& [name, level] : needed) {
    const Template* tmpl = name.empty() ? nullptr : context.Templates->Find(name);
    if (tmpl == nullptr) {
      continue;
    }
    for (const Template::ComponentSpec& component : tmpl->GetRoot().components) {
      if (component.type != "Obstacle") {
        continue;
      }
      const DataNode sprites =
          DataNode(component.value, &tmpl->GetFileName(), component.path, context.Report).Child("sprites");
      if (sprites.IsArray() && sprites.Size() > 0 && sprites.Size() < static_cast<std::size_t>(level)) {
        sprites.Error(
            fmt::format("expected a sprite for each world up to level {} (a world shows sprite level - 1), "
                        "got {}",
                        level, sprites.Size()));
      }
    }
  }
}

/// Every world of the game (WORLD_PREFABS) plays a level of the cycle and
/// has a telemetry key: a world half added (data/game/README.md, "Adding a
/// world") never shows, or ends its level unseen by the analytics. Its
/// prefab row and template, and a level record for each level of the cycle,
/// are the root's own checks.
void CheckWorlds(const GameDataCheck::Context& context) {
  const GameRootData& root = *context.Root;
  for (const EPrefab world : WORLD_PREFABS) {
    // An unreadable cycle has its own error.
    if (!root.LevelCycle.empty() &&
        std::find(root.LevelCycle.begin(), root.LevelCycle.end(), world) == root.LevelCycle.end()) {
      context.Report->AddError("game/root.json", "/LevelCycle",
                               fmt::format("expected every world of the game, got none for {}", ToString(world)));
    }
    if (!root.Telemetry.WorldTelemetryKeys.contains(world)) {
      context.Report->AddError(
          "game/telemetry.json", "/WorldTelemetryKeys",
          fmt::format("expected a key for every world of the game, got none for {}", ToString(world)));
    }
  }
}

/// The sound and music tables, and every clip they name decodes.
void CheckAudioTables(const GameDataCheck::Context& context) {
  const AudioDatabaseLoader::Rows rows = AudioDatabaseLoader::Read(context.DataDir, *context.Report);
  std::vector<std::string> clips;
  for (const auto& sound : rows.Sounds) {
    for (const auto& variant : sound.Variants) {
      clips.push_back(variant.Clip);
    }
  }
  for (const auto& music : rows.Music) {
    clips.push_back(music.Clip.Clip);
  }
  std::sort(clips.begin(), clips.end());
  clips.erase(std::unique(clips.begin(), clips.end()), clips.end());
  for (const std::string& clip : clips) {
    // The same call the audio system makes: a bad clip gets its one line.
    AudioClip::LoadFile(context.AudioDir + "/" + clip);
  }
}

/// Every video clip the build makes (one per animation of data/video) and
/// every clip a template names opens and decodes to its last frame. The
/// message is the one a VideoPlayer gives when it needs the clip, with who
/// names the clip after its file.
void CheckVideoClips(const GameDataCheck::Context& context) {
  std::vector<std::pair<std::string, std::string>> clips;  // file name, who names it
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(context.DataDir) / "video", ec)) {
    if (entry.path().extension() == ".json") {
      clips.emplace_back(entry.path().stem().string() + ".mp4",
                         fmt::format("made by the build from video/{}", entry.path().filename().string()));
    }
  }
  for (const AssetRef& ref : context.Templates->GetAssetRefs()) {
    if (ref.Kind == AssetKind::VideoClip) {
      clips.emplace_back(ref.Name, fmt::format("named by {}: {}", ref.File, ref.Path));
    }
  }
  std::sort(clips.begin(), clips.end());
  std::string last;
  for (const auto& [clip, namedBy] : clips) {
    if (clip == last) {
      continue;  // one line a clip
    }
    last = clip;
    const std::string path = (fs::path(context.VideoDir) / clip).string();
    std::string error;
    if (!VideoSystem::CheckClip(path, error)) {
      context.Report->AddMessage(fmt::format("[Video] Clip {} ({}): {}", path, namedBy, error));
    }
  }
}

/// The dictionary, read as the game's start-up reads it.
void CheckDictionary(const GameDataCheck::Context& context) {
  const TextResources resources(context.DataDir);
  const Localization l10n([&resources](std::string_view name) { return resources.Load(name); }, "English");
  l10n.ReportGaps();
}

/// The font families the labels are drawn in: the display font and its
/// fallback, found where the game looks for them.
void CheckFonts(const GameDataCheck::Context& context) {
  for (const FontCache::Family* family : {&FontCache::DISPLAY, &FontCache::FALLBACK}) {
    std::string regular;
    std::string bold;
    FontCache::FindFamily(*family, regular, bold);
    if (regular.empty() || bold.empty()) {
      context.Report->AddMessage(fmt::format("Font file {} of {} not found (install the {} package)",
                                             regular.empty() ? family->regular : family->bold, family->name,
                                             family->package));
    }
  }
}

// The checks, in order. Add yours here (see the header for when to).
constexpr GameDataCheck::Entry ENTRIES[] = {
    {"sprites and animator controllers that templates and records name", &CheckAssetNames, true},
    {"pictures every sprite draws", &CheckSpritesDraw, false},
    {"prefab table", &CheckPrefabTable, false},
    {"obstacle pictures for every world that shows them", &CheckObstaclePictures, true},
    {"scales of what is drawn or collides", &CheckScales, true},
    {"worlds in the level cycle and the telemetry", &CheckWorlds, false},
    {"sound and music tables and their clips", &CheckAudioTables, false},
    {"video clips the build makes and templates name", &CheckVideoClips, false},
    {"dictionary", &CheckDictionary, false},
    {"fonts the labels are drawn in", &CheckFonts, false},
};

}  // namespace

std::span<const GameDataCheck::Entry> GameDataCheck::Entries() {
  return ENTRIES;
}

void GameDataCheck::Run(const Context& context, bool startUp) {
  for (const Entry& entry : ENTRIES) {
    if (entry.AtStartUp || !startUp) {
      Log::Debug("[DATA] Checking the {0}", entry.Name);
      entry.Run(context);
    }
  }
}

}  // namespace kolva
