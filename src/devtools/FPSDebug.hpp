#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class StepProfile;
class Text;

/// The developer overlay: one line with the build, the device model and the
/// frame rate ("<b>Build:</b> 0.2.0+f5dcb5a | <b>Linux x86_64</b> |
/// <b>FPS:</b>60"), and under it the last second's frame time by phase in
/// milliseconds, read off the engine's step profile. It exists only in a
/// developer run (see DeveloperTools).
///
/// The rate is that of a single frame, sampled every REFRESH_PERIOD seconds
/// of unscaled time: 1 over the last frame's duration, cut towards zero.
/// The last frame's duration is the wall time between the last two
/// presented frames when the program presents frames, else (headless) the
/// step's unscaled duration. A duration whose rate is not a finite int (a
/// zero-length frame) keeps the rate shown last. The texts change at most
/// once per refresh, so they are re-rasterised at most that often, and a
/// refresh formats into the labels' own buffers without allocating.
class FPSDebug final : public Component {
 public:
  KOLVA_COMPONENT(FPSDebug, Component)

  /// Unscaled seconds between two refreshes of the texts.
  static constexpr float REFRESH_PERIOD = 0.25f;
  /// Shown in place of the build when there is no "buildversion" resource.
  static constexpr const char* UNDEFINED_BUILD = "(undefined)";
  /// The text resource that says what was built.
  static constexpr const char* BUILD_RESOURCE = "buildversion";

  /// Loads a text resource by name; none when it is missing.
  using TextLoader = std::function<std::optional<std::string>(std::string_view name)>;

  /// Where Start loads "buildversion" from; without one the build reads
  /// "(undefined)". Set before the overlay's first step.
  void SetTextLoader(TextLoader loader) { m_TextLoader = std::move(loader); }
  /// The line's label (template field "m_DebugString"): rich text, so the
  /// header's bold tags show as bold.
  void SetDebugString(Handle<Text> text) { m_DebugString = std::move(text); }
  /// The frame-time label (template field "m_PhaseString"); optional.
  void SetPhaseString(Handle<Text> text) { m_PhaseString = std::move(text); }

  /// "<b>Build:</b> {build} | <b>{model}</b> | <b>FPS:</b>", the build with
  /// every line feed and carriage return removed.
  static std::string BuildHeader(std::string_view build, std::string_view model);
  /// 1 / `frameSeconds` cut towards zero; `previous` when that is not a
  /// finite value an int holds (a frame of 0 s, a negative one).
  static int FramesPerSecond(float frameSeconds, int previous);
  /// Writes the frame-time line of `profile` into `out` (at most `size`
  /// bytes, cut there) without allocating; returns the length written. The
  /// phases' averages over the last whole second (each step phase per step,
  /// render and present per frame); their last times before a second has
  /// passed.
  static std::size_t FormatPhases(const StepProfile& profile, char* out, std::size_t size);

  /// The fixed part of the line (built at Start).
  const std::string& GetHeader() const { return m_Header; }
  /// The rate shown now; -1 before a rate could be shown.
  int GetShownRate() const { return m_ShownRate; }
  /// Shows the rate of the last frame and the frame-time line now.
  void Refresh();

  /// Builds the header from the "buildversion" resource and the device
  /// model, then refreshes.
  void Start() override;
  /// Adds the step's unscaled time; refreshes once more than REFRESH_PERIOD
  /// has gathered.
  void Update() override;

  /// Registers "FPSDebug" (fields "m_DebugString", "m_PhaseString").
  static void Register(ComponentRegistry& registry);

 private:
  float LastFrameSeconds() const;

  Handle<Text> m_DebugString;
  Handle<Text> m_PhaseString;
  TextLoader m_TextLoader;
  std::string m_Header;
  float m_Counter = 0.0f;
  int m_ShownRate = -1;
};

}  // namespace kolva
