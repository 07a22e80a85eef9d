/*
 * Folds the running simulation into one 64-bit number by feeding values to a running hash: the
 * scene tree from its roots, the timer events, the random state and, during a run, three progress
 * counters. Each value is mixed into what the earlier ones left, so reordering the steps in
 * Compute changes the digest of an unchanged state.
 */
#include "devtools/StateHash.hpp"

#include <cstdio>

#include "core/DelayedEvent.hpp"
#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "core/RunJournal.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/math/BitCast.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva {

namespace {

/// FNV-1a, 64 bits.
class Digest final {
 public:
  void Add(std::uint64_t value) {
    // Shifting takes the low byte first whatever the machine's byte order. Zero bytes still
    // multiply the hash: 1 goes in as 01 and then seven 00.
    for (int i = 0; i < 8; ++i) {
      m_Hash ^= (value >> (8 * i)) & 0xffU;
      m_Hash *= PRIME;
    }
  }
  void Add(float value) { Add(static_cast<std::uint64_t>(BitCast<std::uint32_t>(value))); }
  // Widened with its sign, so -1 goes in as eight ff bytes.
  void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
  void Add(Vec2 value) {
    Add(value.x);
    Add(value.y);
  }
  std::uint64_t Get() const { return m_Hash; }

 private:
  static constexpr std::uint64_t PRIME = 0x100000001b3ULL;
  std::uint64_t m_Hash = 0xcbf29ce484222325ULL;
};

void AddObject(Digest& digest, const GameObject& object) {
  // Returns before the children are visited, so an inactive object leaves out its whole subtree.
  if (!object.IsActiveInHierarchy()) {
    return;
  }
  digest.Add(object.GetTransform().GetPosition());
  if (const auto* body = object.GetComponent<Rigidbody2D>()) {
    digest.Add(body->GetVelocity());
  }
  for (const GameObject* child : object.GetChildren()) {
    AddObject(digest, *child);
  }
}

}  // namespace

std::uint64_t StateHash::Compute(Engine& engine) {
  Digest digest;
  for (const GameObject* root : engine.GetScene().GetRootObjects()) {
    AddObject(digest, *root);
  }
  if (Game::Instance() != nullptr) {
    for (const auto& event : Game::GlobalTimer().GetEvents()) {
      digest.Add(event->id);
      digest.Add(event->GetDelay());
      digest.Add(event->GetCashedDelay());
    }
  }
  digest.Add(engine.GetRandom().GetState());
  RunSnapshot run;
  if (const auto* journal = engine.FindSystem<RunJournal>(); journal != nullptr && journal->TakeSnapshot(run)) {
    digest.Add(run.Points);
    digest.Add(run.Level);
    digest.Add(run.Loop);
  }
  return digest.Get();
}

std::string StateHash::ToHex(std::uint64_t hash) {
  // Room for sixteen digits and the terminator; the format pads with zeros, so 42 gives
  // 000000000000002a.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace kolva
