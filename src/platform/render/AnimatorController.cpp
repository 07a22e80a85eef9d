#include "platform/render/AnimatorController.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/io/Log.hpp"
#include "platform/render/SpriteAtlas.hpp"

namespace kolva {

namespace {

using Json = nlohmann::json;

/// Reports problems of one file; any problem makes the file unusable.
class Reader final {
public:
  explicit Reader(const std::string& source) : m_Source(source) {}

  void Fail(const std::string& path, const std::string& what) {
    Log::Error("Animator {0}: at {1}: {2}", m_Source, path, what);
    m_Ok = false;
  }
  bool IsOk() const { return m_Ok; }

  bool String(const Json& object, const char* key, const std::string& path, std::string& out, bool required = true) {
    const auto it = object.find(key);
    if (it == object.end()) {
      if (required) {
        Fail(path + "/" + key, "expected a string, found nothing");
      }
      return false;
    }
    if (!it->is_string()) {
      Fail(path + "/" + key, "expected a string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  void Number(const Json& object, const char* key, const std::string& path, float& out) {
    const auto it = object.find(key);
    if (it == object.end()) {
      return;
    }
    if (!it->is_number()) {
      Fail(path + "/" + key, "expected a number");
      return;
    }
    out = it->get<float>();
  }
  void Bool(const Json& object, const char* key, const std::string& path, bool& out) {
    const auto it = object.find(key);
    if (it == object.end()) {
      return;
    }
    if (!it->is_boolean()) {
      Fail(path + "/" + key, "expected true or false");
      return;
    }
    out = it->get<bool>();
  }
  const Json* Array(const Json& object, const char* key, const std::string& path, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
      if (required) {
        Fail(path + "/" + key, "expected an array, found nothing");
      }
      return nullptr;
    }
    if (!it->is_array()) {
      Fail(path + "/" + key, "expected an array");
      return nullptr;
    }
    return &*it;
  }

private:
  const std::string& m_Source;
  bool m_Ok = true;
};

void ReadParameters(Reader& r, const Json& root, AnimatorController& controller) {
  const Json* params = r.Array(root, "parameters", "", false);
  if (params == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < params->size(); ++i) {
    const std::string path = "/parameters/" + std::to_string(i);
    const Json& p = (*params)[i];
    if (!p.is_object()) {
      r.Fail(path, "expected an object");
      continue;
    }
    AnimatorParameter parameter;
    std::string type;
    if (!r.String(p, "name", path, parameter.name) || !r.String(p, "type", path, type)) {
      continue;
    }
    if (type == "trigger") {
      parameter.type = AnimatorParameterType::Trigger;
    } else if (type == "bool") {
      parameter.type = AnimatorParameterType::Bool;
      r.Bool(p, "default", path, parameter.defaultBool);
    } else if (type == "float") {
      parameter.type = AnimatorParameterType::Float;
      r.Number(p, "default", path, parameter.defaultFloat);
    } else {
      r.Fail(path + "/type", "expected \"trigger\", \"bool\" or \"float\", found \"" + type + "\"");
      continue;
    }
    if (controller.FindParameter(parameter.name) >= 0) {
      r.Fail(path + "/name", "the parameter \"" + parameter.name + "\" is declared twice");
      continue;
    }
    controller.AddParameter(std::move(parameter));
  }
}

void ReadStates(Reader& r, const Json& layerJson, const std::string& layerPath, AnimatorLayer& layer,
                SpriteAtlas& sprites) {
  const Json* states = r.Array(layerJson, "states", layerPath, true);
  if (states == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < states->size(); ++i) {
    const std::string path = layerPath + "/states/" + std::to_string(i);
    const Json& s = (*states)[i];
    if (!s.is_object()) {
      r.Fail(path, "expected an object");
      continue;
    }
    AnimatorState state;
    if (!r.String(s, "name", path, state.name)) {
      continue;
    }
    if (layer.FindState(state.name) >= 0) {
      r.Fail(path + "/name", "the state \"" + state.name + "\" is declared twice");
      continue;
    }
    r.Number(s, "fps", path, state.framesPerSecond);
    r.Bool(s, "loop", path, state.loop);
    if (state.framesPerSecond <= 0.0f) {
      r.Fail(path + "/fps", "expected a number above 0");
    }
    if (const Json* frames = r.Array(s, "frames", path, true)) {
      for (std::size_t f = 0; f < frames->size(); ++f) {
        if (!(*frames)[f].is_string()) {
          r.Fail(path + "/frames/" + std::to_string(f), "expected a sprite name");
          continue;
        }
        // A missing sprite is reported by the atlas and draws nothing.
        state.frames.push_back(sprites.Get((*frames)[f].get<std::string>()));
      }
    }
    layer.states.push_back(std::move(state));
  }
}

void ReadConditions(Reader& r, const Json& t, const std::string& path, const AnimatorController& controller,
                    AnimatorTransition& transition) {
  const Json* conditions = r.Array(t, "conditions", path, false);
  if (conditions == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < conditions->size(); ++i) {
    const std::string cpath = path + "/conditions/" + std::to_string(i);
    const Json& c = (*conditions)[i];
    if (!c.is_object()) {
      r.Fail(cpath, "expected an object");
      continue;
    }
    std::string name;
    std::string mode = "if";
    if (!r.String(c, "parameter", cpath, name)) {
      continue;
    }
    r.String(c, "mode", cpath, mode, false);
    AnimatorCondition condition;
    condition.parameter = controller.FindParameter(name);
    if (condition.parameter < 0) {
      r.Fail(cpath + "/parameter", "the controller has no parameter \"" + name + "\"");
      continue;
    }
    const AnimatorParameterType type = controller.GetParameters()[static_cast<std::size_t>(condition.parameter)].type;
    const bool isFloat = type == AnimatorParameterType::Float;
    if (mode == "if" && !isFloat) {
      condition.mode = AnimatorConditionMode::If;
    } else if (mode == "ifNot" && type == AnimatorParameterType::Bool) {
      condition.mode = AnimatorConditionMode::IfNot;
    } else if (mode == "greater" && isFloat) {
      condition.mode = AnimatorConditionMode::Greater;
    } else if (mode == "less" && isFloat) {
      condition.mode = AnimatorConditionMode::Less;
    } else {
      r.Fail(cpath + "/mode", "\"" + mode + "\" does not fit the parameter \"" + name +
                                  "\" (triggers: \"if\"; bools: \"if\", \"ifNot\"; floats: \"greater\", \"less\")");
      continue;
    }
    r.Number(c, "threshold", cpath, condition.threshold);
    transition.conditions.push_back(condition);
  }
}

void ReadTransitions(Reader& r, const Json& layerJson, const std::string& layerPath,
                     const AnimatorController& controller, AnimatorLayer& layer) {
  const Json* transitions = r.Array(layerJson, "transitions", layerPath, false);
  if (transitions == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < transitions->size(); ++i) {
    const std::string path = layerPath + "/transitions/" + std::to_string(i);
    const Json& t = (*transitions)[i];
    if (!t.is_object()) {
      r.Fail(path, "expected an object");
      continue;
    }
    AnimatorTransition transition;
    std::string from;
    std::string to;
    if (!r.String(t, "from", path, from) || !r.String(t, "to", path, to)) {
      continue;
    }
    if (from != "any") {
      transition.from = layer.FindState(from);
      if (transition.from < 0) {
        r.Fail(path + "/from", "the layer has no state \"" + from + "\"");
        continue;
      }
    }
    transition.to = layer.FindState(to);
    if (transition.to < 0) {
      r.Fail(path + "/to", "the layer has no state \"" + to + "\"");
      continue;
    }
    if (t.contains("exitTime")) {
      transition.hasExitTime = true;
      r.Number(t, "exitTime", path, transition.exitTime);
    }
    r.Bool(t, "canTransitionToSelf", path, transition.canTransitionToSelf);
    ReadConditions(r, t, path, controller, transition);
    layer.transitions.push_back(std::move(transition));
  }
}

}  // namespace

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

int AnimatorController::AddParameter(AnimatorParameter parameter) {
  m_Parameters.push_back(std::move(parameter));
  return static_cast<int>(m_Parameters.size()) - 1;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float weight) {
  AnimatorLayer& layer = m_Layers.emplace_back();
  layer.name = std::move(layerName);
  layer.defaultWeight = weight;
  return layer;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& name,
                                                              const std::string& source, SpriteAtlas& sprites) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    Log::Error("Animator {0}: not valid JSON ({1})", source, e.what());
    return nullptr;
  }
  Reader r(source);
  if (!root.is_object()) {
    r.Fail("/", "expected an object with \"parameters\" and \"layers\"");
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>(name);
  ReadParameters(r, root, *controller);
  if (const Json* layers = r.Array(root, "layers", "", true)) {
    if (layers->empty()) {
      r.Fail("/layers", "expected at least one layer");
    }
    for (std::size_t i = 0; i < layers->size(); ++i) {
      const std::string path = "/layers/" + std::to_string(i);
      const Json& l = (*layers)[i];
      if (!l.is_object()) {
        r.Fail(path, "expected an object");
        continue;
      }
      AnimatorLayer& layer = controller->AddLayer("");
      r.String(l, "name", path, layer.name, false);
      r.Number(l, "weight", path, layer.defaultWeight);
      ReadStates(r, l, path, layer, sprites);
      if (layer.states.empty()) {
        r.Fail(path + "/states", "expected at least one state");
        continue;
      }
      std::string defaultState;
      if (r.String(l, "defaultState", path, defaultState, false)) {
        layer.defaultState = layer.FindState(defaultState);
        if (layer.defaultState < 0) {
          r.Fail(path + "/defaultState", "the layer has no state \"" + defaultState + "\"");
          layer.defaultState = 0;
        }
      }
      ReadTransitions(r, l, path, *controller, layer);
    }
  }
  if (!r.IsOk()) {
    return nullptr;
  }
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
