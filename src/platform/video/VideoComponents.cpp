/*
 * Registers a component type with its template reader, which passes the clip name on to the player
 * only after checking that it is a bare file name.
 */
#include "platform/video/VideoComponents.hpp"

#include <string>

#include "platform/data/AssetRef.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace kolva {

namespace {

void ReadVideoPlayer(VideoPlayer& player, ComponentData& data) {
  const DataNode& json = data.GetNode();
  std::string clip;
  if (!data.GetAssetName("clip", AssetKind::VideoClip, clip, Presence::Optional)) {
    return;
  }
  // Separators of both kinds are refused, and so is ".." anywhere, even inside a name such as
  // "a..b.mp4". The player then keeps the clip it had.
  if (clip.empty() || clip.find('/') != std::string::npos || clip.find('\\') != std::string::npos ||
      clip.find("..") != std::string::npos) {
    json.Child("clip").Error("expected the file name of a clip in the clip folder, such as \"TarselLogo.mp4\"");
    return;
  }
  player.SetClip(std::move(clip));
}

}  // namespace

void RegisterVideoComponents(ComponentRegistry& registry) {
  registry.Register<VideoPlayer>("VideoPlayer", ReadVideoPlayer);
}

}  // namespace kolva
