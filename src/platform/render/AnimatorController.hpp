#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kolva {

class DataReport;
class Sprite;
class SpriteAtlas;

/// Kinds of animator parameter.
enum class AnimatorParameterType : unsigned char { Trigger, Bool, Float };

/// A named value transitions test. A trigger is a bool that a transition
/// using it clears when it fires.
struct AnimatorParameter final {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  bool defaultBool = false;
  float defaultFloat = 0.0f;
};

/// How a condition tests its parameter.
enum class AnimatorConditionMode : unsigned char {
  If,       ///< trigger or bool set
  IfNot,    ///< bool not set
  Greater,  ///< float above the threshold
  Less,     ///< float below the threshold
};

struct AnimatorCondition final {
  int parameter = 0;  ///< index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

/// A state: a run of sprite frames at a rate, looping or holding its last frame.
struct AnimatorState final {
  std::string name;
  std::vector<const Sprite*> frames;  ///< nullptr where the sprite is missing (draws nothing)
  float framesPerSecond = 10.0f;
  bool loop = true;

  /// Seconds one pass through the frames takes.
  float GetLength() const {
    return frames.empty() || framesPerSecond <= 0.0f ? 0.0f : static_cast<float>(frames.size()) / framesPerSecond;
  }
};

/// A move from one state (or any state) to another when every condition
/// holds and, with an exit time, once the state has played that fraction of
/// its length (1: to its end).
struct AnimatorTransition final {
  static constexpr int ANY_STATE = -1;
  int from = ANY_STATE;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  /// From any state: may it restart the state it leads to.
  bool canTransitionToSelf = false;
};

/// A layer: its own states and transitions, played at the same time as the
/// others; layer 0 is the base, layer 1 an overlay drawn with its weight as
/// opacity.
struct AnimatorLayer final {
  std::string name;
  float defaultWeight = 1.0f;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  ///< tested in this order

  /// Index of the state of that name, or -1.
  int FindState(std::string_view stateName) const;
};

/// The data of a sprite animation: parameters and layers. Loaded from JSON
/// (data/animators/<name>.json) and shared, read-only, by every Animator that
/// uses it (std::shared_ptr).
///
/// {"parameters": [{"name": "Jump", "type": "trigger"},
///                 {"name": "Powerup", "type": "bool", "default": false},
///                 {"name": "Velocity", "type": "float", "default": 0}],
///  "layers": [{"name": "Base", "weight": 1, "defaultState": "Run",
///              "states": [{"name": "Run", "frames": ["steed/run_0", ...],
///                          "fps": 12, "loop": true}],
///              "transitions": [{"from": "Run" | "any", "to": "Jump",
///                               "conditions": [{"parameter": "Jump", "mode": "if"},
///                                              {"parameter": "Velocity", "mode": "less",
///                                               "threshold": 0}],
///                               "exitTime": 1, "canTransitionToSelf": false}]}]}
class AnimatorController final {
 public:
  /// Parses `text`; `source` names it in errors. Every unknown state,
  /// parameter or field and every wrong value is added to `report` (one line
  /// per problem: source, JSON path, what was expected); a missing frame
  /// sprite is logged by the atlas and draws nothing. Returns nullptr when
  /// the report got a problem: such data is never used.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& name,
                                                   const std::string& source, SpriteAtlas& sprites, DataReport& report);
  /// The same, logging the problems.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& name,
                                                   const std::string& source, SpriteAtlas& sprites);
  /// Reads `path` and parses it under the file's stem as name, logging the
  /// problems.
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, SpriteAtlas& sprites);

  const std::string& GetName() const { return m_Name; }
  const std::vector<AnimatorParameter>& GetParameters() const { return m_Parameters; }
  const std::vector<AnimatorLayer>& GetLayers() const { return m_Layers; }
  /// Index of the parameter of that name, or -1.
  int FindParameter(std::string_view parameterName) const;

  // Building by code (tests, generated data).
  explicit AnimatorController(std::string name) : m_Name(std::move(name)) {}
  int AddParameter(AnimatorParameter parameter);
  AnimatorLayer& AddLayer(std::string layerName, float weight = 1.0f);

 private:
  std::string m_Name;
  std::vector<AnimatorParameter> m_Parameters;
  std::vector<AnimatorLayer> m_Layers;
};

}  // namespace kolva
