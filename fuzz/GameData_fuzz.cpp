// Fuzzes the reader of the game records (game/gamedata.json: the tuning
// and the level records): any text is refused with its problems reported,
// or gives records that every level of the first loops can be set up from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "world/GameData.hpp"
#include "world/GameDataReader.hpp"
#include "world/LevelData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    kolva::Log::SetLevel(kolva::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kolva::DataReport report;
  kolva::DataFile file;
  if (!file.Parse(text, "game/gamedata.json", report)) {
    return 0;
  }
  kolva::GameData records;
  kolva::GameDataReader::Read(file.GetRoot(report), records, {});
  if (report.HasErrors()) {
    return 0;
  }
  if (records.Worlds.empty()) {
    std::abort();  // the reader refuses a game without levels
  }
  const int levels = static_cast<int>(records.Worlds.size());
  for (int loop = 1; loop <= 3; ++loop) {
    for (int level = 1; level <= levels && level <= 16; ++level) {
      records.SetDataForLevel(level, loop);
      if (records.WorldData == nullptr || records.WorldData->Obstacles == nullptr ||
          records.WorldData->Obstacles->empty() || !(records.Speed > 0.0f) ||
          records.ObstacleDelay.max < records.ObstacleDelay.min) {
        std::abort();
      }
      for (const kolva::ObstacleData& kind : records.ObstaclesOf(level, loop)) {
        if (kind.yPos.empty()) {
          std::abort();
        }
      }
    }
  }
  return 0;
}
