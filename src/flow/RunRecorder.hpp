#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "flow/RunRecording.hpp"
#include "player/AJumpPresses.hpp"

namespace kolva {

class Player;

/// The run in play, step by step. It counts the run's steps (steps of game
/// time: a paused step is not counted), keeps a digest of the run (the
/// steed's height, speed and jumps at every run step, the points at the
/// end), and either notes the presses that reach the steed, so that the
/// run ends as a RunRecording, or, playing a recorded run back, puts that
/// run's presses in place of the player's at the same run steps. Played
/// back from the same start, a run comes out the same: its digest at the end
/// is the recording's hash (MatchesRecording).
///
/// It notes too the run steps at which the steed came into play and left it
/// (between levels it is not), for the shadow.
///
/// GameplayState owns it and drives it: Begin… at the run's start (after it
/// has set the random source), Step in every step of the run (before the
/// late step, where InputManager asks Press), End when the steed dies.
/// Nothing it does allocates once begun, up to MAX_PRESSES presses (past
/// them it still notes them). Main thread.
class RunRecorder final : public AJumpPresses {
 public:
  /// Presses noted without allocating (hours of play), and the steed's
  /// comings into play and goings (two a level).
  static constexpr std::size_t MAX_PRESSES = 16384;
  static constexpr std::size_t MAX_PLAY_CHANGES = 1024;

  RunRecorder();

  /// A new run, recorded: it began with the random source at `randomState`
  /// and the game clock at `clock`, on `daily` (with that day's `seed`) or
  /// on no day; `version` is the build's.
  void BeginRecording(std::uint64_t randomState, double clock, const std::optional<CalendarDate>& daily,
                      std::uint64_t seed, const std::string& version);
  /// A recorded run played back: its presses, nothing of the player's.
  void BeginPlayback(const RunRecording& recording);

  /// One step of the run: counted when game time moves (`deltaTime` > 0),
  /// and then the steed (if any) goes into the digest.
  void Step(float deltaTime, const Player* steed);
  /// The run ended (the steed died) in the step just counted, with `points`.
  /// Recording: the recording is complete (GetRecording). Playing back:
  /// MatchesRecording says whether it came out the same.
  void End(int points);

  /// Whether a recorded run is being played back.
  bool IsPlayingBack() const { return m_PlayingBack; }
  /// Whether a run began and has not ended.
  bool IsRunning() const { return m_Running; }
  /// Run steps counted so far (the current run step).
  std::uint32_t GetRunStep() const { return m_Step; }
  /// The run recorded (complete once End has run), or the one played back.
  const RunRecording& GetRecording() const { return m_Recording; }
  /// The digest so far (the run's hash once it ended).
  std::uint64_t GetDigest() const { return m_Digest; }
  /// After End of a playback: whether the run came out as recorded (the
  /// same digest, end step and points).
  bool MatchesRecording() const { return m_Matches; }

  /// The press of this step: the recorded run's when playing back, else the
  /// player's, noted (only in a counted step: a press while paused is the
  /// steed's to drop).
  bool Press(bool playerPressed) override;

 private:
  void Begin();
  void Mix(std::uint64_t value);

  RunRecording m_Recording;
  bool m_PlayingBack = false;
  bool m_Running = false;
  bool m_Counted = false;  ///< the current step is a run step
  std::uint32_t m_Step = 0;
  std::size_t m_NextPress = 0;  ///< playing back: the first press not made yet
  std::uint64_t m_Digest = 0;
  bool m_Matches = false;
};

}  // namespace kolva
