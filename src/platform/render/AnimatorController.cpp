/*
 * Turns animator data into an AnimatorController, replacing names by indexes on the way. LoadFile
 * reads the text and Parse walks it, filling the parameters first, then each layer's states,
 * default state and transitions. That order is needed, since conditions look up parameters and
 * transitions look up states that must already be there. Problems are collected in the DataReport
 * while reading goes on, so one run can show several; Parse hands out the controller only if it
 * added no error.
 */
#include "platform/render/AnimatorController.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/SpriteAtlas.hpp"

namespace kolva {

namespace {

// An entry's position becomes the parameter's index, used by the conditions and by the Animator's
// stored values. An entry skipped here takes no index.
void ReadParameters(const DataNode& root, AnimatorController& controller) {
  DataNode params;
  if (!root.GetArray("parameters", params, Presence::Optional)) {
    return;
  }
  for (std::size_t i = 0; i < params.Size(); ++i) {
    const DataNode p = params.At(i);
    AnimatorParameter parameter;
    int type = 0;
    if (!p.GetString("name", parameter.name) || !p.GetChoice("type", {"trigger", "bool", "float"}, type)) {
      continue;
    }
    // The position in the choice list is cast to the enum, so the list must keep the enumerators'
    // order; the condition modes below work the same way.
    parameter.type = static_cast<AnimatorParameterType>(type);
    if (parameter.type == AnimatorParameterType::Bool) {
      p.GetBool("default", parameter.defaultBool, Presence::Optional);
    } else if (parameter.type == AnimatorParameterType::Float) {
      p.GetFloat("default", parameter.defaultFloat, Presence::Optional);
    }
    p.ReportUnusedFields("an animator parameter");
    // FindParameter returns the first match, so a second entry of the same name could not be
    // reached by name.
    if (controller.FindParameter(parameter.name) >= 0) {
      p.Child("name").Error("the parameter \"" + parameter.name + "\" is declared twice");
      continue;
    }
    controller.AddParameter(std::move(parameter));
  }
}

void ReadStates(const DataNode& layerNode, AnimatorLayer& layer, SpriteAtlas& sprites) {
  DataNode states;
  if (!layerNode.GetArray("states", states)) {
    return;
  }
  for (std::size_t i = 0; i < states.Size(); ++i) {
    const DataNode s = states.At(i);
    AnimatorState state;
    if (!s.GetString("name", state.name)) {
      continue;
    }
    s.GetFloat("fps", state.framesPerSecond, Presence::Optional);
    // A rate of 0 would hold the first frame for good, and a negative one would give
    // Animator::ApplyFrames a negative index.
    if (state.framesPerSecond <= 0.0f) {
      s.Child("fps").Error("expected a number above 0");
    }
    s.GetBool("loop", state.loop, Presence::Optional);
    DataNode frames;
    if (s.GetArray("frames", frames)) {
      if (frames.Size() == 0) {
        frames.Error("expected at least one frame (the name of a sprite), got an empty array");
      }
      for (std::size_t f = 0; f < frames.Size(); ++f) {
        std::string sprite;
        if (frames.At(f).ReadString(sprite)) {
          // A missing sprite is reported by the atlas and draws nothing.
          state.frames.push_back(sprites.Get(sprite));
        }
      }
    }
    s.ReportUnusedFields("an animator state");
    // Tested after the other fields, so errors in a duplicate's frames are reported too.
    if (layer.FindState(state.name) >= 0) {
      s.Child("name").Error("the state \"" + state.name + "\" is declared twice");
      continue;
    }
    layer.states.push_back(std::move(state));
  }
}

void ReadConditions(const DataNode& t, const AnimatorController& controller, AnimatorTransition& transition) {
  DataNode conditions;
  if (!t.GetArray("conditions", conditions, Presence::Optional)) {
    return;
  }
  for (std::size_t i = 0; i < conditions.Size(); ++i) {
    const DataNode c = conditions.At(i);
    std::string name;
    if (!c.GetString("parameter", name)) {
      continue;
    }
    AnimatorCondition condition;
    condition.parameter = controller.FindParameter(name);
    if (condition.parameter < 0) {
      c.Child("parameter").Error("the controller has no parameter \"" + name + "\"");
      continue;
    }
    // A missing or unknown mode counts as "if", so a float condition that leaves the mode out is
    // refused by the check below.
    int mode = 0;
    if (!c.GetChoice("mode", {"if", "ifNot", "greater", "less"}, mode, Presence::Optional)) {
      mode = 0;
    }
    condition.mode = static_cast<AnimatorConditionMode>(mode);
    c.GetFloat("threshold", condition.threshold, Presence::Optional);
    c.ReportUnusedFields("an animator condition");
    const AnimatorParameterType type = controller.GetParameters()[static_cast<std::size_t>(condition.parameter)].type;
    const bool isFloat = type == AnimatorParameterType::Float;
    // Animator::ConditionsHold compares plain numbers without looking at the parameter's type, so
    // a mismatch has to be caught here.
    const bool fits = condition.mode == AnimatorConditionMode::If      ? !isFloat
                      : condition.mode == AnimatorConditionMode::IfNot ? type == AnimatorParameterType::Bool
                                                                       : isFloat;
    if (!fits) {
      c.Child("mode").Error("does not fit the parameter \"" + name +
                            "\" (triggers: \"if\"; bools: \"if\", \"ifNot\"; floats: \"greater\", \"less\")");
      continue;
    }
    transition.conditions.push_back(condition);
  }
}

// Transitions keep their order in the data, because Animator::Advance takes the first one that
// holds.
void ReadTransitions(const DataNode& layerNode, const AnimatorController& controller, AnimatorLayer& layer) {
  DataNode transitions;
  if (!layerNode.GetArray("transitions", transitions, Presence::Optional)) {
    return;
  }
  for (std::size_t i = 0; i < transitions.Size(); ++i) {
    const DataNode t = transitions.At(i);
    AnimatorTransition transition;
    std::string from;
    std::string to;
    if (!t.GetString("from", from) || !t.GetString("to", to)) {
      continue;
    }
    // A bad state name does not end the entry at once: its conditions are still read so that their
    // errors show up too, and only then is it dropped.
    bool ok = true;
    // "any" skips the lookup and leaves from at its initial value, so a state called "any" cannot
    // be named as a source.
    if (from != "any") {
      transition.from = layer.FindState(from);
      if (transition.from < 0) {
        t.Child("from").Error("the layer has no state \"" + from + "\"");
        ok = false;
      }
    }
    transition.to = layer.FindState(to);
    if (transition.to < 0) {
      t.Child("to").Error("the layer has no state \"" + to + "\"");
      ok = false;
    }
    // The field itself is the switch: an exitTime of 0 still sets hasExitTime, while a missing one
    // leaves the transition without a wait.
    transition.hasExitTime = t.GetFloat("exitTime", transition.exitTime, Presence::Optional);
    t.GetBool("canTransitionToSelf", transition.canTransitionToSelf, Presence::Optional);
    ReadConditions(t, controller, transition);
    t.ReportUnusedFields("an animator transition");
    if (ok) {
      layer.transitions.push_back(std::move(transition));
    }
  }
}

}  // namespace

// The match is exact and the first one wins; -1 makes the readers report the name and
// Animator::Play go on to the next layer.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (std::size_t i = 0; i < m_Parameters.size(); ++i) {
    if (m_Parameters[i].name == parameterName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Does not look for a name already in use; ReadParameters does that before the call.
int AnimatorController::AddParameter(AnimatorParameter parameter) {
  m_Parameters.push_back(std::move(parameter));
  return static_cast<int>(m_Parameters.size()) - 1;
}

// Use the reference before the next AddLayer, which may move the stored layers; Parse finishes one
// layer before it adds another. The weight is stored as given and clamped in
// Animator::SetController.
AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float weight) {
  AnimatorLayer& layer = m_Layers.emplace_back();
  layer.name = std::move(layerName);
  layer.defaultWeight = weight;
  return layer;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& name,
                                                              const std::string& source, SpriteAtlas& sprites,
                                                              DataReport& report) {
  // The caller's report may already hold errors, so only the increase counts: 2 before and 2 after
  // is success, 3 after gives nullptr.
  const std::size_t errorsBefore = report.GetErrorCount();
  DataFile file;
  if (!file.Parse(text, source, report)) {
    return nullptr;
  }
  const DataNode root = file.GetRoot(report);
  if (!root.IsObject()) {
    root.ExpectedError("an object with \"parameters\" and \"layers\"");
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>(name);
  ReadParameters(root, *controller);
  DataNode layers;
  if (root.GetArray("layers", layers)) {
    if (layers.Size() == 0) {
      layers.Error("expected at least one layer");
    }
    for (std::size_t i = 0; i < layers.Size(); ++i) {
      const DataNode l = layers.At(i);
      AnimatorLayer& layer = controller->AddLayer("");
      l.GetString("name", layer.name, Presence::Optional);
      l.GetFloatInRange("weight", 0.0f, 1.0f, layer.defaultWeight, Presence::Optional);
      ReadStates(l, layer, sprites);
      if (layer.states.empty()) {
        l.Child("states").Error("expected at least one state");
      }
      std::string defaultState;
      if (l.GetString("defaultState", defaultState, Presence::Optional)) {
        // Needs the states read above. After a failed lookup the index goes back to 0, but the
        // error still makes Parse return nullptr.
        layer.defaultState = layer.FindState(defaultState);
        if (layer.defaultState < 0) {
          l.Child("defaultState").Error("the layer has no state \"" + defaultState + "\"");
          layer.defaultState = 0;
        }
      }
      ReadTransitions(l, *controller, layer);
      l.ReportUnusedFields("an animator layer");
    }
  }
  root.ReportUnusedFields("an animator controller");
  if (report.GetErrorCount() != errorsBefore) {
    return nullptr;
  }
  return controller;
}

// For callers without a report of their own: the errors are logged here, before the result is
// returned.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& name,
                                                              const std::string& source, SpriteAtlas& sprites) {
  DataReport report;
  auto controller = Parse(text, name, source, sprites, report);
  report.LogErrors();
  return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path, SpriteAtlas& sprites) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Animator {0} cannot be read", path);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), std::filesystem::path(path).stem().string(), path, sprites);
}

}  // namespace kolva
