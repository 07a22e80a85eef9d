#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/GameObject.hpp"

namespace kolva::testing {

/// A component that writes every hook it receives into a shared log.
class Recorder : public Component {
 public:
  KOLVA_COMPONENT(Recorder, Component)

  Recorder(std::vector<std::string>& log, std::string name) : m_Log(&log), m_Name(std::move(name)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) {
      onUpdate(*this);
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "Blur"); }

  std::function<void(Recorder&)> onUpdate;

 private:
  void Note(const char* hook) { m_Log->push_back(m_Name + "." + hook); }
  std::vector<std::string>* m_Log;
  std::string m_Name;
};

/// Derives from Recorder, to check lookups by base class.
class SpecialRecorder final : public Recorder {
 public:
  KOLVA_COMPONENT(SpecialRecorder, Recorder)
  using Recorder::Recorder;
};

}  // namespace kolva::testing
