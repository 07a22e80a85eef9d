#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/InputScript.hpp"
#include "platform/engine/EngineSystem.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/time/CalendarDate.hpp"

namespace kolva {

class Input;

/// Writes what the player did as an input script (the --record file), so
/// that `--input` replays the run: the seed and size lines first, then one
/// line per press, release, key, pad button or focus change, with the
/// number of the step whose input it was latched in. Whatever the display's
/// frame rate, the replay then latches the same input in every step.
///
/// Add it to the Engine in StepPhase::EndOfStep: it reads the Input the step
/// latched (through Input's own getters, like the game). A pointer press
/// released on the next step at the same place is written as one `tap`; a
/// longer hold or a release elsewhere as `down` and `up`. Pointer moves
/// without a press are not written (they only move the hover). Lines are
/// flushed at the end of each step that wrote one, so a recording outlives
/// a crash; nothing is allocated per step.
class InputRecorder final : public EngineSystem {
 public:
  /// Creates `path` (replacing it) and writes the seed, size and date lines
  /// (`today`: the day today's run is of, so a replay plays the same one).
  /// nullptr, with the reason in `error`, when it cannot be written.
  static std::unique_ptr<InputRecorder> Open(const std::string& path, std::uint64_t seed, const CalendarDate& today,
                                             int width, int height, std::string& error);
  /// Made by Open only.
  class OpenKey final {
    friend class InputRecorder;
    OpenKey() = default;
  };
  InputRecorder(OpenKey, std::FILE* file, std::string path, int width, int height);
  /// Closes the file (see Close).
  ~InputRecorder() override;

  /// The output's size in pixels now: pointer positions are written as
  /// fractions of it. The display loop calls it every frame; the first
  /// change is logged, as the replay lays out at the size of the size line.
  void SetOutputSize(int width, int height);

  /// Writes a line that belongs to no step (the `learnt` line of the run's
  /// start, once the game is built) and flushes it. Before the first step.
  void WriteHeaderLine(const std::string& line);

  /// Writes a press still waiting for its release (as a tap) and closes the
  /// file. False, with the reason in `error`, when any write failed. Later
  /// steps write nothing.
  bool Close(std::string& error);

  void OnStep(Engine& engine) override;

  /// The path being written.
  const std::string& GetPath() const { return m_Path; }

 private:
  void RecordPointer(const Input& input, std::uint64_t step);
  void WritePointer(ScriptAction::Kind kind, std::uint64_t step, Vec2 position);
  void Write(const ScriptAction& action);

  struct PendingPress {
    std::uint64_t step;
    Vec2 position;
  };

  std::FILE* m_File;
  std::string m_Path;
  int m_Width;
  int m_Height;
  bool m_WasDown = false;                 // the pointer was down at the end of the last step
  std::optional<PendingPress> m_Pending;  // pressed in the last step, still down
  bool m_Wrote = false;                   // this step wrote a line
  std::uint64_t m_LastStep = 0;
  bool m_ToldOfResize = false;
  bool m_Failed = false;
  int m_WriteErrno = 0;
};

}  // namespace kolva
