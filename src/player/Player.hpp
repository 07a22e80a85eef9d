#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Event.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/TweenHandle.hpp"
#include "player/JumpRules.hpp"
#include "world/ARunner.hpp"

namespace kolva {

class Animator;
class ComponentRegistry;
class DelayedEvent;
class GameObject;
struct PlayerSnapshot;
class Rigidbody2D;
class SpriteRenderer;

/// The steed Kolva, the one object the player controls: a component on the
/// object made from EPrefab::PlayerObject, reached through Game::Player().
/// It stays at x = −5 while the world scrolls; the only control is the jump.
///
/// A run of play, as the game flow drives it:
///   - Init() when the steed has run in, at the start of every level;
///   - TryJump() queues a jump (InputManager does it for a press); the next
///     Update serves it: the first and second jumps (m_MaxJumps) start from
///     zero vertical velocity and rise m_JumpHeight, the press after the last
///     jump is the glitch (Teleport); further presses do nothing until the
///     steed lands;
///   - contacts by the other object's tag: an apple or a carrot is taken, an
///     obstacle or enemy kills (unless invincible), the ground lands it; the
///     ground sensor below the hooves (NearGroundSensor) holds a press made
///     just before landing until the landing, which serves it;
///   - points come through OnScoreChange: one every 1 / m_PointPerSecond
///     seconds of game time, the pickups' points, and those of obstacles
///     that pass (CreditPoints);
///   - Death() raises OnDeath once; SetPlayerState(false) takes the steed out
///     of play between levels; StopGame() stops what it runs on the global
///     timer (death, the HUD's return button).
/// IsDead is true from creation until Init, after death and between levels;
/// contacts and presses do nothing then.
///
/// A carrot turns the powerup on for m_PowerupTime seconds from the last
/// carrot: the world scrolls POWERUP_SPEED_BOOST times faster, points tick at
/// m_PointPerSecondPowerup, the animator's "Powerup" bool shows the glowing
/// steed and the carrot popup shows for a second. The glitch snaps the steed
/// to the ground and leaves the ghost (EPrefab::PlayerGhostObject, made on
/// the first glitch and reused) for half a second; when no cooldown runs it
/// also makes the steed invincible for m_InvincibilityTime seconds
/// (animation layer 1, a blink of the sprite before it ends) and starts the
/// cooldown of m_InvincibilityCooldown seconds, reported each step through
/// OnCooldownBarFill (0 to 1; 1 or more means ready).
///
/// The subscribers of the four events are not owned: each must unsubscribe
/// before it goes. Everything runs on the main thread, inside the step.
class Player final : public ARunner {
 public:
  KOLVA_COMPONENT(Player, ARunner)

  /// Registers "Player" for templates: the tuning fields named as the members
  /// (m_JumpHeight, m_MaxJumps, m_PowerupTime, m_InvincibilityTime,
  /// m_InvincibilityCooldown, m_PointPerSecond, m_PointPerSecondPowerup; each
  /// optional, rates and times above 0) and the references m_Rigidbody,
  /// m_Animator, m_SpriteRenderer and m_CarrotGetPopup.
  static void Register(ComponentRegistry& registry);

  /// Factor on the world's scrolling while the powerup lasts.
  static constexpr float POWERUP_SPEED_BOOST = 1.35f;
  /// The carrot popup's centre stays at or below this world height, below
  /// the sun's path and the HUD's plates on every shape of screen, however
  /// high the steed jumps.
  static constexpr float CARROT_POPUP_HIGHEST = 1.6f;
  /// Seconds the carrot popup stays up after a carrot.
  static constexpr float CARROT_POPUP_TIME = 1.0f;
  /// Seconds the ghost stays up after a glitch.
  static constexpr float GHOST_TIME = 0.5f;
  /// The blink starts this many seconds before the invincibility ends.
  static constexpr float FLICKER_LEAD = 0.35f;
  /// Seconds of each half of the blink (alpha to 0, then back to 1).
  static constexpr float FLICKER_FADE = 0.1f;
  /// Where Init puts the steed's hooves, and the height the glitch snaps to.
  static constexpr float START_X = -5.0f;
  static constexpr float GROUND_HEIGHT = -3.0f;
  /// The animator layer shown while invincible.
  static constexpr int INVINCIBILITY_LAYER = 1;
  /// The slide forward after death: local x, seconds.
  static constexpr float DEATH_SLIDE_X = 1.0f;
  static constexpr float DEATH_SLIDE_TIME = 1.5f;
  /// Seconds the struck steed stays where it was hit, in its death look,
  /// before it slides on or falls: long enough for the moment to read.
  static constexpr float DEATH_HOLD = 0.35f;
  /// Killed by a hole (Obstacle::fallsIn), the steed's picture sinks this
  /// far below the walking line into it, over PIT_FALL_TIME, speeding up,
  /// drawn behind the ground (PIT_FALL_LAYER, PIT_FALL_ORDER) so the soil
  /// and the hole hide what is below the line.
  static constexpr float PIT_FALL_DEPTH = 2.4f;
  static constexpr float PIT_FALL_TIME = 0.45f;
  /// Degrees the picture turns on the way down (nose first).
  static constexpr float PIT_FALL_TIP = 30.0f;
  static constexpr int PIT_FALL_LAYER = 1;
  static constexpr int PIT_FALL_ORDER = -1;
  /// The animator state Init plays.
  static constexpr const char* RUN_STATE = "Run";

