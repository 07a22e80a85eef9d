#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Handle.hpp"

namespace kolva {

class Image;
class RawImage;
class Text;

/// The logos the splash panel can present.
enum class ELogo : int {
  NolvikLogo = 0,
  TarselLogo = 1,
};

/// How a logo is presented.
enum class ELogoType : int {
  Image = 0,  ///< the image fades in, stays, fades out
  Text = 1,   ///< the text fades in, stays, fades out
  Video = 2,  ///< the clip plays once into a texture shown by a raw image
};

/// The names as data writes them ("TarselLogo", "Image"); none for another.
std::optional<ELogo> ParseELogo(std::string_view name);
std::optional<ELogoType> ParseELogoType(std::string_view name);
std::string_view ToString(ELogo logo);

/// One logo of the splash panel: author data read with the panel's template.
/// The element fields are handles to objects of the panel; each may be empty
/// when the logo's type does not use it.
struct SplashLogo final {
  ELogo Logo = ELogo::TarselLogo;
  ELogoType Type = ELogoType::Image;
  /// Seconds an image or text logo stays fully visible.
  float Duration = 2.0f;
  /// Seconds a video logo's last frame stays once the clip has played; when
  /// above 0 it then fades out over UILogos::FADE_SECONDS (0: the logo ends
  /// with its clip).
  float Hold = 0.0f;
  Handle<kolva::Image> Image;
  Handle<kolva::Text> Text;
  /// The object that plays the clip (its VideoPlayer), for Video logos.
  Handle<GameObject> Video;
  /// Shows the clip's frames; its object is hidden except while the clip plays.
  Handle<RawImage> VideoRawImage;
  /// A clip of the audio folder played when the logo starts ("Sting":
  /// "sounds/splash_sting.ogg"); empty: none.
  std::string Sting;
  /// The paths the element fields were read from, for messages.
  std::string ImagePath;
  std::string TextPath;
  std::string VideoPath;
  std::string VideoRawImagePath;
};

}  // namespace kolva
