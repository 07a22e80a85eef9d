#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineSystem.hpp"
#include "platform/math/Color.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/scene/templates/Template.hpp"

namespace kolva {

class AnimatorController;
class DataReport;
class DataValue;
class TemplateLibrary;
class Camera;
class OverlayDrawer;
class Renderer;
class SpriteRenderer;
class Texture;
class TextureProducer;

/// Draws a frame: the game image, then the overlay drawers in their order.
/// The game image is the world: the active SpriteRenderers, sorted by
/// sorting layer then order (then the order they were enabled), through the
/// main Camera, over the background colour. It covers the whole output,
/// tinted by GetGameImageTint(), unless a UI raw image shows it
/// (SetGameImageShownByUi), which then draws it where and how it likes
/// (DrawGameImage).
///
/// Shown over the whole output with an opaque colour, which is the common
/// case, the world is drawn straight onto the output and the colour is
/// folded into each sprite's (no full-screen copy: on a software renderer
/// that copy costs more than the world). Shown translucent, over part of
/// the screen or cut by a UV rectangle, it is drawn into a render target
/// the size of the output first, once per frame. Both look the same, to
/// rounding.
///
/// Before anything is drawn, the texture producers bring their textures up
/// to date (a video player's frame).
///
/// The world is drawn back to front, but what a later draw's opaque rows
/// hide is not drawn at all (the sky under the ground, a hill's foot under
/// the next): each draw pixel for pixel is cut to the rows that show.
///
/// Owns the SpriteAtlas; sprites are rasterised when first drawn at a
/// size, or ahead for the sets held (HoldSprites: the world in play, the
/// next world), whose rasters stay while they are held; the others go once
/// nothing draws them for a while. Added to the Engine by the program
/// (phase None) before the other systems, so they can find it.
class RenderSystem final : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  SpriteAtlas& GetSprites() { return m_Sprites; }

  /// Loads the sprites of `<dataDir>/sprites` and the animator controllers of
  /// `<dataDir>/animators` (each bad file gets one error and is left out).
  /// Called once at start-up, before the game is assembled.
  void LoadData(const std::string& dataDir);
  /// Checks the drawing data of `dataDir` (every sprite readable, every
  /// animator controller valid and its frame sprites present) without a
  /// renderer; adds each problem to `report`. True when there was none.
  static bool CheckData(const std::string& dataDir, DataReport& report);
  /// The controller loaded from `animators/<name>.json`, or nullptr.
  std::shared_ptr<const AnimatorController> FindAnimatorController(std::string_view name) const;
  /// Adds a controller under its own name (tests, generated data); an
  /// existing one of that name is replaced.
  void AddAnimatorController(std::shared_ptr<const AnimatorController> controller);
  /// True the first time it is asked with `cause` (the text of an animator
  /// problem without the object that met it): the Animators of a template
  /// share their problems, which are logged once, not once per instance.
  /// A controller file that failed to load counts as the reported cause
  /// "controller <name>" already.
  bool MarkAnimatorProblemReported(std::string_view cause);
  /// The cause under which a missing or unloadable controller is reported.
  static std::string MissingControllerCause(std::string_view name);

  /// The sprites a tree built from `tmpl` can show: every text of its
  /// components' data that names a sprite, the frames of every animator
  /// controller named there, and the same for the templates it instantiates
  /// and for every template a text of its data names (what it spawns: a
  /// pool's pickups), each template once (appended to `out`, each once). With `shownAtStart`, only what the tree
  /// can show as soon as it is built: a SpriteRenderer whose colour is
  /// transparent in the template (a night sky, faded in once the world is in
  /// play) is left out, so a world made ahead does not hold it yet.
  void CollectSprites(const Template& tmpl, const TemplateLibrary& library, std::vector<const Sprite*>& out,
                      bool shownAtStart = false) const;
  /// Holds the rasters of `sprites` under `key` (SpriteAtlas::Hold) and has
  /// them made ahead at the output's scale, off the main thread where there
  /// are threads, from the next frame on (again after a resize). A set held
  /// under the same key before is let go. Between frames only.
  void HoldSprites(std::string_view key, std::vector<const Sprite*> sprites);
  /// Lets the set held under `key` go (nothing when there is none): its
  /// rasters are released once nothing has drawn them for a while.
  void ReleaseSprites(std::string_view key);
  /// The sprites held under `key`, or nullptr when nothing is (tests, logs).
  const std::vector<const Sprite*>* FindHeldSprites(std::string_view key) const;
  /// Whether every raster of every set held exists at the output's scale
  /// (false before the first frame).
  bool IsHeldReady() const;
  /// Whether draws are cut to the rows later opaque rows leave showing
  /// (the default), or drawn whole, the same picture (tests compare the two).
  void SetCutsHiddenRows(bool cuts) { m_CutsHiddenRows = cuts; }
  /// Pixels of the target the last world drawn left undrawn because later
  /// opaque rows hid them (tests, benchmarks).
  std::uint64_t GetHiddenPixels() const { return m_HiddenPixels; }

