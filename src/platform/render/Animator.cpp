/*
 * Runs one state machine per layer and shows the result on the object's SpriteRenderer. The shared
 * controller is only read here; what differs per object lives in m_Layers and m_Values, which
 * SetController rebuilds with one entry per layer and per parameter. The parameter setters write
 * into m_Values, Advance moves each layer's time, tests transitions against those values and
 * enters new states, and ApplyFrames turns state and time into sprites. Play and SetLayerWeight
 * redraw at once, while a changed parameter waits for the next Advance to move a layer.
 */
#include "platform/render/Animator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/AnimatorController.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

Animator::Animator() = default;
Animator::~Animator() = default;

// The controller has to come before the weights, because SetController resets them to its
// defaults. A controller set by code before Awake wins over the name from data.
void Animator::Awake() {
  m_Renderer = GetGameObject().GetComponent<SpriteRenderer>();
  if (m_Renderer == nullptr) {
    Log::Error("Animator on '{0}': the object has no SpriteRenderer; nothing is shown", GetGameObject().GetName());
  }
  if (m_Controller == nullptr && !m_ControllerName.empty()) {
    SetControllerByName(m_ControllerName);
  }
  // Weights beyond the last layer are dropped here; SetLayerWeight would report them as misuse.
  for (std::size_t i = 0; i < m_StartWeights.size() && i < m_Layers.size(); ++i) {
    SetLayerWeight(static_cast<int>(i), m_StartWeights[i]);
  }
  // A controller set before Awake could not draw yet, as ApplyFrames returns while m_Renderer is
  // null, so its first frames are shown here.
  ApplyFrames();
}

// Parameter and layer order is kept, so an index from the controller also addresses m_Values and
// m_Layers. With nullptr both end up empty and the renderer keeps the sprite it last got, since
// nothing is redrawn.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  m_Controller = std::move(controller);
  m_Layers.clear();
  m_Values.clear();
  if (m_Controller == nullptr) {
    return;
  }
  for (const AnimatorParameter& p : m_Controller->GetParameters()) {
    m_Values.push_back(p.type == AnimatorParameterType::Float ? p.defaultFloat : (p.defaultBool ? 1.0f : 0.0f));
  }
  for (const AnimatorLayer& layer : m_Controller->GetLayers()) {
    m_Layers.push_back({layer.defaultState, 0.0f, std::clamp(layer.defaultWeight, 0.0f, 1.0f)});
  }
  ApplyFrames();
}

bool Animator::SetControllerByName(std::string_view name) {
  auto* system = GetEngine().FindSystem<RenderSystem>();
  auto controller = system != nullptr ? system->FindAnimatorController(name) : nullptr;
  if (controller == nullptr) {
    // Once per name: every instance of a template names the same one (and
    // a file that failed to load was reported with the file).
    if (system == nullptr || system->MarkAnimatorProblemReported(RenderSystem::MissingControllerCause(name))) {
      Log::Error("Animator on '{0}': there is no controller '{1}' (expected data/animators/{1}.json)",
                 GetGameObject().GetName(), name);
    }
    SetController(nullptr);
    m_MissingController = true;
    return false;
  }
  m_MissingController = false;
  SetController(std::move(controller));
  return true;
}

// Filters twice: m_Reported stops repeats on this Animator, then the RenderSystem stops the same
// problem met by other Animators whose controller has the same name. Without a RenderSystem only
// the first filter works.
void Animator::ReportOnce(std::string_view operation, Misuse misuse, std::string_view name, int layer) const {
  if (m_Controller == nullptr && m_MissingController) {
    return;  // what a missing controller leads to: the controller was reported
  }
  for (const Reported& r : m_Reported) {
    if (r.misuse == misuse && r.layer == layer && r.operation == operation && r.name == name) {
      return;
    }
  }
  // Recorded before the shared check, so a problem another Animator already logged also returns
  // early here next time.
  m_Reported.push_back({std::string(operation), misuse, std::string(name), layer});
  std::string what;
  switch (misuse) {
    case Misuse::NoParameter:
      what = fmt::format("{0}: no parameter \"{1}\"", operation, name);
      break;
    case Misuse::NoState:
      what = fmt::format("{0}: no state \"{1}\"", operation, name);
      break;
    case Misuse::NotATrigger:
      what = fmt::format("{0}: \"{1}\" is not a trigger", operation, name);
      break;
    case Misuse::IsAFloat:
      what = fmt::format("{0}: \"{1}\" is a float", operation, name);
      break;
    case Misuse::NotAFloat:
      what = fmt::format("{0}: \"{1}\" is not a float", operation, name);
      break;
    case Misuse::NoLayer:
      what = fmt::format("{0}: no layer {1}", operation, layer);
      break;
  }
  const std::string controller = m_Controller != nullptr ? m_Controller->GetName() : std::string("(none)");
  // Once per controller and problem, over every Animator that meets it.
  auto* system = GetEngine().FindSystem<RenderSystem>();
  if (system != nullptr && !system->MarkAnimatorProblemReported(controller + ": " + what)) {
    return;
  }
  Log::Error("Animator on '{0}' (controller '{1}'): {2}; nothing changes", GetGameObject().GetName(), controller, what);
}

