#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "services/TipSettings.hpp"

namespace kolva {

class ComponentRegistry;
class Image;
class Player;
class Text;
class World;

/// The first runs' tips: short prompts on a card of the HUD that teach the
/// controls, each until the player has done it once.
///
/// | tip        | shown                                                  | learnt when                    |
/// |------------|--------------------------------------------------------|--------------------------------|
/// | Jump       | while the steed runs                                   | it jumps                       |
/// | DoubleJump | in the air after a first jump, once Jump is learnt     | it jumps a second time         |
/// | Glitch     | in the air after a second jump, once DoubleJump is     | it glitches                    |
/// | Bar        | when the glitch's lightning bar first appears          | TIMED_SECONDS of it on screen  |
/// | Carrot     | when a carrot is first taken                           | TIMED_SECONDS of it on screen  |
///
/// While Jump is still to learn, the first ground obstacle that comes near
/// the steed (PAUSE_LEAD seconds from it) pauses the game as the pause
/// button does (Game::SetIsPaused, without the pause overlay), the jump tip
/// on the card: the next jump press lets time run again and is the jump, so
/// nothing dies before the player knows the control. A pause the player
/// opens and resumes meanwhile leaves the game paused again, waiting for the
/// jump.
///
/// What is learnt is kept in the settings (TipSettings: the mask "learnt",
/// and "tips", the options card's row). The mask is read when the component
/// wakes (the HUD is made as a run starts) and written as soon as a tip is
/// learnt. With every tip learnt the component does nothing: the
/// card stays hidden, time is never stopped and nothing is allocated, so
/// the run plays as it would without tips.
///
/// A component of the HUD's root object; its template names the card (an
/// object, hidden), the card's caption (Text) and icon (Image), and the
/// dictionary key and icon sprite of each tip. Needs the game root.
class FirstRunTips final : public Component {
  KOLVA_COMPONENT(FirstRunTips, Component)

 public:
  /// The tips, in the order the player meets them (bit 1 << Tip of the
  /// learnt mask, see TipSettings).
  enum class Tip : int { Jump = 0, DoubleJump = 1, Glitch = 2, Bar = 3, Carrot = 4, None = 5 };
  static constexpr int TIP_COUNT = TipSettings::TIP_COUNT;
  static constexpr int ALL_LEARNT = TipSettings::ALL_LEARNT;
  /// Seconds of game time before the steed meets an obstacle at which the
  /// first one pauses the game: a jump from there clears every obstacle of
  /// the first levels.
  static constexpr float PAUSE_LEAD = 0.24f;
  /// Seconds a tip that teaches no press (the bar, the carrot) stays up.
  static constexpr float TIMED_SECONDS = 3.5f;

  /// The tip's name in scripts and messages ("jump", "doublejump", "glitch",
  /// "bar", "carrot"); empty for None.
  static const char* TipName(Tip tip);
  /// The tip named `name` (as TipName gives it), or None.
  static Tip TipNamed(std::string_view name);
  /// Whether tip `tip` is in the learnt mask `learnt`.
  static bool IsLearnt(int learnt, Tip tip) { return (learnt & (1 << static_cast<int>(tip))) != 0; }

  /// The tip on the card (None when it is hidden).
  Tip GetShown() const { return m_Shown; }
  /// Whether the game is held at the first obstacle, waiting for the jump.
  bool IsHolding() const { return m_Holding; }
  /// The learnt mask this run goes by.
  int GetLearntNow() const { return m_Learnt; }
  /// The dictionary key of `tip`'s caption, as the template gives it.
  const std::string& GetKey(Tip tip) const { return m_Entries[static_cast<std::size_t>(tip)].Key; }
  /// The card and its caption (tests lay every tip out on them).
  GameObject* GetCard() const { return m_Card.Get(); }
  Text* GetCaption() const { return m_Caption.Get(); }
  /// Shows `tip` on the card (None: hides it) as a run would.
  void Show(Tip tip);

  /// Reads what is learnt; hides the card.
  void Awake() override;
  /// Learns, shows and holds as the table above says.
  void Update() override;
  /// A HUD that goes while it holds the game lets time run again.
  void OnDisable() override;

  /// Registers "FirstRunTips": "m_Card" (object), "m_Caption" (Text),
  /// "m_Icon" (Image), "m_Tips" (a list of {"Tip": "Jump", "Key": "tip_jump",
  /// "Icon": "ui/tip_tap"}, one per tip).
  static void Register(ComponentRegistry& registry);

 private:
  /// What the template gives for one tip.
  struct Entry {
    std::string Key;
    std::string Icon;
  };

  bool IsPending(Tip tip) const { return !IsLearnt(m_Learnt, tip); }
  void Learn(Tip tip);
  /// Whether a ground obstacle of `world` is within PAUSE_LEAD of the steed.
  static bool ObstacleComesNear(const World& world, const Player& steed);
  void Hold();
  void Release();

  Handle<GameObject> m_Card;
  Handle<Text> m_Caption;
  Handle<Image> m_Icon;
  std::array<Entry, TIP_COUNT> m_Entries;

  int m_Learnt = ALL_LEARNT;
  Tip m_Shown = Tip::None;
  bool m_Holding = false;
  /// The first obstacle has held the game once this run.
  bool m_Held = false;
  /// The timed tip on screen and the game time it goes.
  Tip m_Timed = Tip::None;
  double m_TimedUntil = 0.0;
};

}  // namespace kolva
