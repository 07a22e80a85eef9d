#pragma once

#include <cstdint>

namespace kolva {

struct ClipSamples;

/// One instruction from the game thread to the mixer, carried by value through
/// the command queue. Applied at the start of the next rendered block.
struct MixerCommand final {
  enum class Type : std::uint8_t {
    Play,          ///< start `clip` on `index` at `startFrame` (or at once)
    Stop,          ///< stop voice `index` (declicked over the block) and cancel a booked start
    SetVolume,     ///< voice `index` linear volume `value`, smoothed over the block
    SetLoop,       ///< voice `index` loop flag `flag`
    SetGroup,      ///< route voice `index` into group `group`
    SetGroupGain,  ///< group `index` linear gain `value`, smoothed over the block
  };

  /// startFrame meaning "at the start of the next block".
  static constexpr std::int64_t START_NOW = -1;

  Type type = Type::Stop;
  bool flag = false;                    ///< Play, SetLoop: loop
  std::uint16_t index = 0;              ///< voice (or group for SetGroupGain)
  std::uint16_t group = 0;              ///< Play, SetGroup: the voice's group
  float value = 0.0f;                   ///< Play, SetVolume, SetGroupGain
  std::uint32_t sequence = 0;           ///< Play: the play's number, reported back when it ends
  std::uint32_t frameCount = 0;         ///< Play: frames of `samples`
  std::int64_t startFrame = START_NOW;  ///< Play: absolute frame of the first sample
  /// Play: the clip's frames; must stay alive while the voice may read them
  /// (AudioSystem keeps the clip until the voice's play has ended). nullptr
  /// plays nothing.
  const ClipSamples* clip = nullptr;
};

}  // namespace kolva
