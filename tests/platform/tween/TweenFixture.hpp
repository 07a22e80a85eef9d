#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {

/// An engine with the tween manager in its animation phase, plus a plain
/// float target `value` for tweens without an owner object.
class TweenFixture : public EngineFixture {
 protected:
  void SetUp() override { m_Tweens = &GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation); }

  TweenManager& Tweens() { return *m_Tweens; }

  /// A tween of `value` to `end` over `seconds`, linear, with no owner.
  TweenHandle ValueTo(float end, float seconds) {
    return Tweens()
        .To(
            ObjectHandle{}, [this] { return value; }, [this](float v) { value = v; }, end, seconds)
        .SetEase(Ease::Linear);
  }
  /// Appends `what` to the log, for callbacks.
  std::function<void()> Note(std::string what) {
    return [this, what = std::move(what)] { log.push_back(what); };
  }

  float value = 0.0f;
  std::vector<std::string> log;

 private:
  TweenManager* m_Tweens = nullptr;
};

}  // namespace kolva::testing
