/*
 * Works the tip card from one learnt mask, which Awake reads from the settings and Learn writes
 * back. A step of Update learns from the steed's jump count, then holds or releases the game, then
 * starts or ends a timed tip, and last picks a single tip for Show. The later stages test the mask
 * the earlier ones may just have changed, so their order decides which tip appears. Hold and
 * Release pair up through m_Holding, and ObstacleComesNear decides when the hold begins.
 */
#include "hud/FirstRunTips.hpp"

#include <cmath>

#include "core/Game.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/InputManager.hpp"
#include "player/Player.hpp"
#include "services/Localization.hpp"
#include "services/SettingsManager.hpp"
#include "world/Obstacle.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

// Both tables are indexed by the integer value of Tip, so their order must follow the enum. The
// lower-case names serve TipName and TipNamed, the others are the choices a template may give.
constexpr const char* TIP_NAMES[] = {"jump", "doublejump", "glitch", "bar", "carrot"};
constexpr const char* TIP_CHOICES[] = {"Jump", "DoubleJump", "Glitch", "Bar", "Carrot"};

/// The band a standing steed fills (its danger box above the walking line):
/// what overlaps it is in its way; a raven flying over is not.
constexpr float LANE_BOTTOM = Player::GROUND_HEIGHT - 0.05f;
constexpr float LANE_TOP = Player::GROUND_HEIGHT + 1.3f;
/// The steed's danger box reaches this far right of its x.
constexpr float STEED_FRONT = 0.6f;

}  // namespace

const char* FirstRunTips::TipName(Tip tip) {
  const int i = static_cast<int>(tip);
  return i >= 0 && i < TIP_COUNT ? TIP_NAMES[i] : "";
}

FirstRunTips::Tip FirstRunTips::TipNamed(std::string_view name) {
  for (int i = 0; i < TIP_COUNT; ++i) {
    if (name == TIP_NAMES[i]) {
      return static_cast<Tip>(i);
    }
  }
  return Tip::None;
}

void FirstRunTips::Register(ComponentRegistry& registry) {
  registry.Register<FirstRunTips>("FirstRunTips", [](FirstRunTips& tips, ComponentData& data) {
    data.GetObjectRef("m_Card", tips.m_Card);
    data.GetComponentRef("m_Caption", tips.m_Caption);
    data.GetComponentRef("m_Icon", tips.m_Icon, Presence::Optional);
    DataNode list;
    if (!data.GetNode().GetArray("m_Tips", list)) {
      return;
    }
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const DataNode entry = list.At(i);
      int tip = 0;
      if (!entry.GetChoice("Tip", {TIP_CHOICES[0], TIP_CHOICES[1], TIP_CHOICES[2], TIP_CHOICES[3], TIP_CHOICES[4]},
                           tip)) {
        continue;
      }
      // The slot comes from the tip and not from the list position, so a template may list its
      // tips in any order; a second entry for the same tip writes into the same slot.
      Entry& out = tips.m_Entries[static_cast<std::size_t>(tip)];
      entry.GetString("Key", out.Key);
      data.ReadAssetName(entry.Child("Icon"), AssetKind::Sprite, out.Icon);
      entry.ReportUnusedFields("a tip (fields: Tip, Key, Icon)");
    }
  });
}

void FirstRunTips::Awake() {
  // Without a game root there are no settings to read or write, so everything counts as learnt and
  // Update returns at once.
  m_Learnt = Game::Instance() != nullptr ? TipSettings::GetLearnt(Game::Settings()) : ALL_LEARNT;
  if (GameObject* card = m_Card.Get()) {
    card->SetActive(false);
  }
}

void FirstRunTips::Update() {
  // The mask alone is not enough to stop here: a card still showing or a game still held needs the
  // rest of the step to clear it.
  if (m_Learnt == ALL_LEARNT && m_Shown == Tip::None && !m_Holding) {
    return;  // a player who knows the game: nothing to do, ever
  }
  Player* steed = Game::Player();
  World* world = Game::World();
  if (steed == nullptr || world == nullptr || steed->IsDead()) {
    // A dead or missing steed cannot make the awaited jump, so the hold is ended before leaving;
    // otherwise the game would stay paused.
    Release();
    Show(Tip::None);
    return;
  }
  Engine& engine = GetEngine();
  const double now = engine.GetClock().GetTime();
  // What the steed did since the last step teaches.
  const int jumps = steed->GetJumpCount();
  if (jumps >= 1 && IsPending(Tip::Jump)) {
    Learn(Tip::Jump);
  }
  if (jumps >= 2 && IsPending(Tip::DoubleJump)) {
    Learn(Tip::DoubleJump);
  }
  // A glitch is a jump beyond the allowed count: with m_MaxJumps at 2, a jump count of 3 teaches
  // it.
  if (jumps > steed->m_MaxJumps && IsPending(Tip::Glitch)) {
    Learn(Tip::Glitch);
  }
  if (m_Holding) {
    const UiSystem* ui = engine.FindSystem<UiSystem>();
    if (InputManager::IsJumpPress(engine.GetInput(), ui != nullptr ? &ui->GetEventSystem() : nullptr)) {
      // Time runs again; the press is served as the jump in the next step.
      Release();
    } else if (!Game::IsPaused()) {
      Game::SetIsPaused(true);  // a pause opened and resumed meanwhile: still waiting
    }
  } else if (!m_Held && IsPending(Tip::Jump) && world->IsMoving && ObstacleComesNear(*world, *steed)) {
    Hold();
  }
  // The timed tips: the first time their moment comes, for TIMED_SECONDS.
  if (m_Timed == Tip::None) {
    // One timed tip runs at a time and the carrot goes first. If both moments come together, the
    // bar waits and is shown later only if the cooldown is still running then.
    if (IsPending(Tip::Carrot) && steed->HasPowerup()) {
      m_Timed = Tip::Carrot;
    } else if (IsPending(Tip::Bar) && steed->GetCooldown() > 0.0f) {
      m_Timed = Tip::Bar;
    }
    if (m_Timed != Tip::None) {
      m_TimedUntil = now + TIMED_SECONDS;
    }
  } else if (now >= m_TimedUntil) {
    // Learnt only when its time is up: a tip started at 10.0 s is learnt at the first step from
    // 13.5 s on. A run left before that keeps it pending for the next.
    Learn(m_Timed);
    m_Timed = Tip::None;
  }
  // The first match wins: the hold, then a timed tip, then the tip for the current jump count.
  // With a jump count of 1 and DoubleJump pending, the double-jump tip shows unless a timed tip
  // has the card.
  Tip wanted = Tip::None;
  if (m_Holding) {
    wanted = Tip::Jump;
  } else if (m_Timed != Tip::None) {
    wanted = m_Timed;
  } else if (jumps == 1 && IsPending(Tip::DoubleJump) && !IsPending(Tip::Jump)) {
    wanted = Tip::DoubleJump;
  } else if (jumps == 2 && IsPending(Tip::Glitch) && !IsPending(Tip::DoubleJump)) {
    wanted = Tip::Glitch;
  } else if (jumps == 0 && IsPending(Tip::Jump)) {
    wanted = Tip::Jump;
  }
  Show(wanted);
}

