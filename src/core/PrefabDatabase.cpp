/*
 * Turns the author's template rows into the id-keyed map m_Objects. SetEntries stores the rows and
 * Init builds the map from them, so rows set later stay out of it until Init runs again. Apart
 * from that, MissingRequired compares any table with a list of required ids fixed at compile time,
 * without touching the registry's state.
 */
#include "core/PrefabDatabase.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/io/Log.hpp"

namespace kolva {

namespace {

// Flip InUse where the code starts to instantiate the id (see the header).
constexpr RequiredPrefab FIXED_REQUIRED_PREFABS[] = {
    {EPrefab::PlayerObject, true},      {EPrefab::TitleScreenObjects, true},  {EPrefab::PlayerGhostObject, true},
    {EPrefab::VarrekObject, true},      {EPrefab::LeaderboardsObjects, true}, {EPrefab::DayNightObjects, true},
    {EPrefab::ShadowSteedObject, true},
};

// The fixed ones, then every world of the game.
constexpr auto REQUIRED_PREFABS = [] {
  // Sized as the sum of both sources, so the copy and the loop fill every slot and a new entry in
  // WORLD_PREFABS needs no edit here.
  std::array<RequiredPrefab, std::size(FIXED_REQUIRED_PREFABS) + WORLD_PREFABS.size()> all{};
  auto out = std::copy(std::begin(FIXED_REQUIRED_PREFABS), std::end(FIXED_REQUIRED_PREFABS), all.begin());
  for (const EPrefab world : WORLD_PREFABS) {
    *out++ = {world, true};
  }
  return all;
}();

}  // namespace

std::span<const RequiredPrefab> PrefabDatabase::RequiredPrefabs() {
  // The span views a constant with static storage, so it stays valid after the call.
  return REQUIRED_PREFABS;
}

std::vector<EPrefab> PrefabDatabase::MissingRequired(const std::vector<PrefabDatabaseEntry>& rows,
                                                     std::span<const RequiredPrefab> required) {
  std::vector<EPrefab> missing;
  for (const RequiredPrefab& r : required) {
    const bool present =
        std::any_of(rows.begin(), rows.end(), [&r](const PrefabDatabaseEntry& row) { return row.PrefabID == r.Id; });
    if (r.InUse && !present) {
      missing.push_back(r.Id);
    }
  }
  return missing;
}

void PrefabDatabase::SetEntries(std::vector<PrefabDatabaseEntry> entries) {
  m_Entries = std::move(entries);
  for (PrefabDatabaseEntry& row : m_Entries) {
    row.EntryName = ToString(row.PrefabID);
  }
}

void PrefabDatabase::Init() {
  // Without this, a second Init would report every row as a duplicate.
  m_Objects.clear();
  for (const PrefabDatabaseEntry& row : m_Entries) {
    const int id = static_cast<int>(row.PrefabID);
    if (m_Objects.contains(id)) {
      Log::Error("Prefab Database Duplicated entry: {0}", ToString(row.PrefabID));
    }
    m_Objects.insert_or_assign(id, ObjectDatabaseEntry(row.PrefabObject));
  }
}

}  // namespace kolva