  /// Developer switch (the cheat panel toggles it): while set, obstacles and
  /// enemies do not kill. Shared by every steed.
  static inline bool invincibility = false;

  // --- Events ----------------------------------------------------------------

  /// Raised once when the steed dies.
  Event OnDeath;
  /// Raised with points to add to the run's score.
  IntEvent OnScoreChange;
  /// Raised with an apple's points, for the HUD's popup.
  IntEvent OnShowPointPopup;
  /// Raised with the glitch cooldown bar's fill, 0..1 (1 or more: ready).
  FloatEvent OnCooldownBarFill;

  // --- Authored on the template ------------------------------------------------

  /// World units one jump lifts the hooves.
  float m_JumpHeight = 2.0f;
  /// Jumps allowed between two landings; the press after them is the glitch.
  int m_MaxJumps = 2;
  /// Seconds a carrot's powerup lasts.
  int m_PowerupTime = 5;
  /// Seconds of invincibility a glitch grants when no cooldown runs.
  float m_InvincibilityTime = 2.0f;
  /// Seconds after a granted invincibility before a glitch grants one again.
  float m_InvincibilityCooldown = 5.0f;
  /// Points a second while running, and while the powerup lasts.
  float m_PointPerSecond = 1.0f;
  float m_PointPerSecondPowerup = 2.0f;
  Handle<Rigidbody2D> m_Rigidbody;
  Handle<Animator> m_Animator;
  /// Shown for CARROT_POPUP_TIME after each carrot.
  Handle<GameObject> m_CarrotGetPopup;
  /// Blinked before the invincibility ends.
  Handle<SpriteRenderer> m_SpriteRenderer;

  // --- A run of play --------------------------------------------------------------

  /// Starts the steed for a level: no jumps, the "Run" state from its start,
  /// at (START_X, GROUND_HEIGHT) standing still (a death slide still running
  /// is stopped), no cooldown, the ghost hidden (and the carrot popup, and
  /// the invincibility, when their end steps went with the last world's
  /// timer events), in play, a new points tick on the global timer (in place
  /// of the last one) and a new (unregistered) powerup expiry. Needs the game
  /// root.
  void Init();
  /// Queues a jump request, served by the next Update (or by the landing, if
  /// the ground sensor has touched the ground since take-off).
  void TryJump() { m_TryJump = true; }
  /// Serves the queued request: a jump while jumps are left, the glitch after
  /// the last one, nothing after a glitch. Dropped while paused or dead.
  void Jump();
  /// Landing, when a collision with the ground begins while in play: jumps
  /// reset, the "Run" trigger; a queued request jumps again at once.
  void Grounded();
  /// Raises OnScoreChange(points), then OnShowPointPopup(points) with
  /// `showPopup`.
  void GetPoints(int points, bool showPopup);
  /// Kills the steed: out of play, the death sound and look, after
  /// DEATH_HOLD the slide forward (or, killed by a hole, the fall into it),
  /// StopGame, then OnDeath.
  void Death();
  /// Stops what the steed runs on the global timer: hides the ghost, ends the
  /// powerup (its stop sound when one was running), removes the points tick
  /// and the powerup expiry, and fills the cooldown bar (hiding it). The
  /// invincibility's own timed steps run on.
  void StopGame();
  /// false takes the steed out of play (between levels, before leaving play):
  /// the bar filled, out of play, the running look kept, the powerup ended,
  /// the points tick removed (the powerup expiry stays). true only registers
  /// the points tick again.
  void SetPlayerState(bool enabled);

  // --- Powerup and glitch -----------------------------------------------------------

  /// A carrot was taken: the glow, the popup, the sounds, the faster world and
  /// points, m_PowerupTime seconds from now.
  void EnablePowerup();
  /// Ends the powerup when one runs (by its expiry, StopGame or
  /// SetPlayerState(false)); nothing otherwise.
  void DisablePowerup();
  /// The glitch: snaps the steed to the ground, leaves the ghost where it
  /// was, and grants invincibility when no cooldown runs.
  void Teleport();
  /// One blink of the steed's sprite: alpha to 0 and back, FLICKER_FADE each
  /// with the value animations' default ease, on game time.
  void SpriteFlickering();

  // --- What others read ------------------------------------------------------------

  bool IsDead() const override { return m_IsDead; }
  /// True exactly when no jump has been made since the last landing (also
  /// after death, wherever the steed is).
  bool IsGrounded() const { return m_JumpCount == 0; }
  /// Raises OnScoreChange(points) (an obstacle that passed).
  void CreditPoints(int points) override { OnScoreChange.Raise(points); }

