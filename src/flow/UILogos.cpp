/*
 * Plays a studio logo on the splash panel as one tween sequence. Register reads the template's
 * list of entries, Awake turns their paths into handles and makes images and texts transparent,
 * and PlayLogoSequence tries the entries of the requested logo in list order until BuildSequence
 * succeeds with one. The completion callback is run even when nothing can be shown, so the caller
 * is not left waiting. m_Shown points into m_Logos, so the list must not change once a logo has
 * been chosen.
 */
#include "flow/UILogos.hpp"

#include <memory>

#include "core/Game.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiTween.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "services/audio/AudioManager.hpp"

namespace kolva {

namespace {

// White with alpha 0: a graphic in this colour is invisible, and the fade only has to raise its
// alpha to 1.
constexpr Color CLEAR_WHITE{1.0f, 1.0f, 1.0f, 0.0f};

struct LogoName {
  ELogo logo;
  std::string_view name;
};
// Read in both directions, by ParseELogo and ToString. A logo without a line here cannot be parsed
// and is printed as "ELogo(?)".
constexpr LogoName LOGO_NAMES[] = {{ELogo::NolvikLogo, "NolvikLogo"}, {ELogo::TarselLogo, "TarselLogo"}};

/// The object at `path` inside `root` and its component T; an empty handle,
/// after one error line, when the path is written but finds none.
template <class T>
Handle<T> Resolve(const GameObject& root, const std::string& path, const char* field, const char* what) {
  // An unwritten path is no error, since an entry need only fill the fields its type uses.
  if (path.empty()) {
    return {};
  }
  GameObject* object = root.FindChild(path);
  T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
  if (component == nullptr) {
    Log::Error("UILogos on '{0}': the logo's {1} '{2}' {3}", root.GetName(), field, path,
               object == nullptr ? std::string("names no object of the panel") : std::string("has no ") + what);
  }
  return Handle<T>(component);
}

}  // namespace

std::optional<ELogo> ParseELogo(std::string_view name) {
  for (const LogoName& entry : LOGO_NAMES) {
    if (entry.name == name) {
      return entry.logo;
    }
  }
  return std::nullopt;
}

std::optional<ELogoType> ParseELogoType(std::string_view name) {
  if (name == "Image") {
    return ELogoType::Image;
  }
  if (name == "Text") {
    return ELogoType::Text;
  }
  if (name == "Video") {
    return ELogoType::Video;
  }
  return std::nullopt;
}

std::string_view ToString(ELogo logo) {
  for (const LogoName& entry : LOGO_NAMES) {
    if (entry.logo == logo) {
      return entry.name;
    }
  }
  return "ELogo(?)";
}

void UILogos::Register(ComponentRegistry& registry) {
  registry.Register<UILogos>("UILogos", [](UILogos& panel, ComponentData& data) {
    data.GetNode().GetColor("m_BackdropColor", panel.m_BackdropColor, Presence::Optional);
    // Overrides whatever alpha the template gave, so the backdrop is opaque even when its colour
    // is written as translucent.
    panel.m_BackdropColor.a = 1.0f;
    DataNode list;
    if (!data.GetNode().GetArray("m_Logos", list)) {
      return;
    }
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const DataNode entry = list.At(i);
      SplashLogo logo;
      int logoId = 0;
      int type = 0;
      // The chosen index is cast straight to the enum below, so both lists must keep the order of
      // ELogo and ELogoType: "Text" is index 1 and has to be the enumerator with value 1. An entry
      // whose logo or type cannot be read is left out, and the rest of the list still loads.
      if (!entry.GetChoice("Logo", {"NolvikLogo", "TarselLogo"}, logoId) ||
          !entry.GetChoice("Type", {"Image", "Text", "Video"}, type)) {
        continue;
      }
      logo.Logo = static_cast<ELogo>(logoId);
      logo.Type = static_cast<ELogoType>(type);
      entry.GetFloatInRange("Duration", 0.0f, 60.0f, logo.Duration, Presence::Optional);
      entry.GetFloatInRange("Hold", 0.0f, 60.0f, logo.Hold, Presence::Optional);
      entry.GetString("Image", logo.ImagePath, Presence::Optional);
      entry.GetString("Text", logo.TextPath, Presence::Optional);
      entry.GetString("Video", logo.VideoPath, Presence::Optional);
      entry.GetString("VideoRawImage", logo.VideoRawImagePath, Presence::Optional);
      entry.GetString("Sting", logo.Sting, Presence::Optional);
      entry.ReportUnusedFields("a splash logo");
      panel.m_Logos.push_back(std::move(logo));
    }
  });
}

