#pragma once

#include <functional>
#include <vector>

#include "flow/SplashLogo.hpp"
#include "platform/math/Color.hpp"
#include "platform/tween/Sequence.hpp"
#include "ui/AUIPanel.hpp"

namespace kolva {

class AudioSource;
class ComponentRegistry;

/// The splash panel (EUIPanel::SplashScreen): presents one logo of its
/// authored list and says when it is done. An image or text logo fades in
/// over 0.5 s, stays Duration seconds and fades out over 0.5 s; a video logo
/// plays its clip once, for the clip's length: when its sequence starts it
/// makes a 1920 × 1440 texture, gives it to the player and the raw image,
/// shows the raw image's object and starts the clip; after the clip's length
/// it hides the raw image's object and releases the texture's pixels.
///
/// The template writes the list as "m_Logos", each logo a record whose
/// element fields are paths of objects inside the panel:
///   {"Logo": "TarselLogo", "Type": "Text", "Duration": 2, "Text": "Studio/Name"}
///   {"Logo": "TarselLogo", "Type": "Video", "Video": "Clip", "VideoRawImage": "Screen",
///    "Sting": "sounds/splash_sting.ogg"}
/// ("Video" names the object with the VideoPlayer; "Sting", optional, a
/// clip of the audio folder played as the logo starts, in the "Sound"
/// group, on a source of the panel's own).
/// They are resolved when the panel is made; a path that names nothing (or
/// an object without the element) is one error line and that element is
/// then missing.
class UILogos final : public AUIPanel {
 public:
  KOLVA_COMPONENT(UILogos, AUIPanel)

  /// Seconds an image or text logo takes to fade in, and again to fade out.
  static constexpr float FADE_SECONDS = 0.5f;
  /// The size of the texture a video logo plays into; the clip is fitted
  /// inside it, centred.
  static constexpr int VIDEO_TEXTURE_WIDTH = 1920;
  static constexpr int VIDEO_TEXTURE_HEIGHT = 1440;

  /// The first logo of the list that is `logo`, or nullptr. Valid while the
  /// panel lives.
  const SplashLogo* GetLogo(ELogo logo) const;

  /// Presents `eLogo` and calls `onComplete` when its sequence ends. A
  /// sequence still playing is killed where it stands first. A logo whose
  /// first entry cannot be shown (a video without its clip, as in the web
  /// build, which has no video playback) is shown by the next entry of the
  /// same logo (its still image). A logo that is not in the list, or none
  /// of whose entries can be shown, is one error line and completes at
  /// once, so the splash never waits forever. The entry shown plays its
  /// sting, when it has one, as it starts.
  void PlayLogoSequence(ELogo eLogo, std::function<void()> onComplete);

  /// The logo sequence playing now (inactive when none).
  const Sequence& GetSequence() const { return m_Sequence; }
  /// The colour the screen shows around the logos ("m_BackdropColor",
  /// default black): the splash paints the full-screen black with it, so a
  /// clip whose sides are that colour fills any shape of screen.
  Color GetBackdropColor() const { return m_BackdropColor; }
  /// The entry the last PlayLogoSequence showed (nullptr when none could be).
  const SplashLogo* GetShownLogo() const { return m_Shown; }
  /// The source the stings play on (made with the first one); nullptr when
  /// none has played.
  AudioSource* GetStingSource() const { return m_StingSource.Get(); }
  const std::vector<SplashLogo>& GetLogos() const { return m_Logos; }

  /// Resolves the element paths and makes every image and text white and
  /// transparent, so that each logo starts invisible and fades in white.
  void Awake() override;

  /// Registers "UILogos" (field "m_Logos").
  static void Register(ComponentRegistry& registry);

 private:
  /// The video logo's sequence; false when it cannot play (what it lacks
  /// reported with `report`).
  bool BuildVideoSequence(const SplashLogo& logo, bool report);
  /// The sequence of one entry (image, text or video); false when it cannot
  /// be shown (nothing is built then). Reports what it finds missing when
  /// `report` is set.
  bool BuildSequence(const SplashLogo& logo, bool report);
  /// Plays the logo's sting, if it has one.
  void PlaySting(const SplashLogo& logo);

  Sequence m_Sequence;
  std::vector<SplashLogo> m_Logos;
  const SplashLogo* m_Shown = nullptr;
  Color m_BackdropColor{0.0f, 0.0f, 0.0f, 1.0f};
  Handle<AudioSource> m_StingSource;
};

}  // namespace kolva
