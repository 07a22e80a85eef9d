// Fuzzes the animator controller reader and the Animator that plays what it
// accepts: any text is refused with its problems reported, or gives a
// controller that an Animator can play state by state, with every
// parameter set and time passing, without a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/AnimatorController.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"

namespace {

struct Stage {
  Stage() {
    kolva::Log::SetLevel(kolva::LogLevel::Off);
    kolva::GameObject& object = engine.GetScene().CreateObject("Steed");
    object.AddComponent<kolva::SpriteRenderer>();
    animator = &object.AddComponent<kolva::Animator>();
  }
  kolva::Engine engine;
  kolva::SpriteAtlas sprites;  // empty: every frame names a missing sprite
  kolva::Animator* animator = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Stage stage;
  const std::string text(reinterpret_cast<const char*>(data), size);
  kolva::DataReport report;
  std::shared_ptr<kolva::AnimatorController> controller =
      kolva::AnimatorController::Parse(text, "fuzz", "fuzz.json", stage.sprites, report);
  if (controller == nullptr) {
    if (!report.HasErrors()) {
      std::abort();  // a refusal always says why
    }
    return 0;
  }
  kolva::Animator& animator = *stage.animator;
  animator.SetController(controller);
  for (const kolva::AnimatorParameter& parameter : controller->GetParameters()) {
    switch (parameter.type) {
      case kolva::AnimatorParameterType::Float:
        animator.SetFloat(parameter.name, 1.5f);
        break;
      case kolva::AnimatorParameterType::Trigger:
        animator.SetTrigger(parameter.name);
        break;
      default:
        animator.SetBool(parameter.name, true);
        break;
    }
    animator.Advance(0.1f);
  }
  for (const kolva::AnimatorLayer& layer : controller->GetLayers()) {
    for (const kolva::AnimatorState& state : layer.states) {
      animator.Play(state.name);
      for (int i = 0; i < 4; ++i) {
        animator.Advance(0.25f);
      }
    }
  }
  animator.SetController(nullptr);
  return 0;
}