void UILogos::Awake() {
  const GameObject& root = GetGameObject();
  for (SplashLogo& logo : m_Logos) {
    logo.Image = Resolve<kolva::Image>(root, logo.ImagePath, "Image", "Image");
    logo.Text = Resolve<kolva::Text>(root, logo.TextPath, "Text", "Text");
    logo.VideoRawImage = Resolve<RawImage>(root, logo.VideoRawImagePath, "VideoRawImage", "RawImage");
    // Resolved as a VideoPlayer, so that an object without one is reported here, but kept as a
    // handle to the object; BuildVideoSequence looks the player up on it again.
    if (const Handle<VideoPlayer> player = Resolve<VideoPlayer>(root, logo.VideoPath, "Video", "VideoPlayer");
        player.Get() != nullptr) {
      logo.Video = Handle<GameObject>(&player.Get()->GetGameObject());
    }
    // Made transparent now, so that no logo is seen before its own sequence fades it in. The raw
    // image is left alone: BuildVideoSequence hides its object instead.
    if (kolva::Image* image = logo.Image.Get()) {
      image->SetColor(CLEAR_WHITE);
    }
    if (kolva::Text* text = logo.Text.Get()) {
      text->SetColor(CLEAR_WHITE);
    }
  }
}

// Gives the first entry in list order when several stand for the same logo. That need not be the
// entry that plays, which is m_Shown.
const SplashLogo* UILogos::GetLogo(ELogo logo) const {
  for (const SplashLogo& entry : m_Logos) {
    if (entry.Logo == logo) {
      return &entry;
    }
  }
  return nullptr;
}

void UILogos::PlayLogoSequence(ELogo eLogo, std::function<void()> onComplete) {
  // The old sequence is stopped and forgotten first, so m_Shown is set further down only if this
  // very call built something.
  m_Sequence.Kill();
  m_Shown = nullptr;
  if (GetLogo(eLogo) == nullptr) {
    Log::Error("UILogos: the splash has no logo {0}; going on without it", ToString(eLogo));
  } else if (GetEngine().FindSystem<TweenManager>() == nullptr) {
    Log::Error("UILogos: no value animations to play logo {0} with; going on without it", ToString(eLogo));
  } else {
    // The first entry of the logo that can be shown; what the last one lacks
    // is reported (a first entry that cannot play is what the next is for).
    const SplashLogo* last = nullptr;
    // Finds the entry whose failure is worth reporting. With a video entry followed by an image
    // entry for one logo, `last` is the image: the video is tried with `report` false, and the
    // image with `report` true.
    for (const SplashLogo& entry : m_Logos) {
      if (entry.Logo == eLogo) {
        last = &entry;
      }
    }
    for (const SplashLogo& entry : m_Logos) {
      if (entry.Logo == eLogo && BuildSequence(entry, &entry == last)) {
        m_Shown = &entry;
        break;
      }
    }
  }
  // Here the callback runs before this method returns, not at a later step, so the caller must be
  // ready for it during the call.
  if (m_Shown == nullptr) {
    m_Sequence.Kill();
    if (onComplete) {
      onComplete();
    }
    return;
  }
  PlaySting(*m_Shown);
  m_Sequence.SetEase(Ease::Linear).OnComplete(std::move(onComplete)).Play();
}

bool UILogos::BuildSequence(const SplashLogo& logo, bool report) {
  // Dereferenced without a test: PlayLogoSequence builds only after it has found a TweenManager.
  TweenManager& tweens = *GetEngine().FindSystem<TweenManager>();
  if (logo.Type == ELogoType::Video) {
    // BuildVideoSequence only appends, so the sequence has to exist before the call. If the video
    // fails, it is killed and the next entry starts from a new one.
    m_Sequence = tweens.CreateSequence(GetGameObject().GetHandle());
    if (BuildVideoSequence(logo, report)) {
      return true;
    }
    m_Sequence.Kill();
    return false;
  }
  // The cast gives the two branches a common type, as Image and Text pointers have none of their
  // own.
  Graphic* faded = logo.Type == ELogoType::Image ? static_cast<Graphic*>(logo.Image.Get()) : logo.Text.Get();
  if (faded == nullptr) {
    // (a written path that found nothing was reported when the panel was made)
    if (report && (logo.Type == ELogoType::Image ? logo.ImagePath : logo.TextPath).empty()) {
      Log::Error("UILogos: logo {0} has no {1} to show; going on without it", ToString(logo.Logo),
                 logo.Type == ELogoType::Image ? "image" : "text");
    }
    return false;
  }
  m_Sequence = tweens.CreateSequence(GetGameObject().GetHandle());
  // Duration counts only the time at full alpha; a Duration of 2 lasts 2 seconds plus two fades.
  // Hold plays no part for images and texts.
  m_Sequence.Append(UiTween::Alpha(tweens, *faded, 1.0f, FADE_SECONDS))
      .AppendInterval(logo.Duration)
      .Append(UiTween::Alpha(tweens, *faded, 0.0f, FADE_SECONDS));
  return true;
}

