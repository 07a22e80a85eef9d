/*
 * Translates sound ids between enum value, integer and name, and reads them from author data. One
 * constant table backs every conversion, and GetESound builds on ParseESound, so data files accept
 * just the names listed in that table.
 */
#include "services/audio/ESound.hpp"

#include <array>
#include <string>

#include "core/EnumNames.hpp"
#include "platform/data/DataNode.hpp"

namespace kolva {
namespace {

// Rows pair value and name explicitly because the values are not row positions: Kolva_Jump is 0
// but sits in the second row, and VO_Eternity jumps to 100.
constexpr std::array<EnumName<ESound>, 26> ENTRIES{{
    {ESound::EMPTYORINVALID, "EMPTYORINVALID"},
    {ESound::Kolva_Jump, "Kolva_Jump"},
    {ESound::Kolva_DoubleJump, "Kolva_DoubleJump"},
    {ESound::Kolva_Point, "Kolva_Point"},
    {ESound::Kolva_Powerup_Picked, "Kolva_Powerup_Picked"},
    {ESound::Kolva_Powerup_Start, "Kolva_Powerup_Start"},
    {ESound::Kolva_Powerup_Loop, "Kolva_Powerup_Loop"},
    {ESound::Kolva_Powerup_Stop, "Kolva_Powerup_Stop"},
    {ESound::Kolva_Death, "Kolva_Death"},
    {ESound::Kolva_PassBy, "Kolva_PassBy"},
    {ESound::Kolva_Glitch_Start, "Kolva_Glitch_Start"},
    {ESound::Kolva_Glitch_Loop, "Kolva_Glitch_Loop"},
    {ESound::Kolva_Glitch_Stop, "Kolva_Glitch_Stop"},
    {ESound::Varrek_PassBy, "Varrek_PassBy"},
    {ESound::Manticore_Spawn, "Manticore_Spawn"},
    {ESound::Raven_Spawn, "Raven_Spawn"},
    {ESound::UI_StartGame, "UI_StartGame"},
    {ESound::Game_Start, "Game_Start"},
    {ESound::UI_Click, "UI_Click"},
    {ESound::UI_Scroll, "UI_Scroll"},
    {ESound::UI_HighScore, "UI_HighScore"},
    {ESound::UI_GameOver, "UI_GameOver"},
    {ESound::Bonus_Spawn, "Bonus_Spawn"},
    {ESound::VO_Eternity, "VO_Eternity"},
    {ESound::VO_FewMoments, "VO_FewMoments"},
    {ESound::VO_TwoHours, "VO_TwoHours"},
}};
constexpr EnumNames NAMES(ENTRIES, "ESound(?)");

}  // namespace

std::string_view ToString(ESound sound) {
  return NAMES.Name(sound);
}

std::optional<ESound> ParseESound(std::string_view name) {
  return NAMES.FromName(name);
}

// -1 has a row too, so a filled result can still be EMPTYORINVALID; 22 to 99 give none.
std::optional<ESound> ESoundFromInt(int value) {
  return NAMES.FromInt(value);
}

bool GetESound(const DataNode& json, std::string_view key, ESound& out) {
  std::string name;
  if (!json.GetString(key, name, Presence::Optional)) {
    return false;
  }
  // `out` is written on this path alone, so a caller's default survives both a missing field and
  // an unknown name; the false result does not tell the two apart.
  if (const auto sound = ParseESound(name)) {
    out = *sound;
    return true;
  }
  json.Child(key).Error("expected the name of a sound id (such as \"Raven_Spawn\"), got \"" + name + "\"");
  return false;
}

}  // namespace kolva
