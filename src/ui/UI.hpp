#pragma once

#include <functional>
#include <vector>

#include "core/AObjectDatabase.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/TweenHandle.hpp"
#include "ui/EUIPanel.hpp"
#include "ui/UIBorderSetting.hpp"
#include "ui/UIPrefabDatabaseEntry.hpp"

namespace kolva {

class AUIPanel;
class Canvas;
class ComponentRegistry;
class Image;
class RawImage;
class RectTransform;
class SettingsManager;

/// The root of the game's user interface, reached through Game::UI(). It sits
/// on the root object of the "UI" template (the main canvas, a child of the
/// game root), whose objects its fields name; the game root's builder hands
/// it the panel table, the border settings and the settings store.
///
/// Four jobs:
/// - a registry of screen panels by EUIPanel id (an AObjectDatabase): made
///   inside the safe area or on the main canvas, shown, hidden, destroyed;
/// - framing the game on screens wider than its own view: a background
///   picture and left and right borders, from the border settings this
///   screen's shape offers and the "border" setting. While the applied
///   setting shows a background or borders, the game image is shown in the
///   middle of the screen at the reference shape (the centre of the world
///   picture, not squeezed); otherwise it covers the screen;
/// - laying out the safe area (m_SafeArea, where panels go: the device's
///   safe area, narrowed to the framed game when there is a frame) and the
///   overlay above it (m_SafeAreaOverlay, which holds the hours-later card,
///   the wipe and the fade image: the whole height of the screen and the
///   whole width of the game's picture, so that what covers the screen
///   covers it to its edges, a notch's margins included), after every step;
/// - screen transitions: fades to and from black on the fade image inside
///   the safe area or on the full-screen one, and a left-to-right wipe;
/// - shared display objects: the hours-later card and the game image, whose
///   colour is the day-night tint.
///
/// Every field may be missing (a root built without templates, in tests):
/// what it would show is then skipped, and a fade or wipe without its image
/// calls its callback at once. Fades and wipes run on scaled time (they
/// stand still while the game is paused); callbacks come on the main thread.
class UI final : public AObjectDatabase {
 public:
  KOLVA_COMPONENT(UI, AObjectDatabase)

  /// Called when a fade or a wipe has finished; may be empty.
  using Callback = std::function<void()>;

  /// Settings key of the chosen border setting (1-based, see SetupBorders).
  static constexpr const char* BORDER_SETTING = "border";
  /// Settings key of the "Reduced motion" choice: "1" on, "0" off.
  static constexpr const char* REDUCED_MOTION_SETTING = "reducedMotion";

  // --- Set up by the game root's builder, before Init -------------------

  /// The authored panel list; each row's EntryName becomes its id's name.
  void SetPanels(std::vector<UIPrefabDatabaseEntry> panels);
  const std::vector<UIPrefabDatabaseEntry>& GetPanels() const { return m_Panels; }
  /// Every authored border setting, in order.
  void SetBorderSettings(std::vector<UIBorderSetting> settings) { m_BorderSettings = std::move(settings); }
  /// Where Init reads "border"; none: the first available setting is used.
  void SetSettings(Handle<SettingsManager> settings) { m_Settings = std::move(settings); }

  /// Builds the panel map from the list in order ("UI Prefab Database
  /// Duplicated entry: {0}" for a second row of an id, which then replaces
  /// the first), computes the border settings this screen's aspect ratio
  /// offers and applies the one the "border" setting names. Called once by
  /// the game root at start-up, after the settings and the template registry.
  void Init() override;

  // --- Panels -----------------------------------------------------------

  /// A new panel from the id's template: as the last child of the safe area,
  /// or on the main canvas at sibling place 1 (above the game frame, below
  /// everything else). The safe area's layout is rebuilt at once. Returns
  /// the panel's AUIPanel (owned by the scene; valid for the current call),
  /// or nullptr for an id without entry ("Missing prefab {0}") or a template
  /// without a panel component.
  AUIPanel* InstantiatePanel(EUIPanel panel, bool withinSafeArea);
  /// Shows or hides the id's current panel; nothing when there is none.
  void SetPanelVisibility(EUIPanel panel, bool isVisible);
  /// Destroys the id's current panel (at the end of the step).
  void DestroyPanel(EUIPanel panel);

  // --- Borders ----------------------------------------------------------

  /// Applies the i-th available setting (counting from 1); any other i
  /// changes nothing.
  void SetupBorders(int i);
  /// Applies one setting; nullptr hides the background and both borders.
  void SetupBorders(const UIBorderSetting* settings);
  /// Number of settings offered on this screen (computed once by Init).
  int BorderSettingsCount() const { return static_cast<int>(m_AvailableBorderSettings.size()); }
  const std::vector<UIBorderSetting>& GetAvailableBorderSettings() const { return m_AvailableBorderSettings; }

  // --- Transitions ------------------------------------------------------