void UILogos::PlaySting(const SplashLogo& logo) {
  if (logo.Sting.empty() || Game::Instance() == nullptr) {
    return;
  }
  AudioSource* source = m_StingSource.Get();
  // The source is added on the first sting and kept, so later logos reuse it instead of adding
  // another.
  if (source == nullptr) {
    source = &GetGameObject().AddComponent<AudioSource>();
    source->SetOutputGroup("Sound");
    m_StingSource = Handle<AudioSource>(source);
  }
  std::shared_ptr<const AudioClip> clip = Game::Audio().LoadClip(logo.Sting);
  if (clip == nullptr) {
    return;  // reported by the audio system (or there is none: a silent run)
  }
  source->SetClip(std::move(clip));
  source->Play();
}

bool UILogos::BuildVideoSequence(const SplashLogo& logo, bool report) {
  GameObject* videoObject = logo.Video.Get();
  VideoPlayer* video = videoObject != nullptr ? videoObject->GetComponent<VideoPlayer>() : nullptr;
  RawImage* rawImage = logo.VideoRawImage.Get();
  if (video == nullptr || rawImage == nullptr) {
    // (a written path that found nothing was reported when the panel was made)
    if (report && (logo.VideoPath.empty() || logo.VideoRawImagePath.empty())) {
      Log::Error("UILogos: logo {0} is a video without {1}; going on without it", ToString(logo.Logo),
                 logo.VideoPath.empty() ? "a video player" : "a raw image to show it");
    }
    return false;
  }
  // A clip that cannot be played has a length of 0 and was reported by the
  // player, once: the logo is skipped.
  const float length = static_cast<float>(video->GetLength());
  if (length <= 0.0f) {
    return false;
  }
  // Hidden until the callback below has given it a texture, so it is not seen empty.
  rawImage->GetGameObject().SetActive(false);
  // The callback runs later, when the player or the screen may be gone, so it holds handles and
  // tests both. The two share one texture: the player draws into it and the raw image shows it. It
  // is attached to both before the screen appears and the clip starts.
  m_Sequence
      .AppendCallback([video = Handle<VideoPlayer>(video), rawImage = Handle<RawImage>(rawImage)]() {
        VideoPlayer* player = video.Get();
        RawImage* screen = rawImage.Get();
        if (player == nullptr || screen == nullptr) {
          return;
        }
        auto target = std::make_shared<RenderTexture>(VIDEO_TEXTURE_WIDTH, VIDEO_TEXTURE_HEIGHT);
        player->SetTargetTexture(target);
        screen->SetRenderTexture(target);
        screen->GetGameObject().SetActive(true);
        player->Play();
      })
      .AppendInterval(length);
  // Only a positive Hold gives a video a fade-out. A clip of 3 seconds with a Hold of 2 takes 5
  // seconds and the fade; with a Hold of 0 the screen is hidden as soon as the 3 seconds are over.
  if (logo.Hold > 0.0f) {
    // The last frame stays (nothing more is decoded), then fades away.
    TweenManager& tweens = *GetEngine().FindSystem<TweenManager>();
    m_Sequence.AppendInterval(logo.Hold).Append(UiTween::Alpha(tweens, *rawImage, 0.0f, FADE_SECONDS));
  }
  m_Sequence.AppendCallback([video = Handle<VideoPlayer>(video), rawImage = Handle<RawImage>(rawImage)]() {
    // The screen is hidden before the texture it shows is released.
    if (RawImage* screen = rawImage.Get()) {
      screen->GetGameObject().SetActive(false);
    }
    if (VideoPlayer* player = video.Get(); player != nullptr && player->GetTargetTexture() != nullptr) {
      player->GetTargetTexture()->Release();
    }
  });
  return true;
}

}  // namespace kolva