  int GetJumpCount() const { return m_JumpCount; }
  /// Deaths and apples taken since the steed was made (for effects that
  /// show them without subscribing).
  int GetDeathCount() const { return m_DeathCount; }
  int GetApplesTaken() const { return m_ApplesTaken; }
  bool HasPowerup() const { return m_Powerup; }
  bool IsInvincible() const { return m_Invincibility; }
  float GetCooldown() const { return m_Cooldown; }
  bool IsNearGround() const { return m_NearGround; }
  bool HasJumpRequest() const { return m_TryJump; }
  /// The ghost's animator, once the first glitch has made it (else nullptr).
  Animator* GetGhost() const;
  /// The points tick and the powerup expiry (nullptr before the first Init).
  const std::shared_ptr<DelayedEvent>& GetPointsEvent() const { return m_PointsEvent; }
  const std::shared_ptr<DelayedEvent>& GetPowerupEvent() const { return m_PowerupEvent; }
  /// The name of what killed the steed last ("" before any death).
  const std::string& GetKilledBy() const { return m_KilledBy; }
  /// Whether the last death was a fall into a hole (until the next Init),
  /// and the world x of that hole's middle, which the fall goes to.
  bool FellIntoPit() const { return m_FellIntoPit; }
  float GetPitX() const { return m_PitX; }
  /// The steed as the end-of-run report shows it.
  void FillSnapshot(PlayerSnapshot& out) const;
  /// The rules of its jump as they stand now: m_JumpHeight, m_MaxJumps and
  /// the invincibility's times from the template, the gravity of the physics
  /// world times the body's scale, the danger box and the ground sensor from
  /// its trigger children. Jump launches by them; the bot plans with them.
  JumpRules GetJumpRules() const;

  // --- Hooks --------------------------------------------------------------------------

  /// Steps the blink; in play, serves a queued jump, runs the cooldown and
  /// hands "Velocity" to the animator.
  void Update() override;
  /// Pickups, dangers and the near-ground sensor, by the other's tag.
  void OnTriggerEnter(GameObject& other) override;
  /// Landing on the ground.
  void OnCollisionEnter(GameObject& other) override;

 private:
  void PointsTick() { OnScoreChange.Raise(1); }
  /// The end of the invincibility: ClearInvincibility and its stop sound.
  void EndInvincibility();
  /// Not invincible any more: the flag, layer 1 and the glitch loop off.
  void ClearInvincibility();
  /// Advances the blink SpriteFlickering started.
  void StepBlink(float deltaTime);
  /// The fall into the hole at m_PitX (see PIT_FALL_DEPTH).
  void FallIntoPit();
  /// Undoes a fall: the picture back at its place and draw order.
  void RestorePicture();
  /// Makes the one-shot timed steps once, each with an id of its own, and
  /// leaves them unregistered.
  void MakeSteps();
  void HideGhost();
  void HidePopup();
  /// Holds the carrot popup under CARROT_POPUP_HIGHEST while it shows.
  void KeepPopupLow();
  /// Whether `event` is registered with the global timer (still to come).
  static bool IsPending(const std::shared_ptr<DelayedEvent>& event);
  /// Counts `event` down from `delay`, registering it when it is not.
  static void Restart(const std::shared_ptr<DelayedEvent>& event, float delay);
  /// The callback of a timed step: `Method` on this steed while it lives.
  template <void (Player::*Method)()>
  std::function<void()> Call();

  bool m_IsDead = true;
  int m_DeathCount = 0;
  int m_ApplesTaken = 0;
  int m_JumpCount = 0;
  bool m_Powerup = false;
  bool m_Invincibility = false;
  float m_Cooldown = 0.0f;
  Handle<Animator> m_GlitchGhost;
  std::shared_ptr<DelayedEvent> m_PowerupEvent;
  std::shared_ptr<DelayedEvent> m_PointsEvent;
  bool m_TryJump = false;
  bool m_NearGround = false;

  // One-shot steps of the powerup and the glitch, made once and restarted.
  std::shared_ptr<DelayedEvent> m_PopupHideEvent;
  std::shared_ptr<DelayedEvent> m_GhostHideEvent;
  std::shared_ptr<DelayedEvent> m_FlickerEvent;
  std::shared_ptr<DelayedEvent> m_InvincibilityEndEvent;
  std::string m_KilledBy;
  /// Seconds into the blink; below 0 when none runs.
  float m_BlinkTime = -1.0f;
  /// The slide after death; Init stops it, so the steed starts where it should.
  TweenHandle m_DeathSlide;
  /// The fall into a hole, which moves the picture (m_SpriteRenderer's
  /// object) and not the body; Init stops it and puts the picture back.
  TweenHandle m_PitStep;
  TweenHandle m_PitFall;
  TweenHandle m_PitTip;
  bool m_FellIntoPit = false;
  /// The carrot popup's authored height above the steed, noted when it first shows.
  float m_PopupRestY = 0.0f;
  bool m_PopupNoted = false;
  float m_PitX = 0.0f;
  /// The picture's place and draw order at rest, noted when a fall starts.
  Vec2 m_SpriteRestPosition;
  float m_SpriteRestRotation = 0.0f;
  int m_SpriteLayer = 0;
  int m_SpriteOrder = 0;
};

}  // namespace kolva