  /// Renders one frame onto `renderer`'s output. Call after the steps; does
  /// not present. Re-rasterises sprites when the output size changed.
  void RenderFrame(Renderer& renderer);

  /// Frees every texture made through a renderer (rasters, the game image,
  /// the texture producers' textures): call before that renderer goes. The
  /// next RenderFrame makes them again.
  void ReleaseRenderResources();

  /// Draws the game image into `destination` (pixels of the current
  /// target), the part `uv` of it (fractions, x and y from the top-left),
  /// multiplied by `color`. For UI images that show it; the RenderSystem
  /// calls it itself otherwise. During RenderFrame only.
  void DrawGameImage(Renderer& renderer, const RectF& destination, const RectF& uv, Color color);
  /// The world picture of the last frame when it was drawn through a render
  /// target (recreated when the output size changes): valid until the next
  /// RenderFrame; nullptr when the world went straight to the output.
  Texture* GetGameImage() const { return m_GameImageFrame == m_Frame ? m_GameImage.get() : nullptr; }
  /// Frames whose world went through the render target (tests, benchmarks).
  std::uint64_t GetComposedFrameCount() const { return m_ComposedFrames; }
  /// Draws every game image through the render target, as the engine did
  /// before it drew the world straight to the output (tests compare the two).
  void SetAlwaysCompose(bool always) { m_AlwaysCompose = always; }
  /// The colour the RenderSystem shows the game image with when no UI image
  /// shows it.
  Color GetGameImageTint() const { return m_GameImageTint; }
  void SetGameImageTint(Color tint) { m_GameImageTint = tint; }
  /// A UI image starts (true) or stops (false) drawing the game image
  /// itself; while at least one does, the RenderSystem does not show it.
  /// Calls pair up: each image says true once when it starts and false once
  /// when it stops.
  void SetGameImageShownByUi(bool shownByUi) {
    if (shownByUi) {
      ++m_GameImageShownByUi;
    } else if (m_GameImageShownByUi > 0) {
      --m_GameImageShownByUi;
    }
  }
  bool IsGameImageShownByUi() const { return m_GameImageShownByUi > 0; }
  /// What the game image is cleared to before the world is drawn.
  void SetBackgroundColor(Color color) { m_Background = color; }

  /// Draws `drawer` on top of the world each frame, lower `order` first
  /// (equal orders: the order of adding). The caller removes it before it
  /// goes. Allowed between frames only.
  void AddOverlay(OverlayDrawer& drawer, int order = 0);
  void RemoveOverlay(OverlayDrawer& drawer);

  /// Lets `producer` update its textures at the start of every frame, in the
  /// order of adding. The caller removes it before it goes. Allowed between
  /// frames only.
  void AddTextureProducer(TextureProducer& producer);
  void RemoveTextureProducer(TextureProducer& producer);

  /// Screen pixels per world unit for an output `outputWidth` pixels wide.
  static float PixelsPerUnit(int outputWidth);

  // Called by the components themselves on enable / disable.
  void Register(SpriteRenderer& renderer);
  void Unregister(SpriteRenderer& renderer);
  void Register(Camera& camera);
  void Unregister(Camera& camera);

  /// Whether anything of the world would be drawn: an enabled sprite
  /// renderer or camera.
  bool HasWorldContent() const { return !m_SpriteRenderers.empty() || !m_Cameras.empty(); }

  /// The camera the world is drawn through: the last enabled one, nullptr
  /// when none (then the view is centred on the origin).
  Camera* GetMainCamera() const { return m_Cameras.empty() ? nullptr : m_Cameras.back(); }

