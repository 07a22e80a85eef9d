#pragma once

#include <optional>
#include <string_view>

namespace kolva {

class DataNode;

/// Ids of the game's sound effects. Enemies and pickups carry one in their
/// author data; the developer time card plays 100 plus the index of its text.
enum class ESound : int {
  EMPTYORINVALID = -1,
  Kolva_Jump = 0,
  Kolva_DoubleJump = 1,
  Kolva_Point = 2,
  Kolva_Powerup_Picked = 3,
  Kolva_Powerup_Start = 4,
  Kolva_Powerup_Loop = 5,
  Kolva_Powerup_Stop = 6,
  Kolva_Death = 7,
  Kolva_PassBy = 8,
  Kolva_Glitch_Start = 9,
  Kolva_Glitch_Loop = 10,
  Kolva_Glitch_Stop = 11,
  Varrek_PassBy = 12,
  Manticore_Spawn = 13,
  Raven_Spawn = 14,
  UI_StartGame = 15,
  Game_Start = 16,
  UI_Click = 17,
  UI_Scroll = 18,
  UI_HighScore = 19,
  UI_GameOver = 20,
  Bonus_Spawn = 21,
  VO_Eternity = 100,
  VO_FewMoments = 101,
  VO_TwoHours = 102,
};

/// The id's name as written above ("Kolva_Jump"); "ESound(?)" for a value
/// that names no id.
std::string_view ToString(ESound sound);
/// The id whose name is `name`, or none.
std::optional<ESound> ParseESound(std::string_view name);
/// The id of integer `value`, or none when it names no id.
std::optional<ESound> ESoundFromInt(int value);
/// Reads the optional field `key` of `json` as a sound id by name; a name
/// that is no id is reported and `out` kept.
bool GetESound(const DataNode& json, std::string_view key, ESound& out);

}  // namespace kolva
