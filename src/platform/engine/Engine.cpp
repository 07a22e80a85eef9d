#include "platform/engine/Engine.hpp"

#include <atomic>

namespace kolva {

std::uint32_t NextSystemTypeId() {
  static std::atomic<std::uint32_t> next{0};
  return next.fetch_add(1);
}

Engine::Engine(std::uint64_t seed) : m_Random(seed), m_Scene(std::make_unique<Scene>(*this, m_Clock)) {}

Engine::~Engine() {
  // The scene's components may still talk to systems while they are torn down.
  m_Scene.reset();
  while (!m_Systems.empty()) {
    m_Systems.pop_back();
  }
}

void Engine::Register(std::uint32_t typeId, std::unique_ptr<EngineSystem> system, StepPhase phase) {
  if (typeId >= m_ByType.size()) {
    m_ByType.resize(typeId + 1, nullptr);
  }
  assert(m_ByType[typeId] == nullptr && "one system per class");
  m_ByType[typeId] = system.get();
  if (phase != StepPhase::None) {
    m_Phases[static_cast<std::size_t>(phase)].push_back(system.get());
  }
  m_Systems.push_back(std::move(system));
}

void Engine::RunPhase(StepPhase phase) {
  // Index loop: a system may add another (which then runs in this step).
  const auto& systems = m_Phases[static_cast<std::size_t>(phase)];
  for (std::size_t i = 0; i < systems.size(); ++i) {
    systems[i]->OnStep(*this);
  }
}

void Engine::Step() {
  m_Clock.Advance(FIXED_STEP);
  // One clock read between phases: each ends where the next begins.
  using ProfileClock = StepProfile::Clock;
  ProfileClock::time_point mark = ProfileClock::now();
  const auto endPhase = [this, &mark](ProfilePhase phase) {
    const ProfileClock::time_point now = ProfileClock::now();
    m_Profile.Record(phase, mark, now);
    mark = now;
  };

  // 1. input of this step
  RunPhase(StepPhase::Input);
  m_Input.BeginStep();
  for (int i = 0; i < m_Input.GetFocusChangeCount(); ++i) {
    m_Device.SetFocus(m_Input.GetFocusChange(i));
    m_Scene->DispatchFocus(m_Input.GetFocusChange(i));
  }
  endPhase(ProfilePhase::Input);
  // 2. physics and contacts
  RunPhase(StepPhase::Physics);
  endPhase(ProfilePhase::Physics);
  // 3. updates
  m_Scene->RunUpdate();
  endPhase(ProfilePhase::Update);
  // 4. tweens, then routines
  RunPhase(StepPhase::Animation);
  endPhase(ProfilePhase::Animation);
  m_Scene->ResumeRoutines(m_Clock);
  endPhase(ProfilePhase::Routines);
  // 5. late updates
  m_Scene->RunLateUpdate();
  endPhase(ProfilePhase::LateUpdate);
  // 6. deferred destruction
  m_Scene->Flush();
  endPhase(ProfilePhase::Flush);
  // 7. end of step
  RunPhase(StepPhase::EndOfStep);
  endPhase(ProfilePhase::EndOfStep);
}

void Engine::RunSteps(int count) {
  for (int i = 0; i < count; ++i) {
    Step();
  }
}

}  // namespace kolva