// A result of 0 or more also proves that m_Controller is set, which the setters rely on when they
// dereference it. Without a controller every name counts as unknown.
int Animator::Lookup(std::string_view name, const char* operation) const {
  const int index = m_Controller != nullptr ? m_Controller->FindParameter(name) : -1;
  if (index < 0) {
    ReportOnce(operation, Misuse::NoParameter, name);
  }
  return index;
}

// A layer already in the state starts over at time 0. Triggers are left as they are, so the next
// Advance may leave the state again at once if a transition holds.
void Animator::Play(std::string_view state) {
  bool found = false;
  if (m_Controller != nullptr) {
    const auto& layers = m_Controller->GetLayers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const int index = layers[i].FindState(state);
      if (index >= 0) {
        EnterState(i, index);
        found = true;
      }
    }
  }
  if (!found) {
    ReportOnce("Play", Misuse::NoState, state);
    return;
  }
  ApplyFrames();
}

void Animator::SetTrigger(std::string_view name) {
  const int index = Lookup(name, "SetTrigger");
  if (index < 0) {
    return;
  }
  if (m_Controller->GetParameters()[static_cast<std::size_t>(index)].type != AnimatorParameterType::Trigger) {
    ReportOnce("SetTrigger", Misuse::NotATrigger, name);
    return;
  }
  m_Values[static_cast<std::size_t>(index)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = Lookup(name, "ResetTrigger");
  if (index < 0) {
    return;
  }
  if (m_Controller->GetParameters()[static_cast<std::size_t>(index)].type != AnimatorParameterType::Trigger) {
    ReportOnce("ResetTrigger", Misuse::NotATrigger, name);
    return;
  }
  m_Values[static_cast<std::size_t>(index)] = 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int index = Lookup(name, "SetBool");
  if (index < 0) {
    return;
  }
  if (m_Controller->GetParameters()[static_cast<std::size_t>(index)].type == AnimatorParameterType::Float) {
    ReportOnce("SetBool", Misuse::IsAFloat, name);
    return;
  }
  m_Values[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int index = Lookup(name, "SetFloat");
  if (index < 0) {
    return;
  }
  if (m_Controller->GetParameters()[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
    ReportOnce("SetFloat", Misuse::NotAFloat, name);
    return;
  }
  m_Values[static_cast<std::size_t>(index)] = value;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= GetLayerCount()) {
    ReportOnce("SetLayerWeight", Misuse::NoLayer, {}, layer);
    return;
  }
  m_Layers[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
  ApplyFrames();
}

// The type is not checked: a float parameter of 0.5 reads as true. An unknown name is reported and
// reads as false.
bool Animator::GetBool(std::string_view name) const {
  const int index = Lookup(name, "GetBool");
  return index >= 0 && m_Values[static_cast<std::size_t>(index)] != 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
  const int index = Lookup(name, "GetFloat");
  return index >= 0 ? m_Values[static_cast<std::size_t>(index)] : 0.0f;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < GetLayerCount() ? m_Layers[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// Returns a reference, so the fallback has to be a static string; a real name lives in the
// controller and lasts no longer than it.
const std::string& Animator::GetCurrentStateName(int layer) const {
  static const std::string none;
  if (m_Controller == nullptr || layer < 0 || layer >= GetLayerCount()) {
    return none;
  }
  const AnimatorState* state = CurrentState(static_cast<std::size_t>(layer));
  return state != nullptr ? state->name : none;
}

float Animator::GetStateTime(int layer) const {
  return layer >= 0 && layer < GetLayerCount() ? m_Layers[static_cast<std::size_t>(layer)].time : 0.0f;
}

const AnimatorState* Animator::CurrentState(std::size_t layer) const {
  if (m_Controller == nullptr || layer >= m_Layers.size()) {
    return nullptr;
  }
  const auto& states = m_Controller->GetLayers()[layer].states;
  const int state = m_Layers[layer].state;
  return state >= 0 && static_cast<std::size_t>(state) < states.size() ? &states[static_cast<std::size_t>(state)]
                                                                       : nullptr;
}

void Animator::EnterState(std::size_t layer, int state) {
  m_Layers[layer].state = state;
  m_Layers[layer].time = 0.0f;
}

// All conditions must hold, and an empty list holds at once. Each c.parameter must be a valid
// index into m_Values; the parser drops conditions whose parameter it cannot find.
bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const {
  for (const AnimatorCondition& c : conditions) {
    const float value = m_Values[static_cast<std::size_t>(c.parameter)];
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (value == 0.0f) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (value != 0.0f) return false;
        break;
      case AnimatorConditionMode::Greater:
        // Greater and Less are both strict: with a threshold of 0.5, a value of exactly 0.5 meets
        // neither.
        if (!(value > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(value < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Each layer fires at most one transition per call, and time past the exit point is not carried
// over: with an exit at 0.4 s, a step from 0.3 s to 0.5 s enters the next state at 0, not at 0.1.
// Layers run in order, so a trigger used up by layer 0 is already clear when layer 1 is tested.
void Animator::Advance(float seconds) {
  if (m_Controller == nullptr) {
    return;
  }
  const auto& layers = m_Controller->GetLayers();
  const auto& params = m_Controller->GetParameters();
  for (std::size_t l = 0; l < layers.size(); ++l) {
    LayerRuntime& runtime = m_Layers[l];
    runtime.time += std::max(seconds, 0.0f);
    const AnimatorLayer& layer = layers[l];
    const AnimatorTransition* fired = nullptr;
    // Pass 0 takes only from-any-state transitions and pass 1 only those leaving the current
    // state, so an any-state transition wins even when it stands later in the data.
    for (int pass = 0; pass < 2 && fired == nullptr; ++pass) {
      for (const AnimatorTransition& t : layer.transitions) {
        const bool any = t.from == AnimatorTransition::ANY_STATE;
        if ((pass == 0) != any || (!any && t.from != runtime.state)) {
          continue;
        }
        // Without this check an any-state transition on a bool would restart its own target on
        // every call while the bool stays set.
        if (any && t.to == runtime.state && !t.canTransitionToSelf) {
          continue;
        }
        if (t.to < 0 || static_cast<std::size_t>(t.to) >= layer.states.size()) {
          continue;  // built by code with a state that is not there
        }
        // exitTime counts in lengths of the state: 0.5 with a length of 0.8 s waits until 0.4 s.
        // The time is not wrapped when a state loops, so 2 waits for two full rounds, and a limit
        // once passed stays passed.
        if (t.hasExitTime) {
          const AnimatorState* current = CurrentState(l);
          const float length = current != nullptr ? current->GetLength() : 0.0f;
          if (runtime.time < t.exitTime * length) {
            continue;
          }
        }
        if (ConditionsHold(t.conditions)) {
          fired = &t;
          break;
        }
      }
    }
    // Triggers are cleared only after a transition was chosen, so one tested by a transition that
    // failed stays set for a later call. Bools and floats keep their values.
    if (fired != nullptr) {
      for (const AnimatorCondition& c : fired->conditions) {
        if (params[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
          m_Values[static_cast<std::size_t>(c.parameter)] = 0.0f;
        }
      }
      EnterState(l, fired->to);
    }
  }
  ApplyFrames();
}

void Animator::LateUpdate() {
  Advance(GetEngine().GetClock().GetDeltaTime());
}

// Only the first two layers reach the renderer; further ones still run and use up triggers. A
// layer without a state or frames passes nullptr, not its last frame.
void Animator::ApplyFrames() {
  if (m_Renderer == nullptr || m_Controller == nullptr) {
    return;
  }
  const auto& layers = m_Controller->GetLayers();
  const Sprite* frames[2] = {nullptr, nullptr};
  for (std::size_t l = 0; l < layers.size() && l < 2; ++l) {
    const AnimatorState* state = CurrentState(l);
    if (state == nullptr || state->frames.empty()) {
      continue;
    }
    const auto count = static_cast<long>(state->frames.size());
    // At 10 frames per second, 0.37 s gives 3.7 and so index 3; with three frames a looping state
    // wraps to 0, and one that does not loop holds on 2.
    long index = static_cast<long>(std::floor(m_Layers[l].time * state->framesPerSecond));
    index = state->loop ? index % count : std::min(index, count - 1);
    frames[l] = state->frames[static_cast<std::size_t>(index)];
  }
  m_Renderer->SetSprite(frames[0]);
  m_Renderer->SetOverlay(frames[1], layers.size() > 1 ? m_Layers[1].weight : 0.0f);
}

void Animator::Register(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator", [](Animator& animator, ComponentData& data) {
    std::string controller;
    if (data.GetAssetName("controller", AssetKind::AnimatorController, controller, Presence::Required)) {
      animator.SetControllerName(std::move(controller));
    }
    // Optional starting weight of each layer (layer 1 is the overlay's opacity).
    DataNode weights;
    if (data.GetNode().GetArray("layerWeights", weights, Presence::Optional)) {
      std::vector<float> values(weights.Size(), 1.0f);
      bool ok = true;
      // Stops at the first bad entry and takes all or nothing: [1, 1.5] is reported and both
      // layers keep the controller's default weights.
      for (std::size_t i = 0; ok && i < values.size(); ++i) {
        ok = weights.At(i).ReadFloat(values[i]) && values[i] >= 0.0f && values[i] <= 1.0f;
      }
      if (ok) {
        animator.SetStartLayerWeights(std::move(values));
      } else {
        weights.Error("expected an array of numbers from 0 to 1, one per layer");
      }
    }
  });
}

}  // namespace kolva