  /// TargetFadeOut / TargetFadeIn on the overlay's fade image.
  void FadeOut(Callback callback = {});
  void FadeIn(Callback callback = {});
  /// The same on the full-screen fade image.
  void FullScreenFadeOut(Callback callback = {});
  void FullScreenFadeIn(Callback callback = {});
  /// Shows `target`, sets it transparent black and fades it to opaque black
  /// over the fade duration; then calls `callback`. The image stays shown.
  /// On the two fade images a fade that starts while another runs on the
  /// same image takes over from it: the old one is killed (its callback
  /// never comes) and the new one goes on from the alpha it reached, in the
  /// part of the duration that is left (a retry pressed while the results
  /// fade in goes to black at once).
  void TargetFadeOut(Image* target, Callback callback = {});
  /// Sets `target` opaque black (it is expected to be shown already) and
  /// fades it to transparent; then hides it and calls `callback`. Takes
  /// over from a running fade as TargetFadeOut does.
  void TargetFadeIn(Image* target, Callback callback = {});
  /// Covers the game's picture from left to right (linear, the wipe duration);
  /// at the end the wipe image is hidden again and `callback` runs, which is
  /// expected to cover the area in the same step (the hours-later card).
  void WipeOut(Callback callback = {});
  /// Uncovers it from left to right; then hides the wipe image,
  /// puts it back to pivot (0, 0.5) and size delta (0, 0), calls `callback`.
  /// With reduced motion both wipes keep their time but do not move: the
  /// area is covered whole at once, and uncovered at once at the end.
  void WipeIn(Callback callback = {});

  // --- Reduced motion ---------------------------------------------------

  /// The player's "Reduced motion" choice (setting "reducedMotion", read by
  /// Init): when on, every effect of the run is off (dust, sparkles, the
  /// hit burst, the screen shake, speed lines), nothing blinks (the glitch's
  /// blink, a new best) and the wipes do not move. Read every step by what
  /// it turns off; a plain flag.
  bool IsReducedMotion() const { return m_ReducedMotion; }
  /// Applies a new choice at once (the options card, after storing it).
  void SetReducedMotion(bool on) { m_ReducedMotion = on; }
  /// The choice of the game root's UI (the one whose Init ran last and
  /// that still lives); false without one (a test's scene). For the effects
  /// and blinks that ask every step.
  static bool ReducedMotionNow();
  /// No longer the game's UI.
  void OnDestroy() override;

  // --- Shared display objects -------------------------------------------

  /// Shows or hides the hours-later card.
  void SetHoursLaterVisible(bool val);
  /// Has the level transition's card made ahead (its pictures rasterised
  /// off the main thread) before it shows.
  void PrepareHoursLater();
  /// Has the images of the id's panel made ahead, before it is made, at the
  /// sizes its template gives them on the main canvas
  /// (UiSystem::PrepareTemplateImages): the title's behind the splash, the
  /// HUD's as a run is started. Nothing for an id without entry.
  void PreparePanel(EUIPanel panel);
  GameObject* GetHoursLaterPanel() const { return m_HoursLaterPanel.Get(); }
  /// The image that shows the game; its colour tints the whole world picture.
  RawImage* GameImage() const;
  /// The overlay's fade image (for TargetFadeOut / TargetFadeIn).
  Image* GetFadeOutImage() const;
  Image* GetFullScreenFadeOutImage() const;
  RectTransform* GetSafeArea() const;
  Canvas* GetMainCanvas() const;
  float GetFadeOutDuration() const { return m_FadeOutDuration; }
  float GetWipeDuration() const { return m_SafeAreaFadeOutDuration; }

  /// Frames the game and lays out the safe area for this step's screen.
  void LateUpdate() override;

  /// Registers the "UI" component for templates (fields: the references and
  /// values of the field list below, all optional).
  static void Register(ComponentRegistry& registry);

 private:
  /// Places the game image, the borders and the safe area for the current screen.
  void FrameGame();
  /// WipeOut (covering) or WipeIn.
  void Wipe(bool covering, Callback callback);
  /// The fade running on `target` when it is one of the two fade images;
  /// nullptr for any other image.
  TweenHandle* FadeOn(const Image* target);
  void RebuildSafeArea();

  // Authored on the template.
  Handle<Canvas> m_MainCanvas;
  Handle<RectTransform> m_SafeArea;
  Handle<RectTransform> m_SafeAreaOverlay;
  Handle<Image> m_FadeOutImage;
  Handle<Image> m_FullScreenFadeOutImage;
  float m_FadeOutDuration = 0.5f;
  Handle<RectTransform> m_SafeAreaFadeOutImage;
  float m_SafeAreaFadeOutDuration = 0.6f;
  Handle<Image> m_UIBackground;
  Handle<GameObject> m_LeftBorder;
  Handle<GameObject> m_RightBorder;
  Handle<GameObject> m_HoursLaterPanel;
  Handle<RawImage> m_GameImage;
  float m_AspectRatioLimit = 16.0f / 9.0f;
  float m_AspectRatioError = 0.05f;

  // Given by the builder.
  std::vector<UIPrefabDatabaseEntry> m_Panels;
  std::vector<UIBorderSetting> m_BorderSettings;
  Handle<SettingsManager> m_Settings;
  bool m_ReducedMotion = false;
  static UI* s_GameUI;  // set by Init, cleared by OnDestroy

  // Computed.
  std::vector<UIBorderSetting> m_AvailableBorderSettings;
  bool m_Framed = false;  // the applied setting shows a background or borders
  /// The fades running on the two fade images (inactive when none).
  TweenHandle m_Fade;
  TweenHandle m_FullScreenFade;
};

}  // namespace kolva
