/*
 * Drives one run as a count of steps plus a digest folded from the steed's motion, and either
 * notes presses by step number or replays them. Both ways of beginning fill the one recording and
 * then reset the shared counters. In each step, Step must come before Press, because Press
 * compares against the step number and counted flag that Step has just set. End folds in the
 * points and step count, then stores the digest or compares it with the stored one.
 */
#include "flow/RunRecorder.hpp"

#include "platform/math/BitCast.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "player/Player.hpp"

namespace kolva {

namespace {

constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;

}  // namespace

RunRecorder::RunRecorder() {
  m_Recording.presses.reserve(MAX_PRESSES);
  m_Recording.inPlay.reserve(MAX_PLAY_CHANGES);
}

void RunRecorder::Begin() {
  m_Running = true;
  m_Counted = false;
  m_Step = 0;
  m_NextPress = 0;
  m_Digest = FNV_OFFSET;
  m_Matches = false;
}

void RunRecorder::BeginRecording(std::uint64_t randomState, double clock, const std::optional<CalendarDate>& daily,
                                 std::uint64_t seed, const std::string& version) {
  m_Recording.version = version;
  m_Recording.daily = daily;
  m_Recording.seed = daily ? seed : 0;
  m_Recording.randomState = randomState;
  m_Recording.clock = clock;
  m_Recording.presses.clear();  // keeps what it reserved
  m_Recording.inPlay.clear();
  m_Recording.endStep = 0;
  m_Recording.points = 0;
  m_Recording.hash = 0;
  m_PlayingBack = false;
  Begin();
}

void RunRecorder::BeginPlayback(const RunRecording& recording) {
  // GetRecording hands out this very object, and assigning a vector from its own range is
  // undefined, so a self-replay skips the copy.
  if (&recording != &m_Recording) {
    m_Recording.version = recording.version;
    m_Recording.daily = recording.daily;
    m_Recording.seed = recording.seed;
    m_Recording.randomState = recording.randomState;
    m_Recording.clock = recording.clock;
    m_Recording.presses.assign(recording.presses.begin(), recording.presses.end());
    m_Recording.inPlay.assign(recording.inPlay.begin(), recording.inPlay.end());
    m_Recording.endStep = recording.endStep;
    m_Recording.points = recording.points;
    m_Recording.hash = recording.hash;
  }
  m_PlayingBack = true;
  Begin();
}

void RunRecorder::Mix(std::uint64_t value) {
  // Shifts take the low byte first, so the digest does not depend on the machine's byte order.
  for (int i = 0; i < 8; ++i) {
    m_Digest ^= (value >> (8 * i)) & 0xffU;
    m_Digest *= FNV_PRIME;
  }
}

void RunRecorder::Step(float deltaTime, const Player* steed) {
  m_Counted = m_Running && deltaTime > 0.0f;
  if (!m_Counted) {
    return;
  }
  ++m_Step;
  const bool inPlay = steed != nullptr && !steed->IsDead();
  // An odd count means the steed was last noted in play: with entries 1 and 900 it is out, and a
  // return at step 1000 adds a third.
  if (!m_PlayingBack && inPlay != (m_Recording.inPlay.size() % 2 == 1)) {
    m_Recording.inPlay.push_back(m_Step);
  }
  if (!inPlay) {
    return;  // out of play, wherever the last run left it
  }
  const Rigidbody2D* body = steed->m_Rigidbody.Get();
  Mix(BitCast<std::uint32_t>(steed->GetTransform().GetPosition().y));
  Mix(BitCast<std::uint32_t>(body != nullptr ? body->GetVelocity().y : 0.0f));
  Mix(static_cast<std::uint64_t>(steed->GetJumpCount()) | (steed->IsDead() ? 1ULL << 32 : 0ULL));
}

void RunRecorder::End(int points) {
  if (!m_Running) {
    return;
  }
  m_Running = false;
  m_Counted = false;
  Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(points)));
  Mix(m_Step);
  if (m_PlayingBack) {
    m_Matches = m_Digest == m_Recording.hash && m_Step == m_Recording.endStep && points == m_Recording.points;
    return;
  }
  m_Recording.endStep = m_Step;
  m_Recording.points = points;
  m_Recording.hash = m_Digest;
}

bool RunRecorder::Press(bool playerPressed) {
  if (!m_Running || !m_Counted) {
    // A playback swallows the player's press even in an uncounted step; otherwise it passes
    // through without being noted.
    return m_PlayingBack ? false : playerPressed;
  }
  if (m_PlayingBack) {
    const std::vector<std::uint32_t>& presses = m_Recording.presses;
    // Presses of steps already gone by are dropped, as a stale one at the front would block those
    // after it.
    while (m_NextPress < presses.size() && presses[m_NextPress] < m_Step) {
      ++m_NextPress;
    }
    if (m_NextPress < presses.size() && presses[m_NextPress] == m_Step) {
      ++m_NextPress;
      return true;
    }
    return false;
  }
  if (playerPressed) {
    m_Recording.presses.push_back(m_Step);
  }
  return playerPressed;
}

}  // namespace kolva
