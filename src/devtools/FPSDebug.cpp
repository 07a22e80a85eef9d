/*
 * Shows build, device model, frame rate and phase times in two text labels. Start builds the fixed
 * header and fills the labels at once; Update then gathers unscaled time and calls Refresh when
 * enough has passed. Refresh keeps the rate in m_ShownRate, which is also the fallback when the
 * next frame's duration gives no usable rate.
 */
#include "devtools/FPSDebug.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.hpp"
#include "platform/engine/StepProfile.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Text.hpp"

namespace kolva {

void FPSDebug::Register(ComponentRegistry& registry) {
  registry.Register<FPSDebug>("FPSDebug", [](FPSDebug& overlay, ComponentData& data) {
    data.GetComponentRef("m_DebugString", overlay.m_DebugString);
    data.GetComponentRef("m_PhaseString", overlay.m_PhaseString, Presence::Optional);
  });
}

std::string FPSDebug::BuildHeader(std::string_view build, std::string_view model) {
  std::string text;
  text.reserve(build.size());
  std::copy_if(build.begin(), build.end(), std::back_inserter(text), [](char c) { return c != '\n' && c != '\r'; });
  return fmt::format("<b>Build:</b> {} | <b>{}</b> | <b>FPS:</b>", text, model);
}

int FPSDebug::FramesPerSecond(float frameSeconds, int previous) {
  // In single precision, as the frame time is kept: 1 / (1/60 s) is then
  // 59.999996, which shows 59.
  const float rate = 1.0f / frameSeconds;
  // A 0 s frame gives infinity and keeps the old rate. The int maximum rounds up to 2147483648 as
  // a float, hence >=: the cast below would be undefined for that value.
  if (!std::isfinite(rate) || rate < 0.0f || rate >= static_cast<float>(std::numeric_limits<int>::max())) {
    return previous;
  }
  return static_cast<int>(rate);
}

std::size_t FPSDebug::FormatPhases(const StepProfile& profile, char* out, std::size_t size) {
  // Before a whole second of wall time has passed (and in a headless run,
  // whose steps take far less), the last time of each phase stands in.
  const bool averaged = profile.GetRunsPerSecond(ProfilePhase::Update) > 0;
  // The choice is made once for the whole line, so averages and last times never mix in it; 0.0042
  // s shows as 4.20.
  const auto ms = [&profile, averaged](ProfilePhase phase) {
    return (averaged ? profile.GetAverage(phase) : profile.GetLast(phase)) * 1000.0f;
  };
  const auto result = fmt::format_to_n(
      out, size,
      "ms input {:.2f}  physics {:.2f}  update {:.2f}  tweens+routines {:.2f}  other {:.2f}  "
      "render {:.2f}  present {:.2f}",
      ms(ProfilePhase::Input), ms(ProfilePhase::Physics), ms(ProfilePhase::Update) + ms(ProfilePhase::LateUpdate),
      ms(ProfilePhase::Animation) + ms(ProfilePhase::Routines), ms(ProfilePhase::Flush) + ms(ProfilePhase::EndOfStep),
      ms(ProfilePhase::Render), ms(ProfilePhase::Present));
  // format_to_n reports the untruncated length, which may exceed what went into the buffer; it
  // writes no terminator either, so the caller needs this count.
  return std::min(result.size, size);
}

float FPSDebug::LastFrameSeconds() const {
  const float presented = GetEngine().GetProfile().GetLastFrameInterval();
  return presented >= 0.0f ? presented : GetEngine().GetClock().GetUnscaledDeltaTime();
}

void FPSDebug::Start() {
  std::optional<std::string> build;
  if (m_TextLoader) {
    build = m_TextLoader(BUILD_RESOURCE);
  }
  m_Header = BuildHeader(build ? *build : std::string(UNDEFINED_BUILD), GetEngine().GetDevice().GetModel());
  Refresh();
}

void FPSDebug::Update() {
  m_Counter += GetEngine().GetClock().GetUnscaledDeltaTime();
  if (m_Counter > REFRESH_PERIOD) {
    Refresh();
    // Starting again from zero drops the overshoot: steps of 0.1 s refresh on the third (0.3 >
    // 0.25), and one long step brings a single refresh.
    m_Counter = 0.0f;
  }
}

void FPSDebug::Refresh() {
  m_ShownRate = FramesPerSecond(LastFrameSeconds(), m_ShownRate);
  if (Text* line = m_DebugString.Get()) {
    if (m_ShownRate >= 0) {
      line->SetTextFormat("{}{}", m_Header, m_ShownRate);
    } else {
      // Still -1, as no usable frame was seen yet.
      line->SetTextFormat("{}-", m_Header);
    }
  }
  if (Text* phases = m_PhaseString.Get()) {
    char buffer[Text::MAX_FORMATTED];
    phases->SetText(std::string_view(buffer, FormatPhases(GetEngine().GetProfile(), buffer, sizeof buffer)));
  }
}

}  // namespace kolva