 private:
  struct Overlay {
    OverlayDrawer* drawer;
    int order;
    std::uint64_t sequence;
  };
  /// Where the world is looked at from, for one drawing of it.
  struct WorldView {
    int width = 0;  ///< the target's pixels
    int height = 0;
    float ppu = 0.0f;
    Vec2 center;  ///< the camera's position
    Vec2 lo;      ///< the corners of what it shows, world units
    Vec2 hi;
  };
  /// One texture draw of the world, planned before anything is drawn.
  struct PlannedDraw {
    const Texture* texture = nullptr;
    TextureDraw draw;
    RectF band;  ///< the target's pixels this draw surely makes opaque (its opaque rows), or empty
  };
  struct SpriteHold {
    std::string key;
    std::vector<const Sprite*> sprites;
    float preparedFor = 0.0f;  ///< the pixels per unit they were queued for
    const Renderer* preparedWith = nullptr;
  };

  /// Draws the world over the background onto the current target, every
  /// colour multiplied by `tint`: the steps below in their order.
  void DrawWorld(Renderer& renderer, Color tint);
  WorldView MakeView(const Renderer& renderer) const;
  /// m_DrawList: the sprite renderers that draw, in drawing order.
  void CollectDrawList();
  /// m_Planned: the texture draws of the draw list that can show.
  void PlanDraws(Renderer& renderer, const WorldView& view, Color tint);
  void PlanSprite(Renderer& renderer, const WorldView& view, const SpriteRenderer& sr, const Sprite& sprite,
                  Color color);
  /// The opaque rows of `texture` drawn as `draw`, in the target's pixels.
  static RectF OpaqueBand(const Texture& texture, const TextureDraw& draw);
  /// Whether `texture` is a picture kept as one column (each row one
  /// colour, SpriteAtlas) stretched across `draw`'s destination.
  static bool IsColumn(const Texture& texture, const TextureDraw& draw);
  /// Cuts each planned draw to the rows that later opaque rows leave showing.
  void CutHiddenRows(const WorldView& view);
  /// Whether the opaque bands of draws after `index` hide the rows
  /// [top, bottom) from `left` to `right`.
  bool IsRowSpanHidden(std::size_t index, float left, float right, float top, float bottom) const;
  /// Whether the first draw makes the whole view opaque (no clear needed).
  bool FirstDrawCoversView(const WorldView& view) const;
  /// What CollectSprites walks: the sprites found, the templates met so far.
  struct SpriteWalk {
    const TemplateLibrary& library;
    std::vector<const Sprite*>& out;
    std::vector<const Template*> visited;
    bool shownAtStart;
  };
  void CollectSprites(const Template& tmpl, SpriteWalk& walk) const;
  void CollectSprites(const Template::Node& node, SpriteWalk& walk, int depth) const;
  /// A SpriteRenderer whose template colour has an alpha of 0.
  static bool IsTransparentSpriteRenderer(const Template::ComponentSpec& component);
  void CollectSprites(const DataValue& value, SpriteWalk& walk) const;
  /// Queues the rasters of the sets held that were not queued for this
  /// renderer and scale.
  void PrepareHeldSprites(Renderer& renderer);

  SpriteAtlas m_Sprites;
  std::vector<std::shared_ptr<const AnimatorController>> m_Controllers;
  std::vector<std::string> m_ReportedAnimatorProblems;
  std::vector<SpriteRenderer*> m_SpriteRenderers;
  std::vector<SpriteRenderer*> m_DrawList;  // reused every frame
  std::vector<PlannedDraw> m_Planned;       // reused every frame
  std::vector<SpriteHold> m_Holds;
  std::vector<Camera*> m_Cameras;
  std::vector<Overlay> m_Overlays;
  std::vector<TextureProducer*> m_Producers;
  std::unique_ptr<Texture> m_GameImage;  // the render target, made when first needed
  Renderer* m_LastRenderer = nullptr;
  std::uint64_t m_Frame = 0;           // RenderFrame calls
  std::uint64_t m_GameImageFrame = 0;  // the frame whose world m_GameImage holds
  std::uint64_t m_ComposedFrames = 0;
  bool m_AlwaysCompose = false;
  Color m_GameImageTint = Color::White();
  Color m_Background{0.55f, 0.78f, 0.93f, 1.0f};
  float m_PixelsPerUnit = 0.0f;
  std::uint64_t m_OverlaySequence = 0;
  std::uint64_t m_EnableSequence = 0;
  int m_GameImageShownByUi = 0;  // UI images showing it
  bool m_CutsHiddenRows = true;
  std::uint64_t m_HiddenPixels = 0;
};

}  // namespace kolva
