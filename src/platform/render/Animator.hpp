#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.hpp"

namespace kolva {

struct AnimatorCondition;
class AnimatorController;
struct AnimatorState;
class ComponentRegistry;
class SpriteRenderer;

/// Plays an AnimatorController on its object's SpriteRenderer: layer 0 sets
/// the renderer's sprite, layer 1 its overlay (drawn with the layer's weight
/// as opacity). Advances on scaled time in LateUpdate (it stands still while
/// the game is paused), then tests each layer's transitions: from-any-state
/// ones first, then those of the current state, in data order; the first
/// whose conditions hold fires and clears the triggers it tested.
///
/// Names the controller does not have are a logged error (once per name)
/// and change nothing.
class Animator final : public Component {
  KOLVA_COMPONENT(Animator, Component)

  /// Registers "Animator" for templates: "controller" (required: the name of
  /// data/animators/<name>.json, looked up when the object awakes) and
  /// "layerWeights" (optional: the starting weight of each layer, 0 to 1).
  static void Register(ComponentRegistry& registry);

 public:
  Animator();
  ~Animator() override;

  /// Uses `controller` from now on: parameters take their defaults, layers
  /// their default state and weight. nullptr: nothing plays.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  /// The RenderSystem's controller of that name; a missing name logs an error.
  bool SetControllerByName(std::string_view name);
  const AnimatorController* GetController() const { return m_Controller.get(); }
  /// Names the controller to look up in Awake (template data).
  void SetControllerName(std::string name) { m_ControllerName = std::move(name); }
  /// Layer weights (index = layer) to set in Awake once the named controller
  /// is in place (template data); layers beyond the controller's are ignored.
  void SetStartLayerWeights(std::vector<float> weights) { m_StartWeights = std::move(weights); }

  /// Plays the state `state` from its start on every layer that has it.
  void Play(std::string_view state);
  /// Sets a trigger; it stays set until a transition uses it or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// Sets a bool; on a trigger parameter it sets or clears the trigger.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  /// A layer's weight, clamped to [0, 1]; on layer 1 it is the overlay's opacity.
  void SetLayerWeight(int layer, float weight);

  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }
  /// The name of the layer's current state ("" without a controller).
  const std::string& GetCurrentStateName(int layer = 0) const;
  /// Seconds the layer's current state has played.
  float GetStateTime(int layer = 0) const;

  /// Advances every layer by `seconds` and fires transitions (LateUpdate
  /// calls it with the scaled step; tests may call it directly).
  void Advance(float seconds);

  void Awake() override;
  void LateUpdate() override;

 private:
  struct LayerRuntime {
    int state = 0;
    float time = 0.0f;
    float weight = 1.0f;
  };
  /// What a caller got wrong (the error logged once per kind, operation and name).
  enum class Misuse : std::uint8_t { NoParameter, NoState, NotATrigger, IsAFloat, NotAFloat, NoLayer };
  struct Reported {
    std::string operation;
    Misuse misuse;
    std::string name;
    int layer;
  };
  int Lookup(std::string_view name, const char* operation) const;
  /// Logs the misuse the first time; a repeat compares and returns, building
  /// no message (misuse can repeat every step).
  void ReportOnce(std::string_view operation, Misuse misuse, std::string_view name, int layer = 0) const;
  /// The layer's current state; nullptr when the layer has none (a
  /// controller built by code without states).
  const AnimatorState* CurrentState(std::size_t layer) const;
  void EnterState(std::size_t layer, int state);
  void ApplyFrames();
  bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;

  std::shared_ptr<const AnimatorController> m_Controller;
  std::string m_ControllerName;       // from data, looked up in Awake
  std::vector<float> m_StartWeights;  // from data, set in Awake
  std::vector<LayerRuntime> m_Layers;
  std::vector<float> m_Values;           // per parameter: bools and triggers as 0 / 1
  SpriteRenderer* m_Renderer = nullptr;  // on the same object, found in Awake
  mutable std::vector<Reported> m_Reported;
  /// The controller named was not there (reported once, by its name).
  bool m_MissingController = false;
};

}  // namespace kolva