void FirstRunTips::OnDisable() {
  Release();
}

void FirstRunTips::Learn(Tip tip) {
  if (!IsPending(tip)) {
    return;
  }
  // Adds one bit and keeps the others: with Jump learnt (1), learning Glitch (1 << 2 = 4) gives 5.
  m_Learnt |= 1 << static_cast<int>(tip);
  if (Game::Instance() != nullptr) {
    TipSettings::SetLearnt(Game::Settings(), m_Learnt);
  }
}

void FirstRunTips::Show(Tip tip) {
  // Update calls this each step; the early return limits the text lookup and the card changes to
  // steps where the tip differs.
  if (tip == m_Shown) {
    return;
  }
  m_Shown = tip;
  GameObject* card = m_Card.Get();
  if (card == nullptr) {
    return;
  }
  if (tip == Tip::None) {
    card->SetActive(false);
    return;
  }
  const Entry& entry = m_Entries[static_cast<std::size_t>(tip)];
  if (Text* caption = m_Caption.Get(); caption != nullptr && Game::Instance() != nullptr) {
    caption->SetText(Game::L10N().GetText(entry.Key));
  }
  if (Image* icon = m_Icon.Get(); icon != nullptr && !entry.Icon.empty()) {
    icon->SetSpriteName(entry.Icon);
  }
  card->SetActive(true);
}

bool FirstRunTips::ObstacleComesNear(const World& world, const Player& steed) {
  const float front = steed.GetTransform().GetPosition().x + STEED_FRONT;
  // The distance the world covers in PAUSE_LEAD seconds: at speed 5 with a boost of 1 it is 1.2
  // units.
  const float reach = world.speed * world.PowerupSpeedBoost * PAUSE_LEAD;
  for (const auto& entry : world.obstacles.objectPools) {
    for (const Handle<Obstacle>& handle : entry.value.usedObjects) {
      const Obstacle* obstacle = handle.Get();
      if (obstacle == nullptr || !obstacle->GetGameObject().IsActiveInHierarchy()) {
        continue;
      }
      const GameObject& object = obstacle->GetGameObject();
      const auto* box = object.GetComponent<BoxCollider2D>();
      if (box == nullptr) {
        continue;
      }
      const Transform& transform = object.GetTransform();
      const Vec2 centre = transform.TransformPoint(box->GetOffset());
      const Vec2 scale = transform.GetLossyScale();
      // Mirrored objects have a negative scale, and fabs keeps the half size positive: size 2 at
      // scale -0.5 gives 0.5.
      const Vec2 half{std::fabs(box->GetSize().x * scale.x) * 0.5f, std::fabs(box->GetSize().y * scale.y) * 0.5f};
      const bool inTheLane = centre.y + half.y > LANE_BOTTOM && centre.y - half.y < LANE_TOP;
      // Measured from the steed's front to the box's left edge. With the steed at x 0 and a reach
      // of 1.2, left edges from 0.6 to 1.8 count; a negative gap means the edge is already behind
      // the front.
      const float gap = centre.x - half.x - front;
      if (inTheLane && gap >= 0.0f && gap <= reach) {
        return true;
      }
    }
  }
  return false;
}

void FirstRunTips::Hold() {
  m_Holding = true;
  m_Held = true;
  Game::SetIsPaused(true);
  Log::Debug("[TIPS] The first obstacle holds the game until the player jumps");
}

void FirstRunTips::Release() {
  // Calls without a hold must change nothing, or OnDisable and the dead-steed path would lift a
  // pause the player opened.
  if (!m_Holding) {
    return;
  }
  m_Holding = false;
  if (Game::Instance() != nullptr) {
    Game::SetIsPaused(false);
  }
}

}  // namespace kolva
